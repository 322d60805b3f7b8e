/*
 * Checks which controls, labels and colours an item card shows for a level, a number of coins and
 * a category, and that its buttons change the item. The fixture runs a new player progress with
 * one item definition, installs a HeroCatalog as palette and wires a card from child objects made
 * by Part. Show brings level, coins and category into place and then calls Setup, so each case
 * starts from a known state. The buying test then acts through the card's own handlers and the
 * wallet, without another Setup.
 */
#include "Game/Creatures/Heroes/HeroCatalog.h"
#include "Game/Creatures/Heroes/HeroRoster.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Wallet/Wallet.h"
#include "Game/Stats/ItemCollection.h"
#include "Game/Stats/UpgradeItem.h"
#include "Game/TapLoop/Currency.h"
#include "Game/TapLoop/ItemCard.h"
#include "Game/TapLoop/ItemDefinition.h"
#include "Game/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Graphics/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace item_card_tests
{
using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::UI::Image;

corvane::String* CardText(const char* text)
{
    return corvane::String::New(text);
}

// One item of base value 100, growth 2 and maximum level 5 on a card as its prefab wires it, in a
// running game whose palette colours category 2 green.
class ItemCardTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        kestrum::test::ForgetLocalization();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        m_Catalog->colour2 = Color{0.0f, 1.0f, 0.0f, 1.0f};
        HeroCatalog::instance = m_Catalog;

        m_Definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        // The expected prices follow from these numbers: level 0 and level 1 cost 100, and each
        // further level doubles it, so level 2 costs 200, level 3 costs 400 and level 5 costs
        // 1600.
        m_Definition->baseValue = 100.0;
        m_Definition->growth = 2.0;
        m_Definition->maxLevel = 5;
        auto* definitions = corvane::Array<ItemDefinition*>::New(1);
        (*definitions)[0] = m_Definition;
        // The definitions come first, since the item with index 0 belongs to the one definition in
        // this array.
        m_Progress->get_OwnedItems()->SetDefinitions(definitions);
        m_Item = m_Progress->get_OwnedItems()->GetItem(0);

        GameObject* host = DestroyedAtTearDown(GameObject::New(CardText("Item Card")));
        host->AddComponent<KestrumEngine::RectTransform>();
        // Keeps the card from being enabled before the parts below are assigned.
        host->SetActive(false);
        m_Card = host->AddComponent<ItemCard>();
        m_Card->buyButton = Part<Selectable>("Buy", host);
        m_Card->upgradeButton = Part<Selectable>("Upgrade", host);
        m_Card->lockedMarker = Part<Image>("Locked", host);
        m_Card->valueLabel = Part<Text>("Value", host);
        m_Card->levelLabel = Part<Text>("Level", host);
        m_Card->priceLabel = Part<Text>("Price", host);
        m_Card->priceValueLabel = Part<Text>("Price Value", host);
        m_Card->icon = Part<Image>("Icon", host);
        m_Card->categoryIcon = Part<Image>("Category", host);
        m_Card->cardGroup = host->AddComponent<KestrumEngine::CanvasGroup>();
        m_Card->tint = Part<Image>("Tint", host);
        // A dark grey with alpha 0.75 differs from both white and the palette's green in every
        // channel that the tint tests expect to change or to keep.
        m_Card->tint->set_color(Color{0.2f, 0.2f, 0.2f, 0.75f});
        m_Card->ownedMarker = Part<Image>("Owned", host)->get_gameObject();
        // Only category 2 gets a sprite, so it is the one category for which an icon can appear.
        m_Card->categoryIcon2 = KestrumEngine::Sprite::Create(
            KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4), KestrumEngine::Vector2(0.5f, 0.5f));
        host->SetActive(true);
    }
    void TearDown() override
    {
        HeroCatalog::instance = nullptr;
        // The tap model and the roster would go on listening to class-level events after the test,
        // so they are released while the progress is still installed.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }
    // Makes a child of the parent with one component of type T. The RectTransform and the
    // CanvasRenderer are added first, as UI graphics need them.
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* part = GameObject::New(CardText(name));
        part->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        part->AddComponent<KestrumEngine::CanvasRenderer>();
        return part->AddComponent<T>();
    }
    // The card of the item at the level, with the coins the player has.
    void Show(int32_t level, double coins, int32_t category = 2)
    {
        m_Progress->get_OwnedItems()->SetLevel(m_Item, level);
        SetCoins(coins);
        // The definition and Setup get the same category, so the card and its item agree.
        m_Definition->category = category;
        // Setup comes last because the card is judged by the level, coins and category set above.
        m_Card->Setup(category, m_Item);
    }
    void SetCoins(double coins)
    {
        Currency* wallet = m_Progress->get_Wallet()->get_Coins();
        // Spends everything first, because Add alone would pile up: 1000 coins followed by 399
        // would give 1399 and make the short case affordable.
        wallet->TrySpend(wallet->get_Amount());
        wallet->Add(coins);
    }
    // Reads the part's own active flag, so a hidden parent would not count.
    static bool Shown(KestrumEngine::Component* part) { return part->get_gameObject()->get_activeSelf(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    HeroCatalog* m_Catalog = nullptr;
    ItemDefinition* m_Definition = nullptr;
    UpgradeItem* m_Item = nullptr;
    ItemCard* m_Card = nullptr;
};

TEST_F(ItemCardTest, TheCardShowsTheOneControlThatFitsTheLevelAndTheCoins)
{
    // The rows cover both sides of each limit: level 0 against owned, 1000 and 399 coins against a
    // price of 400, and level 3 against the maximum of 5. At the maximum the price label still
    // holds 100 * 2^4 = 1600, shown as 1.6K.
    const struct
    {
        const char* name;
        int32_t level;
        double coins;
        bool buy;
        bool upgrade;
        bool upgradeInteractable;
        bool owned;
        float alpha;
        const char* price;
    } cases[] = {
        {"not owned", 0, 1000.0, true, false, false, false, 0.5f, "100"},
        {"level 3, coins enough", 3, 1000.0, false, true, true, true, 1.0f, "400"},
        {"level 3, coins short", 3, 399.0, false, true, false, true, 1.0f, "400"},
        {"at the maximum", 5, 1.0e6, false, false, false, true, 1.0f, "1.6K"},
    };
    // The rows run on one card in turn, so each Setup must also undo the previous row, such as
    // hiding the buy button that level 0 showed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Show(c.level, c.coins);
        EXPECT_EQ(Shown(m_Card->buyButton), c.buy);
        EXPECT_EQ(Shown(m_Card->priceLabel), c.level == 0);
        EXPECT_EQ(Shown(m_Card->valueLabel), c.level > 0);
        EXPECT_EQ(Shown(m_Card->levelLabel), c.level > 0);
        EXPECT_EQ(Shown(m_Card->upgradeButton), c.upgrade);
        // The state of a hidden upgrade button is left open, so the column means nothing in rows
        // where upgrade is false.
        if (c.upgrade)
        {
            EXPECT_EQ(m_Card->upgradeButton->get_interactable(), c.upgradeInteractable);
        }
        EXPECT_EQ(m_Card->ownedMarker->get_activeSelf(), c.owned);
        EXPECT_FALSE(Shown(m_Card->lockedMarker)) << "the items model holds every owned item";
        EXPECT_TRUE(m_Card->buyButton->get_interactable());
        EXPECT_FLOAT_EQ(m_Card->cardGroup->get_alpha(), c.alpha);
        EXPECT_EQ(m_Card->priceValueLabel->get_text()->ToUtf8(), c.price);
    }
}

TEST_F(ItemCardTest, ACategoryOutsideTheFiveGivesNoIconAndAWhiteTintKeepingItsAlpha)
{
    // The categories run from 0 to 4, so -1 and 5 lie just outside. Categories 0 and 4 are
    // expected to look the same as those, as SetUp gives an icon and a colour to category 2 alone.
    const struct
    {
        int32_t category;
        bool icon;
        Color colour;
    } cases[] = {{-1, false, Color{1.0f, 1.0f, 1.0f, 0.75f}},
                 {0, false, Color{1.0f, 1.0f, 1.0f, 0.75f}},
                 {2, true, Color{0.0f, 1.0f, 0.0f, 0.75f}},
                 {4, false, Color{1.0f, 1.0f, 1.0f, 0.75f}},
                 {5, false, Color{1.0f, 1.0f, 1.0f, 0.75f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.category);
        Show(1, 0.0, c.category);
        EXPECT_EQ(m_Card->categoryIcon->get_sprite() != nullptr, c.icon) << "only category 2 has an icon here";
        const Color tint = m_Card->tint->get_color();
        EXPECT_FLOAT_EQ(tint.r, c.colour.r);
        EXPECT_FLOAT_EQ(tint.g, c.colour.g);
        EXPECT_FLOAT_EQ(tint.b, c.colour.b);
        // Alpha stays at the 0.75 set in SetUp, though the green in the palette has alpha 1.
        EXPECT_FLOAT_EQ(tint.a, 0.75f);
    }
}

TEST_F(ItemCardTest, BuyingAndUpgradingGoThroughTheItemsModelAndRefreshTheCard)
{
    // 1000 coins cover both steps, the purchase at 100 and the upgrade from level 1 at 100.
    Show(0, 1000.0);
    m_Card->OnBuy();
    EXPECT_EQ(m_Item->get_Level(), 1);
    EXPECT_TRUE(Shown(m_Card->upgradeButton));
    EXPECT_FALSE(Shown(m_Card->buyButton));
    m_Card->OnUpgrade();
    EXPECT_EQ(m_Item->get_Level(), 2);
    // Level 2 doubles the price once: 100 * 2 = 200.
    EXPECT_EQ(m_Card->priceValueLabel->get_text()->ToUtf8(), "200");
    // No Setup follows, so the card must hear of the wallet's change itself. With 0 coins against
    // a price of 200 the button has to be disabled.
    SetCoins(0.0);
    EXPECT_FALSE(m_Card->upgradeButton->get_interactable()) << "a change of the coins refreshes the card";
}
}
