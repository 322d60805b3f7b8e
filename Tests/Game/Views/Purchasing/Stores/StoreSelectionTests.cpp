/*
 * Covers the path from a platform code to a working store: the module picks the store and its
 * name, then binds extensions and configurations that the game looks up by type. Most tests build
 * a StandardStoreModule for a chosen platform, configure it through PurchaseCatalogBuilder and
 * inspect the resulting binder. Others test the shared module, the parsing of the selection text,
 * the entry lookup of DynamicStoreBinding and the invented answers of FallbackStore. The module
 * and the current platform store are held in statics, which the fixture resets after each test.
 */
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Model/Purchasing/Stores/FallbackStore.h"
#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"
#include "Game/Model/Purchasing/Stores/StoreBackendFactory.h"
#include "Game/Model/Purchasing/Stores/StoreBindings.h"
#include "Game/Model/Purchasing/Stores/StoreDefaults.h"
#include "Game/Views/Purchasing/Stores/PurchasingUtility.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Purchasing/Stores/StoreEventsRecorder.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace store_selection_tests
{
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;
using store_test_support::StoreEventsRecorder;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

class StoreSelectionTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // These statics outlive a test. Left set, GetShared could hand a later test the module of
        // an earlier one.
        StandardStoreModule::s_Instance = nullptr;
        PlatformStoreImpl::s_Current = nullptr;
        if (m_Carrier != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Carrier);
        GameFixture::TearDown();
    }
    // The platform is passed in as a number, so any store can be chosen wherever the tests run.
    static StandardStoreModule* ModuleOn(int32_t platform)
    {
        return StandardStoreModule::New(nullptr, StoreBackendFactory::New(), platform, AndroidStoreKind::GooglePlay);
    }
    // Every call makes a new builder and so a new binder, while the module may be the same one.
    // Tests that configure a module twice depend on this.
    static StoreModuleBinder* Configured(StandardStoreModule* module)
    {
        return PurchaseCatalogBuilder::Create(module, corvane::Array<StoreModuleBase*>::New(0))->get_Binder();
    }

    // Set only by the test of the shared module, whose game object has to be destroyed afterwards;
    // null in the others.
    KestrumEngine::GameObject* m_Carrier = nullptr;
};

TEST_F(StoreSelectionTest, ThePlatformCodeChoosesTheStoreAndItsName)
{
    // The expected text is either the name of the exception raised or the store's class and name,
    // followed by the binding's class for a platform store.
    const struct
    {
        int32_t platform;
        const char* expected;
    } cases[] = {
        {8, "PlatformStoreImpl AppStore StaticStoreBinding"},
        {31, "PlatformStoreImpl AppStore StaticStoreBinding"},
        {1, "PlatformStoreImpl MacAppStore DynamicStoreBinding"},
        {9, "FallbackStore fake"},
        {0, "FallbackStore fake"},
        {11, "Exception"},
        {18, "NotImplementedException"},
        {23, "NotImplementedException"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.platform);
        std::string shown;
        // Making the module, configuring it and reading the store all happen inside the lambda, so
        // an exception from any of these steps is caught for the row. The name is empty when
        // nothing was raised.
        const std::string raised = RaisedExceptionName([&] {
            StoreModuleBinder* binder = Configured(ModuleOn(c.platform));
            corvane::Object* store = binder->get_Store();
            shown = store->GetClass().GetName() + std::string(" ") + binder->get_StoreName()->ToUtf8();
            // A fallback store has no binding to name, so its rows end after the store's name.
            if (auto* appStore = dynamic_cast<PlatformStoreImpl*>(store))
                shown += std::string(" ") + appStore->m_Binding->GetClass().GetName();
        });
        EXPECT_EQ(raised.empty() ? shown : raised, c.expected);
    }
    // The two come from platforms 9 and 0; the rows that raise add none.
    EXPECT_EQ(EntriesContaining(StandardStoreModule::kFallbackNotice), 2) << "named each time a fallback is made";
}

TEST_F(StoreSelectionTest, TheAppStoreExtensionIsTheStoreAndElsewhereARestoreSucceedsAtOnce)
{
    StoreModuleBinder* appStore = Configured(ModuleOn(8));
    // The same object is bound twice, as the store and as the extension, so calls through either
    // reach one state.
    EXPECT_EQ(appStore->GetExtension(corvane::ClassOf<IAppStoreExtensions>()), appStore->get_Store());
    StoreModuleBinder* elsewhere = Configured(ModuleOn(9));
    EXPECT_NE(dynamic_cast<NullAppStoreExtensions*>(elsewhere->GetExtension(corvane::ClassOf<IAppStoreExtensions>())),
              nullptr);
}

TEST_F(StoreSelectionTest, ConfigureBindsADefaultUnderEveryTypeTheGameLooksUp)
{
    StandardStoreModule* module = ModuleOn(9);
    PurchaseCatalogBuilder* builder = PurchaseCatalogBuilder::Create(module, corvane::Array<StoreModuleBase*>::New(0));
    StoreModuleBinder* binder = builder->get_Binder();
    const auto className = [](corvane::Object* bound) { return std::string(bound->GetClass().GetName()); };
    // A null extension means that looking it up must raise; a null configuration means that there
    // is nothing to check on that side.
    const struct
    {
        const corvane::Class& type;
        const char* extension;
        const char* configuration;
    } cases[] = {
        {corvane::ClassOf<IAppStoreExtensions>(), "NullAppStoreExtensions", nullptr},
        {corvane::ClassOf<IThirdAndroidStoreExtensions>(), "NullThirdAndroidStoreExtensions",
         "NullThirdAndroidStoreExtensions"},
        {corvane::ClassOf<ISecondAndroidStoreExtensions>(), "NullSecondAndroidStoreExtensions",
         "NullSecondAndroidStoreExtensions"},
        {corvane::ClassOf<WindowsStoreConfiguration>(), nullptr, "WindowsStoreConfiguration"},
        {corvane::ClassOf<IAppStoreConfiguration>(), nullptr, "NullAppStoreConfiguration"},
        {corvane::ClassOf<IFirstAndroidStoreConfiguration>(), nullptr, "NullFirstAndroidStoreConfiguration"},
        {corvane::ClassOf<IWindowsStoreBilling>(), nullptr, "NullWindowsStoreBilling"},
        {corvane::ClassOf<IAndroidStoreSelection>(), nullptr, "StandardStoreModule"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type.GetName());
        corvane::Object* found = nullptr;
        if (c.extension != nullptr)
            EXPECT_EQ(className(binder->GetExtension(c.type)), c.extension);
        else
            EXPECT_EQ(RaisedExceptionName([&] { found = binder->GetExtension(c.type); }), "ArgumentException");
        if (c.configuration == nullptr)
            continue;
        // Reads the binder's table directly, with the runtime type object as the key. The out
        // value is then compared by class name, since the key is often an interface and the bound
        // object a class behind it.
        ASSERT_TRUE(binder->m_Configurations->TryGetValue(System::Type::From(c.type), &found));
        EXPECT_EQ(className(found), c.configuration);
    }
    // Both counts agree with the rows above, three with an extension and seven with a
    // configuration, so a new binding in the module needs a new row and a new count.
    EXPECT_EQ(binder->m_Extensions->get_Count(), 3);
    EXPECT_EQ(binder->m_Configurations->get_Count(), 7) << "the second Windows settings replaced the first";
    // The settings point back to the module that bound them, which ties this entry to the module
    // under test.
    EXPECT_EQ(builder->StoreConfigure<WindowsStoreConfiguration>()->m_Module, module);
    EXPECT_EQ(builder->StoreConfigure<IAndroidStoreSelection>(), static_cast<IAndroidStoreSelection*>(module));
    // NullAppStoreConfiguration is bound under IAppStoreConfiguration, so asking for the class
    // itself finds nothing and raises.
    EXPECT_EQ(RaisedExceptionName([&] { builder->StoreConfigure<NullAppStoreConfiguration>(); }), "ArgumentException")
        << "a binding is found under its own type only";
    EXPECT_EQ(builder->StoreConfigure<IFirstAndroidStoreConfiguration>()->get_StoreTitle()->ToUtf8(),
              NullFirstAndroidStoreConfiguration::kStoreTitle);
}

// The store is made once but each binder is new, so the module has to register the store as the
// extension on every configure. Doing it only when the store is made would leave the second binder
// with the null default.
TEST_F(StoreSelectionTest, EveryBinderTheModuleConfiguresFindsTheAppStoreAsItsExtension)
{
    StandardStoreModule* module = ModuleOn(8);
    StoreModuleBinder* first = Configured(module);
    StoreModuleBinder* second = Configured(module);
    EXPECT_EQ(second->get_Store(), first->get_Store()) << "made once";
    EXPECT_EQ(second->GetExtension(corvane::ClassOf<IAppStoreExtensions>()), second->get_Store())
        << "not the default bound before it";
}

TEST_F(StoreSelectionTest, TheStoreIsMadeOnceAndRegisteredAtEveryConfigure)
{
    StandardStoreModule* module = ModuleOn(9);
    module->set_useFakeStoreUIMode(FallbackStoreUiMode::ConfirmOrCancel);
    corvane::Object* first = Configured(module)->get_Store();
    // Changed after the store exists, so it must not reach that store: the mode is copied at
    // creation, and the second configure returns the same object still set to ConfirmOrCancel.
    module->set_useFakeStoreUIMode(FallbackStoreUiMode::None);
    EXPECT_EQ(Configured(module)->get_Store(), first);
    EXPECT_EQ(static_cast<FallbackStore*>(first)->m_UiMode, FallbackStoreUiMode::ConfirmOrCancel)
        << "the mode when it was made";
}

TEST_F(StoreSelectionTest, TheSharedModuleKeepsTheKindChosenFirst)
{
    StandardStoreModule* shared = StandardStoreModule::GetShared();
    // Stored in the fixture before the assertions, so that TearDown destroys the object even when
    // one of them fails.
    m_Carrier = KestrumEngine::GameObject::Find(Text(StandardStoreModule::kObjectName));
    ASSERT_NE(m_Carrier, nullptr);
    EXPECT_NE(m_Carrier->GetComponent<PurchasingUtility>(), nullptr);
    // The kind asked for here is ignored, because the shared module already exists with its own.
    EXPECT_EQ(StandardStoreModule::GetShared(AndroidStoreKind::ThirdAndroidStore), shared);
    EXPECT_EQ(shared->get_androidStore(), AndroidStoreKind::GooglePlay) << "no selection asset: the first store";
}

TEST_F(StoreSelectionTest, TheSelectionTextNamesAKindInAnyCase)
{
    // Expected holds the number of the kind or the name of the exception. The value must be a
    // string: a bare 2 is refused although it is the number of ThirdAndroidStore. An unknown name,
    // a missing key and an array in place of the object each raise their own exception.
    const struct
    {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"androidStore":"ThirdAndroidStore"})", "2"},  {R"({"androidStore":"secondandroidstore"})", "1"},
        {R"({"androidStore":"NotSpecified"})", "0"},       {R"({"androidStore":"Elsewhere"})", "ArgumentException"},
        {R"({"androidStore":2})", "InvalidCastException"}, {R"({})", "KeyNotFoundException"},
        {R"(["GooglePlay"])", "InvalidCastException"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        std::string shown;
        const std::string raised = RaisedExceptionName(
            [&] { shown = std::to_string(static_cast<int>(StandardStoreModule::ReadSelection(Text(c.json)))); });
        EXPECT_EQ(raised.empty() ? shown : raised, c.expected);
    }
}

// An entry table whose entries a test may take away.
struct TestLibrary
{
    // Filled with copies of the compiled-in entries, so a test can clear addresses without
    // touching the real table. The table member points into this same array, so a copy of the
    // struct would still refer to the original's entries.
    StoreEntryPoint entries[DynamicStoreBinding::kEntryCount];
    StoreEntryTable table{entries, DynamicStoreBinding::kEntryCount};
    TestLibrary()
    {
        for (size_t i = 0; i < DynamicStoreBinding::kEntryCount; ++i)
            entries[i] = DynamicStoreBinding::CompiledInLibrary().entries[i];
    }
};

TEST_F(StoreSelectionTest, TheDynamicBindingRaisesTheFixedTextOfEachEntryItCannotFindAndKeepsNothing)
{
    TestLibrary library;
    // Only the addresses are cleared. The names stay, so an entry is found in the table but has
    // nothing to call, which is the MissingMethodException case.
    for (StoreEntryPoint& entry : library.entries)
        entry.address = nullptr;
    // The binding works from the address of the table, so changes made to the library below are
    // seen by it, and the library has to outlive it.
    DynamicStoreBinding* binding = DynamicStoreBinding::New(&library.table);
    // One call for each entry point, paired with the exact name its message must contain.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"kestrumPurchasingRetrieveProducts", [&] { binding->RetrieveProducts(Text("[]")); }},
        {"kestrumPurchasingPurchase", [&] { binding->Purchase(Text("{}"), nullptr); }},
        {"kestrumPurchasingFinishTransaction", [&] { binding->FinishTransaction(nullptr, Text("t")); }},
        {"kestrumPurchasingRestoreTransactions", [&] { binding->RestoreTransactions(); }},
        {"kestrumPurchasingAddTransactionObserver", [&] { binding->AddTransactionObserver(); }},
        {"setKestrumPurchasingCallback", [&] { binding->SetCallback(nullptr); }},
        {"getKestrumPurchasingAppReceipt", [&] { binding->get_AppReceipt(); }},
    };
    for (const auto& [name, call] : calls)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(RaisedExceptionText(call),
                  std::string("MissingMethodException: Unable to find method for p/invoke: '") + name + "'");
    }
    // The same binding that just failed is used again. It must look the entry up anew, so a failed
    // lookup may not be remembered.
    library.entries[6].address = DynamicStoreBinding::CompiledInLibrary().entries[6].address;
    EXPECT_EQ(RaisedExceptionText([&] { binding->get_AppReceipt(); }), "") << "looked up again after the failure";

    // A count of 6 leaves indexes 0 to 5 visible and hides entry 6, the receipt. That gives a
    // TypeLoadException for a missing name, unlike a present name without an address. A new
    // binding is needed because the first has already resolved this entry.
    library.table.count = 6;
    DynamicStoreBinding* missing = DynamicStoreBinding::New(&library.table);
    EXPECT_EQ(RaisedExceptionText([&] { missing->get_AppReceipt(); }),
              "TypeLoadException: Unable to find an entry point named 'getKestrumPurchasingAppReceipt' in "
              "'kestrumpurchasing'.");
    // A null table stands for a library that could not be loaded at all, which has a message of
    // its own.
    EXPECT_EQ(RaisedExceptionText([&] { DynamicStoreBinding::New(nullptr)->RestoreTransactions(); }),
              "TypeLoadException: Unable to load DLL 'kestrumpurchasing': The specified module could not be found.");
}

TEST_F(StoreSelectionTest, TheFallbackStoreInventsProductsAndGrantsPurchasesAtOnce)
{
    StoreEventsRecorder::s_Lines.clear();
    FallbackStore* store = FallbackStore::New();
    store->Initialize(StoreEventsRecorder::New());
    // The product with this id is left out of the answer, so four definitions give three lines, in
    // the order in which they were added.
    store->set_unavailableProductId(Text("retired"));
    DefinitionList* definitions = DefinitionList::New();
    // The two ids differ here to show where each is used: the line begins with store.gems, while
    // the title is made from gems. With the shorter form both places show the one id.
    definitions->Add(ProductDefinition::New(Text("gems"), Text("store.gems"), ProductKind::Consumable));
    definitions->Add(ProductDefinition::New(Text("noads"), ProductKind::NonConsumable));
    definitions->Add(ProductDefinition::New(Text("retired"), ProductKind::Consumable));
    definitions->Add(ProductDefinition::New(Text("vip"), ProductKind::Subscription));
    store->RetrieveProducts(definitions);
    EXPECT_THAT(StoreEventsRecorder::s_Lines,
                testing::ElementsAre("store.gems|Fake title for gems|$0.01|0.01",
                                     "noads|Fake title for noads|$0.01|0.01", "vip|Fake title for vip|$0.01|0.01"));
    StoreEventsRecorder::s_Lines.clear();
    // Buys gems once and noads twice, so the lines at indexes 1 and 2 are two purchases of the
    // same product and can differ only in their receipt id.
    store->Purchase(definitions->get_Item(0), nullptr);
    store->Purchase(definitions->get_Item(1), nullptr);
    store->Purchase(definitions->get_Item(1), nullptr);
    ASSERT_EQ(StoreEventsRecorder::s_Lines.size(), 3u);
    const std::regex guid(
        "bought noads ThisIsFakeReceiptData [0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    // The whole line has to match, so extra text before or after the lowercase id fails the test.
    EXPECT_TRUE(std::regex_match(StoreEventsRecorder::s_Lines[1], guid)) << StoreEventsRecorder::s_Lines[1];
    EXPECT_NE(StoreEventsRecorder::s_Lines[1], StoreEventsRecorder::s_Lines[2]) << "a fresh id each time";
    // Three purchases leave two ids: gems is consumable and is skipped, while noads is listed
    // twice because repeated purchases are not merged.
    ASSERT_EQ(store->get_PurchasedIds()->get_Count(), 2) << "consumables are not kept";
    EXPECT_EQ(store->get_PurchasedIds()->get_Item(0)->ToUtf8(), "noads");
}
}
