// The heroes panel's list items over a running progress: what each shows for a locked, owned,
// tier-stepping and maxed hero, the buttons' affordability, a hire and a level bought through the
// button, and the list that builds one item per hero of its kind.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroPrize.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroDetailScreen.h"
#include "Game/Views/Creatures/HeroViews/HeroFigure.h"
#include "Game/Views/Creatures/HeroViews/HeroList.h"
#include "Game/Views/Creatures/HeroViews/HeroListItem.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Game/Views/Creatures/HeroViews/HeroModelHolder.h"
#include "Game/Views/Screens/ContextVisibility.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Game/Views/Creatures/HeroViews/RecordingHeroAnimator.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace hero_list_tests
{
// Notes the heroes whose level was bought.
class BoughtNotes : public corvane::Object
{
    CORVANE_CLASS(BoughtNotes, corvane::Object)
    static void OnBought(HeroState* hero) { s_Bought.push_back(hero->get_Definition()->id->ToUtf8()); }
    // Shared by every listener attached in this file and emptied in SetUp, so each test sees its
    // own notes alone.
    static inline std::vector<std::string> s_Bought;
};
}

// OnBought is registered so that tests can look it up by name and attach it to any event that
// passes one hero.
CORVANE_DEFINE_CLASS(hero_list_tests::BoughtNotes, GameAssembly, "Tests", "HeroListBoughtNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnBought))

namespace hero_list_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

std::string Shown(::Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(none)";
}

bool Active(GameObject* object)
{
    return object->get_activeSelf();
}

class HeroListItemTest : public hero_view_tests::HeroViewFixture
{
protected:
    void SetUp() override
    {
        HeroViewFixture::SetUp();
        // The templates carry visible placeholders, so a test can tell which number landed where:
        // "{0} dmg +{1}" takes the damage first and the gain second.
        auto* table = Localization::Texts::New();
        table->Add(Str(HeroListItem::kUnlockTextKey), Str("Unlocks as hero {0}"));
        table->Add(Str("hero.aldric"), Str("Aldric the Bold"));
        table->Add(Str(HeroListItem::kLevelTextKey), Str("Lv {0}"));
        table->Add(Str(HeroListItem::kDamageTextKey), Str("{0} dmg +{1}"));
        // Only hero 0 gets a name key here, so the tests that read the name text use that hero.
        m_Heroes[0]->get_TableRow()->nameKey = Str("hero.aldric");
        kestrum::test::UseLocalizedTexts(table);
        BoughtNotes::s_Bought.clear();
    }
    void TearDown() override
    {
        // The event is static, and so are the localized texts; both are cleared before the base
        // fixture takes the progress down.
        HeroRoster::HeroLevelBought = nullptr;
        kestrum::test::ForgetLocalization();
        HeroViewFixture::TearDown();
    }

    GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        // The RectTransform is added before the parent is set, so the child joins the hierarchy
        // with its final transform.
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        return host;
    }
    // Puts a graphic or control on its own child object, with the canvas renderer added ahead of
    // it.
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* host = Child(name, parent);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }

    // An item laid out as the panel's prefab lays it out; inactive, so that its events wait.
    HeroListItem* NewItem(bool active)
    {
        GameObject* host = Track(GameObject::New(Str("Hero Item")));
        host->SetActive(false);
        auto* item = host->AddComponent<HeroListItem>();
        item->nameText = Part<::Text>("Name", host);
        // Both purchase buttons are children of this area, so switching the area off hides either
        // one whatever its own flag says. The tests read each object's own flag, not its
        // visibility in the hierarchy.
        item->levelUpArea = Child("Level Up Area", host);
        item->levelUpButton = Part<Button>("Level Up", item->levelUpArea);
        item->levelUpPrice = Part<::Text>("Price", item->levelUpButton->get_gameObject());
        item->tierUpButton = Part<Button>("Tier Up", item->levelUpArea);
        item->tierUpPrice = Part<::Text>("Price", item->tierUpButton->get_gameObject());
        item->damageGainText = Part<::Text>("Gain", host);
        item->lockedOverlay = Child("Locked", host);
        item->unlockText = Part<::Text>("Unlock", item->lockedOverlay);
        item->inactiveMarker = Child("Inactive", host);
        item->activeMarker = Child("Active", host);
        item->ownedMarker = Child("Owned", host);
        item->maxLevelBadge = Child("Max", host);
        item->modelHolder = Child("Figure", host)->AddComponent<HeroModelHolder>();
        item->portrait = Part<KestrumEngine::UI::Image>("Portrait", host);
        item->levelText = Part<::Text>("Level", host);
        item->damageText = Part<::Text>("Damage", host);
        item->hireButton = Part<Button>("Hire", host);
        item->hirePrice = Part<::Text>("Price", item->hireButton->get_gameObject());
        // An inactive item can still be filled with SetHero and refreshed by direct calls. It has
        // to be active for the tests in which it follows events.
        if (active)
            host->SetActive(true);
        return item;
    }

    void SetCoins(double amount)
    {
        Currency* coins = m_Progress->get_Wallet()->get_Coins();
        coins->Add(amount - coins->get_Amount());
    }

    // Hero 0 ("Aldric") as the main stages' second hero prize, after "Brenna".
    void PlaceUnlocks()
    {
        // Row 2 gives hero 1 and row 5 gives hero 0. Counted in row order, hero 0 is the second
        // hero prize, which is where "Unlocks as hero 2" comes from.
        StageTable* stages = GameData::get_Instance()->stageTable;
        for (int32_t i : {2, 5})
        {
            (*stages->rows)[i]->prizeKind = StageRow::kHeroPrize;
            (*stages->rows)[i]->unlocksHero = m_Heroes[i == 2 ? 1 : 0];
        }
        // Drops the groups held from before the rows were edited, so that they cannot hide the new
        // prizes.
        stages->m_Groups = nullptr;
    }
};

TEST_F(HeroListItemTest, EachHeroStateShowsItsParts)
{
    const int32_t maxLevel = HeroProgression::get_MaxLevel();
    // The last level at which the next purchase is a tier step. If a tier had 10 levels, this
    // would be level 9.
    const int32_t tierStep = HeroProgression::get_LevelsPerTier() - 1;
    // Each row names the hero's state and then every flag expected of the item. Exactly one
    // purchase button shows for an owned hero below the maximum, and neither shows at the maximum
    // or while locked.
    const struct
    {
        const char* name;
        int32_t level; // 0: not owned
        bool otherActive;
        bool overlay, levelUp, tierUp, area, badge, activeMarker, inactiveMarker, paused;
        float tint;
    } cases[] = {
        {"locked", 0, false, true, false, false, false, false, false, false, true, 0.0f},
        {"owned and active", 3, false, false, true, false, true, false, true, false, false, 1.0f},
        {"owned, another active", 3, true, false, true, false, true, false, false, true, true, 1.0f},
        {"one level before a tier step", tierStep, false, false, false, true, true, false, true, false, false, 1.0f},
        {"at the maximum level", maxLevel, false, false, false, false, false, true, true, false, false, 1.0f},
    };
    PlaceUnlocks();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One progress serves all the cases, so the roster is deleted and loaded afresh. Otherwise
        // the hero owned in one case would still be owned in the next.
        m_Progress->get_Heroes()->Delete();
        m_Progress->get_Heroes()->Load();
        if (c.level > 0)
            m_Progress->get_Heroes()->SetActive(HeroKind::First, Owned(0, c.level)->get_Definition()->id);
        // Hero 1 is of the same kind, so making it active takes the place from hero 0, which stays
        // owned but is then marked inactive and paused.
        if (c.otherActive)
            m_Progress->get_Heroes()->SetActive(HeroKind::First, Owned(1, 1)->get_Definition()->id);
        HeroListItem* item = NewItem(false);
        item->SetHero(m_Heroes[0]);
        EXPECT_EQ(Active(item->lockedOverlay), c.overlay);
        EXPECT_EQ(Active(item->levelUpButton->get_gameObject()), c.levelUp);
        EXPECT_EQ(Active(item->tierUpButton->get_gameObject()), c.tierUp);
        EXPECT_EQ(Active(item->levelUpArea), c.area);
        EXPECT_EQ(Active(item->maxLevelBadge), c.badge);
        EXPECT_EQ(Active(item->activeMarker), c.activeMarker);
        EXPECT_EQ(Active(item->inactiveMarker), c.inactiveMarker);
        EXPECT_EQ(item->modelHolder->settings->paused, c.paused);
        // The tint is 0 or 1 in its colour while alpha stays 1, so a locked hero is a solid black
        // shape and not a transparent one.
        EXPECT_EQ(item->modelHolder->settings->tint.r, c.tint);
        EXPECT_EQ(item->modelHolder->settings->tint.a, 1.0f);
        // The expected stage comes from the definition and the roster's current answer for this
        // hero, the same call for locked and owned cases.
        EXPECT_EQ(item->modelHolder->settings->stage,
                  m_Heroes[0]->GetStageFor(m_Progress->get_Heroes()->GetHero(m_Heroes[0]->id)));
        EXPECT_EQ(Shown(item->nameText), "Aldric the Bold");
        if (c.level == 0)
        {
            EXPECT_EQ(Shown(item->unlockText), "Unlocks as hero 2");
        }
        if (c.levelUp || c.tierUp)
        {
            // The same next cost is expected on whichever button is shown: in the tier step case
            // it is read from tierUpPrice, otherwise from levelUpPrice.
            HeroState* hero = m_Progress->get_Heroes()->GetHero(m_Heroes[0]->id);
            const std::string price =
                NumberFormat::FormatShort(Str(HeroListItem::kPriceFormat), hero->GetBonusedStats()->get_NextCost())
                    ->ToUtf8();
            EXPECT_EQ(Shown(c.tierUp ? item->tierUpPrice : item->levelUpPrice), price);
        }
    }
}

TEST_F(HeroListItemTest, AHeroNotOwnedIsForHireAtItsFirstPriceAndAnOwnedOneOnlyLevelsUp)
{
    const struct
    {
        const char* name;
        int32_t level; // 0: not owned
        bool hire, levelUp;
        const char* levelText;
    } cases[] = {{"not owned", 0, true, false, ""}, {"owned", 3, false, true, "Lv 3"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Progress->get_Heroes()->Delete();
        m_Progress->get_Heroes()->Load();
        HeroState* hero = c.level > 0 ? Owned(0, c.level) : nullptr;
        HeroListItem* item = NewItem(false);
        item->SetHero(m_Heroes[0]);
        EXPECT_EQ(Active(item->hireButton->get_gameObject()), c.hire);
        EXPECT_EQ(Active(item->levelUpButton->get_gameObject()), c.levelUp) << "a level-up is never sold as a hire";
        EXPECT_EQ(Shown(item->levelText), c.levelText);
        EXPECT_EQ(item->portrait->get_color().r, c.level > 0 ? 1.0f : 0.0f) << "a silhouette until hired";
        // The price has two sources: the cost of the first level for a hero not owned, and the
        // next cost of the hero's own stats once it is.
        const double price =
            hero != nullptr ? hero->GetBonusedStats()->get_NextCost() : m_Heroes[0]->GetFirstLevelStats()->get_Cost();
        EXPECT_DOUBLE_EQ(item->cost, price);
        const std::string shownPrice = NumberFormat::FormatShort(Str(HeroListItem::kPriceFormat), price)->ToUtf8();
        EXPECT_EQ(Shown(c.hire ? item->hirePrice : item->levelUpPrice), shownPrice);
        if (hero != nullptr)
        {
            double gain = 0.0;
            const double damage = hero->GetBaseDamage(gain);
            // Rebuilds the text from the template of SetUp: damage in place of {0}, gain in place
            // of {1}, both in the price format.
            EXPECT_EQ(Shown(item->damageText),
                      NumberFormat::FormatShort(Str(HeroListItem::kPriceFormat), damage)->ToUtf8() + " dmg +" +
                          NumberFormat::FormatShort(Str(HeroListItem::kPriceFormat), gain)->ToUtf8());
        }
        Button* shown = c.hire ? item->hireButton : item->levelUpButton;
        // Tries both sides of the limit: one coin below the price disables the button and exactly
        // the price enables it. UpdateButtons is called by hand because the item is inactive.
        SetCoins(price - 1.0);
        item->UpdateButtons();
        EXPECT_FALSE(shown->get_interactable()) << "drawn disabled one coin short";
        SetCoins(price);
        item->UpdateButtons();
        EXPECT_TRUE(shown->get_interactable());
    }
}

// Each card shows its own hero's portrait of the hero's tier (the first tier's while not hired),
// never a picture shared by every card; a row without portraits leaves the prefab's picture.
TEST_F(HeroListItemTest, EachCardShowsItsOwnHerosPortraitOfItsTier)
{
    // Read from the progression, so that the case in the second tier stays there if the tier size
    // changes.
    const int32_t perTier = HeroProgression::get_LevelsPerTier();
    for (int32_t i : {0, 1})
    {
        HeroRow* row = m_Heroes[i]->get_TableRow();
        // Two portraits for each of the first two heroes, all separate sprites, so a comparison by
        // pointer tells both the hero and the tier. Hero 2 gets none and serves the last check.
        row->portraitSprites = corvane::Array<KestrumEngine::Sprite*>::New(2);
        for (int32_t tier = 0; tier < 2; ++tier)
            (*row->portraitSprites)[tier] =
                KestrumEngine::Sprite::Create(KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4),
                                              KestrumEngine::Vector2(0.5f, 0.5f));
    }
    // Level perTier + 2 lies in the second tier and picks portrait 1. The maximum level also
    // expects portrait 1, because a tier beyond the last portrait keeps the last one.
    const struct
    {
        const char* name;
        int32_t hero;
        int32_t level; // 0: not owned
        int32_t portrait;
        float tint;
    } cases[] = {
        {"first hero, not owned", 0, 0, 0, 0.0f},
        {"second hero, not owned", 1, 0, 0, 0.0f},
        {"first hero in its first tier", 0, 3, 0, 1.0f},
        {"second hero in its second tier", 1, perTier + 2, 1, 1.0f},
        {"first hero past its last portrait's tier", 0, HeroProgression::get_MaxLevel(), 1, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Progress->get_Heroes()->Delete();
        m_Progress->get_Heroes()->Load();
        if (c.level > 0)
            Owned(c.hero, c.level);
        HeroListItem* item = NewItem(false);
        item->SetHero(m_Heroes[c.hero]);
        KestrumEngine::Sprite* expected = (*m_Heroes[c.hero]->get_TableRow()->portraitSprites)[c.portrait];
        EXPECT_EQ(item->portrait->get_sprite(), expected);
        EXPECT_EQ(item->portrait->get_color().r, c.tint);
    }

    // Two items exist side by side here, so the check also fails if a portrait were held in
    // something both items share.
    HeroListItem* first = NewItem(false);
    first->SetHero(m_Heroes[0]);
    HeroListItem* second = NewItem(false);
    second->SetHero(m_Heroes[1]);
    EXPECT_NE(first->portrait->get_sprite(), second->portrait->get_sprite()) << "two heroes, two faces";

    KestrumEngine::Sprite* prefabPicture = KestrumEngine::Sprite::Create(
        KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4), KestrumEngine::Vector2(0.5f, 0.5f));
    HeroListItem* bare = NewItem(false);
    // The picture is set before SetHero, so it survives only if a row without portraits leaves the
    // image untouched.
    bare->portrait->set_sprite(prefabPicture);
    bare->SetHero(m_Heroes[2]);
    EXPECT_EQ(bare->portrait->get_sprite(), prefabPicture) << "no portraits in the row: the prefab's picture stays";
}

TEST_F(HeroListItemTest, AnOwnedHerosDetailsAskForItsDetailScreenAndAHeroNotOwnedHasNone)
{
    // No scene is in this test's build: an asked screen is reported as not loaded, once a request.
    const std::string asked = std::string(ScreenLoader::kNotLoadedBefore) + HeroDetailScreen::kSceneName;
    HeroListItem* item = NewItem(false);
    item->SetHero(m_Heroes[0]);
    item->OnDetailsClicked();
    EXPECT_EQ(EntriesContaining(asked), 0) << "nothing to show of a hero not owned";
    // SetHero is not called again after the hero is added. The second click succeeds because
    // ownership is looked up at the click.
    Owned(0, 3);
    item->OnDetailsClicked();
    EXPECT_EQ(EntriesContaining(asked), 1);
}

TEST_F(HeroListItemTest, AHeroNoStageGivesShowsUnlockPositionZero)
{
    HeroListItem* item = NewItem(false);
    // No stage has been given hero 2 as its prize, so the search for its position finds nothing
    // and the text shows 0.
    item->SetHero(m_Heroes[2]);
    EXPECT_TRUE(Active(item->lockedOverlay));
    EXPECT_EQ(Shown(item->unlockText), "Unlocks as hero 0");
}

TEST_F(HeroListItemTest, TheButtonsBecomeInteractableWhenTheCoinsEqualTheCost)
{
    Owned(0, 3);
    HeroListItem* item = NewItem(false);
    item->SetHero(m_Heroes[0]);
    // Guards the steps below: without a real cost, a balance of cost minus one would prove nothing
    // about the limit.
    ASSERT_GT(item->cost, 0.0);
    SetCoins(item->cost - 1.0);
    item->UpdateButtons();
    EXPECT_FALSE(item->levelUpButton->get_interactable());
    // A level 3 hero does not show the tier button, yet UpdateButtons sets both, so either is
    // right when it appears.
    EXPECT_FALSE(item->tierUpButton->get_interactable());
    SetCoins(item->cost);
    item->UpdateButtons();
    EXPECT_TRUE(item->levelUpButton->get_interactable());
    EXPECT_TRUE(item->tierUpButton->get_interactable());
}

TEST_F(HeroListItemTest, TheLevelUpButtonSpendsThePriceRaisesTheLevelAndSavesWithinTwoSeconds)
{
    Owned(0, 3);
    HeroListItem* item = NewItem(true);
    item->SetHero(m_Heroes[0]);
    const double price = item->cost;
    // Five coins more than the price. The exact remainder shows that the price was taken once, and
    // it is too little for the next level.
    SetCoins(price + 5.0);
    HeroViewFixture::Listen(HeroRoster::HeroLevelBought, corvane::ClassOf<BoughtNotes>().FindMethod("OnBought", 1));
    // Counted just before the purchase, so that saves made while the test was set up do not
    // matter.
    const size_t savesBefore = SavesOf(m_ProgressStore).size();

    item->OnLevelUpClicked();

    HeroState* hero = m_Progress->get_Heroes()->GetHero(m_Heroes[0]->id);
    EXPECT_EQ(hero->get_Level(), 4);
    EXPECT_DOUBLE_EQ(m_Progress->get_Wallet()->get_Coins()->get_Amount(), 5.0);
    EXPECT_EQ(BoughtNotes::s_Bought, (std::vector<std::string>{"Aldric"}));
    EXPECT_GT(item->cost, price) << "the item shows the next level's price";
    EXPECT_EQ(Shown(item->levelUpPrice),
              NumberFormat::FormatShort(Str(HeroListItem::kPriceFormat), item->cost)->ToUtf8());
    EXPECT_FALSE(item->levelUpButton->get_interactable()) << "five coins do not pay the next level";
    // The purchase does not write at once. Nine frames of 0.25 s make 2.25 s, by which time one
    // save has been added.
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore);
    m_Loop->RunFrames(9);
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore + 1);
}

TEST_F(HeroListItemTest, TheButtonHiresALockedHeroAndTheItemShowsItOwned)
{
    HeroListItem* item = NewItem(true);
    item->SetHero(m_Heroes[1]);
    ASSERT_TRUE(Active(item->lockedOverlay));
    const double firstLevel = m_Heroes[1]->GetFirstLevelStats()->get_Cost();
    // Exactly the first level's price, so the hire has to succeed at the limit and leave a balance
    // of zero.
    SetCoins(firstLevel);

    // The same handler serves hire and level-up; which one it does depends on whether the hero is
    // owned at the click.
    item->OnLevelUpClicked();

    HeroState* hero = m_Progress->get_Heroes()->GetHero(m_Heroes[1]->id);
    // The level is read through this pointer next, so the test stops here if the hire added no
    // hero.
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->get_Level(), 1);
    EXPECT_DOUBLE_EQ(m_Progress->get_Wallet()->get_Coins()->get_Amount(), 0.0);
    EXPECT_FALSE(Active(item->lockedOverlay));
    // The item is not given the hero again: overlay, button and tint have to change as a result of
    // the hire itself.
    EXPECT_TRUE(Active(item->levelUpButton->get_gameObject()));
    EXPECT_EQ(item->modelHolder->settings->tint.r, 1.0f);
}

TEST_F(HeroListItemTest, AnEnabledItemFollowsLevelUpsBoughtElsewhereAndADisabledOneDoesNot)
{
    Owned(0, 3);
    HeroListItem* item = NewItem(true);
    item->SetHero(m_Heroes[0]);
    SetCoins(1e9);
    // The level is bought through the roster, past the item, so its cost can change only through
    // an event.
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    const double afterOne = item->cost;
    EXPECT_EQ(afterOne, m_Progress->get_Heroes()->GetHero(m_Heroes[0]->id)->GetBonusedStats()->get_NextCost());
    // From here on the item is disabled, and the second purchase has to leave the cost it already
    // shows unchanged.
    item->get_gameObject()->SetActive(false);
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    EXPECT_EQ(item->cost, afterOne) << "a disabled item left every event";
}

TEST_F(HeroListItemTest, TheFigureRaisesTheHerosSelectionAndTheOwnedMarkerFollowsOwnership)
{
    HeroListItem* item = NewItem(false);
    item->SetHero(m_Heroes[0]);
    // The item is inactive and hears no events, so the marker is refreshed by hand before and
    // after the hero is added.
    item->RefreshOwnedMarker();
    EXPECT_FALSE(Active(item->ownedMarker));
    Owned(0, 2);
    item->RefreshOwnedMarker();
    EXPECT_TRUE(Active(item->ownedMarker));
    // The selection event also passes one hero, so the same listener can note it, although its
    // name speaks of a purchase.
    HeroViewFixture::Listen(HeroState::Selected, corvane::ClassOf<BoughtNotes>().FindMethod("OnBought", 1));
    item->OnFigureClicked();
    // TearDown of this fixture resets the purchase event but not this one, so it is cleared here,
    // before the expectation.
    HeroState::Selected = nullptr;
    EXPECT_EQ(BoughtNotes::s_Bought, (std::vector<std::string>{"Aldric"}));
}

TEST_F(HeroListItemTest, TheListBuildsOneItemPerHeroOfItsKindOnceAndHandsOutTheContext)
{
    HeroListItem* prefab = NewItem(false);
    prefab->auxiliary = Child("Aux", prefab->get_gameObject())->AddComponent<ContextVisibility>();
    // Switched off in the template, so that an active auxiliary object in a copy shows that the
    // list turned it on.
    prefab->auxiliary->get_gameObject()->SetActive(false);
    GameObject* panel = Track(GameObject::New(Str("Heroes Panel")));
    panel->SetActive(false);
    auto* list = panel->AddComponent<HeroList>();
    list->kind = static_cast<int32_t>(HeroKind::First);
    list->itemPrefab = prefab;
    list->content = Child("Content", panel)->get_transform();
    list->sharedContext = panel;

    // The list builds its items when the panel is activated, so kind, template, content and
    // context all have to be assigned before this line.
    panel->SetActive(true);
    ASSERT_NE(list->items, nullptr);
    // Three heroes are used in this file, and hero 2 is of the second kind, so a list of the first
    // kind gets two items, in catalogue order.
    ASSERT_EQ(list->items->get_Length(), 2);
    EXPECT_EQ((*list->items)[0]->definition, m_Heroes[0]);
    EXPECT_EQ((*list->items)[1]->definition, m_Heroes[1]);
    for (HeroListItem* item : *list->items)
    {
        EXPECT_EQ(item->get_transform()->get_parent(), list->content);
        EXPECT_EQ(item->auxiliary->get_Context(), panel);
        EXPECT_TRUE(Active(item->auxiliary->get_gameObject()));
    }
    // A second activation must not build again: two children stay two and do not become four.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(list->content->get_childCount(), 2) << "built once";
}

// The panel's lists under their canvas (sorting order 20) stand each hero's figure in its card once
// the cards have started: the model of the hero's stage under the card's holder, sorted ten above
// the canvas over its own order of 2, white and animated for the kind's active hero, white and still
// for an owned one that does not fight, a black still silhouette while locked; a hire turns the
// locked figure into the hero, which moves once it is chosen to fight.
TEST_F(HeroListItemTest, EveryCardOfTheListsStandsItsHerosFigureTintedAndPausedByItsState)
{
    // The template is active under an inactive holder, as in the panel, so that its copies start.
    GameObject* templates = Track(GameObject::New(Str("Templates")));
    templates->SetActive(false);
    HeroListItem* prefab = NewItem(false);
    prefab->get_transform()->SetParent(templates->get_transform(), false);
    // Active in itself but not in the hierarchy, because its parent is off. A copy placed under
    // the panel therefore starts without being switched on.
    prefab->get_gameObject()->SetActive(true);
    GameObject* panel = Track(GameObject::New(Str("Heroes Panel")));
    panel->SetActive(false);
    panel->AddComponent<KestrumEngine::Canvas>()->set_sortingOrder(20);
    for (HeroKind kind : {HeroKind::First, HeroKind::Second})
    {
        auto* list = Child("List", panel)->AddComponent<HeroList>();
        list->kind = static_cast<int32_t>(kind);
        list->itemPrefab = prefab;
        // Each list is its own content parent, so its cards stand directly under it.
        list->content = list->get_transform();
    }
    m_Progress->get_Heroes()->SetActive(HeroKind::First, Owned(0, 3)->get_Definition()->id);
    Owned(1, 2);
    panel->SetActive(true);
    // The figures are made when the cards start, so a frame has to run before any of them is
    // looked for.
    m_Loop->RunFrame();

    // Searches both lists by definition, because hero 2 is in the second one. Returns null when no
    // card shows the hero.
    auto itemOf = [&](int32_t hero) -> HeroListItem* {
        for (HeroList* list : *panel->GetComponentsInChildren<HeroList>())
            for (HeroListItem* item : *list->items)
                if (item->definition == m_Heroes[hero])
                    return item;
        return nullptr;
    };
    // An assertion that fails in here leaves this lambda alone, and the test goes on to its next
    // case.
    auto expectFigure = [&](int32_t hero, float tint, float speed) {
        HeroListItem* item = itemOf(hero);
        ASSERT_NE(item, nullptr);
        HeroModelHolder* holder = item->modelHolder;
        ASSERT_TRUE(Object::op_Implicit(holder->model)) << "a figure in every card";
        EXPECT_EQ(holder->model->get_transform()->get_parent(), holder->get_transform());
        EXPECT_EQ(holder->currentStage,
                  m_Heroes[hero]->GetStageFor(m_Progress->get_Heroes()->GetHero(m_Heroes[hero]->id)));
        auto* renderer = holder->model->GetComponent<KestrumEngine::SpriteRenderer>();
        // The canvas gives 20, the holder adds 10 and the renderer's own order is 2, together 32.
        EXPECT_EQ(renderer->get_sortingOrder(), 32);
        EXPECT_EQ(renderer->get_color().r, tint);
        EXPECT_EQ(renderer->get_color().b, tint);
        // Pausing shows as an animator speed of 0 and a moving figure as 1, so the pause reaches
        // the animator and not just the holder's settings.
        EXPECT_EQ(holder->model->GetComponent<hero_view_tests::RecordingHeroAnimator>()->speed, speed);
    };
    const struct
    {
        const char* name;
        int32_t hero;
        float tint, speed;
    } cases[] = {{"owned, the active one of its kind", 0, 1.0f, 1.0f},
                 {"owned, another one fights", 1, 1.0f, 0.0f},
                 {"locked", 2, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectFigure(c.hero, c.tint, c.speed);
    }

    SetCoins(1e9);
    // The hire clears the black tint but leaves the speed at 0, since being owned does not make
    // the hero its kind's active one.
    itemOf(2)->OnLevelUpClicked();
    {
        SCOPED_TRACE("hired, before it is chosen to fight");
        expectFigure(2, 1.0f, 0.0f);
    }
    HeroState* hired = m_Progress->get_Heroes()->GetHero(m_Heroes[2]->id);
    m_Progress->get_Heroes()->SetActive(HeroKind::Second, hired->get_Definition()->id);
    // The active hero is set first and the selection raised after it, so a card that refreshes on
    // the event already finds the new choice.
    HeroState::RaiseSelected(hired);
    SCOPED_TRACE("hired and chosen to fight");
    expectFigure(2, 1.0f, 1.0f);
}

TEST_F(HeroListItemTest, APrefabThatIsNoGameObjectRaisesInvalidCast)
{
    // A hero definition is passed as the prefab. The parameter accepts it, so the mismatch comes
    // out at run time as a cast exception.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { HeroListItem::Create(m_Heroes[0], m_Heroes[0], nullptr); }),
              "InvalidCastException");
}

// The road of a purchase from the heroes panel to the battle line-up.
// The chosen prize's item alone marks itself: the marker lands at the parent's origin; the tier
// screen opens only when asked (its scene is not in this build, so the load is refused and logged).
TEST_F(HeroListItemTest, AChosenHeroPrizeMarksItsItemAndOpensTheTierScreenWhenAsked)
{
    HeroListItem* item = NewItem(true);
    item->SetHero(m_Heroes[0]);
    GameObject* marker = Track(GameObject::New(Str("Marker")));
    // The template stands away from the origin, so a copy at 0, 0 shows that its position was
    // reset and not taken over.
    marker->get_transform()->set_localPosition(KestrumEngine::Vector3(4.0f, 5.0f, 0.0f));
    item->selectionMarkerPrefab = marker;
    item->selectionMarkerParent = Child("Markers", item->get_gameObject())->get_transform();
    // Taken as a starting count, so the checks below measure just the entries that the choices
    // add.
    const int refusedBefore = EntriesContaining(ScreenLoader::kNotLoadedBefore);

    // Neither another hero's prize nor a null one may leave a marker, even though both calls ask
    // for the screen to open.
    item->OnHeroChosen(HeroPrize::New(m_Heroes[1]), true);
    item->OnHeroChosen(nullptr, true);
    EXPECT_EQ(item->selectionMarkerParent->get_childCount(), 0) << "another hero's prize";
    item->OnHeroChosen(HeroPrize::New(m_Heroes[0]), false);
    ASSERT_EQ(item->selectionMarkerParent->get_childCount(), 1);
    const KestrumEngine::Vector3 at = item->selectionMarkerParent->GetChild(0)->get_localPosition();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(EntriesContaining(ScreenLoader::kNotLoadedBefore), refusedBefore) << "no screen without open";

    item->OnHeroChosen(HeroPrize::New(m_Heroes[0]), true);
    // A second choice adds another marker beside the first. This time the screen is asked for,
    // which adds one refused load.
    EXPECT_EQ(item->selectionMarkerParent->get_childCount(), 2);
    EXPECT_EQ(EntriesContaining(ScreenLoader::kNotLoadedBefore), refusedBefore + 1);
    // The refused request leaves its traces in static fields, so they are put back to their empty
    // state for the tests that follow.
    ScreenLoader::entries = nullptr;
    ScreenLoader::pendingRequests = nullptr;
    ScreenLoader::openScreens = nullptr;
    ScreenLoader::subscribed = false;
    ActiveContent::instance = nullptr;
}

// Adds a fixed screen to the item fixture for the test that also needs a place in the battle
// line-up.
class HeroListLineUpTest : public HeroListItemTest
{
protected:
    void SetUp() override
    {
        HeroListItemTest::SetUp();
        UseFixedScreen();
    }
};

// A hire through the item takes its place in the line-up at once; the level bought after it keeps it.
TEST_F(HeroListLineUpTest, AHeroHiredThenLevelledThroughItsItemTakesItsPlaceInTheLineUp)
{
    // The place is made before the hire and starts empty. Nothing in the test hands it the hero,
    // so it has to fill itself when the hire happens.
    BattleHeroView* position = NewPosition();
    ASSERT_FALSE(position->HasHero());
    HeroListItem* item = NewItem(true);
    item->SetHero(m_Heroes[1]);
    // Pays for both clicks: the first hires the hero at level 1, the second raises it to level 2.
    SetCoins(1e6);

    item->OnLevelUpClicked();
    ASSERT_TRUE(m_Progress->get_Heroes()->IsOwned(m_Heroes[1]));
    EXPECT_EQ(position->get_CurrentId()->ToUtf8(), "Brenna");

    item->OnLevelUpClicked();
    EXPECT_EQ(m_Progress->get_Heroes()->GetHero(m_Heroes[1]->id)->get_Level(), 2);
    EXPECT_EQ(position->get_CurrentId()->ToUtf8(), "Brenna");
    // The figure is looked up by the hero's id, and it has to exist and be switched on, not merely
    // be named as the current one.
    HeroFigure* figure = position->GetFigure(Str("Brenna"));
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->get_gameObject()->get_activeSelf());
    // The test never calls SetActive on the roster, so the item's marker shows that filling the
    // line-up also changed the active hero and that the item followed.
    EXPECT_TRUE(Active(item->activeMarker)) << "the line-up made the hero its kind's active one";
    EXPECT_FALSE(Active(item->inactiveMarker));
}
}
