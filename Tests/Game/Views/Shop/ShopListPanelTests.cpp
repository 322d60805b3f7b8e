// The shop's list panels: rows made up to the cap and never beyond the offers, a shrinking list
// hiding the surplus, refreshes on finished purchases, and the currency list's balance and lock.

#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Views/Shop/ShopListPanels.h"
#include "Game/Views/Shop/ShopOfferRows.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "Tests/Support/FakeStore.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shop_list_panel_tests
{
using namespace kestrum::test::shop;
using KestrumEngine::GameObject;

class ShopListPanelTest : public ShopStoreTest
{
protected:
    template<class Panel, class Row>
    Panel* NewPanel()
    {
        GameObject* prefabObject = GameObject::New(ShopText("RowPrefab"));
        prefabObject->SetActive(false);
        Row* prefab = prefabObject->AddComponent<Row>();
        prefab->titleLabel = prefabObject->AddComponent<::Text>();
        GameObject* object = GameObject::New(ShopText("List"));
        object->SetActive(false);
        auto* panel = object->AddComponent<Panel>();
        panel->rowPrefab = prefab;
        panel->container = GameObject::New(ShopText("Rows"))->get_transform();
        return panel;
    }
    static std::vector<std::string> ShownTitles(ShopListPanel* panel)
    {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < panel->rows->get_Count(); ++i)
        {
            ShopOfferRow* row = panel->rows->get_Item(i);
            if (row->get_gameObject()->get_activeSelf())
                titles.push_back(row->titleLabel->get_text()->ToUtf8());
        }
        return titles;
    }
    static CoinPackDef* TitledPack(const char* id, int32_t order)
    {
        CoinPackDef* pack = Pack(id, 0, 10, order);
        pack->TitleKey = ShopText(id);
        return pack;
    }
};

TEST_F(ShopListPanelTest, ThreePacksMakeThreeRowsAndEightStopAtTheCapOfSix)
{
    m_Catalog->CoinPacks = PackArray({TitledPack("c", 3), TitledPack("a", 1), TitledPack("b", 2)});
    auto* panel = NewPanel<CoinPackList, CoinPackRow>();
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(panel->rows->get_Count(), 3) << "no six rows for three packs";
    EXPECT_EQ(ShownTitles(panel), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(panel->rows->get_Item(0)->get_transform()->get_parent(), panel->container);

    auto* packs = corvane::Array<CoinPackDef*>::New(8);
    for (int32_t i = 0; i < 8; ++i)
        (*packs)[static_cast<size_t>(i)] = TitledPack(("p" + std::to_string(i)).c_str(), i);
    m_Catalog->CoinPacks = packs;
    panel->Rebuild();
    EXPECT_EQ(panel->rows->get_Count(), 6);
    EXPECT_EQ(ShownTitles(panel).size(), 6u);
}

TEST_F(ShopListPanelTest, AShrinkingListHidesTheSurplusAndAFinishedPurchaseRefreshes)
{
    CoinPackDef* starter = TitledPack("starter", 0);
    starter->StarterOnly = true;
    m_Catalog->CoinPacks = PackArray({starter, TitledPack("gems.small", 1)});
    auto* panel = NewPanel<CoinPackList, CoinPackRow>();
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(ShownTitles(panel), (std::vector<std::string>{"starter", "gems.small"}));

    // Buying a pack makes the player a buyer: the starter pack goes, on the purchase's end.
    Pack("gems.small", 0, 10, 1)->ToOffer()->Buy(ShopText("shop"), nullptr);
    m_Store->Pump();
    EXPECT_EQ(ShownTitles(panel), std::vector<std::string>{"gems.small"});
    EXPECT_EQ(panel->rows->get_Count(), 2) << "the row is kept, hidden";

    panel->get_gameObject()->SetActive(false);
    m_Catalog->CoinPacks = PackArray({});
    Pack("gems.small", 0, 10, 1)->ToOffer()->Buy(ShopText("shop"), nullptr);
    m_Store->Pump();
    EXPECT_EQ(ShownTitles(panel), std::vector<std::string>{"gems.small"}) << "a disabled list does not listen";
}

TEST_F(ShopListPanelTest, TheCurrencyListShowsItsOffersAndTheBalanceUnlessLocked)
{
    m_Catalog->CurrencyOffers = Rows({OfferRow(1, 30, 5), OfferRow(2, 10, 5)});
    for (CurrencyOfferDef* row : *m_Catalog->CurrencyOffers)
        row->TitleKey = ShopText(row->Amount == 10 ? "ten" : "thirty");
    Fund(0, 42);
    auto* panel = NewPanel<CurrencyOfferList, CurrencyOfferRow>();
    GameObject* label = GameObject::New(ShopText("Balance"));
    panel->balanceText = label->AddComponent<::Text>();
    panel->balanceTextKey = ShopText("balance $1");
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(ShownTitles(panel), (std::vector<std::string>{"ten", "thirty"}));
    EXPECT_EQ(panel->balanceText->get_text()->ToUtf8(), "balance 42");

    panel->locked = true;
    panel->Refresh();
    EXPECT_TRUE(ShownTitles(panel).empty());
    EXPECT_EQ(panel->balanceText->get_text()->ToUtf8(), "balance 0");
}

// The balance a shown list prints follows the shop currency wherever it changes: a pack bought on
// another page of the shop, a spend elsewhere; other currencies leave it, and so does a hidden list.
TEST_F(ShopListPanelTest, TheCurrencyListsBalanceFollowsEveryChangeOfTheShopCurrencyWhileShown)
{
    m_Catalog->CurrencyOffers = Rows({OfferRow(1, 30, 5)});
    m_Catalog->CoinPacks = PackArray({TitledPack("gems.small", 0)});
    auto* panel = NewPanel<CurrencyOfferList, CurrencyOfferRow>();
    panel->balanceText = GameObject::New(ShopText("Balance"))->AddComponent<::Text>();
    panel->balanceTextKey = ShopText("balance $1");
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(panel->balanceText->get_text()->ToUtf8(), "balance 0");

    Pack("gems.small", 0, 10, 0)->ToOffer()->Buy(ShopText("shop"), nullptr);
    m_Store->Pump();
    EXPECT_EQ(panel->balanceText->get_text()->ToUtf8(), "balance 10") << "a pack bought while the list shows";
    ASSERT_TRUE(m_Progress->get_Wallet()->get_CurrencyKind0()->TrySpend(ShopText("a"), ShopText("b"), 4));
    EXPECT_EQ(panel->balanceText->get_text()->ToUtf8(), "balance 6") << "a spend";
    Fund(1, 500);
    EXPECT_EQ(panel->balanceText->get_text()->ToUtf8(), "balance 6") << "another currency";

    panel->get_gameObject()->SetActive(false);
    Fund(0, 5);
    EXPECT_EQ(panel->balanceText->get_text()->ToUtf8(), "balance 6") << "a hidden list does not listen";
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(panel->balanceText->get_text()->ToUtf8(), "balance 11");
}

// A pack's gems are credited only after its purchase has finished, so a list of gem-priced offers
// that refreshed on the finished purchase alone kept them dimmed until the shop opened again: the
// upgrades follow the shop currency's balance while shown, as the currency offers do.
TEST_F(ShopListPanelTest, AnUpgradeRowLightsUpOnceTheGemsForItArriveWhileShown)
{
    m_Catalog->UpgradeOffers = Rows({Upgrade(0, 0, {10})});
    m_Catalog->CoinPacks = PackArray({TitledPack("gems.small", 0)});
    auto* panel = NewPanel<UpgradeOfferList, UpgradeOfferRow>();
    panel->rowPrefab->buyButton = panel->rowPrefab->get_gameObject()->AddComponent<Selectable>();
    panel->get_gameObject()->SetActive(true);
    ASSERT_EQ(panel->rows->get_Count(), 1);
    Selectable* buy = panel->rows->get_Item(0)->buyButton;
    EXPECT_FALSE(buy->get_interactable()) << "no gems yet";

    Pack("gems.small", 0, 10, 0)->ToOffer()->Buy(ShopText("shop"), nullptr);
    m_Store->Pump();
    EXPECT_TRUE(buy->get_interactable()) << "the pack's 10 gems pay the upgrade";
    ASSERT_TRUE(m_Progress->get_Wallet()->get_CurrencyKind0()->TrySpend(ShopText("a"), ShopText("b"), 4));
    EXPECT_FALSE(buy->get_interactable()) << "a spend elsewhere leaves 6";
}

TEST_F(ShopListPanelTest, ARowBuysOnceAtATimeAndIsBoundAgainAfterwards)
{
    m_Catalog->CoinPacks = PackArray({TitledPack("gems.small", 0)});
    auto* panel = NewPanel<CoinPackList, CoinPackRow>();
    panel->get_gameObject()->SetActive(true);
    auto* row = static_cast<CoinPackRow*>(panel->rows->get_Item(0));
    row->OnBuy();
    row->OnBuy();
    EXPECT_TRUE(row->buying);
    m_Store->Pump();
    EXPECT_FALSE(row->buying);
    EXPECT_EQ(Balance(0), 10) << "one purchase";
}

TEST_F(ShopListPanelTest, FifteenUpgradesBindTenRowsInSortOrderAndTheSecondSetIsItsOwn)
{
    auto* upgrades = corvane::Array<UpgradeOfferDef*>::New(15);
    for (int32_t i = 0; i < 15; ++i)
        (*upgrades)[static_cast<size_t>(i)] = Upgrade(i, 15 - i, {i + 1});
    m_Catalog->UpgradeOffers = upgrades;
    m_Catalog->UpgradeOffersAlt = Rows({Upgrade(40, 0, {99})});
    auto* panel = NewPanel<UpgradeOfferList, UpgradeOfferRow>();
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(panel->rows->get_Count(), 10);
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < panel->rows->get_Count(); ++i)
        shown.push_back(static_cast<UpgradeOfferRow*>(panel->rows->get_Item(i))->offer->Id);
    EXPECT_EQ(shown, (std::vector<int32_t>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5})) << "the lowest sort orders";

    auto* second = NewPanel<UpgradeOfferList, UpgradeOfferRow>();
    second->secondSet = true;
    second->get_gameObject()->SetActive(true);
    ASSERT_EQ(second->rows->get_Count(), 1);
    EXPECT_EQ(static_cast<UpgradeOfferRow*>(second->rows->get_Item(0))->offer->Id, 40);
}
}

namespace shop_list_panel_tests
{
TEST_F(ShopListPanelTest, AnUpgradeRowShowsItsItemsNameAndDescriptionAndAnUnknownItemNeither)
{
    InstallItemTexts({{"blade", "cuts deeper"}});
    m_Catalog->UpgradeOffers = Rows({Upgrade(0, 0, {10}), Upgrade(9, 1, {10})});
    auto* panel = NewPanel<UpgradeOfferList, UpgradeOfferRow>();
    auto* prefab = static_cast<UpgradeOfferRow*>(panel->rowPrefab);
    GameObject* description = GameObject::New(ShopText("Description"));
    description->get_transform()->SetParent(prefab->get_transform(), false);
    prefab->descriptionLabel = description->AddComponent<::Text>();
    panel->get_gameObject()->SetActive(true);
    ASSERT_EQ(panel->rows->get_Count(), 2);
    EXPECT_EQ(ShownTitles(panel), (std::vector<std::string>{"blade", ""}));
    auto descriptionOf = [&](int32_t i) {
        return static_cast<UpgradeOfferRow*>(panel->rows->get_Item(i))->descriptionLabel->get_text()->ToUtf8();
    };
    EXPECT_EQ(descriptionOf(0), "cuts deeper");
    EXPECT_EQ(descriptionOf(1), "") << "no item definition 9: no texts, not the prefab's";
}
}
