#include "Assets/Plugins/iOS/KestrumPurchasingNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductCatalog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/PurchaseAnalyticsReporter.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchasingEntry.h"
#include "Game/Model/Purchasing/Stores/AppReceipt.h"
#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"
#include "Game/Model/Purchasing/Stores/StoreBackendFactory.h"
#include "Game/Model/Purchasing/Stores/StoreBindings.h"
#include "Game/Views/Purchasing/Stores/PurchasingUtility.h"
#include "Platform/Corvane/String.h"
#include "Platform/StoreKit/StoreKitStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakeStore.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/PurchaseListenerRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace platform_store_tests
{
// Notes what the store asks of the native half, and each restore and deferral result it hears.
class RecordingAppStoreBinding : public corvane::Object, public NativeAppStoreBinding
{
    CORVANE_CLASS(RecordingAppStoreBinding, corvane::Object)

public:
    static RecordingAppStoreBinding* New()
    {
        return static_cast<RecordingAppStoreBinding*>(corvane::NewObject(corvane::ClassOf<RecordingAppStoreBinding>()));
    }
    // Keeps the JSON as sent, so the tests check its exact text, member order included.
    void RetrieveProducts(corvane::String* json) override { s_Calls.push_back("retrieve " + Text(json)); }
    void Purchase(corvane::String* json, corvane::String* payload) override
    {
        s_Calls.push_back("purchase " + Text(json) + " " + Text(payload));
    }
    void FinishTransaction(corvane::String* json, corvane::String* id) override
    {
        s_Calls.push_back("finish " + Text(json) + " " + Text(id));
    }
    // Notes only whether a callback was given, which is enough to check that it comes before the
    // first retrieval.
    void SetCallback(StoreBridgeCallback* callback) override
    {
        s_Calls.push_back(callback != nullptr ? "callback" : "no callback");
    }
    void RestoreTransactions() override { s_Calls.push_back("restore"); }
    void AddTransactionObserver() override { s_Calls.push_back("observe"); }
    // Answers with a fixed text and notes nothing, so reading the receipt never disturbs the
    // expected lists of calls.
    corvane::String* get_AppReceipt() override { return corvane::String::New("receipt"); }

    // The results the game would hear go into the same list as the requests, so a test can check
    // their order against each other.
    void OnRestored(bool succeeded) { s_Calls.push_back(std::string("restored ") + (succeeded ? "yes" : "no")); }
    void OnDeferred(Product* product) { s_Calls.push_back("deferred " + Text(product->get_Id())); }
    void OnSecondRestored(bool succeeded) { s_Calls.push_back(std::string("second ") + (succeeded ? "yes" : "no")); }

    // Makes a delegate of the wanted type bound to this object. The method is found by name among
    // those listed in the class definition below, must take one argument, and is used without a
    // check, so a misspelt name fails here.
    template<class Delegate>
    Delegate* Calling(const char* method)
    {
        return static_cast<Delegate*>(System::MulticastDelegate::New(
            corvane::ClassOf<Delegate>(), this, *corvane::ClassOf<RecordingAppStoreBinding>().FindMethod(method, 1)));
    }

    static std::string Text(corvane::String* text) { return text != nullptr ? text->ToUtf8() : "(null)"; }
    static inline std::vector<std::string> s_Calls;
};
}

// The three methods listed are the ones Calling may ask for. A new handler has to be added here as
// well as to the class.
CORVANE_DEFINE_CLASS(platform_store_tests::RecordingAppStoreBinding, GameAssembly, "Tests", "RecordingAppStoreBinding",
                     corvane::kClassPublic, CORVANE_METHOD(OnRestored), CORVANE_METHOD(OnDeferred),
                     CORVANE_METHOD(OnSecondRestored))

namespace platform_store_tests
{
using kestrum::test::PurchaseListenerRecorder;
using kestrum::test::PurchaseLogRecorder;
using testing::ElementsAre;
using testing::IsEmpty;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Swallows the native half's log lines while a test runs.
void QuietNativeLog(const char*) {}

// The game's purchasing over the App Store implementation, as one launch of the game wires it: the
// module on platform code 8, the native half and the platform store with a container, an account
// and a transaction log of their own.
class PlatformStoreTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        RecordingAppStoreBinding::s_Calls.clear();
        SetKestrumPurchasingLogSink(&QuietNativeLog);
        // The utility has to exist and have run a frame before Launch, which passes it to the
        // store module.
        m_Host = KestrumEngine::GameObject::New(Text("Purchasing"));
        m_Utility = m_Host->AddComponent<PurchasingUtility>();
        m_Loop->RunFrame();
    }
    void TearDown() override
    {
        // Comes before the host is destroyed, because it runs a last frame that the utility on
        // that host still has to serve.
        ShutDown();
        KestrumEngine::Object::DestroyImmediate(m_Host);
        PlatformStoreImpl::s_Current = nullptr;
        // The log sink is set for the whole process, so it is taken out again after each test.
        SetKestrumPurchasingLogSink(nullptr);
        GameFixture::TearDown();
    }
    static storekit::StoreKitStandIn& Store() { return storekit::StoreKitStandIn::Get(); }
    // The process ends: the store's thread stops, the bridge forgets, queued messages are dropped.
    void ShutDown()
    {
        // The store stops first so that no new message can be queued behind the steps that follow.
        // The frame at the end empties the queue, and nothing from this launch can run in the
        // next.
        Store().Reset();
        // A new binding can clear what another one set, because the callback is shared and not
        // held by each binding.
        StaticStoreBinding::New()->SetCallback(nullptr);
        ResetKestrumPurchasing();
        m_Loop->RunFrame();
    }
    // Wires one start of the game and returns when the store is quiet. A test may call it again
    // after ShutDown, with the same container for a restart or another for a new installation. The
    // answer decides whether the game confirms purchases at once or leaves them pending.
    void Launch(const std::string& container, PurchaseHandling answer = PurchaseHandling::Complete)
    {
        // The container comes from the caller while the account is always the fixture's own.
        // Purchases remembered by the account can therefore be restored into a fresh container.
        Store().SetContainer(container, m_Account.Path());
        Store().SetProducts(
            {{"gems.small", "Small pouch", "A few gems", "0.99", "USD", storekit::ProductType::Consumable},
             {"no.ads", "No ads", "Never again", "2.49", "USD", storekit::ProductType::NonConsumable},
             {"vip", "VIP", "A month of perks", "4.99", "USD", storekit::ProductType::Subscription}});
        // The utility made in SetUp is passed in, and 8 selects the App Store implementation.
        StandardStoreModule* module =
            StandardStoreModule::New(m_Utility, StoreBackendFactory::New(), 8, AndroidStoreKind::GooglePlay);
        m_Builder = PurchaseCatalogBuilder::Create(module, corvane::Array<StoreModuleBase*>::New(0));
        m_Builder->AddProduct(Text("gems.small"), ProductKind::Consumable)
            ->AddProduct(Text("no.ads"), ProductKind::NonConsumable)
            ->AddProduct(Text("vip"), ProductKind::Subscription);
        // Each launch gets a new listener, so what Take() returns after a restart was heard in
        // that launch alone.
        m_Listener = PurchaseListenerRecorder::New();
        m_Listener->m_Answer = answer;
        m_Logger = PurchaseLogRecorder::NewLogger(&m_PurchaseLog);
        PurchasingEntry::Initialize(m_Listener, m_Builder, m_Logger, Text(container.c_str()),
                                    TransactionReporter::New());
        Settle();
    }
    // Frames run until the store has nothing more to say.
    void Settle()
    {
        // A frame may itself ask the store for something, such as finishing a delivered purchase,
        // and that needs another wait and another frame. Four rounds cover the exchanges in these
        // tests; a longer exchange would need more.
        for (int frame = 0; frame < 4; ++frame)
        {
            Store().WaitIdle();
            m_Loop->RunFrame();
        }
    }
    // Needs a launch that reached "ready", since the listener's control and its catalogue are used
    // unchecked.
    void Buy(const char* id)
    {
        m_Listener->Control()->BuyProduct(m_Listener->Control()->get_Catalog()->WithId(Text(id)));
        Settle();
    }
    // A file that does not exist reads as empty text, so comparing with "" holds both before the
    // first receipt is written and for an empty file.
    std::string ReceiptFile(const std::string& container)
    {
        std::ifstream in(container + "/" + storekit::StoreKitStandIn::kReceiptFileName);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Null if the bound extension is of another type. The restore test uses the result without a
    // check.
    IAppStoreExtensions* Extensions()
    {
        return dynamic_cast<IAppStoreExtensions*>(
            m_Builder->get_Binder()->GetExtension(corvane::ClassOf<IAppStoreExtensions>()));
    }

    kestrum::test::TemporaryFolder m_Container;
    kestrum::test::TemporaryFolder m_Account;
    KestrumEngine::GameObject* m_Host = nullptr;
    PurchasingUtility* m_Utility = nullptr;
    PurchaseCatalogBuilder* m_Builder = nullptr;
    PurchaseListenerRecorder* m_Listener = nullptr;
    PurchaseLogRecorder* m_PurchaseLog = nullptr;
    KestrumEngine::Logger* m_Logger = nullptr;
};

TEST_F(PlatformStoreTest, APurchaseIsDeliveredOnTheMainThreadRecordedInTheReceiptAndFinished)
{
    Launch(m_Container.Path());
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready"));
    Product* noAds = m_Listener->Control()->get_Catalog()->WithId(Text("no.ads"));
    EXPECT_TRUE(noAds->get_purchasable());
    EXPECT_EQ(noAds->get_metadata()->get_localizedPriceString()->ToUtf8(), "$2.49");
    Buy("no.ads");
    const std::vector<std::string> calls = m_Listener->Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_THAT(calls[0], testing::StartsWith("purchase no.ads "));
    // The id is chosen by the store, so it is cut from the recorded line: whatever follows
    // "purchase no.ads " is the id to look for in the receipt file.
    const std::string transactionId = calls[0].substr(std::string("purchase no.ads ").size());
    EXPECT_THAT(ReceiptFile(m_Container.Path()), testing::HasSubstr(transactionId + "\tno.ads\t1\t"));
    // Launch was called with its default answer, Complete. With Pending the transaction would
    // still be queued, as the restart test shows.
    EXPECT_TRUE(Store().QueuedTransactions().empty()) << "finished once the game took it";
    EXPECT_TRUE(noAds->get_hasReceipt());
}

TEST_F(PlatformStoreTest, CancelledAndDeclinedPaymentsReachTheGameAsFailuresByKind)
{
    Launch(m_Container.Path());
    m_Listener->Take();
    // The scripted outcomes are used up in order, one for each payment: the first purchase is
    // cancelled and the second refused as invalid, which the game hears as PaymentDeclined.
    Store().ScriptPayments({{storekit::PaymentOutcome::Kind::Fail, storekit::kErrorPaymentCancelled},
                            {storekit::PaymentOutcome::Kind::Fail, storekit::kErrorPaymentInvalid}});
    Buy("gems.small");
    Buy("gems.small");
    EXPECT_THAT(
        m_Listener->Take(),
        ElementsAre("failed gems.small " + std::to_string(static_cast<int>(PurchaseFailureKind::UserCancelled)),
                    "failed gems.small " + std::to_string(static_cast<int>(PurchaseFailureKind::PaymentDeclined))));
    // Neither failure may leave an entry in the receipt.
    EXPECT_EQ(ReceiptFile(m_Container.Path()), "");
}

TEST_F(PlatformStoreTest, APurchaseUnfinishedWhenTheProcessDiedIsDeliveredOnceAfterTheRestartAndFinishedOnce)
{
    // Pending keeps the game from confirming the purchase, so the transaction is still queued when
    // the process ends.
    Launch(m_Container.Path(), PurchaseHandling::Pending);
    Buy("gems.small");
    ASSERT_EQ(m_Listener->Take().size(), 2u) << "ready and the purchase";
    ASSERT_EQ(Store().QueuedTransactions().size(), 1u) << "the game has not confirmed it";
    ShutDown();

    // The same container and account with the default answer: the open purchase arrives without
    // the player buying again and is confirmed this time.
    Launch(m_Container.Path());
    const std::vector<std::string> second = m_Listener->Take();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_THAT(second[1], testing::StartsWith("purchase gems.small "));
    EXPECT_TRUE(Store().QueuedTransactions().empty());
    ShutDown();

    // A third start shows that the confirmation was kept. Had it been lost with the process, the
    // purchase would be delivered again.
    Launch(m_Container.Path());
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready")) << "nothing is delivered twice";
}

TEST_F(PlatformStoreTest, ARestoreOnAFreshContainerBringsBackTheNonConsumables)
{
    Launch(m_Container.Path());
    Buy("no.ads");
    Buy("gems.small");
    ShutDown();

    // A new container is like a new installation on the same account. The purchases made above are
    // known to the account but not to this container's receipt.
    kestrum::test::TemporaryFolder freshContainer;
    Launch(freshContainer.Path());
    // Nothing comes back by itself: the purchase arrives only after the game asks for a restore.
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready"));
    // This recorder only lends its OnRestored method and is not attached to the store, so the list
    // below holds the result and no requests.
    auto* recorder = RecordingAppStoreBinding::New();
    Extensions()->RestoreTransactions(recorder->Calling<RestoreResultCallback>("OnRestored"));
    Settle();
    const std::vector<std::string> calls = m_Listener->Take();
    // Two products were bought but one returns, because the consumable gems.small is not restored.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_THAT(calls[0], testing::StartsWith("purchase no.ads "));
    EXPECT_THAT(RecordingAppStoreBinding::s_Calls, ElementsAre("restored yes"));
    EXPECT_THAT(ReceiptFile(freshContainer.Path()), testing::HasSubstr("\tno.ads\t1\t"));
}

TEST_F(PlatformStoreTest, ASubscriptionsExpiryIsReadFromTheAppReceiptAMonthAfterItsPurchase)
{
    Launch(m_Container.Path());
    // Taken before the purchase, so the difference below is the month of 30 days plus the time the
    // test itself took. The bounds allow 0.01 day either way, which is about 14 minutes.
    const System::DateTime before = System::DateTime::get_UtcNow();
    Buy("vip");
    Buy("no.ads");
    ProductCatalog* catalog = m_Listener->Control()->get_Catalog();
    const System::DateTime expiry =
        AppReceipt::SubscriptionExpiry(catalog->WithId(Text("vip"))->get_receipt(), Text("vip"));
    const double days = (expiry - before).get_TotalDays();
    EXPECT_GT(days, 29.99);
    EXPECT_LT(days, 30.01);
    // MinValue is the answer for "no expiry", so a caller has to test for it before treating the
    // result as a date.
    EXPECT_EQ(AppReceipt::SubscriptionExpiry(catalog->WithId(Text("no.ads"))->get_receipt(), Text("no.ads")),
              System::DateTime::get_MinValue())
        << "not a subscription";
    // None of these envelopes leads to a receipt: some have no payload, one has a payload that is
    // not base64, and the last is an array instead of an object. Each must give MinValue and none
    // may raise, since nothing here catches an exception.
    for (const char* envelope : {"", "{}", R"({"Payload":"not base64!"})", R"({"Payload":"aGVsbG8="})", "[1]"})
    {
        SCOPED_TRACE(envelope);
        EXPECT_EQ(AppReceipt::SubscriptionExpiry(Text(envelope), Text("vip")), System::DateTime::get_MinValue());
    }
}

TEST_F(PlatformStoreTest, AMalformedMessageRaisesInDispatchAndTheMessagesAfterItAreStillDelivered)
{
    Launch(m_Container.Path());
    m_Listener->Take();
    // Calls the native entry point from another thread with a broken message followed by a good
    // one. Both are only queued, so the error does not appear on this thread.
    std::thread storeThread([] {
        NativePurchaseCallback("OnPurchaseFailed", "{not json", "", "");
        NativePurchaseCallback("OnPurchaseSucceeded", "gems.small", "", "late-1");
    });
    storeThread.join();
    EXPECT_THAT(m_Listener->Take(), IsEmpty()) << "nothing runs on the calling thread";
    // One frame handles both messages. The first raises and is logged once as a
    // NullReferenceException, and the queue goes on to the second.
    m_Loop->RunFrame();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("purchase gems.small late-1"));
    EXPECT_EQ(EntriesContaining("NullReferenceException"), 1);
}

// The dispatch over a binding double, without the native half: the core is started over the
// store and its products arrive as the native half would send them.
class PlatformStoreDispatchTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        RecordingAppStoreBinding::s_Calls.clear();
        m_Binding = RecordingAppStoreBinding::New();
        m_Store = PlatformStoreImpl::New(nullptr);
        // The binding has to be attached before purchasing starts below, because starting already
        // sends the first requests to it.
        m_Store->AttachNativeStore(m_Binding);
        m_Listener = PurchaseListenerRecorder::New();
        // The store is passed in through a fake module, so platform codes and the real back-end
        // factory play no part here.
        PurchaseCatalogBuilder* builder = PurchaseCatalogBuilder::Create(
            kestrum::test::FakeStoreModule::New("AppStore", m_Store), corvane::Array<StoreModuleBase*>::New(0));
        builder->AddProduct(Text("gems"), ProductKind::Consumable);
        PurchasingEntry::Initialize(m_Listener, builder, PurchaseLogRecorder::NewLogger(&m_PurchaseLog),
                                    Text(m_Folder.Path().c_str()), TransactionReporter::New());
    }
    void TearDown() override
    {
        PlatformStoreImpl::s_Current = nullptr;
        GameFixture::TearDown();
    }
    // Calls the store's handler directly on the test's thread. No frame is needed, and an
    // exception reaches the caller, which the setup failure test relies on. The receipt text is
    // empty in all of these messages.
    void Dispatch(const char* subject, const char* payload = "", const char* transactionId = "")
    {
        m_Store->DispatchStoreMessage(Text(subject), Text(payload), Text(""), Text(transactionId));
    }
    void DeliverProducts()
    {
        // The smallest list that makes the purchasing core ready: the one product of the builder
        // with its price.
        Dispatch("OnProductsRetrieved", R"([{"storeSpecificId":"gems","metadata":{"localizedPrice":1}}])");
    }

    kestrum::test::TemporaryFolder m_Folder;
    RecordingAppStoreBinding* m_Binding = nullptr;
    PlatformStoreImpl* m_Store = nullptr;
    PurchaseListenerRecorder* m_Listener = nullptr;
    PurchaseLogRecorder* m_PurchaseLog = nullptr;
};

TEST_F(PlatformStoreDispatchTest, TheCallbackIsSetBeforeTheCatalogueGoesDownAndTheObserverFollowsEveryProductsMessage)
{
    // Both calls were made during SetUp, so each test in this group starts with these two entries
    // unless it clears the list.
    EXPECT_THAT(RecordingAppStoreBinding::s_Calls,
                ElementsAre("callback", R"(retrieve [{"id":"gems","storeSpecificId":"gems","type":"Consumable"}])"));
    // The second message adds another "observe" but no second "ready": the observer request is
    // repeated for every list, while the game is told only once.
    DeliverProducts();
    DeliverProducts();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready"));
    EXPECT_EQ(std::count(RecordingAppStoreBinding::s_Calls.begin(), RecordingAppStoreBinding::s_Calls.end(), "observe"),
              2);
}

TEST_F(PlatformStoreDispatchTest, FinishingSendsTheDefinitionOrNullAndTheIdUnchanged)
{
    m_Store->FinishTransaction(nullptr, Text("t-1"));
    // A definition made for this call, with a kind other than the one in the catalogue. The JSON
    // shows NonConsumable, so the store writes what it is given and does not look the product up.
    m_Store->FinishTransaction(ProductDefinition::New(Text("gems"), ProductKind::NonConsumable), Text("t-2"));
    // Entries 0 and 1 are the callback and the retrieval from SetUp, so the two finishing calls
    // are at 2 and 3.
    EXPECT_EQ(RecordingAppStoreBinding::s_Calls[2], "finish (null) t-1");
    EXPECT_EQ(RecordingAppStoreBinding::s_Calls[3],
              R"(finish {"id":"gems","storeSpecificId":"gems","type":"NonConsumable"} t-2)");
}

TEST_F(PlatformStoreDispatchTest, RestoreResultsGoToTheLatestCallbackAndOnlyWhenOneWasGiven)
{
    // No callback has been given yet, so this result is dropped without an error.
    Dispatch("onTransactionsRestoredSuccess");
    m_Store->RestoreTransactions(m_Binding->Calling<RestoreResultCallback>("OnRestored"));
    // Replaces the first callback. Both results below go to "second", and "restored" never
    // appears.
    m_Store->RestoreTransactions(m_Binding->Calling<RestoreResultCallback>("OnSecondRestored"));
    Dispatch("onTransactionsRestoredFail", "No network");
    // The callback stays in place after a result, so a further message without a new request calls
    // it again.
    Dispatch("onTransactionsRestoredSuccess");
    EXPECT_THAT(RecordingAppStoreBinding::s_Calls, ElementsAre("callback", testing::StartsWith("retrieve"), "restore",
                                                               "restore", "second no", "second yes"));
}

TEST_F(PlatformStoreDispatchTest, SubjectsMatchExactlyAndDeferralsNameOnlyKnownProducts)
{
    DeliverProducts();
    m_Listener->Take();
    RecordingAppStoreBinding::s_Calls.clear();
    Dispatch("ondeferred-nothing");
    // The right words in the wrong letter case do not match the subject and are ignored without an
    // error.
    Dispatch("onproductpurchasedeferred", "gems");
    Dispatch("onProductPurchaseDeferred", "gems") /* no listener yet */;
    // Set only now, after one correct deferral has been sent. That earlier one is neither kept nor
    // delivered later, since the list below holds a single deferral.
    m_Store->SetDeferredPurchaseListener(m_Binding->Calling<DeferredPurchaseListener>("OnDeferred"));
    // The listener receives a Product, so an id that the catalogue does not know has nothing to
    // hand over and is skipped.
    Dispatch("onProductPurchaseDeferred", "unknown");
    Dispatch("onProductPurchaseDeferred", "gems");
    Dispatch("onpurchasesucceeded", "gems", "t-1");
    EXPECT_THAT(RecordingAppStoreBinding::s_Calls, ElementsAre("deferred gems"));
    EXPECT_THAT(m_Listener->Take(), IsEmpty());
    // The same message as before with its subject spelt exactly. It is taken now, which shows that
    // the ignored one left no trace of transaction t-1.
    Dispatch("OnPurchaseSucceeded", "gems", "t-1");
    EXPECT_THAT(m_Listener->Take(), ElementsAre("purchase gems t-1"));
}

TEST_F(PlatformStoreDispatchTest, SetupFailureReasonsParseInAnyCaseAndUnknownOnesRaise)
{
    // The reason is matched without regard to case, unlike the subject: "appnotknown" becomes kind
    // 2.
    Dispatch(PlatformStoreImpl::kSetupFailureSubject, "appnotknown");
    EXPECT_THAT(m_Listener->Take(), ElementsAre("setup failed 2"));
    // An unknown reason is not turned into some default kind. The exception can be caught here
    // because Dispatch does not go through the queue.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Dispatch(PlatformStoreImpl::kSetupFailureSubject, "Nope"); }),
              "ArgumentException");
}

TEST_F(PlatformStoreDispatchTest, MessagesQueuedOffTheMainThreadRunInTheNextUpdateInOrder)
{
    // This fixture has no utility of its own and made its store with a null one, so the component
    // that empties the queue has to be added here.
    KestrumEngine::GameObject* host = KestrumEngine::GameObject::New(Text("Purchasing"));
    host->AddComponent<PurchasingUtility>();
    m_Loop->RunFrame();
    // The native-callable entry hears the store's callback as the static binding passes it on.
    StaticStoreBinding::New()->SetCallback(PlatformStoreImpl::s_NativeCallback);
    DeliverProducts();
    m_Listener->Take();
    // Four messages go in and three purchases come out, in the order sent. The repeated t-1 is in
    // the same batch, so it is refused on the strength of a record made earlier in that very
    // frame.
    std::thread storeThread([] {
        // The last one repeats a transaction the game has taken: refused by the transaction log.
        for (const char* id : {"t-1", "t-2", "t-3", "t-1"})
            NativePurchaseCallback("OnPurchaseSucceeded", "gems", "", id);
    });
    storeThread.join();
    EXPECT_THAT(m_Listener->Take(), IsEmpty());
    m_Loop->RunFrame();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("purchase gems t-1", "purchase gems t-2", "purchase gems t-3"));
    // The fixture's TearDown clears only the current store, so the callback and the state of the
    // native half are undone here.
    StaticStoreBinding::New()->SetCallback(nullptr);
    ResetKestrumPurchasing();
    KestrumEngine::Object::DestroyImmediate(host);
}
}
