// A hero's progress panel over a running progress: the bar between milestones, the completed
// segment after a level-up reaches a milestone, the maximum, the announcement and which level-ups
// reach a panel given a definition.

#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/HeroViews/HeroProgressPanel.h"
#include "Game/Views/Screens/ProgressBar.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace hero_progress_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Null text reads as "(none)", so a label that was never written differs from one that was
// deliberately emptied.
std::string Shown(::Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(none)";
}

// Adds short localized templates to the hero fixture, so that whole label texts can be compared,
// and builds panels for hero 0.
class HeroProgressPanelTest : public hero_view_tests::HeroViewFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because it creates the heroes and the progress that the lines below
        // fill in.
        HeroViewFixture::SetUp();
        auto* table = Localization::Texts::New();
        // The {0} takes the multiplier, so a multiplier of 1.5 reads "next x1.5".
        table->Add(Str(HeroProgressPanel::kNextBonusKey), Str("next x{0}"));
        table->Add(Str(HeroProgressPanel::kMaxLevelKey), Str("MAX"));
        table->Add(Str(HeroProgressPanel::kMilestoneKey), Str("{0} reached {1}"));
        table->Add(Str("hero.aldric"), Str("Aldric"));
        m_Heroes[0]->get_TableRow()->nameKey = Str("hero.aldric");
        kestrum::test::UseLocalizedTexts(table);
        // A balance this large keeps a hero's price from deciding the outcome of the tests that
        // level up.
        m_Progress->get_Wallet()->get_Coins()->Add(1e12);
    }
    void TearDown() override
    {
        kestrum::test::ForgetLocalization();
        HeroViewFixture::TearDown();
    }

    // A panel for hero 0 with its labels and a bar; enabled when asked (then it follows events).
    HeroProgressPanel* NewPanel(bool enabled)
    {
        GameObject* host = Track(GameObject::New(Str("Progress")));
        // The host stays inactive while the panel is added and wired, so the panel is enabled only
        // once its parts and its definition are in place.
        host->SetActive(false);
        auto* panel = host->AddComponent<HeroProgressPanel>();
        panel->progressBar = Part<ProgressBar>("Bar", host);
        panel->progressText = Part<::Text>("Progress Text", host);
        panel->levelText = Part<::Text>("Level", host);
        panel->nextBonusText = Part<::Text>("Next Bonus", host);
        panel->milestoneText = Part<::Text>("Milestone", host);
        panel->damageGainText = Part<::Text>("Gain", host);
        panel->set_Definition(m_Heroes[0]);
        if (enabled)
            host->SetActive(true);
        return panel;
    }
    // Makes a child of the host that carries one component. The child is not tracked, since it is
    // destroyed together with its tracked parent.
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        host->get_transform()->SetParent(parent->get_transform(), false);
        return host->AddComponent<T>();
    }
};

TEST_F(HeroProgressPanelTest, TheBarRunsFromThePreviousMilestoneToTheNextOrShowsTheMaximum)
{
    const int32_t maxLevel = HeroProgression::get_MaxLevel();
    // The fill is the share of the segment covered: level 20 between 10 and 25 gives (20 - 10) /
    // (25 - 10) = 10/15, while the label keeps the plain levels, "20/25". Level 10 already opens
    // the next segment and so starts empty. An end of 0 stands for no further milestone.
    const struct
    {
        int32_t level;
        int32_t start, end;
        float fill;
        const char* label;
    } cases[] = {
        {3, 0, 10, 0.3f, "3/10"},
        {10, 10, 25, 0.0f, "10/25"},
        {20, 10, 25, 10.0f / 15.0f, "20/25"},
        {maxLevel, 0, 0, 1.0f, "MAX"},
    };
    HeroState* hero = Owned(0, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        hero->level = c.level;
        // The level is written straight into the state, without the roster's LevelUp, so the stats
        // are recomputed by hand.
        hero->RecomputeStats();
        // Each case gets a new panel, so nothing shown for the previous level can carry over. It
        // stays disabled and is refreshed directly.
        HeroProgressPanel* panel = NewPanel(false);
        panel->Refresh();
        // At the maximum there is no segment, so the start level in the table is only a filler and
        // is not checked.
        if (c.end != 0)
        {
            EXPECT_EQ(panel->barStartLevel, c.start);
        }
        EXPECT_EQ(panel->barEndLevel, c.end);
        EXPECT_NEAR(panel->progressBar->get_Value(), c.fill, 1e-6f);
        EXPECT_EQ(Shown(panel->progressText), c.label);
        EXPECT_EQ(Shown(panel->levelText), std::to_string(c.level));
        // Compares two conditions: the bonus text must be empty exactly when there is no next
        // milestone.
        EXPECT_EQ(Shown(panel->nextBonusText) == "", c.end == 0) << Shown(panel->nextBonusText);
        EXPECT_FALSE(panel->dirty);
    }
}

// The next milestone's bonus multiplies: its decimals are what tells one milestone from another.
TEST_F(HeroProgressPanelTest, TheNextBonusReadsTheNextMilestonesMultiplierWithItsDecimals)
{
    // The stored bonus is the part above 1, so 0.5 reads x1.5, 0.02 reads x1.02 and 2 reads x3,
    // without needless decimals.
    const struct
    {
        float value;
        const char* shown;
    } cases[] = {{0.5f, "next x1.5"}, {0.02f, "next x1.02"}, {2.0f, "next x3"}};
    // The fixture gives its heroes an empty upgrade list. Row 1 has to be listed here for level 3
    // to have a bonus waiting at its next milestone.
    m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {0, 1});
    Owned(0, 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        m_Installed->SetBonus(1, 5, c.value);
        HeroProgressPanel* panel = NewPanel(false);
        panel->Refresh();
        EXPECT_EQ(Shown(panel->nextBonusText), c.shown);
    }
}

TEST_F(HeroProgressPanelTest, ALevelUpOntoAMilestoneShowsTheCompletedSegmentFullAndAnnouncesIt)
{
    // Hero 0's upgrades: stat-bonus rows 0 and 1, the second reached at its first milestone.
    m_Installed->SetBonus(1, 5, 0.5f);
    // The name key is set again on the row returned here, because the announcement checked below
    // needs the hero's name.
    m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {0, 1})->nameKey = Str("hero.aldric");
    Owned(0, 9);
    HeroProgressPanel* panel = NewPanel(true);
    // Shows level 9 first, which gives the bar its old fill of 9/10 to start from when the
    // level-up comes.
    panel->Refresh();
    ASSERT_EQ(panel->barEndLevel, 10);

    // The hero is now level 10, which on a plain refresh would read "10/25". The panel keeps the
    // segment from 0 to 10 so that the bar can be seen to fill up.
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    EXPECT_EQ(panel->barStartLevel, 0) << "the milestone before the one reached";
    EXPECT_EQ(panel->barEndLevel, 10);
    EXPECT_NEAR(panel->progressBar->get_Value(), 0.9f, 1e-6f) << "the old level first";
    EXPECT_EQ(Shown(panel->progressText), "9/10");

    // No frame has run since the level-up, so the bar still stands at the old level. Snapping
    // takes it to the end at once and brings the level, label and announcement up to date.
    panel->SnapBar();
    EXPECT_EQ(Shown(panel->levelText), "10");
    EXPECT_EQ(panel->progressBar->get_Value(), 1.0f);
    EXPECT_EQ(Shown(panel->progressText), "10/10");
    HeroState* hero = m_Progress->get_Heroes()->GetHero(m_Heroes[0]->id);
    ASSERT_NE(hero->GetCurrentUpgradeRow(), nullptr);
    const double bonus = hero->GetMilestoneBonus(hero->get_MilestonesReached());
    // The panel shows the name in capitals, "Aldric" as "ALDRIC". The expected number goes through
    // the runtime's own formatting, so the check does not depend on how a double is written out.
    EXPECT_EQ(Shown(panel->milestoneText),
              "ALDRIC reached " +
                  corvane::String::Format(Str("{0}"), corvane::Box(corvane::ClassOf<double>(), &bonus))->ToUtf8());
}

TEST_F(HeroProgressPanelTest, ALevelUpOntoAMilestoneShowsTheBonusOfTheMilestoneAfterIt)
{
    // Hero 0's upgrades: rows 0 and 1, so the first milestone is followed by the second's x1.5 and
    // the second by none (x1).
    m_Installed->SetBonus(1, 5, 0.5f);
    m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {0, 1});
    Owned(0, 9);
    HeroProgressPanel* panel = NewPanel(true);
    m_Loop->RunFrame();
    ASSERT_EQ(Shown(panel->nextBonusText), "next x1.5");
    // Level 10 makes the reached count 1. Row 1 was the next bonus until now and no row follows
    // it, so the multiplier falls from 1 + 0.5 to 1 + 0.
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    m_Loop->RunFrame();
    HeroState* hero = m_Progress->get_Heroes()->GetHero(m_Heroes[0]->id);
    ASSERT_EQ(hero->get_MilestonesReached(), 1);
    EXPECT_EQ(Shown(panel->nextBonusText), "next x1") << "the milestone reached is no longer the next one";
    // Level 11 lies between the milestones at 10 and 25, so the next one stays the same.
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    m_Loop->RunFrame();
    EXPECT_EQ(Shown(panel->nextBonusText), "next x1") << "unchanged between milestones";
}

TEST_F(HeroProgressPanelTest, WithoutAnAnimatorALevelUpMovesTheBarOnTheNextFrameAndAnnouncesTheMilestone)
{
    m_Installed->SetBonus(1, 5, 0.5f);
    m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {0, 1})->nameKey = Str("hero.aldric");
    Owned(0, 8);
    HeroProgressPanel* panel = NewPanel(true);
    m_Loop->RunFrame();
    ASSERT_EQ(Shown(panel->progressText), "8/10");
    // From 8 to 9 no milestone is reached; this step checks the plain move of the bar before the
    // one that also announces.
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    m_Loop->RunFrame();
    EXPECT_EQ(Shown(panel->levelText), "9");
    EXPECT_EQ(Shown(panel->progressText), "9/10");
    EXPECT_NEAR(panel->progressBar->get_Value(), 0.9f, 1e-6f);
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    // A single frame takes the place of the explicit SnapBar call: the completed segment is full
    // and the announcement is written.
    m_Loop->RunFrame();
    EXPECT_EQ(Shown(panel->progressText), "10/10");
    EXPECT_EQ(panel->progressBar->get_Value(), 1.0f);
    // Searching only at position 0 makes this a check of the beginning; the number that follows is
    // left open.
    EXPECT_EQ(Shown(panel->milestoneText).rfind("ALDRIC reached ", 0), 0u) << Shown(panel->milestoneText);
}

TEST_F(HeroProgressPanelTest, TheBarAnimatesOverHalfASecondWhileActive)
{
    Owned(0, 3);
    HeroProgressPanel* panel = NewPanel(true);
    panel->Refresh();
    // Writing the level directly bypasses LevelUp, so the AnimateBar call below is what starts the
    // movement from 3/10 to 5/10.
    m_Progress->get_Heroes()->GetHero(m_Heroes[0]->id)->level = 5;
    panel->AnimateBar();
    EXPECT_NEAR(panel->progressBar->get_Value(), 0.3f, 1e-6f) << "not yet moved";
    // One frame is 0.25 s, half of the animation, so the bar must be strictly between its two
    // ends.
    m_Loop->RunFrame();
    EXPECT_GT(panel->progressBar->get_Value(), 0.3f);
    EXPECT_LT(panel->progressBar->get_Value(), 0.5f);
    // Two more frames make 0.75 s, past the half second, so the bar rests at its target.
    m_Loop->RunFrames(2);
    EXPECT_NEAR(panel->progressBar->get_Value(), 0.5f, 1e-6f);
}

TEST_F(HeroProgressPanelTest, APanelOfOneHeroIgnoresLevelUpsOfOthersOfItsKind)
{
    Owned(0, 3);
    // Hero 1 is of the same kind as hero 0 and one level short of a milestone, so a panel that
    // matched by kind would visibly change.
    Owned(1, 9);
    HeroProgressPanel* panel = NewPanel(true);
    panel->Refresh();
    m_Progress->get_Heroes()->LevelUp(m_Heroes[1]);
    EXPECT_EQ(panel->barEndLevel, 10);
    EXPECT_NEAR(panel->progressBar->get_Value(), 0.3f, 1e-6f);
    EXPECT_EQ(Shown(panel->progressText), "3/10");
}

TEST_F(HeroProgressPanelTest, TheDamageGainIsCountedFromTheRememberedDamage)
{
    Owned(0, 3);
    HeroProgressPanel* panel = NewPanel(true);
    // Sets the baseline that ShowDamageGain subtracts, so it has to come before the level-up.
    panel->RememberDamage();
    const double before = panel->GetDamage();
    m_Progress->get_Heroes()->LevelUp(m_Heroes[0]);
    panel->ShowDamageGain();
    const double gain = panel->GetDamage() - before;
    // Without a real gain the comparison of texts below would prove little.
    ASSERT_GT(gain, 0.0);
    EXPECT_EQ(Shown(panel->damageGainText), "+" + NumberFormat::FormatShort(Str("0.##"), gain)->ToUtf8());
}

TEST_F(HeroProgressPanelTest, AnUnownedHeroHidesTheBarAndShowsNothing)
{
    // Owned is not called here, so the roster has no state for hero 0 and the panel has only a
    // definition.
    HeroProgressPanel* panel = NewPanel(false);
    panel->Refresh();
    EXPECT_FALSE(panel->progressBar->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(panel->dirty) << "nothing shown, so still to refresh";
    EXPECT_EQ(panel->GetLevel(), 0);
    EXPECT_EQ(panel->GetDamage(), 0.0);
}
}
