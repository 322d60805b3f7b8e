/*
 * Checks how a purchase is reported to analytics on its way to the game, and how the catalogue
 * builder picks store ids. A purchase enters the relay, the reporter splits its receipt envelope
 * into data and signature and hands them to a sink, and then the game's listener is called. The
 * test sink writes into that same listener, so a single list of lines shows the order of both. A
 * second test type stands in for the engine's analytics class, to be found by reflection.
 */
#include "Game/Model/Purchasing/Core/ListenerRelay.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/PurchaseAnalyticsReporter.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchaseController.h"
#include "Game/Model/Purchasing/Core/PurchaseTransactionLog.h"
#include "Game/Model/Purchasing/Core/StoreNames.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Model/Purchasing/Core/StoreSpecificIds.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Tests/Support/FakeStore.h"
#include "Tests/Support/PurchaseListenerRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace PurchaseReportingFixtures
{
// Both test types below are registered in this assembly, which makes them visible to the runtime
// as script types.
CORVANE_ASSEMBLY(PurchaseReportingTestsAssembly, "GamePurchaseReportingTests.dll")

// The engine's analytics transaction method, as a build with analytics has it.
class RevenueAnalytics : public corvane::Object
{
    CORVANE_CLASS(RevenueAnalytics, corvane::Object)
    static void Transaction(corvane::String* productId, System::Decimal amount, corvane::String* currency,
                            corvane::String* receiptData, corvane::String* signature)
    {
        // Null and empty values have to stay apart here, since a missing signature is passed on as
        // null.
        const auto text = [](corvane::String* value) { return value != nullptr ? value->ToUtf8() : "(null)"; };
        s_Calls.push_back(text(productId) + " " + amount.ToUtf8() + " " + text(currency) + " " + text(receiptData) +
                          " " + text(signature));
    }
    // Shared by the whole process because Transaction is static, so a test clears it before
    // counting calls.
    static inline std::vector<std::string> s_Calls;
};

// Notes each report into the listener's lines, or raises as a broken analytics method would.
class NotingSink : public corvane::Object, public ITransactionSink
{
    CORVANE_CLASS(NotingSink, corvane::Object)

public:
    void ReportTransaction(corvane::String* productId, System::Decimal amount, corvane::String* currency,
                           corvane::String* receiptData, corvane::String* signature) override
    {
        const auto text = [](corvane::String* value) { return value != nullptr ? value->ToUtf8() : "(null)"; };
        // Raising comes before the note, so a failed report leaves no line with the listener.
        if (m_Raise)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                    "analytics down");
        m_Listener->Note("report " + text(productId) + " " + amount.ToUtf8() + " " + text(currency) + " " +
                         text(receiptData) + " " + text(signature));
    }

    // The same recorder that the relay delivers to; it has to be set before the first report.
    kestrum::test::PurchaseListenerRecorder* m_Listener = nullptr;
    bool m_Raise = false;
};
}

// The type is registered under a script namespace that differs from its C++ one, and Transaction
// is listed as a method. The reflection test below depends on this entry.
CORVANE_DEFINE_CLASS(PurchaseReportingFixtures::RevenueAnalytics,
                     PurchaseReportingFixtures::PurchaseReportingTestsAssembly, "KestrumEngine.Analytics",
                     "RevenueAnalytics", corvane::kClassPublic, CORVANE_METHOD(Transaction))
CORVANE_DEFINE_CLASS(PurchaseReportingFixtures::NotingSink, PurchaseReportingFixtures::PurchaseReportingTestsAssembly,
                     "Tests", "NotingSink", corvane::kClassPublic, CORVANE_FIELD(m_Listener, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Raise, corvane::kFieldPublic))

namespace PurchaseReportingTests
{
using namespace PurchaseReportingFixtures;
using kestrum::test::FakeStore;
using kestrum::test::FakeStoreModule;
using kestrum::test::PurchaseListenerRecorder;
using kestrum::test::PurchaseLogRecorder;
using testing::ElementsAre;

corvane::String* Text(const char* text)
{
    return text != nullptr ? corvane::String::New(text) : nullptr;
}

class PurchaseReportingTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        m_Listener = PurchaseListenerRecorder::New();
        // The sink declares no New of its own, so it is created through the runtime.
        m_Sink = static_cast<NotingSink*>(corvane::NewObject(corvane::ClassOf<NotingSink>()));
        m_Sink->m_Listener = m_Listener;
        // The relay gets the real reporter over the noting sink, and the same listener the sink
        // writes to.
        m_Relay = ListenerRelay::New(PurchaseAnalyticsReporter::New(m_Sink), m_Listener, StoreModuleBinder::New(),
                                     PurchaseLogRecorder::NewLogger(&m_Log));
    }

    // Currency and receipt vary from test to test, and either may be null; price, ids and
    // transaction stay fixed.
    static Product* Priced(const char* currency, const char* receipt)
    {
        // The two ids differ so that the lines tell them apart: reports carry com.gems, deliveries
        // carry gems.
        Product* product = Product::New(ProductDefinition::New(Text("gems"), Text("com.gems"), ProductKind::Consumable),
                                        ProductMetadata::New(Text("0.99 EUR"), nullptr, nullptr, Text(currency),
                                                             System::Decimal::Parse(Text("0.99"))),
                                        Text(receipt));
        product->set_transactionId(Text("T1"));
        return product;
    }

    PurchaseListenerRecorder* m_Listener = nullptr;
    NotingSink* m_Sink = nullptr;
    PurchaseLogRecorder* m_Log = nullptr;
    ListenerRelay* m_Relay = nullptr;
};

TEST_F(PurchaseReportingTest, EnvelopesGiveTheirReceiptDataAndSignature)
{
    struct Case
    {
        const char* receipt;
        const char* parts;
    };
    // An AppStore payload is the receipt data as it stands and has no signature. An AndroidStore
    // payload is JSON of its own: {"receiptData":"d","signature":"s"} gives "d s", and a missing
    // signature gives "d (null)". An unknown or missing store, a payload that is no JSON object
    // and a receipt that is no JSON all give two nulls, whereas an empty AppStore payload stays an
    // empty text.
    const Case cases[] = {
        {R"({"Store":"AppStore","TransactionID":"T1","Payload":"MIIT"})", "MIIT (null)"},
        {R"({"Store":"AppStore","TransactionID":"T1","Payload":""})", " (null)"},
        {R"({"Store":"AppStore"})", "(null) (null)"},
        {R"({"Store":"Elsewhere","Payload":"MIIT"})", "(null) (null)"},
        {R"({"Payload":"MIIT"})", "(null) (null)"},
        {R"({"Store":"AndroidStore","Payload":"{\"receiptData\":\"d\",\"signature\":\"s\"}"})", "d s"},
        {R"({"Store":"AndroidStore","Payload":"{\"receiptData\":\"d\"}"})", "d (null)"},
        {R"({"Store":"AndroidStore","Payload":"not json"})", "(null) (null)"},
        {R"({"Store":"AndroidStore","Payload":"[1]"})", "(null) (null)"},
        {"not json", "(null) (null)"},
        {nullptr, "(null) (null)"},
    };
    for (const Case& entry : cases)
    {
        const PurchaseAnalyticsReporter::ReceiptParts parts =
            PurchaseAnalyticsReporter::ExtractReceiptParts(Priced("EUR", entry.receipt));
        const auto text = [](corvane::String* value) { return value != nullptr ? value->ToUtf8() : "(null)"; };
        EXPECT_EQ(text(parts.receiptData) + " " + text(parts.signature), entry.parts)
            << (entry.receipt != nullptr ? entry.receipt : "null");
    }
    // Text that cannot be parsed gives nulls, but a Store value of the wrong type, here a number,
    // raises. The relay has to cope with that.
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [] { PurchaseAnalyticsReporter::ExtractReceiptParts(Priced("EUR", R"({"Store":7})")); }),
              "InvalidCastException");
}

TEST_F(PurchaseReportingTest, TheRelayReportsBeforeTheGameSeesThePurchaseAlsoWhenPending)
{
    m_Listener->m_Answer = PurchaseHandling::Pending;
    // The listener's answer comes back through the relay unchanged, and the report is made
    // although the purchase is pending.
    EXPECT_EQ(m_Relay->HandlePurchase(PurchaseEvent::New(Priced("EUR", R"({"Store":"AppStore","Payload":"MIIT"})"))),
              PurchaseHandling::Pending);
    // Without a currency code the sink is not called, but the game still gets its purchase; hence
    // two deliveries and one report.
    m_Relay->HandlePurchase(PurchaseEvent::New(Priced(nullptr, "")));
    EXPECT_THAT(m_Listener->Take(),
                ElementsAre("report com.gems 0.99 EUR MIIT (null)", "purchase gems T1", "purchase gems T1"))
        << "no currency code, no report";
}

TEST_F(PurchaseReportingTest, AFailingReportIsLoggedAndThePurchaseStillReachesTheGame)
{
    // This one fails while the receipt is taken apart, before the sink is reached, because Store
    // holds an array.
    m_Relay->HandlePurchase(PurchaseEvent::New(Priced("EUR", R"({"Store":["x"]})")));
    // From here on the receipt is well formed and the sink itself raises.
    m_Sink->m_Raise = true;
    m_Relay->HandlePurchase(PurchaseEvent::New(Priced("EUR", R"({"Store":"AppStore","Payload":"MIIT"})")));
    EXPECT_THAT(m_Listener->Take(), ElementsAre("purchase gems T1", "purchase gems T1"));
    const std::vector<std::string> logged = m_Log->Take();
    ASSERT_EQ(logged.size(), 2u);
    // A match at position 0 means that the entry starts with this text. The rest is the runtime's
    // own message and is left open; the second entry is compared whole because the sink sets its
    // message.
    EXPECT_EQ(logged[0].rfind("0|Could not report a purchase (InvalidCastException)", 0), 0u) << logged[0];
    EXPECT_EQ(logged[1], "0|Could not report a purchase (InvalidOperationException): analytics down");
}

TEST_F(PurchaseReportingTest, TheTransactionMethodIsFoundAmongTheCompiledInTypes)
{
    System::Reflection::MethodInfo* method = TransactionReporter::FindTransactionMethod();
    ASSERT_NE(method, nullptr);
    // Calls noted by an earlier run in the same process would otherwise show up in the list below.
    RevenueAnalytics::s_Calls.clear();
    TransactionReporter::New()->ReportTransaction(Text("com.gems"), System::Decimal::Parse(Text("1.50")), Text("EUR"),
                                                  Text("d"), nullptr);
    // The amount keeps its trailing zero, 1.50 and not 1.5, and the null signature reaches the
    // method as null.
    EXPECT_THAT(RevenueAnalytics::s_Calls, ElementsAre("com.gems 1.50 EUR d (null)"));
}

TEST_F(PurchaseReportingTest, ProductsTakeTheBoundStoresIdAndTheFirstDeclarationWins)
{
    kestrum::test::TemporaryFolder folder;
    FakeStore* first = FakeStore::New(folder.Path() + "/first.json");
    // Further modules are passed as an array after the first one; the checks below show that they
    // do not replace the bound store.
    auto* further = corvane::Array<StoreModuleBase*>::New(1);
    (*further)[0] = FakeStoreModule::New(StoreNames::kAndroidStore, FakeStore::New(folder.Path() + "/second.json"));
    PurchaseCatalogBuilder* builder =
        PurchaseCatalogBuilder::Create(FakeStoreModule::New(StoreNames::kAppStore, first), further);
    EXPECT_EQ(builder->get_Binder()->get_Store(), first) << "the first module's store";
    EXPECT_EQ(builder->get_Binder()->get_StoreName()->ToUtf8(), StoreNames::kAppStore);
    StoreSpecificIds* ids = StoreSpecificIds::New();
    ids->Add(Text("com.gems.ios"), {Text(StoreNames::kAppStore)});
    StoreSpecificIds* otherStore = StoreSpecificIds::New();
    otherStore->Add(Text("com.coins.android"), {Text(StoreNames::kAndroidStore)});
    // The bound store is AppStore, so gems takes com.gems.ios. The map for coins names
    // AndroidStore alone, so coins falls back to its own id. The second gems is dropped, although
    // its kind differs.
    builder->AddProduct(Text("gems"), ProductKind::Consumable, ids)
        ->AddProduct(Text("coins"), ProductKind::Consumable, otherStore)
        ->AddProduct(Text("gems"), ProductKind::Subscription);
    std::vector<std::string> declared;
    // Each line reads id=store id/kind, in the order of declaration.
    for (ProductDefinition* definition : *builder->get_Products())
        declared.push_back(definition->get_id()->ToUtf8() + "=" + definition->get_storeSpecificId()->ToUtf8() + "/" +
                           std::to_string(static_cast<int>(definition->get_type())));
    EXPECT_THAT(declared, ElementsAre("gems=com.gems.ios/0", "coins=coins/0"));
    // The single slot is left null on purpose: a missing module raises and is not skipped.
    auto* withNull = corvane::Array<StoreModuleBase*>::New(1);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] {
                  PurchaseCatalogBuilder::Create(FakeStoreModule::New(StoreNames::kAppStore, first), withNull);
              }),
              "NullReferenceException");
}
}
