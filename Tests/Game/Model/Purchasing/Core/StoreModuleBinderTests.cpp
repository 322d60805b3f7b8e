/*
 * Checks how a store binder answers a lookup: first with the registered store itself when that
 * object is of the requested type, then from one of two maps keyed by type, one for configurations
 * and one for extensions. The fixture gives each test a binder that already holds a store, so a
 * test that needs another store, or none, makes its own binder. Lookups run directly on the binder
 * or through the catalog builder, and bindings also go in through a module, which has to be
 * configured with a binder before it can bind.
 */
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/StoreModuleBase.h"
#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace StoreBinderFixtures
{
CORVANE_ASSEMBLY(StoreBinderTestsAssembly, "GameStoreBinderTests.dll")

struct IReceiptSettings
{
    CORVANE_INTERFACE(IReceiptSettings)
};
// Declared below as implementing IReceiptSettings, so one object can be asked for by its class or
// by an interface it has.
class StoreDouble : public corvane::Object
{
    CORVANE_CLASS(StoreDouble, corvane::Object)
};
// Despite the name it does not implement IReceiptSettings; its definition below lists no
// interface.
class ReceiptSettings : public corvane::Object
{
    CORVANE_CLASS(ReceiptSettings, corvane::Object)
};
class RestoreExtension : public corvane::Object
{
    CORVANE_CLASS(RestoreExtension, corvane::Object)
};
// A module whose own configure step binds nothing; the tests bind through it.
class BindingModule : public StoreModuleBase
{
    CORVANE_CLASS(BindingModule, StoreModuleBase)
    using StoreModuleBase::Configure;
    // The using line above keeps the overload that takes a binder visible. This override would
    // otherwise hide it, and the tests call Configure(binder) through a BindingModule pointer.
    void Configure() override { ++configureRuns; }
    int32_t configureRuns = 0;
};
}

// The namespace and name given in these definitions are what error texts show: "Tests" and
// "ReceiptSettings" appear as Tests.ReceiptSettings in the messages compared further down.
CORVANE_DEFINE_INTERFACE(StoreBinderFixtures::IReceiptSettings, StoreBinderFixtures::StoreBinderTestsAssembly, "Tests",
                         "IReceiptSettings", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(StoreBinderFixtures::StoreDouble, StoreBinderFixtures::StoreBinderTestsAssembly, "Tests",
                     "StoreDouble", corvane::kClassPublic, corvane::Implements<StoreBinderFixtures::IReceiptSettings>())
CORVANE_DEFINE_CLASS(StoreBinderFixtures::ReceiptSettings, StoreBinderFixtures::StoreBinderTestsAssembly, "Tests",
                     "ReceiptSettings", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(StoreBinderFixtures::RestoreExtension, StoreBinderFixtures::StoreBinderTestsAssembly, "Tests",
                     "RestoreExtension", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(StoreBinderFixtures::BindingModule, StoreBinderFixtures::StoreBinderTestsAssembly, "Tests",
                     "BindingModule", corvane::kClassPublic)

namespace
{
using namespace StoreBinderFixtures;
using kestrum::test::RaisedExceptionName;

class StoreModuleBinderTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // The store goes in here, before any test body runs, because a lookup on a binder without
        // a store raises even when the type is registered.
        m_Binder = StoreModuleBinder::New();
        m_Store = New<StoreDouble>();
        m_Binder->RegisterStore(corvane::String::New("TestStore"), m_Store);
    }
    template<class T>
    static T* New()
    {
        // The cast is unchecked, which holds because the object was just created from the class of
        // T.
        return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
    }
    template<class T>
    static System::Type* TypeOf()
    {
        return System::Type::From(corvane::ClassOf<T>());
    }
    // "<class>: <message>" of what the call raises.
    template<class Call>
    static std::string Raised(Call call)
    {
        try
        {
            call();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            // The message is compared along with the class name, so a test can tell a missing
            // extension from a missing configuration, which both raise ArgumentException.
            return std::string(thrown.GetException()->GetClass().GetName()) + ": " +
                   thrown.GetException()->get_Message()->ToUtf8();
        }
        // An empty text means that nothing was raised, so a comparison with an expected message
        // fails instead of passing unnoticed.
        return "";
    }

    StoreModuleBinder* m_Binder = nullptr;
    // Kept so that tests can compare by identity: a second StoreDouble would be of the right type
    // but not the same pointer.
    StoreDouble* m_Store = nullptr;
};

TEST_F(StoreModuleBinderTest, TheStoreWinsOverARegistrationWhenItIsOfTheType)
{
    // A different StoreDouble is registered under the store's own type, so the checks below can
    // tell whether the map or the store answered.
    m_Binder->RegisterConfiguration(TypeOf<StoreDouble>(), New<StoreDouble>());
    m_Binder->RegisterConfiguration(TypeOf<IReceiptSettings>(), New<ReceiptSettings>());
    EXPECT_EQ(m_Binder->GetStoreConfiguration<StoreDouble>(), m_Store);
    EXPECT_EQ(m_Binder->GetStoreExtension<StoreDouble>(), m_Store);
    // The builder's StoreConfigure has to follow the same order as the binder: store first, map
    // second.
    EXPECT_EQ(PurchaseCatalogBuilder::New(m_Binder)->StoreConfigure<StoreDouble>(), m_Store);
}

TEST_F(StoreModuleBinderTest, OtherTypesComeFromTheirOwnMapAndALaterRegistrationReplaces)
{
    ReceiptSettings* settings = New<ReceiptSettings>();
    m_Binder->RegisterConfiguration(TypeOf<ReceiptSettings>(), New<ReceiptSettings>());
    // The second registration for a type replaces the first without raising; the lookup below must
    // give this object.
    m_Binder->RegisterConfiguration(TypeOf<ReceiptSettings>(), settings);
    RestoreExtension* extension = New<RestoreExtension>();
    m_Binder->RegisterExtension(TypeOf<RestoreExtension>(), extension);
    EXPECT_EQ(m_Binder->GetStoreConfiguration<ReceiptSettings>(), settings);
    EXPECT_EQ(m_Binder->GetStoreExtension<RestoreExtension>(), extension);
    // ReceiptSettings is registered at this point, but as a configuration, so finding it here
    // would mean the two maps are mixed.
    EXPECT_EQ(Raised([&] { m_Binder->GetStoreExtension<ReceiptSettings>(); }),
              "ArgumentException: No store extension is registered for Tests.ReceiptSettings");
    EXPECT_EQ(Raised([&] { m_Binder->GetStoreConfiguration<RestoreExtension>(); }),
              "ArgumentException: No store configuration is registered for Tests.RestoreExtension");
}

TEST_F(StoreModuleBinderTest, MisuseRaisesTheRuntimesExceptions)
{
    // Registering an object of the wrong type is accepted. The mismatch surfaces at the lookup,
    // when the entry is cast to the requested type.
    m_Binder->RegisterConfiguration(TypeOf<ReceiptSettings>(), New<RestoreExtension>());
    EXPECT_EQ(RaisedExceptionName([&] { m_Binder->GetStoreConfiguration<ReceiptSettings>(); }), "InvalidCastException");
    EXPECT_EQ(RaisedExceptionName([] { PurchaseCatalogBuilder::New(nullptr)->StoreConfigure<ReceiptSettings>(); }),
              "NullReferenceException");
    StoreModuleBinder* empty = StoreModuleBinder::New();
    // The requested type is registered, so the exception below can come only from the absent store
    // and not from a missing entry.
    empty->RegisterConfiguration(TypeOf<ReceiptSettings>(), New<ReceiptSettings>());
    EXPECT_EQ(RaisedExceptionName([&] { empty->GetStoreConfiguration<ReceiptSettings>(); }),
              "InvalidOperationException")
        << "no store registered";
    // A second RegisterStore call is ignored without an exception: both the object and the name of
    // the first one must remain.
    m_Binder->RegisterStore(corvane::String::New("Later"), New<StoreDouble>());
    EXPECT_EQ(m_Binder->get_Store(), m_Store) << "the first store stays";
    EXPECT_EQ(m_Binder->get_StoreName()->ToUtf8(), "TestStore");
}

TEST_F(StoreModuleBinderTest, ModuleBindingsAreKeyedByExactlyTheBoundType)
{
    BindingModule* module = New<BindingModule>();
    // Configure(binder) has to do two things: remember the binder for later Bind calls and run the
    // module's own Configure() once.
    module->Configure(m_Binder);
    EXPECT_EQ(module->configureRuns, 1);
    EXPECT_EQ(module->get_Binder(), m_Binder);

    ReceiptSettings* first = New<ReceiptSettings>();
    ReceiptSettings* second = New<ReceiptSettings>();
    // Both bindings use the same key, so the second overwrites the first, as with direct
    // registration on the binder.
    module->BindConfiguration<ReceiptSettings>(first);
    module->BindConfiguration<ReceiptSettings>(second);
    EXPECT_EQ(m_Binder->GetStoreConfiguration<ReceiptSettings>(), second) << "the later binding wins";
    EXPECT_EQ(PurchaseCatalogBuilder::New(m_Binder)->StoreConfigure<ReceiptSettings>(), second);

    // One object under two types is found under both (a store of neither type, so that the
    // getters' own store test does not answer first).
    StoreModuleBinder* plain = StoreModuleBinder::New();
    plain->RegisterStore(corvane::String::New("Plain"), New<corvane::Object>());
    // Configuring again points the module at another binder; the bindings that follow land in
    // plain and no longer in m_Binder.
    module->Configure(plain);
    RestoreExtension* extension = New<RestoreExtension>();
    module->BindExtension<RestoreExtension>(extension);
    // RestoreExtension does not implement IReceiptSettings. The binding is accepted all the same,
    // since the type serves as a key and the object is not checked against it.
    module->BindExtension<IReceiptSettings>(extension);
    EXPECT_EQ(plain->GetStoreExtension<RestoreExtension>(), extension);
    // GetExtension takes the class as a value and returns the entry as it is stored, so the object
    // comes back although it is not an IReceiptSettings.
    EXPECT_EQ(plain->GetExtension(corvane::ClassOf<IReceiptSettings>()), extension);

    // Bound under its class, an object is not found under an interface or base it has, nor the
    // other way round; the extension and configuration maps stay apart.
    StoreModuleBinder* fresh = StoreModuleBinder::New();
    fresh->RegisterStore(corvane::String::New("Other"), New<corvane::Object>());
    module->Configure(fresh);
    module->BindExtension<StoreDouble>(New<StoreDouble>());
    // StoreDouble implements the interface, yet the lookup raises: the key must equal the
    // requested type, and no search through interfaces takes place.
    EXPECT_EQ(RaisedExceptionName([&] { fresh->GetExtension(corvane::ClassOf<IReceiptSettings>()); }),
              "ArgumentException");
    // StoreDouble was bound as an extension. The store here is a plain Object, so it cannot answer
    // for the type either.
    EXPECT_EQ(RaisedExceptionName([&] { fresh->GetStoreConfiguration<StoreDouble>(); }), "ArgumentException");
    // A key with a null value differs from a missing key: the lookup returns null where an unbound
    // type would raise ArgumentException.
    module->BindConfiguration<ReceiptSettings>(nullptr);
    EXPECT_EQ(fresh->GetStoreConfiguration<ReceiptSettings>(), nullptr) << "a null binding is a null entry";
}

TEST_F(StoreModuleBinderTest, BindingBeforeTheModuleHasABinderRaisesAndStoresNothing)
{
    BindingModule* module = New<BindingModule>();
    // The module has no binder until Configure(binder) has run, so both kinds of binding must
    // raise.
    EXPECT_EQ(RaisedExceptionName([&] { module->BindExtension<RestoreExtension>(New<RestoreExtension>()); }),
              "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([&] { module->BindConfiguration<ReceiptSettings>(New<ReceiptSettings>()); }),
              "NullReferenceException");
    // Configuring after the failed calls shows that they were not kept for later: both maps are
    // still empty once a binder is present.
    module->Configure(m_Binder);
    EXPECT_EQ(m_Binder->m_Configurations->get_Count(), 0);
    EXPECT_EQ(m_Binder->m_Extensions->get_Count(), 0);
}
}
