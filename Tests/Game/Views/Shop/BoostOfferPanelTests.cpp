// The boost panel and the boost state row: the active and buyable looks, the per-day price, the
// buttons, and the time left of a running boost.

#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Views/Shop/BoostOfferPanel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

namespace boost_offer_panel_tests
{
using namespace kestrum::test::shop;
using KestrumEngine::GameObject;

class BoostOfferPanelTest : public ShopStoreTest
{
protected:
    ::Text* Label(const char* name) { return GameObject::New(ShopText(name))->AddComponent<::Text>(); }
    BoostOfferPanel* NewPanel(int32_t productId)
    {
        GameObject* object = GameObject::New(ShopText("BoostPanel"));
        object->SetActive(false);
        auto* panel = object->AddComponent<BoostOfferPanel>();
        panel->productId = productId;
        panel->priceText = Label("Price");
        panel->dailyPriceText = Label("Daily");
        panel->buyButton = GameObject::New(ShopText("Buy"))->AddComponent<Button>();
        panel->restoreButton = GameObject::New(ShopText("Restore"))->AddComponent<Button>();
        panel->activeObject = GameObject::New(ShopText("Active"));
        panel->inactiveObject = GameObject::New(ShopText("Inactive"));
        panel->buyableObject = GameObject::New(ShopText("Buyable"));
        panel->notBuyableObject = GameObject::New(ShopText("NotBuyable"));
        object->SetActive(true);
        m_Loop->RunFrame();
        return panel;
    }
};

TEST_F(BoostOfferPanelTest, AnInactiveBoostTheStoreSellsIsBuyableWithItsDailyPrice)
{
    BoostOfferPanel* panel = NewPanel(1);
    ASSERT_EQ(panel->currentBoost, m_Catalog->FindBoost(1));
    EXPECT_TRUE(panel->buyButton->get_interactable());
    EXPECT_EQ(panel->restoreButton->get_interactable(), PurchaseManager::CanRestore());
    EXPECT_TRUE(panel->buyableObject->get_activeSelf());
    EXPECT_FALSE(panel->notBuyableObject->get_activeSelf());
    EXPECT_TRUE(panel->inactiveObject->get_activeSelf());
    EXPECT_FALSE(panel->activeObject->get_activeSelf());
    EXPECT_NE(panel->dailyPriceText->get_text()->ToUtf8(), "");
}

TEST_F(BoostOfferPanelTest, AnActiveBoostCannotBeBoughtOrRestoredAndHasNoDailyPrice)
{
    BoostOfferPanel* panel = NewPanel(1);
    SetBoostActive(1, true);
    EXPECT_FALSE(panel->buyButton->get_interactable());
    EXPECT_FALSE(panel->restoreButton->get_interactable());
    EXPECT_TRUE(panel->activeObject->get_activeSelf());
    EXPECT_FALSE(panel->inactiveObject->get_activeSelf());
    EXPECT_EQ(panel->dailyPriceText->get_text()->ToUtf8(), "");
}

TEST_F(BoostOfferPanelTest, ABoostTheStoreDoesNotKnowOrTheCatalogLacksIsNotBuyable)
{
    m_Catalog->Boosts = Rows({Boost("boost.unsold", 3)});
    BoostOfferPanel* unsold = NewPanel(3);
    EXPECT_FALSE(unsold->buyButton->get_interactable());
    EXPECT_TRUE(unsold->notBuyableObject->get_activeSelf());
    EXPECT_EQ(unsold->restoreButton->get_interactable(), PurchaseManager::CanRestore());

    BoostOfferPanel* missing = NewPanel(8);
    EXPECT_EQ(missing->currentBoost, nullptr);
    EXPECT_FALSE(missing->buyButton->get_interactable());
    EXPECT_FALSE(missing->restoreButton->get_interactable());
    EXPECT_FALSE(missing->inactiveObject->get_activeSelf());
    EXPECT_FALSE(missing->activeObject->get_activeSelf());
}

TEST_F(BoostOfferPanelTest, TheStateRowShowsTheTimeLeftOrTheExpiredText)
{
    GameObject* object = GameObject::New(ShopText("Row"));
    auto* row = object->AddComponent<BoostStateRow>();
    row->productId = 1;
    row->nameText = Label("Name");
    row->expiryText = Label("Expiry");
    row->remainingText = Label("Left");
    row->ShowState();
    EXPECT_EQ(row->remainingText->get_text()->ToUtf8(), BoostStateRow::kExpiredText) << "no entry";

    m_Progress->get_PurchaseState()->SetActiveUntil(1, ServerClock::get_Now().AddSeconds(90));
    row->ShowState();
    EXPECT_EQ(row->remainingText->get_text()->ToUtf8(),
              TimeFormat::FormatClock(System::TimeSpan::FromSeconds(90))->ToUtf8());
    EXPECT_EQ(row->remainingText->get_text()->ToUtf8(), "1:30");
}
}
