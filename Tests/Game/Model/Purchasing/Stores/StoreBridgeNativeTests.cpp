#include "Assets/Plugins/iOS/KestrumPurchasingNative.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Model/Purchasing/Stores/StoreJsonCodec.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Shell/ApplicationNotifications.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/StoreKit/StoreKitStandIn.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>
#include <sys/stat.h>
#include <thread>

namespace store_bridge_native_tests
{
using Message = std::array<std::string, 4>;
using testing::ElementsAre;
using testing::HasSubstr;

// Guards the recorded messages, log lines and thread id, which the store's thread writes while the
// test thread reads. They are globals because the bridge takes plain function pointers, which
// cannot carry a fixture.
std::mutex s_Lock;
std::vector<Message> s_Messages;
std::vector<std::string> s_LogLines;
std::thread::id s_CallbackThread;

void RecordMessage(const char* subject, const char* payload, const char* receipt, const char* transactionId)
{
    std::lock_guard<std::mutex> hold(s_Lock);
    // The strings are copied, so a record does not depend on how long the bridge keeps its
    // buffers. The order is subject, payload, receipt, transaction id, and tests index by it:
    // message[3] is the id that finishes a purchase.
    s_Messages.push_back({subject, payload, receipt, transactionId});
    s_CallbackThread = std::this_thread::get_id();
}

void RecordLogLine(const char* line)
{
    std::lock_guard<std::mutex> hold(s_Lock);
    s_LogLines.emplace_back(line);
}

// The native half over the platform store, with a container of its own, a clock the test moves
// and every message and log line noted.
class StoreBridgeNativeTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The records outlive a fixture object, so what an earlier test left has to be cleared
        // here.
        s_Messages.clear();
        s_LogLines.clear();
        Store().Reset();
        ResetKestrumPurchasing();
        // The clock reads m_Now through this fixture, possibly from the store's thread, which is
        // why the value is atomic.
        Store().SetClock([this] { return m_Now.load(); });
        // Two separate folders: one for the app's own store files, one for the account whose
        // purchases a restore replays.
        Store().SetContainer(m_Container.Path(), m_Account.Path());
        SetKestrumPurchasingLogSink(&RecordLogLine);
        setKestrumPurchasingCallback(&RecordMessage);
    }
    void TearDown() override
    {
        // The store is reset first, then the bridge, and the log sink is removed last, so lines
        // logged during the resets still reach the recorder.
        Store().Reset();
        ResetKestrumPurchasing();
        SetKestrumPurchasingLogSink(nullptr);
        GameFixture::TearDown();
    }
    static storekit::StoreKitStandIn& Store() { return storekit::StoreKitStandIn::Get(); }
    static void OfferProducts()
    {
        Store().SetProducts(
            {{"gems.small", "Small pouch", "A few gems", "0.99", "USD", storekit::ProductType::Consumable},
             {"no.ads", "No ads", "", "2.49", "EUR", storekit::ProductType::NonConsumable}});
    }
    void Advance(double seconds)
    {
        // Load and store are two steps, which is enough because only the test thread changes the
        // time. Waiting afterwards lets work that has become due finish before the test looks at
        // the results.
        m_Now = m_Now.load() + seconds;
        Store().WaitIdle();
    }
    // Asks for the products and lets the store answer; the answer is taken.
    void RetrieveOffered()
    {
        OfferProducts();
        kestrumPurchasingRetrieveProducts(R"([{"id":"small","storeSpecificId":"gems.small","type":"Consumable"},)"
                                          R"({"id":"noads","storeSpecificId":"no.ads","type":"NonConsumable"}])");
        Store().WaitIdle();
        // Taking the answer here leaves the list empty, so tests that follow with a purchase count
        // only that purchase's messages.
        EXPECT_THAT(Subjects(TakeMessages()), ElementsAre("OnProductsRetrieved"));
    }
    static std::vector<Message> TakeMessages()
    {
        std::lock_guard<std::mutex> hold(s_Lock);
        std::vector<Message> taken;
        // The swap empties the shared list under the lock, so a message is returned by one call
        // only. Log lines are not drained this way and keep adding up for the whole test.
        taken.swap(s_Messages);
        return taken;
    }
    static std::vector<std::string> Subjects(const std::vector<Message>& messages)
    {
        std::vector<std::string> subjects;
        for (const Message& message : messages)
            subjects.push_back(message[0]);
        return subjects;
    }
    static int LogLinesWith(const std::string& fragment)
    {
        std::lock_guard<std::mutex> hold(s_Lock);
        int count = 0;
        // Counts lines that contain the fragment, once per line, since the start of the test.
        // Expected counts in the tests are therefore running totals.
        for (const std::string& line : s_LogLines)
            count += line.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }
    static std::string Receipt()
    {
        char* text = getKestrumPurchasingAppReceipt();
        // A null result becomes "(null)", so it cannot pass for the empty text that stands for no
        // receipt.
        std::string copy = text != nullptr ? text : "(null)";
        // The caller owns the returned text and releases it with free, which also accepts null.
        std::free(text);
        return copy;
    }
    static std::string Decoded(const std::string& base64)
    {
        auto* bytes = System::Convert::FromBase64String(corvane::String::New(base64.c_str()));
        // The length is passed on, so bytes after a zero would be kept as well.
        return std::string(reinterpret_cast<const char*>(bytes->Data()), bytes->get_Length());
    }
    // A purchase of the product, answered by the store.
    Message Buy(const char* storeSpecificId)
    {
        // The store's product id alone is enough for the bridge to find the product; the other
        // fields may be left out.
        kestrumPurchasingPurchase((std::string(R"({"storeSpecificId":")") + storeSpecificId + "\"}").c_str(),
                                  "payload");
        Store().WaitIdle();
        std::vector<Message> messages = TakeMessages();
        EXPECT_EQ(messages.size(), 1u);
        // The size check above does not stop the test, so an empty list needs its own answer:
        // back() on it would be undefined. The blank Message then fails the caller's comparisons.
        return messages.empty() ? Message{} : messages.back();
    }

    // The folder belongs to the test, not to the store, so its files survive Store().Reset() and
    // can be read again within the same test.
    kestrum::test::TemporaryFolder m_Container;
    kestrum::test::TemporaryFolder m_Account;
    std::atomic<double> m_Now{100.0};
};

TEST_F(StoreBridgeNativeTest, ProductsComeBackOnTheStoresThreadWithTheirMetadataAndAnIdNamedTwiceIsAskedOnce)
{
    OfferProducts();
    // Four entries name three different store ids, since a and b share one. The request is for 3
    // products and the answer holds 2, because not.in.store is not on offer.
    kestrumPurchasingRetrieveProducts(R"([{"id":"a","storeSpecificId":"gems.small","type":"Consumable"},)"
                                      R"({"id":"b","storeSpecificId":"gems.small","type":"Consumable"},)"
                                      R"({"id":"c","storeSpecificId":"no.ads","type":"NonConsumable"},)"
                                      R"({"id":"d","storeSpecificId":"not.in.store","type":"Consumable"}])");
    Store().WaitIdle();
    EXPECT_EQ(LogLinesWith("KestrumIAP:Requesting 3 products"), 1);
    EXPECT_EQ(LogLinesWith("KestrumIAP:Received 2 products"), 1);
    // An empty description is logged but does not drop the product; it is still sent as an empty
    // string below.
    EXPECT_EQ(LogLinesWith("KestrumIAP:No localized description for: no.ads."), 1);
    const std::vector<Message> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(s_CallbackThread, std::this_thread::get_id()) << "the store answers on its own thread";
    EXPECT_EQ(messages[0][0], "OnProductsRetrieved");
    // The answer carries the store's ids and not the ids a to d from the request, so the shared id
    // appears once. The price is there twice: as a bare number and as text with the currency sign.
    EXPECT_EQ(messages[0][1],
              R"([{"storeSpecificId":"gems.small","metadata":{"localizedPrice":0.99,)"
              R"("isoCurrencyCode":"USD","localizedPriceString":"$0.99","localizedTitle":"Small pouch",)"
              R"("localizedDescription":"A few gems"}},{"storeSpecificId":"no.ads","metadata":)"
              R"({"localizedPrice":2.49,"isoCurrencyCode":"EUR","localizedPriceString":"€2.49",)"
              R"("localizedTitle":"No ads","localizedDescription":""}}])");
    EXPECT_EQ(messages[0][2], "") << "no purchase yet, so no receipt file";
    EXPECT_EQ(messages[0][3], "");
}

TEST_F(StoreBridgeNativeTest, APriceThatIsNoJsonNumberIsSentAsTextSoTheMessageStaysReadable)
{
    // JSON demands a digit on both sides of the decimal point and allows no extra leading zeros,
    // so the first four prices are not valid numbers while -0.75 is.
    Store().SetProducts({{"half", "Half", "d", ".5", "", storekit::ProductType::Consumable},
                         {"trail", "Trail", "d", "5.", "", storekit::ProductType::Consumable},
                         {"zeros", "Zeros", "d", "007", "", storekit::ProductType::Consumable},
                         {"neg", "Neg", "d", "-.25", "", storekit::ProductType::Consumable},
                         {"plain", "Plain", "d", "-0.75", "", storekit::ProductType::Consumable}});
    kestrumPurchasingRetrieveProducts(R"([{"id":"a","storeSpecificId":"half","type":"Consumable"},)"
                                      R"({"id":"b","storeSpecificId":"trail","type":"Consumable"},)"
                                      R"({"id":"c","storeSpecificId":"zeros","type":"Consumable"},)"
                                      R"({"id":"d","storeSpecificId":"neg","type":"Consumable"},)"
                                      R"({"id":"e","storeSpecificId":"plain","type":"Consumable"}])");
    Store().WaitIdle();
    const std::vector<Message> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    std::string prices;
    // Decoding the message shows that the reader accepts both forms: ".5" as text gives 0.5 and
    // "007" gives 7, the same as bare numbers would.
    for (StoreProductRecord* record :
         *StoreJsonCodec::DecodeProductRecords(corvane::String::New(messages[0][1].c_str())))
        prices +=
            record->get_storeSpecificId()->ToUtf8() + "=" + record->get_metadata()->get_localizedPrice().ToUtf8() + " ";
    EXPECT_EQ(prices, "half=0.5 trail=5 zeros=7 neg=-0.25 plain=-0.75 ");
    // The two forms are told apart by the quotes: .5 is quoted, while -0.75 stands bare and is
    // followed directly by the comma.
    EXPECT_NE(messages[0][1].find(R"("localizedPrice":".5")"), std::string::npos) << messages[0][1];
    EXPECT_NE(messages[0][1].find(R"("localizedPrice":-0.75,)"), std::string::npos) << messages[0][1];
}

TEST_F(StoreBridgeNativeTest, FailedProductRequestsRetryAfterDoublingDelaysUpToAMinuteAndNeverInventProducts)
{
    // No product table: the store cannot answer.
    kestrumPurchasingRetrieveProducts(R"([{"id":"a","storeSpecificId":"gems.small","type":"Consumable"}])");
    Store().WaitIdle();
    std::vector<int> delays;
    for (int attempt = 0; attempt < 6; ++attempt)
    {
        // Finds the delay announced since the last round: the one whose log count exceeds the
        // times it was already noted. In the sixth round "60 seconds" has been logged twice and
        // noted once, so 60 is noted again.
        for (int delay : {4, 8, 16, 32, 60})
            if (LogLinesWith("Kestrum Purchasing will retry in " + std::to_string(delay) + " seconds") >
                std::count(delays.begin(), delays.end(), delay))
            {
                delays.push_back(delay);
                break;
            }
        // Stops half a second short of the delay, for example at 3.5 of 4 seconds, where the
        // request count must not have grown. The remaining half second then triggers the next
        // request. With no delay found, the time stays put and back() is not called on an empty
        // list.
        Advance(delays.empty() ? 0 : delays.back() - 0.5);
        EXPECT_EQ(LogLinesWith("Requesting product data..."), attempt + 1) << "not before its delay";
        Advance(0.5);
    }
    // Doubling 32 would give 64, so the cap makes it 60, and the delay stays there.
    EXPECT_THAT(delays, ElementsAre(4, 8, 16, 32, 60, 60));
    EXPECT_TRUE(TakeMessages().empty());
    OfferProducts();
    // The last round's request failed as well and left another 60-second retry waiting. That one
    // now finds the products.
    Advance(60);
    EXPECT_THAT(Subjects(TakeMessages()), ElementsAre("OnProductsRetrieved")) << "the next retry succeeds";
}

// At the application's end the store stops: a retry waiting then never runs into the client,
// which goes next, and nothing dispatched later runs either.
TEST_F(StoreBridgeNativeTest, TheApplicationsEndDropsTheRetryThatWasWaiting)
{
    kestrumPurchasingRetrieveProducts(R"([{"id":"a","storeSpecificId":"gems.small","type":"Consumable"}])");
    Store().WaitIdle();
    // The rest proves something only if a retry is really waiting, so the test stops here if none
    // was announced.
    ASSERT_EQ(LogLinesWith("Kestrum Purchasing will retry in 4 seconds"), 1);
    shell::DefaultNotificationCenter().Post(shell::kApplicationWillTerminateNotification, nullptr);
    // With products on offer, a retry that still ran would succeed and send a message, so the
    // empty list below is meaningful.
    OfferProducts();
    Advance(60);
    bool ran = false;
    // A delay of zero would be due at once on a running store, so the flag staying false shows
    // that the store has stopped.
    Store().DispatchAfter(0, [&ran] { ran = true; });
    Store().WaitIdle();
    EXPECT_EQ(LogLinesWith("Requesting product data..."), 1) << "the waiting retry was dropped";
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(ran) << "a stopped store runs nothing";
}

TEST_F(StoreBridgeNativeTest, PurchasesOfUnknownProductsOrWithPaymentsSwitchedOffFailAtOnce)
{
    RetrieveOffered();
    // The products were retrieved first, so the purchase is refused because of the payments switch
    // and not because the product is unknown.
    Store().SetCanMakePayments(false);
    kestrumPurchasingPurchase(R"({"id":"small","storeSpecificId":"gems.small","type":"Consumable"})", "");
    EXPECT_EQ(LogLinesWith("KestrumIAP:PurchaseProduct: IAP Disabled"), 1);
    // Null arguments are accepted and read as a product without an id. Payments are still off
    // here, yet the reason is ItemUnavailable, so the product is looked up before the payments
    // switch is tested.
    kestrumPurchasingPurchase(nullptr, nullptr);
    // There is no wait before this: both failures are sent during the purchase call and never
    // reach the store's queue.
    const std::vector<Message> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0][1], R"({"productId":"gems.small","reason":"PurchasingUnavailable"})");
    EXPECT_EQ(messages[1][1], R"({"productId":"","reason":"ItemUnavailable"})");
}

TEST_F(StoreBridgeNativeTest, APurchaseBeforeAnyProductResponseIsUnavailable)
{
    // The JSON is complete, but the bridge sells only what a product response has given it, and
    // none was asked for here.
    kestrumPurchasingPurchase(R"({"id":"small","storeSpecificId":"gems.small","type":"Consumable"})", nullptr);
    const std::vector<Message> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              (Message{"OnPurchaseFailed", R"({"productId":"gems.small","reason":"ItemUnavailable"})", "", ""}));
}

TEST_F(StoreBridgeNativeTest, PaymentErrorCodesMapToFailureReasonsAndFailedTransactionsAreFinished)
{
    RetrieveOffered();
    const struct
    {
        long code;
        const char* reason;
    } cases[] = {
        {2, "UserCancelled"}, {3, "PaymentDeclined"}, {4, "PurchasingUnavailable"}, {0, "Unknown"}, {17, "Unknown"}};
    kestrumPurchasingAddTransactionObserver();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        // Sets how the next payment ends, so each round gets its own error code.
        Store().ScriptPayments({{storekit::PaymentOutcome::Kind::Fail, c.code}});
        const Message message = Buy("gems.small");
        EXPECT_EQ(message[0], "OnPurchaseFailed");
        EXPECT_EQ(message[1], std::string(R"({"productId":"gems.small","reason":")") + c.reason + "\"}");
        // No finish call was made by the test: the bridge closes failed transactions itself, or
        // they would stay in the queue.
        EXPECT_TRUE(Store().QueuedTransactions().empty());
    }
    EXPECT_EQ(Receipt(), "") << "nothing bought, nothing in the receipt";
}

TEST_F(StoreBridgeNativeTest, ASuccessCarriesTheAppReceiptAndItsTransactionIsFinishedByItsId)
{
    RetrieveOffered();
    kestrumPurchasingAddTransactionObserver();
    const Message bought = Buy("no.ads");
    EXPECT_EQ(bought[0], "OnPurchaseSucceeded");
    EXPECT_EQ(bought[1], "no.ads");
    // The id is needed to finish the purchase below, and an empty one would make the receipt check
    // after it match too easily.
    ASSERT_FALSE(bought[3].empty());
    const std::string receipt = Decoded(bought[2]);
    EXPECT_THAT(receipt, testing::StartsWith(std::string(storekit::StoreKitStandIn::kReceiptHeader) + "\n"));
    // The receipt lists the purchase on a line that starts with the transaction id and the
    // product, separated by tabs.
    EXPECT_THAT(receipt, HasSubstr(bought[3] + "\tno.ads\t1\t"));
    // The receipt sent with the purchase and the one fetched on request are the same base64 text.
    EXPECT_EQ(Receipt(), bought[2]);
    struct stat pending = {};
    ASSERT_EQ(stat((m_Container.Path() + "/" + storekit::StoreKitStandIn::kPendingFileName).c_str(), &pending), 0);
    // The mask strips the file type bits and leaves the permissions: the owner may read and write,
    // others have no access.
    EXPECT_EQ(pending.st_mode & 0777, 0600u);
    EXPECT_EQ(Store().QueuedTransactions().size(), 1u) << "open until finished";

    // An unknown id is logged and changes nothing; the open transaction must still be in the queue
    // afterwards.
    kestrumPurchasingFinishTransaction(nullptr, "no-such-transaction");
    EXPECT_EQ(LogLinesWith("KestrumIAP:Transaction no-such-transaction not found!"), 1);
    EXPECT_EQ(Store().QueuedTransactions().size(), 1u);
    // The product JSON names something else on purpose: the transaction id alone decides what is
    // finished.
    kestrumPurchasingFinishTransaction(R"({"storeSpecificId":"ignored"})", bought[3].c_str());
    EXPECT_EQ(LogLinesWith("KestrumIAP:Finishing transaction " + bought[3]), 1);
    EXPECT_TRUE(Store().QueuedTransactions().empty());
    kestrumPurchasingFinishTransaction(nullptr, bought[3].c_str());
    // The total is 2 because the unknown id above already logged one such line.
    EXPECT_EQ(LogLinesWith("not found!"), 2) << "finished once only";
}

TEST_F(StoreBridgeNativeTest, ATransactionWithoutAnIdGetsAFreshUuidThatFinishesIt)
{
    RetrieveOffered();
    kestrumPurchasingAddTransactionObserver();
    Store().ScriptPayments({{storekit::PaymentOutcome::Kind::PurchaseWithoutIdentifier}});
    const Message bought = Buy("gems.small");
    EXPECT_EQ(LogLinesWith("KestrumIAP:Missing transaction Identifier!"), 1);
    // The pattern is that of a random UUID in capitals: the third group starts with 4, and the
    // fourth with 8, 9, A or B.
    EXPECT_TRUE(
        std::regex_match(bought[3], std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << bought[3];
    // The store's transaction has no id, so the bridge must remember which transaction it gave the
    // new one to. Without that link this call would find nothing to finish.
    kestrumPurchasingFinishTransaction(nullptr, bought[3].c_str());
    EXPECT_TRUE(Store().QueuedTransactions().empty());
}

TEST_F(StoreBridgeNativeTest, DeferredPaymentsAreReportedByProductAndStayOpen)
{
    RetrieveOffered();
    kestrumPurchasingAddTransactionObserver();
    Store().ScriptPayments({{storekit::PaymentOutcome::Kind::Defer}});
    // The payload is the bare product id, not JSON as in a failure, and both receipt and
    // transaction id are empty.
    EXPECT_EQ(Buy("gems.small"), (Message{"onProductPurchaseDeferred", "gems.small", "", ""}));
    EXPECT_EQ(LogLinesWith("KestrumIAP:PurchaseDeferred"), 1);
}

TEST_F(StoreBridgeNativeTest, ARestoreReplaysTheAccountsNonConsumablesAndEndsWithOneSuccessMessage)
{
    kestrumPurchasingAddTransactionObserver();
    // With nothing bought yet, the restore still ends with its success message, so a caller
    // waiting for the end is always answered in this case too.
    kestrumPurchasingRestoreTransactions();
    Store().WaitIdle();
    EXPECT_THAT(TakeMessages(), ElementsAre(Message{"onTransactionsRestoredSuccess", "", "", ""}));

    RetrieveOffered();
    Buy("gems.small");
    const Message owned = Buy("no.ads");
    // Finishing takes no.ads out of the queue, so its return in the restore comes from the
    // account's record and not from an open transaction.
    kestrumPurchasingFinishTransaction(nullptr, owned[3].c_str());
    TakeMessages();
    kestrumPurchasingRestoreTransactions();
    Store().WaitIdle();
    const std::vector<Message> restored = TakeMessages();
    EXPECT_THAT(Subjects(restored), ElementsAre("OnPurchaseSucceeded", "onTransactionsRestoredSuccess"));
    EXPECT_EQ(restored[0][1], "no.ads") << "consumables are not restored";

    // The failure is set for the next restore, and its description becomes the payload of the
    // message.
    Store().FailNextRestore({5, "No network"});
    kestrumPurchasingRestoreTransactions();
    Store().WaitIdle();
    EXPECT_THAT(TakeMessages(), ElementsAre(Message{"onTransactionsRestoredFail", "No network", "", ""}));
}

TEST_F(StoreBridgeNativeTest, PurchasesLeftOpenByAnEarlierRunArriveAtOnceWhenTheObserverIsAdded)
{
    RetrieveOffered();
    kestrumPurchasingAddTransactionObserver();
    // Neither purchase is finished, so both are still open when the process ends.
    const Message first = Buy("gems.small");
    const Message second = Buy("no.ads");
    // A new process: the store reads its files again, the bridge starts empty.
    Store().Reset();
    ResetKestrumPurchasing();
    SetKestrumPurchasingLogSink(&RecordLogLine);
    setKestrumPurchasingCallback(&RecordMessage);
    // The same folders are handed over again; with new ones there would be no earlier purchases to
    // find.
    Store().SetContainer(m_Container.Path(), m_Account.Path());
    kestrumPurchasingAddTransactionObserver();
    // Nothing waits for the store here, so the messages must have been sent before the observer
    // call returned.
    const std::vector<Message> delivered = TakeMessages();
    ASSERT_EQ(delivered.size(), 2u) << "delivered during the call";
    EXPECT_EQ(delivered[0][1], "gems.small");
    // Redelivered purchases keep their order and their transaction ids, so an id noted in the
    // earlier run still finishes its purchase below.
    EXPECT_EQ(delivered[0][3], first[3]);
    EXPECT_EQ(delivered[1][3], second[3]);
    kestrumPurchasingFinishTransaction(nullptr, first[3].c_str());
    kestrumPurchasingFinishTransaction(nullptr, second[3].c_str());
    EXPECT_TRUE(Store().QueuedTransactions().empty());
}

TEST_F(StoreBridgeNativeTest, TheAppReceiptIsEmptyWithoutAFileAndWhenTheFileIsTooLargeToRead)
{
    EXPECT_EQ(Receipt(), "");
    EXPECT_EQ(LogLinesWith("KestrumIAP:No App Receipt found"), 1);
    {
        // The block closes the stream, so the whole file is written out before the receipt is
        // read.
        std::ofstream big(Store().ReceiptPath(), std::ios::binary);
        // One byte over the limit is the smallest size that must be refused.
        big << std::string(kMaxAppReceiptBytes + 1, 'x');
    }
    EXPECT_EQ(Receipt(), "");
    EXPECT_EQ(LogLinesWith("larger than the limit"), 1);
    {
        // Truncating replaces the oversized file at the same path, which shows that an earlier
        // refusal is not remembered.
        std::ofstream small(Store().ReceiptPath(), std::ios::binary | std::ios::trunc);
        small << "abc";
    }
    EXPECT_EQ(Receipt(), "YWJj");
}

TEST_F(StoreBridgeNativeTest, MessagesBeforeAnyCallbackAreDropped)
{
    setKestrumPurchasingCallback(nullptr);
    // This purchase fails at once with a message, as no products were retrieved. With no callback
    // set the message is lost, not kept: setting one afterwards delivers nothing.
    kestrumPurchasingPurchase(R"({"storeSpecificId":"gems.small"})", nullptr);
    setKestrumPurchasingCallback(&RecordMessage);
    EXPECT_TRUE(TakeMessages().empty());
}
}

namespace store_bridge_native_tests
{
// Below version 7 there is no app receipt: a purchase carries its transaction's own receipt data,
// also when it is delivered again in a later run, and a product answer carries none.
TEST_F(StoreBridgeNativeTest, BelowSystemVersionSevenEachTransactionCarriesItsOwnReceipt)
{
    // The version decides which receipt goes out, so it is set before the first request.
    SetKestrumPurchasingSystemVersion("6.1");
    OfferProducts();
    kestrumPurchasingRetrieveProducts(R"([{"storeSpecificId":"gems.small"},{"storeSpecificId":"no.ads"}])");
    Store().WaitIdle();
    const std::vector<Message> products = TakeMessages();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0][2], "") << "no transaction, no receipt";
    kestrumPurchasingAddTransactionObserver();
    const Message bought = Buy("no.ads");
    // The receipt here is readable text and not base64: the transaction's id, the product, a 1 and
    // a number, separated by tabs.
    EXPECT_TRUE(std::regex_match(bought[2], std::regex(bought[3] + "\tno\\.ads\t1\t[0-9]+"))) << bought[2];

    // A new process on the same system: the open transaction comes back with its receipt data.
    Store().Reset();
    ResetKestrumPurchasing();
    // The reset clears the bridge, so the version has to be set again before the observer is added
    // and the open purchase is delivered.
    SetKestrumPurchasingSystemVersion("6.1");
    SetKestrumPurchasingLogSink(&RecordLogLine);
    setKestrumPurchasingCallback(&RecordMessage);
    Store().SetContainer(m_Container.Path(), m_Account.Path());
    kestrumPurchasingAddTransactionObserver();
    // All four strings must equal those of the first delivery. The receipt data was therefore
    // stored with the transaction and not made anew.
    EXPECT_THAT(TakeMessages(), ElementsAre(bought));

    RefreshKestrumPurchasingReceipt();
    Store().WaitIdle();
    EXPECT_EQ(LogLinesWith("KestrumIAP:RefreshReceipt not supported on iOS < 7!"), 1);
    EXPECT_TRUE(TakeMessages().empty()) << "a refresh below 7 only logs";
}

TEST_F(StoreBridgeNativeTest, AReceiptRefreshSendsTheAppReceiptOrItsFailure)
{
    // A refresh needs neither products nor an observer, only the callback that SetUp has
    // registered.
    RefreshKestrumPurchasingReceipt();
    Store().WaitIdle();
    std::vector<Message> refreshed = TakeMessages();
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0][0], "onAppReceiptRefreshed");
    // The refreshed receipt travels in the payload, message[1], whereas a purchase carries it in
    // message[2].
    EXPECT_EQ(Decoded(refreshed[0][1]), std::string(storekit::StoreKitStandIn::kReceiptHeader) + "\n")
        << "a container without purchases gets a receipt of none";
    EXPECT_EQ(LogLinesWith("KestrumIAP:RefreshReceipt status 1"), 1);

    RetrieveOffered();
    kestrumPurchasingAddTransactionObserver();
    const Message bought = Buy("gems.small");
    RefreshKestrumPurchasingReceipt();
    Store().WaitIdle();
    refreshed = TakeMessages();
    ASSERT_EQ(refreshed.size(), 1u);
    // The purchase has not been finished, yet the refreshed receipt lists it and equals the one
    // sent with the purchase.
    EXPECT_EQ(refreshed[0][1], bought[2]) << "the receipt holds the purchase";

    // Applies to the next refresh, which then reports a failure with three empty strings and logs
    // status 0 instead of 1.
    Store().FailNextReceiptRefresh();
    RefreshKestrumPurchasingReceipt();
    Store().WaitIdle();
    EXPECT_THAT(TakeMessages(), ElementsAre(Message{"onAppReceiptRefreshFailed", "", "", ""}));
    EXPECT_EQ(LogLinesWith("KestrumIAP:RefreshReceipt status 0"), 1);
}
}
