/*
 * Checks that the map's small screen behaviours and the reset panels show what the state of a
 * running game says. The fixture installs game data, builds a player's progress on it and makes
 * that the running game. A test then sets a stage, a level or a modifier, calls or triggers the
 * behaviour, and reads back labels, colours and active states. Where a result cannot be read
 * directly, the test looks at a trace of it, such as a logged error, a recorded sound or a value
 * planted beforehand. Events, thresholds, texts and the running game are static state, so the
 * teardown clears or restores them.
 */
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/WorldMap/MapScreenBehaviours.h"
#include "Game/Views/Scenes/WorldMap/MilestoneNotice.h"
#include "Game/Views/Scenes/WorldMap/RequirementViews.h"
#include "Game/Views/Scenes/WorldMap/ResetViews.h"
#include "Game/Views/Screens/AnalyticsParameters.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/ProgressBar.h"
#include "Game/Views/TapLoop/CoinAmountView.h"
#include "Game/Views/TapLoop/SoundTrigger.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

// The small behaviours of the map's screens and the reset panels' views over a running game.

namespace map_screen_behaviour_tests
{
using KestrumEngine::GameObject;

corvane::String* BehaviourText(const char* text)
{
    return corvane::String::New(text);
}

// A label without text reads "(none)", so a failed comparison prints something instead of reading
// through null, and an unset text can be told from an empty one.
std::string ShownText(Text* label)
{
    return label->get_text() != nullptr ? label->get_text()->ToUtf8() : "(none)";
}

class MapScreenBehaviourTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The data comes first, then the progress, and only the finished progress is made the
        // running game. The installed content ends at stage 40, which the stage highlight test
        // relies on.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(40);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Kept because the requirement test puts its own thresholds in this static.
        m_PreviousThresholds = TapUpgrade::thresholds;
    }
    void TearDown() override
    {
        // The objects go first, while the game they look at is still running. The statics follow,
        // then the running game, and the data goes last, roughly the reverse of the setup.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        m_Objects.clear();
        TapUpgrade::thresholds = m_PreviousThresholds;
        // A listener left on either static event would be called when a later test raises it.
        TapUpgrade::Promoted = nullptr;
        TapModel::BurstStarted = nullptr;
        kestrum::test::ForgetLocalization();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    GameObject* NewObject(const char* name, bool active = true)
    {
        GameObject* object = GameObject::New(BehaviourText(name));
        object->SetActive(active);
        // Keeping the object here lets the teardown destroy it even when a failed ASSERT leaves
        // the test early.
        m_Objects.push_back(object);
        return object;
    }
    Text* NewLabel(const char* name) { return NewObject(name)->AddComponent<Text>(); }
    static ActivationRule* NewRule(std::initializer_list<const char*> values,
                                   std::initializer_list<GameObject*> objects)
    {
        // Qualified because the fixture has a NewObject of its own, which makes game objects; this
        // one makes an object of the given class.
        auto* rule = static_cast<ActivationRule*>(corvane::NewObject(corvane::ClassOf<ActivationRule>()));
        rule->values = corvane::Array<corvane::String*>::New(static_cast<int64_t>(values.size()));
        size_t i = 0;
        for (const char* value : values)
            rule->values->UncheckedAt(i++) = BehaviourText(value);
        rule->objects = corvane::Array<GameObject*>::New(static_cast<int64_t>(objects.size()));
        i = 0;
        for (GameObject* object : objects)
            rule->objects->UncheckedAt(i++) = object;
        return rule;
    }
    void UseTexts(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        // The pairs are keys with their texts. A $1 in a text marks the place of a value, as in
        // "tap +$1".
        auto* texts = Localization::Texts::New();
        for (const auto& [key, text] : pairs)
            texts->set_Item(BehaviourText(key), BehaviourText(text));
        kestrum::test::UseLocalizedTexts(texts);
    }
    TapUpgrade* InstallTapUpgrade(int32_t level, int32_t tier)
    {
        // Level and tier are set before the upgrade is handed over, so the tap model does not hold
        // a half-filled one. A further call replaces the upgrade in the running game, which gives
        // each row of a table a fresh start.
        TapUpgrade* upgrade = TapUpgrade::New();
        upgrade->level = level;
        upgrade->tier = tier;
        m_Progress->get_TapModel()->set_TapUpgrade(upgrade);
        return upgrade;
    }

    // The progress is built on this data, so the data is released only after the running game has
    // been cleared.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    // The array in use before the test, put back by the teardown.
    corvane::Array<int32_t>* m_PreviousThresholds = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(MapScreenBehaviourTest, AnActivatorShowsAnObjectWhenAnyRuleListingItAnswersTrue)
{
    GameObject* shared = NewObject("Shared");
    GameObject* heroesOnly = NewObject("Heroes Page");
    // The shop page starts hidden and the heroes page shown, so the "Shop" row has to switch both.
    GameObject* shopOnly = NewObject("Shop Page", false);
    GameObject* gone = NewObject("Gone");
    GameObject* object = NewObject("Tabs");
    auto* activator = object->AddComponent<ConditionalActivator>();
    activator->rules = corvane::Array<ActivationRule*>::New(3);
    // The shared object is listed by a rule that answers false first and one that answers true
    // later: the order of the rules does not decide.
    activator->rules->UncheckedAt(0) = NewRule({"Shop"}, {shopOnly, shared});
    // Applying "Heroes" makes the first rule false and this one true, and the shared object must
    // stay shown. One matching value is enough for a rule, so "Upgrades" gives the same result.
    activator->rules->UncheckedAt(1) = NewRule({"Heroes", "Upgrades"}, {heroesOnly, shared, gone});
    // An empty slot among the rules and a listed object that has been destroyed must both be
    // passed over without stopping the rest.
    activator->rules->UncheckedAt(2) = nullptr;
    KestrumEngine::Object::DestroyImmediate(gone);
    // The rows run on the same objects, so they also check that what an earlier row showed is
    // hidden again. "Quests" matches no rule and hides all three.
    const struct
    {
        const char* value;
        bool shared, heroes, shop;
    } cases[] = {{"Heroes", true, true, false},
                 {"Shop", true, false, true},
                 {"Upgrades", true, true, false},
                 {"Quests", false, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        activator->Apply(BehaviourText(c.value));
        EXPECT_EQ(shared->get_activeSelf(), c.shared);
        EXPECT_EQ(heroesOnly->get_activeSelf(), c.heroes);
        EXPECT_EQ(shopOnly->get_activeSelf(), c.shop);
    }
}

TEST_F(MapScreenBehaviourTest, AMessageNoticeOpensTheMessageScreenOnlyWithARow)
{
    // The screen's scene has not been loaded here, so the loader logs an error with its name. That
    // error is the trace showing that the screen was asked for.
    const std::string opened = std::string(ScreenLoader::kNotLoadedBefore) + MessageScreen::kSceneName;
    MessageNotice::Show(nullptr);
    EXPECT_EQ(ErrorsContaining(MessageNotice::kNoRowMessage), 1);
    EXPECT_EQ(ErrorsContaining(opened), 0) << "nothing opens without a row";

    auto* row = static_cast<MessageNoticeRow*>(corvane::NewObject(corvane::ClassOf<MessageNoticeRow>()));
    row->titleKey = BehaviourText("notice.title");
    row->messageKey = BehaviourText("notice.body");
    row->buttonKey = BehaviourText("notice.button");
    MessageNotice::Show(row);
    EXPECT_EQ(ErrorsContaining(opened), 1) << "the message screen was asked for";
    // Neither showing a row nor closing reports a missing row: the count stays at the one from
    // Show(nullptr).
    MessageNotice::Close();
    EXPECT_EQ(ErrorsContaining(MessageNotice::kNoRowMessage), 1);
}

TEST_F(MapScreenBehaviourTest, TheBoostIndicatorFollowsItsModifierWhenTheTimedStateStarts)
{
    GameObject* object = NewObject("Boost", false);
    auto* indicator = object->AddComponent<ModifierBoostIndicator>();
    indicator->indicator = NewObject("Shown While Boosted");
    object->SetActive(true);
    // The indicator's object was created active, so the first frame has to switch it off and not
    // merely leave it alone.
    m_Loop->RunFrame();
    EXPECT_FALSE(indicator->indicator->get_activeSelf()) << "no modifier of the boost: nothing shows";

    // The modifier carries the boost's id and lasts 30 seconds. It must be running before the
    // event is raised, because that is when the indicator looks at it.
    indicator->modifier = StatModifier::New(StatModifierDefinition::New(ModifierBoostIndicator::kModifierId, 2, 2.0f,
                                                                        false, System::TimeSpan::FromSeconds(30.0)));
    ASSERT_TRUE(indicator->modifier->Start());
    TapModel::BurstStarted->Invoke();
    EXPECT_TRUE(indicator->indicator->get_activeSelf());
    // Ending the modifier does not hide the indicator by itself. The event that follows would hide
    // it if the indicator still listened, so being shown proves that it does not.
    indicator->modifier->EndNow();
    object->SetActive(false);
    // With its last listener gone the event can be null, so it is tested before the call.
    if (TapModel::BurstStarted != nullptr)
        TapModel::BurstStarted->Invoke();
    EXPECT_TRUE(indicator->indicator->get_activeSelf()) << "a disabled indicator listens no more";
    // Enabled again, the indicator hears the event and finds that its modifier has ended.
    object->SetActive(true);
    TapModel::BurstStarted->Invoke();
    EXPECT_FALSE(indicator->indicator->get_activeSelf());

    indicator->effectPrefab = NewObject("Effect");
    indicator->effectPrefab->get_transform()->set_position(KestrumEngine::Vector3(2, 3, 4));
    indicator->SpawnEffect();
    ASSERT_EQ(object->get_transform()->get_childCount(), 1);
    KestrumEngine::Transform* spawned = object->get_transform()->GetChild(0);
    EXPECT_EQ(spawned->get_position(), KestrumEngine::Vector3(2, 3, 4)) << "its world placement kept";
    // The effect was made by the behaviour and not by NewObject, so it is added to the teardown's
    // list by hand.
    m_Objects.push_back(spawned->get_gameObject());
}

TEST_F(MapScreenBehaviourTest, ATapUpgradePromotionIsAnnouncedAndMarksTheNoticeFlag)
{
    UseTexts({{MilestoneNotice::kTapMilestoneKey, "tap +$1"}});
    InstallTapUpgrade(10, 1);
    GameObject* object = NewObject("Notice", false);
    auto* notice = object->AddComponent<MilestoneNotice>();
    notice->label = NewLabel("Notice Label");
    object->SetActive(true);
    // Checked first, so that the flag found later is known to come from the promotion.
    ASSERT_FALSE(m_Progress->get_IdFlags()->Contains(MilestoneNotice::kNoticeFlag));
    TapUpgrade::Promoted->Invoke();
    // This data keeps no promotion steps, so the step reached adds nothing.
    EXPECT_EQ(ShownText(notice->label), "tap +0%");
    EXPECT_TRUE(m_Progress->get_IdFlags()->Contains(MilestoneNotice::kNoticeFlag));

    // A planted text shows whether the label is written: with the notice disabled it has to
    // survive the event.
    notice->label->set_text(BehaviourText("before"));
    object->SetActive(false);
    if (TapUpgrade::Promoted != nullptr)
        TapUpgrade::Promoted->Invoke();
    EXPECT_EQ(ShownText(notice->label), "before") << "a disabled notice listens no more";
    // Without a hero there is no milestone to describe, and the answer is null and not an empty
    // text.
    EXPECT_EQ(MilestoneNotice::DescribeHeroMilestone(nullptr), nullptr);
}

TEST_F(MapScreenBehaviourTest, TheTapUpgradesRequirementLineShowsItsLevelAgainstItsNextPromotion)
{
    UseTexts({{HeroRequirementView::kBonusKey, "next $1"}});
    // The tier is an index into these thresholds: tier 0 heads for 10 and tier 1 for 25.
    TapUpgrade::thresholds = corvane::Array<int32_t>::New(2);
    TapUpgrade::thresholds->UncheckedAt(0) = 10;
    TapUpgrade::thresholds->UncheckedAt(1) = 25;
    GameObject* object = NewObject("Tap Requirement", false);
    auto* view = object->AddComponent<HeroRequirementView>();
    view->requirement = 0;
    view->levelLabel = NewLabel("Level");
    view->nameLabel = NewLabel("Bonus");
    view->progressBar = NewObject("Bar")->AddComponent<ProgressBar>();
    object->SetActive(true);
    // The bar measures from the last threshold to the next. Level 15 in tier 1 gives (15 - 10) /
    // (25 - 10) = 5 / 15; tier 0 starts from 0, so level 4 gives 4 / 10. Level 10 in tier 1 would
    // give 0 / 15, but the bar then shows one level's worth, 1 / 15.
    const struct
    {
        int32_t level, tier;
        const char* shown;
        float fill;
    } cases[] = {{15, 1, "15/25", 5.0f / 15.0f}, {10, 1, "10/25", 1.0f / 15.0f}, {4, 0, "4/10", 4.0f / 10.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        InstallTapUpgrade(c.level, c.tier);
        view->Refresh();
        EXPECT_EQ(ShownText(view->levelLabel), c.shown);
        EXPECT_NEAR(view->progressBar->get_Value(), c.fill, 1e-5f);
        // Only the fixed start of the text is compared, since the rows do not set the bonus that
        // takes the place of $1.
        EXPECT_EQ(ShownText(view->nameLabel).substr(0, 5), "next ");
    }
}

TEST_F(MapScreenBehaviourTest, TheResetPanelShowsTheFinishedRunsCoinsOnlyPastTheFirstStage)
{
    kestrum::test::InstalledCoinTypes coins{0, 3};
    GameObject* object = NewObject("Reset Result", false);
    auto* panel = object->AddComponent<ResetResultPanel>();
    panel->coinView = NewObject("Coins", false)->AddComponent<CoinAmountView>();
    panel->coinView->label = NewLabel("Coin Amount");
    panel->coinView->icon = NewObject("Coin Icon")->AddComponent<KestrumEngine::UI::Image>();
    panel->heroImage = NewObject("Hero")->AddComponent<KestrumEngine::UI::Image>();
    object->SetActive(true);
    // The first stage is 1, and 0 is treated like it. Stage 12 is a run that got past it.
    const struct
    {
        int32_t stage;
        bool coinsShown;
    } cases[] = {{1, false}, {0, false}, {12, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        m_Progress->get_StageProgress()->currentStage = c.stage;
        // No coin amount is -1, so finding it afterwards means that Show did not touch the view.
        // It is planted again for each row because one panel serves them all.
        panel->coinView->shownAmount = -1.0;
        panel->Show(2, nullptr);
        EXPECT_EQ(panel->coinView->shownAmount != -1.0, c.coinsShown) << "the coin view was left as it was";
        if (c.coinsShown)
        {
            EXPECT_GT(panel->coinView->shownAmount, 0.0);
            // The panel has to show exactly what the static function works out for the running
            // game, so both must go by the same stage.
            EXPECT_EQ(panel->coinView->shownAmount, ResetResultPanel::GetCurrentStageCoinValue());
        }
    }
    // At the first stage the amount itself is 0 too, apart from not being shown.
    m_Progress->get_StageProgress()->currentStage = 1;
    EXPECT_EQ(ResetResultPanel::GetCurrentStageCoinValue(), 0.0);
}
// The clip's highlight of the stage line: only at the content's last stage (the badge shows) does the
// line take the badge's colour and the panel ask the sound service for its second sound.
TEST_F(MapScreenBehaviourTest, TheConfirmPanelsStageHighlightColoursTheLineAndPlaysItsSoundOnlyAtTheLastStage)
{
    GameObject* object = NewObject("Confirm Panel");
    auto* panel = object->AddComponent<ResetConfirmPanel>();
    panel->stageText = NewLabel("Stage");
    panel->maxStageBadge = NewObject("Badge")->AddComponent<KestrumEngine::UI::Image>();
    panel->maxStageBadge->set_color(KestrumEngine::Color(0.95f, 0.75f, 0.2f, 1.0f));
    panel->sounds = object->AddComponent<SoundTrigger>();
    // Two sounds are needed to tell them apart: the highlight must play index 1 and leave index 0
    // silent.
    panel->sounds->Sounds = corvane::Array<SoundDefinition*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        (*panel->sounds->Sounds)[i] = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
        (*panel->sounds->Sounds)[i]->clip = NewObject("Clip");
    }
    // This colour has to differ from the badge's, or the comparison below would be true without a
    // highlight.
    const KestrumEngine::Color plain(0.9f, 0.93f, 1.0f, 1.0f);
    // The installed content has 40 stages: 39 is one short, 40 is the last, and 45 shows that a
    // stage past the end counts as well.
    const struct
    {
        int32_t stage;
        bool highlighted;
    } cases[] = {{39, false}, {40, true}, {45, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        m_Progress->get_StageProgress()->currentStage = c.stage;
        // RefreshTexts brings the badge up to date with the stage, and the highlight goes by the
        // badge. The line is made plain after it, so a badge colour found later comes from the
        // highlight.
        panel->RefreshTexts();
        panel->stageText->set_color(plain);
        // The recording keeps the plays of earlier rows, so counts are compared as differences:
        // the row for 45 begins with one play of the second sound already counted.
        const int32_t before[2] = {GameAudio::get_Recording()->CountPlays((*panel->sounds->Sounds)[0]),
                                   GameAudio::get_Recording()->CountPlays((*panel->sounds->Sounds)[1])};
        panel->OnStageHighlight();
        EXPECT_EQ(panel->stageText->get_color() == panel->maxStageBadge->get_color(), c.highlighted);
        EXPECT_EQ(GameAudio::get_Recording()->CountPlays((*panel->sounds->Sounds)[1]) - before[1],
                  c.highlighted ? 1 : 0);
        EXPECT_EQ(GameAudio::get_Recording()->CountPlays((*panel->sounds->Sounds)[0]), before[0]) << "only the second";
    }
    // The last row's stage of 45 still holds and the badge still shows, so the highlight is due.
    // Without sounds it must colour the line and skip the playing.
    panel->sounds = nullptr;
    panel->stageText->set_color(plain);
    panel->OnStageHighlight();
    EXPECT_TRUE(panel->stageText->get_color() == panel->maxStageBadge->get_color()) << "no sounds: the colour still";
}

// Past the first stage the result panel shows the strongest hero's portrait of its tier; at the first
// stage the portrait is left as it was.
TEST_F(MapScreenBehaviourTest, TheResetPanelShowsTheStrongestHerosPortraitOfItsTier)
{
    kestrum::test::InstalledCoinTypes coins{0, 3};
    const char* ids[] = {"Aldric", "Brenna"};
    // The roster binds its heroes to the catalogue's definitions.
    auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
    catalog->definitions = corvane::Array<HeroDefinition*>::New(2);
    HeroCatalog::instance = catalog;
    // Cleared together with the change of catalogue, so that no lookup goes through an index of
    // earlier definitions.
    HeroCatalog::definitionIndex = nullptr;
    m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
    for (int32_t i = 0; i < 2; ++i)
        (*catalog->definitions)[i] = kestrum::test::NewHeroDefinition(ids[i]);
    // Brenna, at index 1, gets 20 in her row against Aldric's 10 and level 12 against his 5, which
    // makes her the stronger one.
    for (int32_t i = 0; i < 2; ++i)
    {
        HeroRow* row = m_Installed->SetHeroRow(i, 100.0, 1.25f, 10.0 * (i + 1), 2.0, {});
        // Each tier gets a sprite object of its own, so comparing pointers tells one portrait from
        // another although they are built alike.
        row->portraitSprites = corvane::Array<KestrumEngine::Sprite*>::New(2);
        for (int32_t tier = 0; tier < 2; ++tier)
            (*row->portraitSprites)[tier] =
                KestrumEngine::Sprite::Create(KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4),
                                              KestrumEngine::Vector2(0.5f, 0.5f));
        HeroState* hero = m_Progress->get_Heroes()->AddHero((*catalog->definitions)[i], i == 0 ? 5 : 12);
        // The portraits hang on the table row, so the hero's definition must lead to this very
        // row, or the comparisons at the end would say nothing about them.
        ASSERT_EQ(hero->definition->get_TableRow(), row);
        hero->RecomputeStats();
    }
    HeroState* strongest = m_Progress->get_Heroes()->GetStrongestHero();
    ASSERT_NE(strongest, nullptr);
    ASSERT_EQ(strongest->definition->id->ToUtf8(), "Brenna");
    GameObject* object = NewObject("Reset Result", false);
    auto* panel = object->AddComponent<ResetResultPanel>();
    panel->heroImage = NewObject("Hero")->AddComponent<KestrumEngine::UI::Image>();
    object->SetActive(true);

    // The first stage is tried while the image is still empty. After stage 12 it holds a portrait,
    // and null could no longer be expected.
    m_Progress->get_StageProgress()->currentStage = 1;
    panel->Show(2, nullptr);
    EXPECT_EQ(panel->heroImage->get_sprite(), nullptr) << "the first stage: left as it was";
    m_Progress->get_StageProgress()->currentStage = 12;
    panel->Show(2, nullptr);
    EXPECT_EQ(panel->heroImage->get_sprite(), strongest->get_TierImage());
    // The rows have portraits for tiers 0 and 1 only, so a higher tier takes the last one. This
    // checks the image against the row itself and not just against the hero's own choice.
    const int32_t tier = std::clamp(strongest->get_Tier(), 0, 1);
    EXPECT_EQ(panel->heroImage->get_sprite(), (*strongest->definition->get_TableRow()->portraitSprites)[tier]);
    // The catalogue made here is for this test alone, so neither static may go on naming it or its
    // definitions.
    HeroCatalog::instance = nullptr;
    HeroCatalog::definitionIndex = nullptr;
}
// Each showing of the confirm panel hands its analytics holder a new, empty set of parameters.
TEST_F(MapScreenBehaviourTest, EachShowingOfTheConfirmPanelGivesItsAnalyticsHolderAFreshSet)
{
    GameObject* object = NewObject("Confirm Panel", false);
    auto* panel = object->AddComponent<ResetConfirmPanel>();
    panel->analyticsHolder = object->AddComponent<AnalyticsParameters>();
    // Enabling the object is what counts as a showing, so the holder has to be in place before it.
    object->SetActive(true);
    AnalyticsParameters::Parameters* first = panel->analyticsHolder->get_Parameters();
    ASSERT_NE(first, nullptr);
    // This entry would still be there, and the count would be 1, if the next showing handed over
    // the same set.
    first->set_Item(BehaviourText("stage"), BehaviourText("40"));
    // Switching the object off and on again makes the second showing.
    object->SetActive(false);
    object->SetActive(true);
    AnalyticsParameters::Parameters* second = panel->analyticsHolder->get_Parameters();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->get_Count(), 0);
}
}
