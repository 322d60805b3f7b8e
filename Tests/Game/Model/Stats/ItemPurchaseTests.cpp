/*
 * Checks what buying, upgrading and granting items do to the level, the coin balance, the events
 * and the saved data. SetUp installs game data, builds a player's progress over four stores and
 * takes the item collection and the coin currency from it, so a purchase runs against the real
 * wallet. Handlers on a listener class note the events in a static list. Setting a level directly
 * also raises an event, so tests that prepare an item this way empty the list before the step they
 * check.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ItemPurchaseProbe
{
// Notes the item events as "kind id:level".
class PurchaseListener : public corvane::Object
{
    CORVANE_CLASS(PurchaseListener, corvane::Object)
    static void Note(const char* kind, UpgradeItem* item)
    {
        s_Notes.push_back(std::string(kind) + " " + std::to_string(item->get_Id()) + ":" +
                          std::to_string(item->get_Level()));
    }
    static void OnLevel(UpgradeItem* item) { Note("level", item); }
    static void OnChanged(UpgradeItem* item) { Note("changed", item); }
    static void OnDetail(UpgradeItem* item) { Note("detail", item); }
    static inline std::vector<std::string> s_Notes;
};
}

CORVANE_DEFINE_CLASS(ItemPurchaseProbe::PurchaseListener, GameAssembly, "Tests", "PurchaseListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnLevel), CORVANE_METHOD(OnChanged),
                     CORVANE_METHOD(OnDetail))

namespace
{
using ItemPurchaseProbe::PurchaseListener;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Looks the handler up by name among the registered methods with one parameter and binds it
// without a target object, since the handlers are static.
UpgradeItemEvent* PurchaseHandler(const char* method)
{
    return static_cast<UpgradeItemEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<UpgradeItemEvent>(), nullptr, *corvane::ClassOf<PurchaseListener>().FindMethod(method, 1)));
}

// Bought for buyPrice; then worth (and priced at) 10 x 2^(level - 1), up to level 3.
ItemDefinition* PurchaseDefinition(double buyPrice)
{
    auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
    // The buying price counts only for the step from level 0 to 1. After that the price follows
    // the level: 10 at level 1, 20 at level 2.
    definition->buyPrice = buyPrice;
    definition->baseValue = 10.0;
    definition->growth = 2.0;
    definition->maxLevel = 3;
    return definition;
}

class ItemPurchaseTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Items = m_Progress->get_OwnedItems();
        auto* definitions = corvane::Array<ItemDefinition*>::New(2);
        (*definitions)[0] = PurchaseDefinition(40.0);
        (*definitions)[1] = PurchaseDefinition(7.0);
        // Both items share the same later prices and differ in the first one: item 0 costs 40,
        // item 1 costs 7.
        m_Items->SetDefinitions(definitions);
        m_Coins = m_Progress->get_Wallet()->get_Coins();
        // Starts the balance at zero, so that the amounts the tests add are the whole balance.
        m_Coins->ResetAmount();
        PurchaseListener::s_Notes.clear();
        UpgradeItem::LevelChanged = PurchaseHandler("OnLevel");
        ItemCollection::ItemChanged = PurchaseHandler("OnChanged");
        ItemCollection::DetailRequested = PurchaseHandler("OnDetail");
    }
    void TearDown() override
    {
        UpgradeItem::LevelChanged = nullptr;
        ItemCollection::ItemChanged = nullptr;
        ItemCollection::DetailRequested = nullptr;
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // Adds up the saves of all stores, so that one number shows whether anything was written
    // anywhere.
    size_t AllSaves() const
    {
        size_t saves = 0;
        for (KeyValueStore* store : AllStores())
            saves += SavesOf(store).size();
        return saves;
    }

    // Held by pointer so that the game data is installed after the base fixture's SetUp and
    // removed before its TearDown. A plain member would exist for the fixture's whole lifetime.
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    ItemCollection* m_Items = nullptr;
    Currency* m_Coins = nullptr;
};

TEST_F(ItemPurchaseTest, BuyingPaysTheBuyingPriceOrDoesNothingWhenTheCoinsAreShort)
{
    struct Case
    {
        double coins;
        bool bought;
        int32_t level;
        double left;
    };
    // The cases lie around the price of 40: 100 leaves 60, exactly 40 is enough and leaves 0, and
    // 39 is refused and stays untouched.
    for (const Case& c : {Case{100.0, true, 1, 60.0}, Case{40.0, true, 1, 0.0}, Case{39.0, false, 0, 39.0}})
    {
        SCOPED_TRACE(c.coins);
        UpgradeItem* item = m_Items->GetItem(0);
        // All cases use the same item, so the level and the coins are put back before each one.
        item->set_Level(0);
        m_Coins->ResetAmount();
        m_Coins->Add(c.coins);
        // Cleared after the preparation, because setting the level above can raise an event of its
        // own.
        PurchaseListener::s_Notes.clear();
        const size_t savesBefore = AllSaves();
        EXPECT_EQ(m_Items->Buy(item), c.bought);
        EXPECT_EQ(item->get_Level(), c.level);
        EXPECT_DOUBLE_EQ(m_Coins->get_Amount(), c.left);
        if (c.bought)
        {
            // The item's own event comes first, then the collection's, then the request to show
            // details. All three already see level 1.
            EXPECT_THAT(PurchaseListener::s_Notes, ElementsAre("level 0:1", "changed 0:1", "detail 0:1"));
        }
        else
        {
            EXPECT_THAT(PurchaseListener::s_Notes, IsEmpty());
            EXPECT_EQ(AllSaves(), savesBefore) << "a refused purchase writes nothing";
        }
    }
}

TEST_F(ItemPurchaseTest, AnOwnedItemIsNotBoughtAgainButUpgradedAtItsRoundedPrice)
{
    UpgradeItem* item = m_Items->GetItem(1);
    item->set_Level(2);
    m_Coins->Add(100.0);
    PurchaseListener::s_Notes.clear();
    // Buy covers only the first purchase. It refuses an item above level 0 even though 100 coins
    // would cover it.
    EXPECT_FALSE(m_Items->Buy(item));
    // At level 2 the price is 10 x 2^(2 - 1) = 20, which leaves 80 of the 100 coins after the
    // upgrade.
    EXPECT_DOUBLE_EQ(item->GetPrice(m_Coins), 20.0);
    EXPECT_TRUE(m_Items->Upgrade(item, true));
    EXPECT_EQ(item->get_Level(), 3);
    EXPECT_DOUBLE_EQ(m_Coins->get_Amount(), 80.0);
    EXPECT_THAT(PurchaseListener::s_Notes, ElementsAre("level 1:3", "changed 1:3"))
        << "no details after a first purchase";
}

TEST_F(ItemPurchaseTest, AtTheMaximumNothingIsTakenAndNothingChanges)
{
    UpgradeItem* item = m_Items->GetItem(1);
    item->set_Level(3);
    // Far more than any price here, so the refusal can only come from the maximum level of 3.
    m_Coins->Add(1000.0);
    PurchaseListener::s_Notes.clear();
    EXPECT_FALSE(m_Items->Upgrade(item, true));
    EXPECT_FALSE(m_Items->Upgrade(item, false));
    EXPECT_EQ(item->get_Level(), 3);
    EXPECT_DOUBLE_EQ(m_Coins->get_Amount(), 1000.0);
    EXPECT_THAT(PurchaseListener::s_Notes, IsEmpty());
}

TEST_F(ItemPurchaseTest, APurchaseFlagsIdsOneAndThree)
{
    IdFlagsModel* flags = m_Progress->get_IdFlags();
    EXPECT_FALSE(flags->Contains(ItemCollection::kFirstPurchaseFlag));
    EXPECT_FALSE(flags->Contains(ItemCollection::kPurchaseFlag));
    // The flags follow the purchase step and not the payment: an upgrade without coins, from level
    // 0 to 1, sets both of them.
    EXPECT_TRUE(m_Items->Upgrade(m_Items->GetItem(0), false)) << "an unpaid upgrade";
    EXPECT_TRUE(flags->Contains(ItemCollection::kFirstPurchaseFlag));
    EXPECT_TRUE(flags->Contains(ItemCollection::kPurchaseFlag));
    EXPECT_DOUBLE_EQ(m_Coins->get_Amount(), 0.0);
}

TEST_F(ItemPurchaseTest, TheLevelAndTheBalanceReachTheStoresTogether)
{
    // Item 1 costs 7, so 43 of the 50 coins remain. Level and coins live in different stores, and
    // both have to be written by the purchase itself, as the test makes no save call.
    m_Coins->Add(50.0);
    ASSERT_TRUE(m_Items->Buy(m_Items->GetItem(1)));
    // What a later start reads from the stores: both the new level and the coins paid for it.
    PlayerProgress* reloaded =
        PlayerProgress::CreatePassive(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore);
    EXPECT_EQ(reloaded->get_OwnedItems()->GetItem(1)->get_Level(), 1);
    EXPECT_DOUBLE_EQ(reloaded->get_Wallet()->get_Coins()->get_Amount(), 43.0);
    EXPECT_FALSE(SavesOf(m_WalletStore).empty());
    EXPECT_FALSE(SavesOf(m_ProgressStore).empty());
}

TEST_F(ItemPurchaseTest, AFreeGrantActsOnceAndCostsNothing)
{
    UpgradeItem* item = m_Items->GetItem(0);
    m_Coins->Add(100.0);
    m_Items->GrantFree(item);
    // The second grant finds the item owned and does nothing: the level stays at 1 and no further
    // event is raised. Unlike Buy, a grant does not ask for the details to be shown.
    m_Items->GrantFree(item);
    EXPECT_EQ(item->get_Level(), 1);
    EXPECT_DOUBLE_EQ(m_Coins->get_Amount(), 100.0);
    EXPECT_THAT(PurchaseListener::s_Notes, ElementsAre("level 0:1", "changed 0:1"));
    PlayerProgress* reloaded =
        PlayerProgress::CreatePassive(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore);
    EXPECT_EQ(reloaded->get_OwnedItems()->GetItem(0)->get_Level(), 1) << "the grant was saved";
}

TEST_F(ItemPurchaseTest, DetailsAreShownOnlyForOwnedItems)
{
    m_Items->ShowDetail(0);
    EXPECT_THAT(PurchaseListener::s_Notes, IsEmpty());
    m_Items->GetItem(0)->set_Level(2);
    PurchaseListener::s_Notes.clear();
    m_Items->ShowDetail(0);
    // No item has the id 9; such a request is ignored without an event.
    m_Items->ShowDetail(9);
    EXPECT_THAT(PurchaseListener::s_Notes, ElementsAre("detail 0:2"));
}

TEST_F(ItemPurchaseTest, SomethingIsAffordableWhenTheCoinsCoverAnOwnedItemsPrice)
{
    m_Coins->Add(15.0);
    // Item 1 could be bought for 7 of these 15 coins, but the check looks only at items already
    // owned.
    EXPECT_FALSE(m_Items->AnyAffordable()) << "nothing owned";
    m_Items->GetItem(0)->set_Level(2);
    EXPECT_FALSE(m_Items->AnyAffordable()) << "its price is 20";
    m_Items->GetItem(1)->set_Level(1);
    EXPECT_TRUE(m_Items->AnyAffordable()) << "this one's price is 10";
}

TEST_F(ItemPurchaseTest, AnItemWithoutADefinitionIsRefusedWithAnError)
{
    UpgradeItem* stray = UpgradeItem::New(7, nullptr);
    // Added to the list directly, past SetDefinitions, which gives an item that belongs to the
    // collection but has no definition to take a price from. The coins are ample, so the refusal
    // is due to the definition.
    m_Items->get_Items()->Add(stray);
    m_Coins->Add(100.0);
    EXPECT_FALSE(m_Items->Buy(stray));
    EXPECT_EQ(stray->get_Level(), 0);
    EXPECT_EQ(ErrorsContaining(ItemCollection::kNoDefinitionMessage), 1);
}
}
