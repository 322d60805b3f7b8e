/*
 * Runs PurchasingDemo as the listener of purchasing over a fake store that can be scripted. SetUp
 * offers one product, builds a catalog with it, starts purchasing through PurchasingEntry and
 * pumps the store once, so each test begins with the demo ready. The tests then click, pump to let
 * the store answer, and read the result from the demo's fields, the store's payloads and the log.
 */
#include "Game/Model/Purchasing/Core/PurchaseAnalyticsReporter.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchasingEntry.h"
#include "Game/Model/Purchasing/Core/StoreNames.h"
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"
#include "Game/Views/Purchasing/Stores/PurchasingDemo.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Tests/Support/FakeStore.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/PurchaseListenerRecorder.h"

#include <gtest/gtest.h>

namespace purchasing_demo_tests
{
using kestrum::test::FakeStore;
using Outcome = FakeStore::Outcome;

// The demo as the listener of purchasing over the test store, without its scene.
class PurchasingDemoTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Store = FakeStore::New(m_Folder.Path() + "/store.json");
        m_Store->Offer("sword", "1.99", "USD");
        m_Demo = static_cast<PurchasingDemo*>(corvane::NewObject(corvane::ClassOf<PurchasingDemo>()));
        PurchaseCatalogBuilder* builder =
            PurchaseCatalogBuilder::Create(kestrum::test::FakeStoreModule::New(StoreNames::kAppStore, m_Store),
                                           corvane::Array<StoreModuleBase*>::New(0));
        builder->AddProduct(corvane::String::New("sword"), ProductKind::NonConsumable);
        // The restore test needs both bindings: it asserts that the demo found the third store's
        // extension and later clicks restore through each kind in turn.
        builder->get_Binder()->RegisterExtension(System::Type::From(corvane::ClassOf<IAppStoreExtensions>()),
                                                 NullAppStoreExtensions::New());
        builder->get_Binder()->RegisterExtension(System::Type::From(corvane::ClassOf<IThirdAndroidStoreExtensions>()),
                                                 NullThirdAndroidStoreExtensions::New());
        PurchasingEntry::Initialize(m_Demo, builder, kestrum::test::PurchaseLogRecorder::NewLogger(&m_Log),
                                    corvane::String::New(m_Folder.Path().c_str()), TransactionReporter::New());
        // The store's answers wait for a pump, so without this one the demo would not yet have its
        // products when a test starts.
        m_Store->Pump();
    }

    kestrum::test::TemporaryFolder m_Folder;
    FakeStore* m_Store = nullptr;
    PurchasingDemo* m_Demo = nullptr;
    kestrum::test::PurchaseLogRecorder* m_Log = nullptr;
};

TEST_F(PurchasingDemoTest, ABuyClickWhileBuyingDoesNothingAndAFailureLetsTheNextClickBuy)
{
    ASSERT_EQ(m_Demo->m_SelectedItemIndex, 0) << "ready, with the first product chosen";
    // Only one outcome is scripted: the first purchase is declined, and the later one, with
    // nothing scripted for it, succeeds.
    m_Store->Script({Outcome::Decline});
    m_Demo->OnBuyClicked();
    // This click falls between the purchase and its answer, so it must leave the payload count at
    // 1.
    m_Demo->OnBuyClicked();
    EXPECT_TRUE(m_Demo->m_PurchaseInProgress);
    m_Store->Pump();
    EXPECT_EQ(m_Store->Payloads().size(), 1u) << "one purchase reached the store";
    EXPECT_FALSE(m_Demo->m_PurchaseInProgress) << "the failure ends it";
    EXPECT_EQ(EntriesContaining("Purchase failed: sword"), 1);
    m_Demo->OnBuyClicked();
    m_Store->Pump();
    EXPECT_EQ(m_Store->Payloads().size(), 2u);
    EXPECT_EQ(EntriesContaining("Purchase OK: sword"), 1);
    EXPECT_FALSE(m_Demo->m_PurchaseInProgress);
}

TEST_F(PurchasingDemoTest, RestoreGoesThroughTheThirdAndroidStoreWhenItIsSelected)
{
    ASSERT_NE(m_Demo->m_ThirdAndroidStoreExtensions, nullptr);
    m_Demo->m_ThirdAndroidStoreSelected = true;
    // With this extension gone, an answer can come only from the third store; the second half
    // swaps the roles.
    m_Demo->m_AppStoreExtensions = nullptr;
    m_Demo->OnRestoreClicked();
    EXPECT_EQ(EntriesContaining("Transactions restored."), 1) << "the third store's restore answered";
    m_Demo->m_ThirdAndroidStoreSelected = false;
    m_Demo->m_ThirdAndroidStoreExtensions = nullptr;
    m_Demo->m_AppStoreExtensions = NullAppStoreExtensions::New();
    m_Demo->OnRestoreClicked();
    // The count covers the whole test: one entry from the first restore and one from this.
    EXPECT_EQ(EntriesContaining("Transactions restored."), 2) << "otherwise the App Store's";
}
}
