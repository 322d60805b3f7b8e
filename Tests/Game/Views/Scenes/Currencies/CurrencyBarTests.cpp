/*
 * Checks the bar that lists the currencies a player holds and the popup that tells about a tapped
 * one. The fixture installs currency rows and a running game, and MakeBar builds the prefabs and
 * asks for the single bar. Balances drive the bar's items, a tap on an item opens the bar's popup,
 * and the popup chooses its header and name from a definition and an optional owned item. Game,
 * bar and balance event are reached through statics, so they are cleared before and after each
 * test.
 */
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemInstance.h"
#include "Game/Views/Scenes/Currencies/CurrencyBar.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace currency_bar_tests
{
using KestrumEngine::GameObject;

// The first three ids are currency rows; kBarItem belongs to the separate list of items and is
// looked up with Item, not Currency.
constexpr int32_t kBarGems = 100;
constexpr int32_t kBarKeys = 101;
constexpr int32_t kBarConsumed = 102;
constexpr int32_t kBarItem = 1;

class CurrencyBarTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The order matters: the currencies are installed into the game data, and the progress is
        // made once both are there. The flags of the third row make it the consumed currency,
        // whose balance goes back to 0 after it is received.
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data,
            std::initializer_list<kestrum::test::CurrencyRowValues>{
                {kBarGems}, {kBarKeys}, {kBarConsumed, false, true}},
            std::initializer_list<int32_t>{kBarItem});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
        Game::set_Progress(m_Progress);
        CurrencyBalances::Added = nullptr;
        CurrencyBar::instance = nullptr;
    }
    void TearDown() override
    {
        // A test may end without a bar, or with a bar that was not tapped and has no popup, so
        // both are checked. The popup is reached through the bar and has to be destroyed before
        // it.
        if (KestrumEngine::Object::op_Implicit(CurrencyBar::instance))
        {
            if (KestrumEngine::Object::op_Implicit(CurrencyBar::instance->popup))
                KestrumEngine::Object::DestroyImmediate(CurrencyBar::instance->popup->get_gameObject());
            KestrumEngine::Object::DestroyImmediate(CurrencyBar::instance->get_gameObject());
        }
        for (GameObject* host : m_Hosts)
            KestrumEngine::Object::DestroyImmediate(host);
        CurrencyBar::instance = nullptr;
        CurrencyBalances::Added = nullptr;
        Game::set_Progress(nullptr);
        // Reverse order of SetUp: the currencies were installed into the game data, so they are
        // taken out while it still exists.
        m_Currencies.reset();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // Makes a child of the given parent with a rectangle and a renderer in place before the
    // graphic T is added. Parts are not listed in m_Hosts, since they hang under a host that is.
    template<class T>
    T* BarPart(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(corvane::String::New(name));
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }
    // Builds item, popup and bar prefabs from the inside out, so each is complete when the next
    // one refers to it, and returns what GetOrCreate gives. The prefab hosts are recorded for
    // TearDown; the bar and its popup are found there through CurrencyBar::instance.
    CurrencyBar* MakeBar()
    {
        GameObject* itemHost = GameObject::New(corvane::String::New("Item Prefab"));
        m_Hosts.push_back(itemHost);
        auto* itemPrefab = itemHost->AddComponent<CurrencyBarItem>();
        itemPrefab->icon = BarPart<KestrumEngine::UI::Image>("Icon", itemHost);
        itemPrefab->amountLabel = BarPart<::Text>("Amount", itemHost);
        GameObject* popupHost = GameObject::New(corvane::String::New("Popup Prefab"));
        m_Hosts.push_back(popupHost);
        auto* popupPrefab = popupHost->AddComponent<CurrencyInfoPopup>();
        popupPrefab->headerText = BarPart<::Text>("Header", popupHost);
        popupPrefab->nameText = BarPart<::Text>("Name", popupHost);
        GameObject* barHost = GameObject::New(corvane::String::New("Bar Prefab"));
        m_Hosts.push_back(barHost);
        auto* prefab = barHost->AddComponent<CurrencyBar>();
        prefab->itemPrefab = itemPrefab;
        prefab->popupPrefab = popupPrefab;
        prefab->container = barHost->get_transform();
        return CurrencyBar::GetOrCreate(prefab);
    }
    static CurrencyDefinition* BarCurrency(int32_t id) { return kestrum::test::InstalledCurrencies::Currency(id); }
    // Finds an item by the identity of its definition, and gives null for a currency that is not
    // on the bar.
    static CurrencyBarItem* ItemOf(CurrencyBar* bar, int32_t id)
    {
        for (CurrencyBarItem* item : *bar->items)
            if (item->definition == BarCurrency(id))
                return item;
        return nullptr;
    }
    CurrencyBalances* Balances() { return m_Progress->get_CurrencyBalances(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    std::vector<GameObject*> m_Hosts;
};

TEST_F(CurrencyBarTest, OnlyHeldCurrenciesAppearAndABalanceOfOneShowsNoAmount)
{
    // The balances are in place before the bar is made, so this part tests the first build: 1 gem
    // shows an icon without an amount, 40 keys show both.
    Balances()->Add(BarCurrency(kBarGems), 1);
    Balances()->Add(BarCurrency(kBarKeys), 40);
    Balances()->Add(BarCurrency(kBarConsumed), 5);
    CurrencyBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    // With a bar already there, the argument does not lead to another one.
    EXPECT_EQ(CurrencyBar::GetOrCreate(bar), bar) << "one bar";
    ASSERT_EQ(bar->items->get_Count(), 2) << "a consumed currency is back at 0: not on the bar";
    CurrencyBarItem* gems = ItemOf(bar, kBarGems);
    ASSERT_NE(gems, nullptr);
    EXPECT_TRUE(gems->icon->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(gems->amountLabel->get_gameObject()->get_activeSelf());
    CurrencyBarItem* keys = ItemOf(bar, kBarKeys);
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->amountLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(keys->amountLabel->get_text()->ToUtf8(), "40");
    EXPECT_EQ(ItemOf(bar, kBarConsumed), nullptr);

    // A currency that grows while the bar is enabled rebuilds it.
    ASSERT_TRUE(Balances()->TrySpend(BarCurrency(kBarKeys), 40));
    // Spending 40 of 40 keys leaves 0, and this gain takes the gems from 1 to 3. The rebuild it
    // causes therefore has to drop the keys and bring out the amount that was hidden at 1.
    Balances()->Add(BarCurrency(kBarGems), 2);
    ASSERT_EQ(bar->items->get_Count(), 1) << "a balance of 0 is not shown";
    EXPECT_EQ(ItemOf(bar, kBarGems)->amountLabel->get_text()->ToUtf8(), "3");
}

TEST_F(CurrencyBarTest, TheInfoPopupIsMadeOnTheFirstTapAndReusedOnceHidden)
{
    Balances()->Add(BarCurrency(kBarGems), 3);
    Balances()->Add(BarCurrency(kBarKeys), 4);
    CurrencyBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    // The popup is read from the bar after the tap, as the tap is what makes it.
    ItemOf(bar, kBarGems)->OnClick();
    CurrencyInfoPopup* popup = bar->popup;
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->get_IsVisible());
    EXPECT_EQ(popup->definition, BarCurrency(kBarGems));
    ASSERT_NE(popup->definition, nullptr);
    // The two labels must be separate objects, each tied to its own part; if both fields led to
    // one label, the name and the header would overwrite each other.
    EXPECT_NE(popup->headerText, popup->nameText);
    EXPECT_EQ(popup->headerText->get_gameObject()->get_name()->ToUtf8(), "Header");
    EXPECT_EQ(popup->headerText->get_text()->ToUtf8(), CurrencyInfoPopup::kCurrencyHeader);
    // A definition may have no name, in which case the popup is expected to show an empty text.
    corvane::String* name = BarCurrency(kBarGems)->GetName(false);
    EXPECT_EQ(popup->nameText->get_text()->ToUtf8(), name != nullptr ? name->ToUtf8() : "");

    // This tap comes while the gems popup is still open, so it must be ignored. After Hide the
    // same tap is accepted and fills the existing popup.
    ItemOf(bar, kBarKeys)->OnClick();
    EXPECT_EQ(popup->definition, BarCurrency(kBarGems)) << "an open popup is not changed";
    popup->Hide();
    ItemOf(bar, kBarKeys)->OnClick();
    EXPECT_EQ(bar->popup, popup) << "the same popup again";
    EXPECT_TRUE(popup->get_IsVisible());
    EXPECT_EQ(popup->definition, BarCurrency(kBarKeys));
}

TEST_F(CurrencyBarTest, AnItemDefinitionWithItsOwnedItemIsNamedUnderTheItemHeader)
{
    CurrencyBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    auto* sword = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
    // The name key is the one field set here; it gives the sword a name of its own to compare
    // with.
    sword->nameKey = corvane::String::New("item.sword");
    CurrencyDefinition* itemDefinition = kestrum::test::InstalledCurrencies::Item(kBarItem);
    ASSERT_NE(itemDefinition, nullptr);
    CurrencyInfoPopup* popup =
        CurrencyInfoPopup::Create(itemDefinition, ItemInstance::New(sword, nullptr), bar->popupPrefab);
    ASSERT_NE(popup, nullptr);
    // This popup is created directly and the bar does not refer to it, so the test hands it to
    // TearDown itself.
    m_Hosts.push_back(popup->get_gameObject());
    EXPECT_EQ(popup->headerText->get_text()->ToUtf8(), CurrencyInfoPopup::kItemHeader);
    EXPECT_EQ(popup->nameText->get_text()->ToUtf8(), sword->GetName()->ToUtf8());

    // Without the owned item, or with a currency, the definition's own name under the currency header.
    const struct
    {
        // The item header needs both an item definition and an owned item. The first case lacks
        // the owned item; the second has one, but next to a currency. The same popup is refilled,
        // so the item header from above must also be replaced.
        CurrencyDefinition* definition;
        ItemInstance* item;
    } cases[] = {{itemDefinition, nullptr}, {BarCurrency(kBarGems), ItemInstance::New(sword, nullptr)}};
    for (const auto& c : cases)
    {
        popup->SetContent(c.definition, c.item);
        EXPECT_EQ(popup->headerText->get_text()->ToUtf8(), CurrencyInfoPopup::kCurrencyHeader);
        corvane::String* name = c.definition->GetName(false);
        EXPECT_EQ(popup->nameText->get_text()->ToUtf8(), name != nullptr ? name->ToUtf8() : "");
    }
    // An owned item without a definition still gives an empty text, not null, so the result can be
    // shown as it is.
    EXPECT_EQ(ItemInstance::New(nullptr, nullptr)->GetLocalizedName()->ToUtf8(), "");
}
}
