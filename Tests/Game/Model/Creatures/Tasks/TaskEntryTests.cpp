/*
 * Checks how a task computes its progress, announces its completion, binds from a stored name and
 * waits for its refresh time. Drawn sets an entry up from its definition row, while Stored
 * imitates one read from a save that still has to be bound. The entries work on the progress, task
 * table and held clock of TaskFixture, so a test steers the result by editing rows, counters, hero
 * or stage state, or the clock. Completion is caught by a static listener whose list outlives a
 * test, so the test that uses it clears it before and after.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Creatures/Tasks/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace TaskEntryProbe
{
// Keeps the received tasks in order and with repeats, so comparing the whole list proves that a
// task was announced exactly once.
class CompletionListener : public corvane::Object
{
    CORVANE_CLASS(CompletionListener, corvane::Object)
    static void OnCompleted(TaskEntry* quest) { s_Completed.push_back(quest); }
    static inline std::vector<TaskEntry*> s_Completed;
};
}

// The completion test looks OnCompleted up by name and argument count, so the method has to be
// listed here and the lookup string has to match it.
CORVANE_DEFINE_CLASS(TaskEntryProbe::CompletionListener, GameAssembly, "Tests", "CompletionListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnCompleted))

namespace
{
using TaskEntryProbe::CompletionListener;

class TaskEntryTest : public kestrum::test::TaskFixture
{
protected:
    TaskEntry* Drawn(QuestId id, int32_t counter = 0)
    {
        TaskEntry* quest = TaskEntry::New();
        // The counter is written after Setup, so the value a test asks for is the one the entry
        // ends up with.
        quest->Setup(m_Progress, static_cast<int32_t>(id));
        quest->Counter = counter;
        return quest;
    }
    // A task as the store gives it back: only its stored name and refresh time.
    TaskEntry* Stored(const char* key)
    {
        TaskEntry* quest = TaskEntry::New();
        quest->Key = key != nullptr ? corvane::String::New(key) : nullptr;
        return quest;
    }
};

TEST_F(TaskEntryTest, ProgressFractionAndShortTextFollowTheKind)
{
    m_Progress->get_StageProgress()->highestStage = 4;
    // The counter holds minutes but the target is in hours: 150 minutes are 2 whole hours, and 150
    // / 120 = 1.25 is capped at 1. The 90 minute case gives 1 whole hour but a fraction of 90 /
    // 120 = 0.75, so the fraction comes from the minutes and not from the rounded progress.
    Row(static_cast<int32_t>(QuestId::PlayMinutes))->TargetCount = 2;
    // Countdown kinds show what is left, 5 - 2 = 3 for the bosses, and stop at 0 past the target.
    // The stage task counts stages passed, so a highest stage of 4 gives 3 of 5. The item task
    // ignores its counter of 7, since its progress comes from the item itself.
    const struct
    {
        const char* what;
        QuestId id;
        int32_t counter;
        int32_t progress;
        float fraction;
        const char* shortText;
    } cases[] = {
        {"minutes played against hours", QuestId::PlayMinutes, 150, 2, 1.0f, "2/2"},
        {"minutes below one hour", QuestId::PlayMinutes, 90, 1, 0.75f, "1/2"},
        {"bosses count down", QuestId::DefeatBosses, 2, 2, 0.4f, "3"},
        {"boosts past the target", QuestId::UseBoost, 5, 5, 1.0f, "0"},
        {"the stage before the highest", QuestId::ReachStage, 0, 3, 0.6f, "3/5"},
        {"a counter of another kind", QuestId::OpenChest, 1, 1, 0.5f, "1/2"},
        {"an item not owned", QuestId::UpgradeItem, 7, 0, 0.0f, "0/2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TaskEntry* quest = Drawn(c.id, c.counter);
        EXPECT_EQ(quest->GetProgress(), c.progress);
        EXPECT_FLOAT_EQ(quest->GetProgressFraction(), c.fraction);
        EXPECT_EQ(quest->GetShortProgressText()->ToUtf8(), c.shortText);
    }
}

TEST_F(TaskEntryTest, BeforeTheFirstStageIsReachedTheStageTaskShowsNoNegativeProgress)
{
    // One less than the highest stage would be -1 here, so the progress has to stop at 0.
    m_Progress->get_StageProgress()->highestStage = 0;
    TaskEntry* quest = Drawn(QuestId::ReachStage);
    EXPECT_EQ(quest->GetProgress(), 0);
    EXPECT_FLOAT_EQ(quest->GetProgressFraction(), 0.0f);
    EXPECT_EQ(quest->GetShortProgressText()->ToUtf8(), "0/5");
}

TEST_F(TaskEntryTest, AHeroLevelFollowsTheTapLevelOnlyForTheTapUpgradeWhenTheHeroIsMissing)
{
    m_Progress->get_TapModel()->get_TapUpgrade()->level = 4;
    TaskEntry* quest = Drawn(QuestId::RaiseHero);
    EXPECT_EQ(quest->GetProgress(), 0) << "Aldric is not hired";
    EXPECT_FALSE(quest->get_IsAvailable());

    // The entry is already drawn, yet the next expectation sees this edit: the definition row is
    // read at each progress query, not copied by Setup. The key is cleared with every change of
    // the hero id so that none from the former hero remains.
    Row(static_cast<int32_t>(QuestId::RaiseHero))->HeroId = QuestDefinition::kTapUpgradeHero;
    Row(static_cast<int32_t>(QuestId::RaiseHero))->HeroKey = nullptr;
    EXPECT_EQ(quest->GetProgress(), 4);

    Row(static_cast<int32_t>(QuestId::RaiseHero))->HeroId = 0;
    Row(static_cast<int32_t>(QuestId::RaiseHero))->HeroKey = nullptr;
    m_Progress->get_Heroes()->AddHero(kestrum::test::NewHeroDefinition("Aldric"), 1)->level = 7;
    EXPECT_EQ(quest->GetProgress(), 7);
    EXPECT_TRUE(quest->get_IsAvailable());
    // Hiring one hero must not count for a task about another; this row names hero 1.
    EXPECT_EQ(Drawn(QuestId::HireHero)->GetProgress(), 0) << "Brenna is not hired";
}

TEST_F(TaskEntryTest, CompletionIsAnnouncedOnceAndOutlivesAFallBack)
{
    CompletionListener::s_Completed.clear();
    // The delegate has no target object because OnCompleted is static.
    TaskEntry::Completed = static_cast<QuestEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<QuestEvent>(), nullptr, *corvane::ClassOf<CompletionListener>().FindMethod("OnCompleted", 1)));
    TaskEntry* quest = Drawn(QuestId::OpenChest, 1);
    quest->CheckCompleted();
    EXPECT_TRUE(CompletionListener::s_Completed.empty());
    // The target is 2, so the loop checks once on reaching it and twice beyond it; only the first
    // check may announce.
    for (int32_t counter = 2; counter <= 4; ++counter)
    {
        quest->Counter = counter;
        quest->CheckCompleted();
    }
    EXPECT_EQ(CompletionListener::s_Completed, (std::vector<TaskEntry*>{quest}));
    // Completion is remembered rather than recomputed, so the task stays claimable when its
    // counter drops below the target.
    quest->Counter = 0;
    EXPECT_TRUE(quest->get_IsComplete());
    EXPECT_TRUE(quest->get_CanClaim());
    CompletionListener::s_Completed.clear();
}

TEST_F(TaskEntryTest, AStoredNameBindsOnlyWhenItIsExactlyOneTaskName)
{
    // The refused keys cover what a lenient enum parser might accept: another letter case, the
    // number of a valid task, a list of two names, and a number too large for 64 bits.
    const struct
    {
        const char* key;
        bool valid;
    } cases[] = {{"DefeatBosses", true},
                 {"quest_x", false},
                 {"defeatbosses", false},
                 {"8", false},
                 {"ReachStage, RaiseHero", false},
                 {"99999999999999999999", false},
                 {nullptr, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key != nullptr ? c.key : "null");
        // Messages pile up over the cases, so each case compares with the count taken just before
        // it.
        const int before = EntriesContaining(TaskEntry::kUnknownKeyMessage);
        TaskEntry* quest = Stored(c.key);
        quest->Bind(m_Progress);
        EXPECT_EQ(quest->IsValid, c.valid);
        // The progress is attached even when the name is refused.
        EXPECT_EQ(quest->Progress, m_Progress);
        EXPECT_EQ(EntriesContaining(TaskEntry::kUnknownKeyMessage) - before, c.valid ? 0 : 1);
        if (c.valid)
        {
            EXPECT_EQ(quest->Id, static_cast<int32_t>(QuestId::DefeatBosses));
        }
    }
}

TEST_F(TaskEntryTest, AClaimedTaskWaitsUntilItsRefreshTimeAndAFarTimeIsBroughtBack)
{
    // An unclaimed task is neither waiting nor due, even with a counter above zero; the timer
    // matters only after the claim.
    TaskEntry* quest = Drawn(QuestId::StartOver, 1);
    EXPECT_FALSE(quest->get_IsWaiting());
    EXPECT_FALSE(quest->get_IsDue());
    quest->IsClaimed = true;
    quest->StartRefreshTimer();
    EXPECT_TRUE(quest->get_IsWaiting());
    EXPECT_DOUBLE_EQ(quest->GetTimeLeft().get_TotalSeconds(), kRefreshHours * 3600.0);
    // One second past the 6 hours makes the task due, and the time left stops at zero instead of
    // going to -1.
    AdvanceClock(kRefreshHours * 3600.0 + 1.0);
    EXPECT_TRUE(quest->get_IsDue());
    EXPECT_DOUBLE_EQ(quest->GetTimeLeft().get_TotalSeconds(), 0.0);

    // A stored time further away than the waiting time (the clock was set back) is clamped.
    TaskEntry* stored = Stored("StartOver");
    stored->IsClaimed = true;
    stored->RefreshTime = System::DateTime::get_UtcNow().AddHours(100.0);
    // Bind does the clamping itself: 100 hours become 6, or 21600 seconds. The later
    // ClampRefreshTime call finds nothing left to change and returns false.
    EXPECT_TRUE(stored->Bind(m_Progress));
    EXPECT_DOUBLE_EQ(stored->GetTimeLeft().get_TotalSeconds(), kRefreshHours * 3600.0);
    EXPECT_FALSE(stored->ClampRefreshTime());
}
}
