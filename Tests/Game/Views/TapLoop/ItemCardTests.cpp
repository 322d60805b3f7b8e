/*
 * Checks the item card and the item list against a running game whose progress object supplies the
 * wallet, the owned items and the stats. A test sets a level and a number of coins, lets the card
 * fill itself, and then reads its labels, markers and buttons. Purchases made on the card go
 * through the items model, and changes of the coins or items come back as events that refresh the
 * views. The list fixture builds on the card fixture and uses its card as the prefab. Several of
 * the objects involved are reached through statics, so the order of setup and teardown matters.
 */
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/ItemCard.h"
#include "Game/Views/TapLoop/ItemListPanel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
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
#include "UISystem/Images/Image.h"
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

// One item of buying price 60, base value 100, growth 2 and maximum level 5 on a card as its prefab wires it, in a
// running game whose palette colours category 2 green.
class ItemCardTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Localized texts are static, so any left by an earlier test are dropped before the card
        // reads them.
        kestrum::test::ForgetLocalization();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // Makes this progress the running game, which has to happen before the card is created and
        // enabled.
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        m_Catalog->colour2 = Color{0.0f, 1.0f, 0.0f, 1.0f};
        HeroCatalog::instance = m_Catalog;

        m_Definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        // Buying costs 60. An upgrade from level n costs 100 * 2^(n-1): 100 at level 1, 200 at
        // level 2 and 400 at level 3.
        m_Definition->buyPrice = 60.0;
        m_Definition->baseValue = 100.0;
        m_Definition->growth = 2.0;
        m_Definition->maxLevel = 5;
        auto* definitions = corvane::Array<ItemDefinition*>::New(1);
        (*definitions)[0] = m_Definition;
        // The owned items are made from the definitions, so the item can be fetched only after
        // this call.
        m_Progress->get_OwnedItems()->SetDefinitions(definitions);
        m_Item = m_Progress->get_OwnedItems()->GetItem(0);

        GameObject* host = DestroyedAtTearDown(GameObject::New(CardText("Item Card")));
        host->AddComponent<KestrumEngine::RectTransform>();
        // The host stays inactive while the fields are assigned, so the card is enabled only when
        // all its parts are in place.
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
        // The alpha of 0.75 differs from the palette colour's 1, which lets a test see that
        // tinting keeps the prefab's alpha.
        m_Card->tint->set_color(Color{0.2f, 0.2f, 0.2f, 0.75f});
        m_Card->ownedMarker = Part<Image>("Owned", host)->get_gameObject();
        m_Card->nameLabel = Part<Text>("Name", host);
        // Only category 2 gets a sprite; the other categories have none to show.
        m_Card->categoryIcon2 = KestrumEngine::Sprite::Create(
            KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4), KestrumEngine::Vector2(0.5f, 0.5f));
        host->SetActive(true);
    }
    void TearDown() override
    {
        HeroCatalog::instance = nullptr;
        // The tap model and the heroes are released while their progress is still the running
        // game. The progress is then withdrawn, and the installed data goes after it.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        // Builds one child of the card. The canvas renderer is added before T because images and
        // texts draw through it.
        GameObject* part = GameObject::New(CardText(name));
        part->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        part->AddComponent<KestrumEngine::CanvasRenderer>();
        return part->AddComponent<T>();
    }
    // The card of the item at the level, with the coins the player has.
    void Show(int32_t level, double coins, int32_t category = 2)
    {
        // Setup comes last so that the card fills itself from the final level, coins and category.
        // The category is written to the definition as well as passed on, which keeps the two in
        // agreement.
        m_Progress->get_OwnedItems()->SetLevel(m_Item, level);
        SetCoins(coins);
        m_Definition->category = category;
        m_Card->Setup(category, m_Item);
    }
    void SetCoins(double coins)
    {
        Currency* wallet = m_Progress->get_Wallet()->get_Coins();
        // Spending the whole balance first makes the result exactly the requested amount, whatever
        // the wallet held before.
        wallet->TrySpend(wallet->get_Amount());
        wallet->Add(coins);
    }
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
    // At level 3 the price is 100 * 2 * 2 = 400, so 399 coins leave the upgrade button visible but
    // not interactable. At the maximum level 5 both buttons are hidden, yet the price text is
    // still filled: 100 * 2^4 = 1600, shown as 1.6K.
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
        {"not owned: the buying price", 0, 1000.0, true, false, false, false, 0.5f, "60"},
        {"level 3, coins enough", 3, 1000.0, false, true, true, true, 1.0f, "400"},
        {"level 3, coins short", 3, 399.0, false, true, false, true, 1.0f, "400"},
        {"at the maximum", 5, 1.0e6, false, false, false, true, 1.0f, "1.6K"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Show(c.level, c.coins);
        EXPECT_EQ(Shown(m_Card->buyButton), c.buy);
        // Level 0 means not owned: the price label then stands in for the value and level labels.
        EXPECT_EQ(Shown(m_Card->priceLabel), c.level == 0);
        EXPECT_EQ(Shown(m_Card->valueLabel), c.level > 0);
        EXPECT_EQ(Shown(m_Card->levelLabel), c.level > 0);
        EXPECT_EQ(Shown(m_Card->upgradeButton), c.upgrade);
        // The interactable state is compared only where the upgrade button is shown.
        if (c.upgrade)
        {
            EXPECT_EQ(m_Card->upgradeButton->get_interactable(), c.upgradeInteractable);
        }
        EXPECT_EQ(m_Card->ownedMarker->get_activeSelf(), c.owned);
        EXPECT_FALSE(Shown(m_Card->lockedMarker)) << "the items model holds every owned item";
        // The buy button stays interactable in all four cases; at higher levels it is hidden
        // rather than disabled.
        EXPECT_TRUE(m_Card->buyButton->get_interactable());
        EXPECT_FLOAT_EQ(m_Card->cardGroup->get_alpha(), c.alpha);
        EXPECT_EQ(m_Card->priceValueLabel->get_text()->ToUtf8(), c.price);
    }
}

TEST_F(ItemCardTest, ACategoryOutsideTheFiveGivesNoIconAndAWhiteTintKeepingItsAlpha)
{
    // -1 and 5 lie just outside the range 0 to 4. Categories 0 and 4 lie inside it but have no
    // icon here, and they come out white too.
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
        // The palette's green has alpha 1, but the tint keeps the 0.75 it had on the prefab.
        EXPECT_FLOAT_EQ(tint.a, 0.75f);
    }
}

TEST_F(ItemCardTest, BuyingAndUpgradingGoThroughTheItemsModelAndRefreshTheCard)
{
    Show(0, 1000.0);
    // Buying takes 60 of the 1000 coins and the upgrade 100 more, so both are affordable and the
    // level goes from 0 to 2.
    m_Card->OnBuy();
    EXPECT_EQ(m_Item->get_Level(), 1);
    EXPECT_TRUE(Shown(m_Card->upgradeButton));
    EXPECT_FALSE(Shown(m_Card->buyButton));
    m_Card->OnUpgrade();
    EXPECT_EQ(m_Item->get_Level(), 2);
    // The label has moved on to the price of the next step, 100 * 2 at level 2, without another
    // call of Setup.
    EXPECT_EQ(m_Card->priceValueLabel->get_text()->ToUtf8(), "200");
    // Only the wallet changes here, so the button can be disabled only by the card reacting to the
    // coins.
    SetCoins(0.0);
    EXPECT_FALSE(m_Card->upgradeButton->get_interactable()) << "a change of the coins refreshes the card";
}

TEST_F(ItemCardTest, APurchaseChargesThePriceTheCardShowsAndIsRefusedOneCoinShortOfIt)
{
    // The prices stay below 1000 so that the label shows a plain integer that can be compared with
    // the number.
    const struct
    {
        const char* name;
        int32_t level;
        double shown;
    } cases[] = {{"buying", 0, 60.0}, {"upgrading from level 1", 1, 100.0}, {"upgrading from level 3", 3, 400.0}};
    Currency* coins = m_Progress->get_Wallet()->get_Coins();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This first pass only reads the price; with no coins nothing can be bought.
        Show(c.level, 0.0);
        const std::string shown = m_Card->priceValueLabel->get_text()->ToUtf8();
        // Asserted because the steps below use the same number as the amount to pay.
        ASSERT_EQ(shown, std::to_string(static_cast<int>(c.shown)));
        Show(c.level, c.shown - 1.0);
        // The handler is called directly, past the button's interactable state, so the refusal has
        // to come from the purchase itself. With 59 coins against a price of 60, level and coins
        // both stay as they were.
        c.level == 0 ? m_Card->OnBuy() : m_Card->OnUpgrade();
        EXPECT_EQ(m_Item->get_Level(), c.level) << "one coin short of the shown price buys nothing";
        EXPECT_DOUBLE_EQ(coins->get_Amount(), c.shown - 1.0);
        // With exactly the shown price the purchase goes through: the level rises by one and
        // nothing is left.
        Show(c.level, c.shown);
        c.level == 0 ? m_Card->OnBuy() : m_Card->OnUpgrade();
        EXPECT_EQ(m_Item->get_Level(), c.level + 1);
        EXPECT_DOUBLE_EQ(coins->get_Amount(), 0.0) << "the shown price is the price charged";
    }
}

TEST_F(ItemCardTest, AnOwnedItemShowsItsStatRowTextsForThePlayersModifierAndItsLevel)
{
    auto* texts = Localization::Texts::New();
    // The placeholders pick single arguments out of those the card passes: {5} is the stat amount,
    // {0} its percentage, {3} the percentage with a sign and {7} the category.
    texts->set_Item(CardText("item.value"), CardText("{5} x {0}"));
    texts->set_Item(CardText("item.level"), CardText("{3}, kind {7}"));
    texts->set_Item(CardText("item.blade"), CardText("Sharp blade"));
    m_Definition->nameKey = CardText("item.blade");
    kestrum::test::UseLocalizedTexts(texts);
    StatBonusRow* row = m_Installed->bonusTable->GetRow(1);
    // An amount n is worth 0.5 + 0.25 * (n - 1): 50% for 1, 75% for 2 and 100% for 3.
    row->baseValue = 0.5f;
    row->increment = 0.25f;
    row->firstTextKey = CardText("item.value");
    row->secondTextKey = CardText("item.level");
    // Ties the item to row 1, the row filled above; the modifier added later is for the same stat.
    m_Definition->statId = 1;

    Show(3, 0.0);
    EXPECT_EQ(m_Card->valueLabel->get_text()->ToUtf8(), "3 x 100%" + std::string(ItemCard::kLevelSeparator) + "3")
        << "without a modifier of the stat the amount is the item's level, the bonus it gives";
    EXPECT_EQ(m_Card->levelLabel->get_text()->ToUtf8(), "+100%, kind 2");
    Show(1, 0.0);
    EXPECT_EQ(m_Card->valueLabel->get_text()->ToUtf8(), "1 x 50%" + std::string(ItemCard::kLevelSeparator) + "1");
    EXPECT_EQ(m_Card->nameLabel->get_text()->ToUtf8(), "Sharp blade");
    m_Progress->get_Stats()->AddModifier(
        StatModifier::New(StatModifierDefinition::New(1, 1, 2.5f, true, System::TimeSpan::FromSeconds(60.0))));
    // The modifier's 2.5 is rounded to the even 2, which gives 0.5 + 0.25 = 75%; rounding up to 3
    // would give 100%. The number after the separator is still the item's own level, 4.
    Show(4, 0.0, 3);
    EXPECT_EQ(m_Card->valueLabel->get_text()->ToUtf8(), "2 x 75%" + std::string(ItemCard::kLevelSeparator) + "4")
        << "the modifier's whole total, half to even, at the row's value for it";
    EXPECT_EQ(m_Card->levelLabel->get_text()->ToUtf8(), "+75%, kind 3");
    // The fixture's teardown does not drop the texts, so the test does it itself.
    kestrum::test::ForgetLocalization();
}

TEST_F(ItemCardTest, ItemIdsParseByTheirNamesAndTheTableWarnsOfUnknownNamesAndIndices)
{
    auto* table = KestrumEngine::ScriptableObject::CreateInstance<ItemDefinitionTable>();
    // Two definitions against three known ids, so QuickHands with id 2 parses but has no
    // definition behind it.
    table->definitions = corvane::Array<ItemDefinition*>::New(2);
    (*table->definitions)[0] = m_Definition;
    (*table->definitions)[1] = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
    const struct
    {
        const char* name;
        int32_t id;
        bool known;
    } cases[] = {{"SharpBlade", 0, true},  {"HeavyArmor", 1, true}, {"QuickHands", 2, true},
                 {"quickhands", 0, false}, {"Shield", 0, false},    {"", 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Log entries add up over the loop, so each case compares the count before and after. An
        // unknown name also parses to 0, the id of SharpBlade, and only the warning tells them
        // apart. The match is case-sensitive: quickhands is unknown.
        const int before = EntriesContaining(ItemDefinition::kUnknownIdBefore);
        EXPECT_EQ(ItemDefinition::ParseId(CardText(c.name)), c.id);
        EXPECT_EQ(EntriesContaining(ItemDefinition::kUnknownIdBefore) - before, c.known ? 0 : 1);
    }
    EXPECT_EQ(table->GetByName(CardText("SharpBlade")), m_Definition);
    // Although Shield parses to id 0, the lookup returns null and not the first definition.
    EXPECT_EQ(table->GetByName(CardText("Shield")), nullptr);
    EXPECT_EQ(table->GetByName(CardText("QuickHands")), nullptr) << "a known id beyond the definitions";
    // Read before the lookups by index, so the count covers the three lookups by name only.
    EXPECT_EQ(EntriesContaining("No item definition"), 1);
    EXPECT_EQ(table->GetByIndex(-1), nullptr);
    EXPECT_EQ(table->GetByIndex(1), (*table->definitions)[1]);
}

// The item list over three items (categories 2, 2 and 4) with a card prefab 80 high and an empty
// group prefab, the content 300 wide.
class ItemListPanelTest : public ItemCardTest
{
protected:
    void SetUp() override
    {
        ItemCardTest::SetUp();
        auto* definitions = corvane::Array<ItemDefinition*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
            definition->category = i < 2 ? 2 : 4;
            definition->baseValue = 10.0;
            definition->maxLevel = 3;
            (*definitions)[i] = definition;
        }
        // Replaces the base fixture's single item with three. m_Item was fetched earlier and is
        // not fetched again.
        m_Progress->get_OwnedItems()->SetDefinitions(definitions);
        // The card now serves as the template for the list, so it is switched off; its height of
        // 80 becomes the stacking step.
        m_Card->get_gameObject()->SetActive(false);
        m_Card->GetComponent<KestrumEngine::RectTransform>()->set_sizeDelta(KestrumEngine::Vector2(300.0f, 80.0f));
        m_GroupPrefab = DestroyedAtTearDown(GameObject::New(CardText("Group")));
        m_GroupPrefab->AddComponent<KestrumEngine::RectTransform>();
        GameObject* host = DestroyedAtTearDown(GameObject::New(CardText("Item List")));
        host->SetActive(false);
        m_Panel = host->AddComponent<ItemListPanel>();
        m_Panel->cardPrefab = m_Card->get_gameObject();
        m_Panel->groupPrefab = m_GroupPrefab;
        GameObject* content = GameObject::New(CardText("Content"));
        m_Panel->content = content->AddComponent<KestrumEngine::RectTransform>();
        m_Panel->content->SetParent(host->get_transform(), false);
        // The width of 300 is meant to survive, while Build replaces the height of 0 with that of
        // the fullest group.
        m_Panel->content->set_sizeDelta(KestrumEngine::Vector2(300.0f, 0.0f));
        host->SetActive(true);
        // Build runs after the host is active and the prefabs and content are assigned, as it
        // makes the groups and cards from them.
        m_Panel->Build();
    }
    void TearDown() override
    {
        // These events are static and outlive the views, so they are emptied before the base
        // teardown changes the game they report on.
        ItemCollection::ItemChanged = nullptr;
        PlayerStats::Changed = nullptr;
        ItemCardTest::TearDown();
    }
    GameObject* GroupOf(int32_t category) { return m_Panel->groups->get_Item(category)->group; }
    static float Y(ItemCard* card)
    {
        // The position is relative to the anchor and falls as cards stack downwards, so the second
        // card is at -80.
        return card->GetComponent<KestrumEngine::RectTransform>()->get_anchoredPosition().y;
    }

    GameObject* m_GroupPrefab = nullptr;
    ItemListPanel* m_Panel = nullptr;
};

TEST_F(ItemListPanelTest, TheListStacksOneCardPerItemInItsCategorysGroupAndOpensOnTheThird)
{
    ASSERT_NE(m_Panel->cards, nullptr);
    ASSERT_EQ(m_Panel->cards->get_Length(), 3);
    // There is a group for each of the five categories, even though only 2 and 4 have items.
    EXPECT_EQ(m_Panel->groups->get_Count(), 5);
    // Categories count from 0, so category 2 is the third.
    auto* third = m_Panel->CardsOfCategory(2);
    ASSERT_EQ(third->get_Count(), 2);
    EXPECT_EQ(m_Panel->CardsOfCategory(4)->get_Count(), 1);
    EXPECT_EQ(m_Panel->CardsOfCategory(0)->get_Count(), 0);
    EXPECT_FLOAT_EQ(Y(third->get_Item(0)), 0.0f);
    EXPECT_FLOAT_EQ(Y(third->get_Item(1)), -80.0f);
    EXPECT_FLOAT_EQ(Y(m_Panel->CardsOfCategory(4)->get_Item(0)), 0.0f) << "each group stacks from the top";
    EXPECT_EQ(third->get_Item(0)->get_transform()->get_parent(), GroupOf(2)->get_transform());
    const KestrumEngine::Vector2 size = m_Panel->content->get_sizeDelta();
    EXPECT_FLOAT_EQ(size.x, 300.0f);
    // Two cards of 80 make 160. The group of category 4 holds a single card but is given the same
    // height.
    EXPECT_FLOAT_EQ(size.y, 160.0f) << "as high as the fullest group";
    EXPECT_FLOAT_EQ(GroupOf(4)->GetComponent<KestrumEngine::RectTransform>()->get_sizeDelta().y, 160.0f);
    for (int32_t category = 0; category < 5; ++category)
        EXPECT_EQ(GroupOf(category)->get_activeSelf(), category == 2) << category;
    m_Panel->ShowCategory(4);
    EXPECT_TRUE(GroupOf(4)->get_activeSelf());
    EXPECT_FALSE(GroupOf(2)->get_activeSelf());
}

TEST_F(ItemListPanelTest, AChangedItemRefreshesEveryCard)
{
    ItemCard* card = m_Panel->CardsOfCategory(4)->get_Item(0);
    EXPECT_TRUE(card->buyButton->get_gameObject()->get_activeSelf());
    // Writing the field directly raises no event, so the card still shows the old state until
    // something else refreshes it.
    card->item->level = 1;
    // The level of a different item is changed, so the card under test can be updated only if the
    // event refreshes every card.
    m_Progress->get_OwnedItems()->SetLevel(m_Item, 2);
    EXPECT_FALSE(card->buyButton->get_gameObject()->get_activeSelf()) << "refreshed by the items model's event";
    m_Panel->get_gameObject()->SetActive(false);
    // Back at level 0 a refresh would show the buy button again, so its staying hidden proves that
    // the inactive list did not react.
    card->item->level = 0;
    m_Progress->get_OwnedItems()->SetLevel(m_Item, 3);
    EXPECT_FALSE(card->buyButton->get_gameObject()->get_activeSelf()) << "a disabled list does not listen";
}
}
