/*
 * Drives the Windows, mock-billing and Java-backed stores through recording doubles and compares
 * what they were asked, and what the purchasing layer heard, with exact lists of lines. The
 * doubles write to static lists, because most are handed to a store without the test keeping a
 * pointer; the fixture empties these lists before each test. Two ways of delivery are set against
 * each other: a Windows message is handled on the thread that sends it, while a Java answer waits
 * for the next frame of the main loop. Other tests configure the standard module with platform
 * codes and check either the exception raised or the extension bound.
 */
#include "Tests/Game/Model/Purchasing/Stores/StoreEventsRecorder.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"
#include "Game/Model/Purchasing/Stores/AndroidStoreBackends.h"
#include "Game/Model/Purchasing/Stores/JsonStoreBase.h"
#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"
#include "Game/Model/Purchasing/Stores/StoreBackendFactory.h"
#include "Game/Model/Purchasing/Stores/WindowsMockBillingStore.h"
#include "Game/Model/Purchasing/Stores/WindowsStoreImpl.h"
#include "Game/Views/Purchasing/Stores/PurchasingUtility.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace other_platform_store_tests
{
// Writes null as "(null)", so that a call which passed null can be told from one which passed an
// empty string.
std::string Shown(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

// A Windows back end that notes what the store asks of it and keeps the callback it was given.
class RecordingWindowsBackend : public corvane::Object, public IWindowsStoreBackend
{
    CORVANE_CLASS(RecordingWindowsBackend, corvane::Object)

public:
    static RecordingWindowsBackend* New()
    {
        return static_cast<RecordingWindowsBackend*>(corvane::NewObject(corvane::ClassOf<RecordingWindowsBackend>()));
    }
    // Keeps the callback so that a test can play the back end and send messages through it at any
    // moment, also from another thread.
    void Initialize(WindowsStoreCallback callback) override
    {
        s_Callback = callback;
        s_Calls.push_back("initialize");
    }
    // Written as a word, so the expected list reads "mock yes" or "mock no".
    void SetMockBilling(bool useMock) override { s_Calls.push_back(std::string("mock ") + (useMock ? "yes" : "no")); }
    void RetrieveProducts(corvane::String* json) override { s_Calls.push_back("retrieve " + Shown(json)); }
    void Purchase(corvane::String* json, corvane::String* payload) override
    {
        s_Calls.push_back("purchase " + Shown(json) + " " + Shown(payload));
    }
    void FinishTransaction(corvane::String* json, corvane::String* id) override
    {
        s_Calls.push_back("finish " + Shown(json) + " " + Shown(id));
    }

    static inline std::vector<std::string> s_Calls;
    // A plain function pointer with no object beside it. It is null until a store attaches this
    // back end, and the tests call it without a check, so a store has to be set up first.
    static inline WindowsStoreCallback s_Callback = nullptr;
};

// The billing simulator as the mock-billing store drives it.
class RecordingBillingSimulator : public corvane::Object, public IWindowsBillingSimulator
{
    CORVANE_CLASS(RecordingBillingSimulator, corvane::Object)

public:
    static RecordingBillingSimulator* New()
    {
        return static_cast<RecordingBillingSimulator*>(
            corvane::NewObject(corvane::ClassOf<RecordingBillingSimulator>()));
    }
    // Writes one line for each product with its fields parted by bars. The price appears twice, as
    // the text shown to the player and as the decimal value, so "$0.01" and "0.01" are checked
    // apart from each other.
    void LoadProducts(WindowsProductList* products) override
    {
        for (WindowsProductRecord* record : *products)
            s_Calls.push_back("product " + Shown(record->m_StoreSpecificId) + "|" + Shown(record->m_PriceText) + "|" +
                              Shown(record->m_Title) + "|" + Shown(record->m_Description) + "|" +
                              Shown(record->m_CurrencyCode) + "|" + record->m_Price.ToUtf8() + "|" +
                              Shown(record->m_Receipt) + "|" + Shown(record->m_TransactionId) + "|" +
                              (record->m_Consumable ? "consumable" : "kept"));
    }
    void SetListener(corvane::Object* store) override
    {
        // Notes the class of the object registered and not the object itself, which is enough to
        // show that the store made itself the listener.
        s_Calls.push_back(std::string("listener ") + store->GetClass().GetName());
    }
    void SetBillingAvailable(bool available) override
    {
        s_Calls.push_back(std::string("available ") + (available ? "yes" : "no"));
    }
    // The simulator takes an id alone, so a payload given to the store has no way to arrive here.
    void Purchase(corvane::String* id) override { s_Calls.push_back("purchase " + Shown(id)); }
    void FinishTransaction(corvane::String* id) override { s_Calls.push_back("finish " + Shown(id)); }

    static inline std::vector<std::string> s_Calls;
};

// Hears a restore's result.
class RestoreResultRecorder : public corvane::Object
{
    CORVANE_CLASS(RestoreResultRecorder, corvane::Object)

public:
    // Makes a delegate bound to a new recorder. The handler is looked up by its name and its one
    // parameter, and the result is used unchecked, so OnRestored has to stay listed in the class
    // definition below and keep its name.
    static RestoreResultCallback* Callback()
    {
        auto* recorder =
            static_cast<RestoreResultRecorder*>(corvane::NewObject(corvane::ClassOf<RestoreResultRecorder>()));
        return static_cast<RestoreResultCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<RestoreResultCallback>(), recorder,
                                           *corvane::ClassOf<RestoreResultRecorder>().FindMethod("OnRestored", 1)));
    }
    void OnRestored(bool succeeded) { s_Results.push_back(succeeded); }

    // Static, since Callback() returns only the delegate and the test never holds the recorder.
    static inline std::vector<bool> s_Results;
};
}

// The class definitions stand at global scope with qualified names, so the test namespace is
// closed before them and opened again after.
CORVANE_DEFINE_CLASS(other_platform_store_tests::RecordingWindowsBackend, GameAssembly, "Tests",
                     "RecordingWindowsBackend", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(other_platform_store_tests::RecordingBillingSimulator, GameAssembly, "Tests",
                     "RecordingBillingSimulator", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(other_platform_store_tests::RestoreResultRecorder, GameAssembly, "Tests", "RestoreResultRecorder",
                     corvane::kClassPublic, CORVANE_METHOD(OnRestored))

namespace other_platform_store_tests
{
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;
using store_test_support::StoreEventsRecorder;
using testing::ElementsAre;
using testing::IsEmpty;

corvane::String* Literal(const char* text)
{
    return corvane::String::New(text);
}

// The full text of the exception, name and message. The table of platform codes also uses this
// array's address to mark the rows that need the whole text to match.
constexpr char kNotImplemented[] = "NotImplementedException: The method or operation is not implemented.";

// Gives each test empty recorders and removes the current Windows store afterwards, so that no
// test sees the calls or the store of the one before.
class OtherPlatformStoreTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StoreEventsRecorder::s_Lines.clear();
        RecordingWindowsBackend::s_Calls.clear();
        // Set back to null so that a test which attaches no back end cannot send a message through
        // the callback of an earlier one.
        RecordingWindowsBackend::s_Callback = nullptr;
        RecordingBillingSimulator::s_Calls.clear();
        RestoreResultRecorder::s_Results.clear();
    }
    void TearDown() override
    {
        // The current store is a static pointer. Were it left set, the check that platform code 23
        // made a store could pass on a store from another test.
        WindowsStoreImpl::s_Current = nullptr;
        // Only the test of the Java answers makes a host object; in the others this is null.
        if (m_Host != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Host);
        GameFixture::TearDown();
    }
    // Creating the builder configures the module at once, so an exception from making the
    // platform's store comes out of this call. No utility object is passed, and the empty array
    // means that the standard module is the only one.
    static StoreModuleBinder* ConfiguredOn(int32_t platform, AndroidStoreKind kind = AndroidStoreKind::GooglePlay)
    {
        StandardStoreModule* module = StandardStoreModule::New(nullptr, StoreBackendFactory::New(), platform, kind);
        return PurchaseCatalogBuilder::Create(module, corvane::Array<StoreModuleBase*>::New(0))->get_Binder();
    }
    // A Windows store over the recording back end, hearing the recorder.
    static WindowsStoreImpl* WindowsStoreOverRecorder()
    {
        WindowsStoreImpl* store = WindowsStoreImpl::New();
        store->Initialize(StoreEventsRecorder::New());
        // The back end is attached last, when the store already has its listener. Attaching is
        // what makes the store initialise the back end and hand over its callback.
        store->AttachWindowsBackend(RecordingWindowsBackend::New());
        return store;
    }
    static DefinitionList* Definitions()
    {
        DefinitionList* definitions = DefinitionList::New();
        // The only product with a store id of its own. The other two fall back to their id, so the
        // JSON for "noads" carries "noads" in both places.
        definitions->Add(ProductDefinition::New(Literal("gems"), Literal("win.gems"), ProductKind::Consumable));
        definitions->Add(ProductDefinition::New(Literal("noads"), ProductKind::NonConsumable));
        definitions->Add(ProductDefinition::New(Literal("vip"), ProductKind::Subscription));
        return definitions;
    }

    KestrumEngine::GameObject* m_Host = nullptr;
};

TEST_F(OtherPlatformStoreTest, EveryPlaceholderOperationRaisesNotImplemented)
{
    WindowsStorePlaceholder* placeholder = WindowsStorePlaceholder::New();
    // Each call is wrapped so that it runs inside the helper that catches its exception. Called
    // directly, the first would end the test.
    const std::vector<std::function<void()>> calls = {
        [&] { placeholder->Initialize(&WindowsStoreImpl::OnWindowsMessage); },
        [&] { placeholder->SetMockBilling(true); },
        [&] { placeholder->RetrieveProducts(Literal("[]")); },
        [&] { placeholder->Purchase(Literal("{}"), nullptr); },
        [&] { placeholder->FinishTransaction(nullptr, Literal("t")); },
        [] { WindowsProductRecord::CreateBillingBackend(true); },
    };
    for (size_t index = 0; index < calls.size(); ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(RaisedExceptionText(calls[index]), kNotImplemented);
    }
}

TEST_F(OtherPlatformStoreTest, WindowsAndAndroidPlatformCodesFailStoreCreationHere)
{
    // Each row gives a platform code, an Android store kind and the exception expected. The kind
    // differs only in the rows for code 11.
    const struct
    {
        int32_t platform;
        AndroidStoreKind kind;
        const char* expected;
    } cases[] = {
        // The billing factory raises before the store is made.
        {18, AndroidStoreKind::GooglePlay, kNotImplemented},
        {19, AndroidStoreKind::GooglePlay, kNotImplemented},
        {20, AndroidStoreKind::GooglePlay, kNotImplemented},
        // The store is made; initialising its placeholder back end raises.
        {23, AndroidStoreKind::GooglePlay, kNotImplemented},
        // No Java runtime: the Java bridge cannot find the store's class.
        {11, AndroidStoreKind::GooglePlay, "Exception"},
        {11, AndroidStoreKind::SecondAndroidStore, "Exception"},
        {11, AndroidStoreKind::ThirdAndroidStore, "Exception"},
        {11, AndroidStoreKind::NotSpecified, "NotImplementedException"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.platform) + " " + std::to_string(static_cast<int>(c.kind)));
        const std::string text = RaisedExceptionText([&] { ConfiguredOn(c.platform, c.kind); });
        // This compares pointers, not text. It is true just for the rows that name the constant
        // itself; the row with the literal "NotImplementedException" goes to the other branch.
        if (c.expected == kNotImplemented)
            EXPECT_EQ(text, c.expected);
        else
            EXPECT_EQ(text.substr(0, text.find(':')), c.expected) << text;
    }
    // The fixture clears this pointer after each test, so a store found here was made by the rows
    // above.
    ASSERT_NE(WindowsStoreImpl::s_Current, nullptr) << "code 23 made the store before its back end failed";
}

TEST_F(OtherPlatformStoreTest, TheAndroidStoreNameFollowsTheKind)
{
    // NotSpecified shares the name of GooglePlay, although configuring code 11 with it raises an
    // exception of another kind in the test above.
    EXPECT_STREQ(StandardStoreModule::AndroidStoreName(AndroidStoreKind::GooglePlay), "AndroidStore");
    EXPECT_STREQ(StandardStoreModule::AndroidStoreName(AndroidStoreKind::NotSpecified), "AndroidStore");
    EXPECT_STREQ(StandardStoreModule::AndroidStoreName(AndroidStoreKind::SecondAndroidStore), "SecondAndroidStore");
    EXPECT_STREQ(StandardStoreModule::AndroidStoreName(AndroidStoreKind::ThirdAndroidStore), "ThirdAndroidStore");
}

TEST_F(OtherPlatformStoreTest, TheWindowsStoreInitialisesItsBackEndAndSendsRequestsAsJson)
{
    WindowsStoreImpl* store = WindowsStoreOverRecorder();
    EXPECT_EQ(WindowsStoreImpl::s_Current, store);
    // The back end gets the static function itself, the same one the next tests call through the
    // recorder.
    EXPECT_EQ(RecordingWindowsBackend::s_Callback, &WindowsStoreImpl::OnWindowsMessage);
    DefinitionList* definitions = Definitions();
    store->RetrieveProducts(definitions);
    // A purchase sends one JSON object where a retrieval sends an array, and the payload travels
    // beside the JSON and not within it.
    store->Purchase(definitions->get_Item(0), Literal("payload"));
    // Without a definition the back end receives null, not an empty object, while the transaction
    // id still goes through.
    store->FinishTransaction(nullptr, Literal("t-1"));
    store->SetMockBilling(true);
    EXPECT_THAT(RecordingWindowsBackend::s_Calls,
                ElementsAre("initialize",
                            R"(retrieve [{"id":"gems","storeSpecificId":"win.gems","type":"Consumable"},)"
                            R"({"id":"noads","storeSpecificId":"noads","type":"NonConsumable"},)"
                            R"({"id":"vip","storeSpecificId":"vip","type":"Subscription"}])",
                            R"(purchase {"id":"gems","storeSpecificId":"win.gems","type":"Consumable"} payload)",
                            "finish (null) t-1", "mock yes"));
}

TEST_F(OtherPlatformStoreTest, TheWindowsCallbackHandsEachSubjectToTheStoreOnTheCallingThread)
{
    // The result is not kept. The callback receives four strings and nothing that names a store,
    // so the messages must reach this one by way of shared state.
    WindowsStoreOverRecorder();
    // The message table below keeps only a pointer into this string, so it has to live until the
    // back end's thread has been joined.
    const std::string products =
        R"([{"storeSpecificId":"win.gems","metadata":{"localizedPriceString":"$1","localizedTitle":"Gems",)"
        R"("localizedDescription":"d","isoCurrencyCode":"USD","localizedPrice":1}}])";
    // Messages in the order sent; the unknown ones and the one in another letter case are ignored.
    const std::vector<std::vector<const char*>> messages = {
        {"OnSetupFailed", "NoPurchasableProducts", "", ""},
        {"OnProductListReceived", products.c_str(), "", ""},
        {"OnPurchaseSucceeded", "win.gems", "receipt", "t-7"},
        {"OnPurchaseFailed", R"({"productId":"win.gems","reason":"UserCancelled"})", "", ""},
        {"onpurchasesucceeded", "win.gems", "receipt", "t-8"},
        {"OnSomethingElse", "x", "", ""},
        {nullptr, "ignored", nullptr, nullptr},
    };
    // A second thread stands in for the back end. Joining it before the checks makes the recorded
    // lines complete and keeps two threads from touching the list at once.
    std::thread backendThread([&] {
        for (const auto& message : messages)
            RecordingWindowsBackend::s_Callback(message[0], message[1], message[2], message[3]);
    });
    backendThread.join();
    // No frame has run: the messages were handled on the back end's thread.
    EXPECT_THAT(StoreEventsRecorder::s_Lines,
                ElementsAre("setup failed 1", "win.gems|Gems|$1|1", "bought win.gems receipt t-7", "failed win.gems"));
    // A message is logged with all four of its parts, here the purchase that the store also
    // reported.
    EXPECT_EQ(EntriesContaining("Windows store message: subject OnPurchaseSucceeded, payload win.gems, receipt "
                                "receipt, transaction t-7"),
              1);
    // Null parts are logged as empty text. The null subject matches nothing, so "ignored" shows up
    // in the log but not among the recorded events.
    EXPECT_EQ(EntriesContaining("Windows store message: subject , payload ignored, receipt , transaction "), 1)
        << "a message without a subject is logged, nothing more";
}

TEST_F(OtherPlatformStoreTest, AMalformedWindowsMessageIsReportedAndTheNextStillArrives)
{
    WindowsStoreOverRecorder();
    // An exception leaving a std::thread's function would end the whole process, so the callback
    // must not let the bad JSON's error out. That the second message is sent and recorded shows
    // that it does not.
    std::thread backendThread([] {
        RecordingWindowsBackend::s_Callback("OnPurchaseFailed", "not json", "", "");
        RecordingWindowsBackend::s_Callback("OnPurchaseSucceeded", "win.gems", "receipt", "t-9");
    });
    backendThread.join();
    // The broken failure message leaves no line of its own among the events.
    EXPECT_THAT(StoreEventsRecorder::s_Lines, ElementsAre("bought win.gems receipt t-9"));
}

TEST_F(OtherPlatformStoreTest, TheMockBillingStoreOffersEverythingButSubscriptionsAtTheTestPrice)
{
    // The simulator is given to the store when it is made, so no separate attaching step is needed
    // as with the Windows store.
    WindowsMockBillingStore* store = WindowsMockBillingStore::New(RecordingBillingSimulator::New());
    store->Initialize(StoreEventsRecorder::New());
    DefinitionList* definitions = Definitions();
    store->RetrieveProducts(definitions);
    // Only the id reaches the simulator: the payload is dropped here, and so is the definition in
    // the finishing call below.
    store->Purchase(definitions->get_Item(1), Literal("payload"));
    store->FinishTransaction(definitions->get_Item(1), Literal("t-3"));
    store->SetBillingEnabled(true);
    store->SetBillingEnabled(false);
    // The "available yes" line stands before the purchase, so it does not come from
    // SetBillingEnabled(true), which is called after the finish and adds no line. Only the later
    // false is passed on. The subscription "vip" is never loaded, and "kept" marks the product
    // that is not consumable.
    EXPECT_THAT(
        RecordingBillingSimulator::s_Calls,
        ElementsAre("product win.gems|$0.01|Test title for win.gems|Test description for win.gems|USD|0.01|(null)|"
                    "(null)|consumable",
                    "product noads|$0.01|Test title for noads|Test description for noads|USD|0.01|(null)|(null)|kept",
                    "listener WindowsMockBillingStore", "available yes", "purchase noads", "finish t-3",
                    "available no"));
}

TEST_F(OtherPlatformStoreTest, JavaStoreAnswersReachTheStoreInTheNextUpdateInOrder)
{
    m_Host = KestrumEngine::GameObject::New(Literal("Purchasing"));
    m_Host->AddComponent<PurchasingUtility>();
    // Runs a frame with the new component before anything is queued, so that the one frame below
    // is enough to deliver the answers.
    m_Loop->RunFrame();
    JsonStoreBase* store = JsonStoreBase::New();
    store->Initialize(StoreEventsRecorder::New());
    // What the Java store's callback proxy hands on (the proxy itself needs a Java runtime).
    JavaStoreCallbackForwarder* forwarder = JavaStoreCallbackForwarder::New(store);
    // The answers are given away from the main thread, and the join comes before the first check.
    // The empty list there thus shows that the answers wait, not that the thread was slow.
    std::thread javaThread([&] {
        forwarder->OnSetupFailed(Literal("PurchasingUnavailable"));
        forwarder->OnPurchaseSucceeded(Literal("a.gems"), Literal("receipt"), Literal("t-1"));
        forwarder->OnPurchaseFailed(Literal(R"({"productId":"a.gems","reason":"PaymentDeclined"})"));
        forwarder->OnProductsRetrieved(Literal("[]"));
    });
    javaThread.join();
    EXPECT_THAT(StoreEventsRecorder::s_Lines, IsEmpty()) << "nothing before the main thread's update";
    m_Loop->RunFrame();
    // Four answers give three lines, in the order sent: a product list without entries adds none.
    EXPECT_THAT(StoreEventsRecorder::s_Lines,
                ElementsAre("setup failed 0", "bought a.gems receipt t-1", "failed a.gems"));
}

TEST_F(OtherPlatformStoreTest, WithoutTheThirdAndroidStoreItsRestoreSucceedsAtOnce)
{
    // Code 9 is not the Android code used above, yet the extension can still be fetched, so game
    // code may call it without asking which platform it runs on.
    StoreModuleBinder* binder = ConfiguredOn(9);
    auto* extensions = dynamic_cast<IThirdAndroidStoreExtensions*>(
        binder->GetExtension(corvane::ClassOf<IThirdAndroidStoreExtensions>()));
    ASSERT_NE(extensions, nullptr);
    // Setting the mode is accepted here and leaves nothing to check but that it raises no
    // exception.
    extensions->SetMode(ThirdAndroidStoreMode::Sandbox);
    // The callback has run by the time this returns, since no frame is run before the check. A
    // caller must be ready for the answer inside its own call.
    extensions->RestoreTransactions(RestoreResultRecorder::Callback());
    EXPECT_THAT(RestoreResultRecorder::s_Results, ElementsAre(true));
}
}
