/*
 * Drives the challenge model through the same static events the game raises, with a clock that
 * moves only when a test moves it. Entering a stage raises the location event, which can start a
 * challenge or complete the running one; advancing the clock and running frames lets the countdown
 * expire. Listeners record each end in static lists, so tests can tell once from twice. Because
 * the events, the clock and several instances are static, the fixture has to clear them after each
 * test, and a challenge that a test replaces has to be unsubscribed first.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The timed stage challenge on the UTC clock set by hand: when one starts, which targets it
// picks, its reward buckets, how it ends, and what a saved one becomes.

namespace challenge_tests
{
using System::DateTime;

// Notes the challenges that ended.
class ChallengeListener : public corvane::Object
{
    CORVANE_CLASS(ChallengeListener, corvane::Object)

    static void OnFailed(Challenge* challenge) { s_Failed.push_back(challenge); }
    static void OnCompleted(Challenge* challenge) { s_Completed.push_back(challenge); }
    // A missing reward array is noted as -1, which keeps it apart from an empty one, noted as 0.
    static void OnRewarded(Challenge* challenge, corvane::Array<RewardItem*>* rewards)
    {
        s_Rewarded.push_back({challenge, rewards != nullptr ? rewards->get_Length() : -1});
    }

    static inline std::vector<Challenge*> s_Failed;
    static inline std::vector<Challenge*> s_Completed;
    static inline std::vector<std::pair<Challenge*, int32_t>> s_Rewarded;
};

// A stage play of a chosen mode that says whether its state 0 completes the stage, and what its
// flag is.
class ScriptedPlay : public StagePlay
{
    CORVANE_CLASS(ScriptedPlay, StagePlay)

    static ScriptedPlay* New(int32_t mode, bool completesStage, bool value)
    {
        auto* play = static_cast<ScriptedPlay*>(corvane::NewObject(corvane::ClassOf<ScriptedPlay>()));
        play->Mode = mode;
        play->completesStage = completesStage;
        play->value = value;
        return play;
    }
    bool WantsNextPlay() override { return completesStage; }
    bool GetValue(bool) override { return value; }

    bool completesStage = false;
    bool value = false;
};
}

// Handlers are looked up by name and parameter count, so a listener method left out here could not
// be bound to an event. The play's two overrides are registered as well, next to the fields they
// answer from.
CORVANE_DEFINE_CLASS(challenge_tests::ChallengeListener, GameAssembly, "Tests", "ChallengeListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnFailed), CORVANE_METHOD(OnCompleted),
                     CORVANE_METHOD(OnRewarded))
CORVANE_DEFINE_CLASS(challenge_tests::ScriptedPlay, GameAssembly, "Tests", "ChallengeScriptedPlay",
                     corvane::kClassPublic, CORVANE_FIELD(completesStage, corvane::kFieldPublic),
                     CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_METHOD(WantsNextPlay),
                     CORVANE_METHOD(GetValue))

namespace challenge_tests
{
// Binds a static listener method that takes one parameter, hence the null target. OnRewarded takes
// two and is bound where it is needed, with its own delegate type.
ChallengeEvent* Handler(const char* method)
{
    return static_cast<ChallengeEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<ChallengeEvent>(), nullptr, *corvane::ClassOf<ChallengeListener>().FindMethod(method, 1)));
}

// A running game at stage 52 whose challenge model is armed, with catalog contents whose targets
// lie 4, 5, 10 and 11 stages ahead.
class ChallengeTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        services::NotificationServiceStandIn::Get().Reset();
        ChallengeListener::s_Failed.clear();
        ChallengeListener::s_Completed.clear();
        ChallengeListener::s_Rewarded.clear();
        // The clock is set before the progress is made, so no model can read the real time while
        // it is being built.
        SetNow(m_Start);
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(80);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        SetStage(52);
        // The targets are stages 56, 57, 62 and 63. From stage 52 the two outer ones lie just
        // outside the eligible range of 5 to 10 stages ahead, so both of its ends are tested.
        for (int32_t ahead : {4, 5, 10, 11})
            Catalog()->Add(ChallengeContent::New(Text(("ahead" + std::to_string(ahead)).c_str()), 52 + ahead,
                                                 Text("A challenge")));
        m_Model = m_Progress->get_Challenge();
        m_Model->Arm();
        // The model listens first, as the progress is made before any screen.
        Challenge::Failed =
            static_cast<ChallengeEvent*>(System::MulticastDelegate::Combine(Challenge::Failed, Handler("OnFailed")));
        Challenge::Completed = Handler("OnCompleted");
    }
    void TearDown() override
    {
        // A challenge listens to static events on its own, apart from the model. One left
        // subscribed would still react to the stages and timers of later tests.
        if (m_Model->get_Current() != nullptr)
            m_Model->get_Current()->Unsubscribe();
        m_Model->Release();
        m_Progress->get_TapModel()->Release();
        // These events outlive the progress, so handlers left in them would reach models of a
        // finished test. The two singletons are cleared for the same reason, which makes the next
        // test build a new catalog instead of adding to this one.
        Challenge::Failed = Challenge::Completed = Challenge::Started = nullptr;
        Challenge::Rewarded = nullptr;
        Countdown::Expired = nullptr;
        StageProgressModel::HighestStageChanged = nullptr;
        StagePlay::LocationAttached = nullptr;
        StagePlay::StateChanged = nullptr;
        if (ActiveContent::instance != nullptr)
            ActiveContent::instance->Unsubscribe();
        ActiveContent::instance = nullptr;
        ContentCatalog::instance = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        corvane::ClearClockForTests();
        services::NotificationServiceStandIn::Get().Reset();
        GameFixture::TearDown();
    }
    static corvane::String* Text(const char* text) { return corvane::String::New(text); }
    static ContentCatalog* Catalog() { return ContentCatalog::get_Instance(); }
    // The time is kept here as well as in the clock, so Advance can count on from it and tests can
    // compare end times with m_Now exactly.
    void SetNow(DateTime now)
    {
        m_Now = now;
        corvane::SetClockForTests(now.get_Ticks());
    }
    void Advance(double seconds) { SetNow(m_Now.AddSeconds(seconds)); }
    // Only the current stage changes; the highest stage stays and no event is raised. Tests use it
    // to place the player without starting or completing anything.
    void SetStage(int32_t stage) { m_Progress->get_StageProgress()->currentStage = stage; }
    // The player reaches the stage, a new highest stage, and its run begins.
    void Reach(int32_t stage)
    {
        // The maximum keeps the highest stage from falling when an earlier stage is entered. It is
        // raised before the run begins, so handlers of the location event already see the new
        // value.
        m_Progress->get_StageProgress()->highestStage = std::max(stage, m_Progress->get_StageProgress()->highestStage);
        Enter(stage, ScriptedPlay::New(1, false, false));
    }
    // The run of the stage takes its location.
    void Enter(int32_t stage, StagePlay* run)
    {
        // The stage is set before the event, because the handlers read the current stage from the
        // progress.
        SetStage(stage);
        run->RaiseLocationAttached();
    }
    // Frames until the countdown's watch has seen the clock.
    void RunFrames() { m_Loop->RunFrames(3); }

    // A fixed UTC start keeps the day and half-hour sums independent of when and where the tests
    // run.
    const DateTime m_Start = DateTime::Create(2026, 12, 19, 12, 0, 0, 0, DateTime::kUtc);
    DateTime m_Now{};
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    ChallengeModel* m_Model = nullptr;
};

struct StartCase
{
    int32_t stage;
    bool armed;
    double hoursSinceLast;
    bool starts;
};

// The cases sit on both sides of each limit: stage 51 against 52, and 23.99 hours against exactly
// 24, which already counts as a day.
TEST_F(ChallengeTest, AChallengeStartsFromStage52OnceArmedAndADayAfterTheLast)
{
    // A negative time since the last stands for a new player, whose last end is the earliest date.
    const StartCase cases[] = {{51, true, -1.0, false},  {52, true, -1.0, true}, {52, false, -1.0, false},
                               {52, true, 23.99, false}, {52, true, 24.0, true}, {52, true, 30.0, true}};
    for (const StartCase& c : cases)
    {
        // Clear drops the challenge an earlier case started and puts the last end back to its
        // initial value. The cases with a negative time rely on that, as they set no end of their
        // own.
        m_Model->Clear();
        m_Model->armed = c.armed;
        if (c.hoursSinceLast >= 0.0)
            m_Model->lastEnded = m_Now.AddHours(-c.hoursSinceLast);
        SetStage(c.stage);
        EXPECT_EQ(m_Model->TryStartNew(), c.starts)
            << "stage " << c.stage << ", armed " << c.armed << ", hours " << c.hoursSinceLast;
        EXPECT_EQ(m_Model->HasCurrent(), c.starts);
        // The next pass drops this challenge from the model, but it would go on listening to the
        // static events.
        if (m_Model->HasCurrent())
            m_Model->get_Current()->Unsubscribe();
    }
}

TEST_F(ChallengeTest, TargetsFiveToTenStagesAheadAreEligibleAndNoOthers)
{
    std::set<std::string> picked;
    // The pick is random, so it is repeated until both eligible ids have surely appeared. If the
    // two were equally likely, 60 draws would miss one of them with a chance of 2 in 2^60.
    for (int i = 0; i < 60; ++i)
        picked.insert(ChallengeModel::PickContentId()->ToUtf8());
    EXPECT_EQ(picked, (std::set<std::string>{"ahead5", "ahead10"}));
    SetStage(53);
    std::set<std::string> later;
    for (int i = 0; i < 60; ++i)
        later.insert(ChallengeModel::PickContentId()->ToUtf8());
    EXPECT_EQ(later, (std::set<std::string>{"ahead10", "ahead11"})) << "targets 62 and 63 are 9 and 10 ahead";
    // From stage 70 the four targets lie behind the player, and the answer is null rather than an
    // empty string.
    SetStage(70);
    EXPECT_EQ(ChallengeModel::PickContentId(), nullptr);
}

TEST_F(ChallengeTest, TheDifficultyBucketsStepEveryHalf)
{
    // The bucket is twice the value rounded down, with 4 as the highest. 1.99 gives 3.98 and so
    // bucket 3, while 50 would give 100 and is held at 4.
    const std::pair<double, int32_t> cases[] = {{0.0, 0}, {0.49, 0}, {0.5, 1}, {0.99, 1}, {1.0, 2},
                                                {1.5, 3}, {1.99, 3}, {2.0, 4}, {50.0, 4}};
    for (const auto& [f, bucket] : cases)
        EXPECT_EQ(Challenge::DifficultyBucket(f), bucket) << "f = " << f;
}

TEST_F(ChallengeTest, AStartedChallengeHasThirtyMinutesAndARewardOfTheTable)
{
    ASSERT_TRUE(m_Model->TryStartNew());
    Challenge* challenge = m_Model->get_Current();
    EXPECT_TRUE(challenge->get_TargetStage() == 57 || challenge->get_TargetStage() == 62);
    EXPECT_EQ(challenge->get_Timer()->get_Duration(), 30 * 60);
    // A column stands for the distance to the target, starting at 5 stages: target 57 is column 0
    // and target 62 is column 5. The test does not fix the difficulty that chooses the row, so the
    // reward may come from any row of that column.
    const int32_t column = challenge->get_TargetStage() - 52 - 5;
    bool inTable = false;
    for (const auto& row : Challenge::kRewardTable)
        inTable = inTable || row[column] == challenge->get_Reward();
    EXPECT_TRUE(inTable) << challenge->get_Reward();
    EXPECT_EQ(challenge->StagesLeft(), challenge->get_TargetStage() - 52);
}

TEST_F(ChallengeTest, ReachingTheTargetASecondBeforeTheEndIsNotFailedByTheTimer)
{
    ASSERT_TRUE(m_Model->TryStartNew());
    Challenge* challenge = m_Model->get_Current();
    // This leaves one second of the 1800. The frames let the countdown see that time, so an expiry
    // raised too early would show up as a failure before the target is reached.
    Advance(30 * 60 - 1);
    RunFrames();
    Reach(challenge->get_TargetStage());
    EXPECT_EQ(ChallengeListener::s_Completed.size(), 1u);
    EXPECT_TRUE(challenge->rewardPending);
    // The clock now stands at 1801 seconds, past the end. The countdown may expire, but a
    // completed challenge must not turn into a failed one while its reward is waiting.
    Advance(2);
    RunFrames();
    EXPECT_FALSE(challenge->failed);
    EXPECT_TRUE(ChallengeListener::s_Failed.empty());
    EXPECT_TRUE(m_Model->IsCurrentDone());
    Reach(challenge->get_TargetStage() + 1);
    EXPECT_EQ(ChallengeListener::s_Completed.size(), 1u) << "completed once";
}

TEST_F(ChallengeTest, AChallengeWhoseTimeRunsOutFailsOnceAndTheModelStartsTheDayOver)
{
    ASSERT_TRUE(m_Model->TryStartNew());
    Challenge* challenge = m_Model->get_Current();
    Advance(30 * 60 + 1);
    RunFrames();
    ASSERT_EQ(ChallengeListener::s_Failed, std::vector<Challenge*>{challenge});
    EXPECT_FALSE(m_Model->HasCurrent());
    EXPECT_EQ(m_Model->lastEnded, m_Now);
    // A second call on the failed challenge must not raise the event again.
    challenge->Fail();
    EXPECT_EQ(ChallengeListener::s_Failed.size(), 1u);
    // The day counts from the moment of failure, not from the start of the challenge. After 23
    // hours it is too early; one more hour makes exactly 24. The model is still armed, so nothing
    // else is needed.
    Advance(23 * 3600);
    EXPECT_FALSE(m_Model->TryStartNew());
    Advance(3600);
    EXPECT_TRUE(m_Model->TryStartNew());
}

TEST_F(ChallengeTest, ARunningChallengeComesBackFromTheStoreAndItsEndIsStillHeard)
{
    ASSERT_TRUE(m_Model->TryStartNew());
    const int32_t target = m_Model->get_Current()->get_TargetStage();
    m_Model->Write();
    // Load makes a new challenge object. The old one has to stop listening, or it could fail on
    // the same timeout too and the single failure expected below would not prove that the restored
    // one hears its end.
    m_Model->get_Current()->Unsubscribe();
    m_Model->Load();
    ASSERT_TRUE(m_Model->HasCurrent());
    EXPECT_EQ(m_Model->get_Current()->get_TargetStage(), target);
    EXPECT_FALSE(m_Model->get_Current()->failed);
    Advance(30 * 60 + 1);
    RunFrames();
    EXPECT_EQ(ChallengeListener::s_Failed.size(), 1u);
    EXPECT_FALSE(m_Model->HasCurrent());
}

// No frames run after the clock moves, so the failure has to come from Load itself, which finds 31
// minutes gone on a timer of 30. The earlier completion does not protect the challenge here,
// unlike when it stays in memory. Both flags end up set, which is why IsFailedOnly answers false.
TEST_F(ChallengeTest, ACompletedUnclaimedChallengeRestoredAfterItsTimeIsFailedTooAndDropped)
{
    ASSERT_TRUE(m_Model->TryStartNew());
    Reach(m_Model->get_Current()->get_TargetStage());
    m_Model->Write();
    m_Model->get_Current()->Unsubscribe();
    Advance(31 * 60);
    m_Model->Load();
    ASSERT_EQ(ChallengeListener::s_Failed.size(), 1u);
    Challenge* restored = ChallengeListener::s_Failed[0];
    EXPECT_TRUE(restored->failed);
    EXPECT_TRUE(restored->completed);
    EXPECT_FALSE(restored->IsFailedOnly());
    EXPECT_FALSE(m_Model->HasCurrent());
}

// Three states of the store must all load as no challenge: a model saved without one, a challenge
// saved without its content id, and a store whose entry was deleted.
TEST_F(ChallengeTest, ASavedModelWithoutAChallengeOrItsContentIdLoadsNone)
{
    m_Model->Write();
    m_Model->Load();
    EXPECT_FALSE(m_Model->HasCurrent());
    ASSERT_TRUE(m_Model->TryStartNew());
    m_Model->get_Current()->contentId = nullptr;
    m_Model->Write();
    m_Model->get_Current()->Unsubscribe();
    m_Model->Load();
    EXPECT_FALSE(m_Model->HasCurrent());
    m_Model->Delete();
    m_Model->Load();
    EXPECT_FALSE(m_Model->HasCurrent());
}

TEST_F(ChallengeTest, EachRewardGradePaysItsOwnDrop)
{
    // The paying grades shown are multiples of ten and map to grade / 10 + 2, so 30 gives drop 5
    // and 70 gives drop 9. A grade between the steps, below the first or above the last gives 0.
    const struct
    {
        int32_t grade;
        int32_t drop;
    } cases[] = {{10, 3}, {20, 4}, {30, 5}, {70, 9}, {0, 0}, {15, 0}, {80, 0}, {-10, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Challenge::LootIndexOf(c.grade), c.drop) << c.grade;
}

TEST_F(ChallengeTest, AClaimedRewardPaysTheGradesDropAtTheTargetStageOnceAndEndsTheChallenge)
{
    // Drops 0 to 9, each of its own group; group 5 (grade 30) holds one coin entry that can drop
    // and one that never does.
    auto* drops = static_cast<DropTable*>(corvane::NewObject(corvane::ClassOf<DropTable>()));
    drops->rows = corvane::Array<DropTableRow*>::New(10);
    for (int32_t i = 0; i < 10; ++i)
    {
        auto* row = static_cast<DropTableRow*>(corvane::NewObject(corvane::ClassOf<DropTableRow>()));
        // Each row's group equals its index. Grade 30 leads to drop 5, that row to group 5, and
        // both entries below belong to this group. Had the claim used another drop, it would find
        // no entry and pay nothing.
        row->groupKey = i;
        row->tierWeights = corvane::Array<float>::New(1);
        (*row->tierWeights)[0] = 1.0f;
        (*drops->rows)[i] = row;
    }
    auto* entries = static_cast<DropEntryTable*>(corvane::NewObject(corvane::ClassOf<DropEntryTable>()));
    entries->rows = corvane::Array<DropEntry*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        entry->id = i;
        entry->groupKey = 5;
        // Coins of this kind are worth a different amount at different stages, which the
        // comparison of the two stages below depends on.
        entry->kind = DropEntry::kStageCoins;
        entry->target = 1;
        entry->weight = i == 0 ? 1.0f : 0.0f;
        (*entries->rows)[i] = entry;
    }
    m_GameData->data->dropTable = drops;
    m_GameData->data->dropEntryTable = entries;
    // The listener is added to the existing handlers instead of replacing them, since the model
    // must hear the reward too in order to drop the challenge.
    Challenge::Rewarded = static_cast<ChallengeRewardedEvent*>(System::MulticastDelegate::Combine(
        Challenge::Rewarded,
        System::MulticastDelegate::New(corvane::ClassOf<ChallengeRewardedEvent>(), nullptr,
                                       *corvane::ClassOf<ChallengeListener>().FindMethod("OnRewarded", 2))));

    ASSERT_TRUE(m_Model->TryStartNew());
    Challenge* challenge = m_Model->get_Current();
    // The reward was drawn at the start; fixing it to 30 ties the claim to the drop prepared
    // above.
    challenge->reward = 30;
    Currency* coins = m_Progress->get_Wallet()->get_Coins();
    const double before = coins->get_Amount();
    challenge->ClaimReward();
    EXPECT_TRUE(ChallengeListener::s_Rewarded.empty()) << "nothing to claim before the target is reached";

    Reach(challenge->get_TargetStage());
    // The player goes back to stage 52 before claiming. Current stage and target now differ, so a
    // reward valued at the wrong one would change the amount paid.
    SetStage(52);
    RewardItem* coin = RewardItem::New((*entries->rows)[0]);
    const double atTarget =
        Rewards::ComputeCoinAmount(coin, StageRef::New(0, challenge->get_TargetStage()), m_Progress);
    ASSERT_NE(atTarget, Rewards::ComputeCoinAmount(coin, nullptr, m_Progress)) << "the fixture tells the stages apart";
    // The second claim has to find no pending reward. The exact balance and the single recorded
    // event below would both show a double payment.
    challenge->ClaimReward();
    challenge->ClaimReward();
    EXPECT_EQ(coins->get_Amount() - before, atTarget) << "paid once, valued at the target stage";
    ASSERT_EQ(ChallengeListener::s_Rewarded.size(), 1u);
    EXPECT_EQ(ChallengeListener::s_Rewarded[0].first, challenge);
    EXPECT_EQ(ChallengeListener::s_Rewarded[0].second, 1) << "only the entry that can drop";
    EXPECT_FALSE(challenge->rewardPending);
    EXPECT_FALSE(m_Model->HasCurrent()) << "the model drops a rewarded challenge";
    EXPECT_EQ(m_Model->lastEnded, m_Now);
}

TEST_F(ChallengeTest, OnlyARunThatCompletesItsStageArmsTheModelAndARunBeginningStartsTheChallenge)
{
    // The fixture arms the model for the other tests; here it has to begin disarmed.
    m_Model->armed = false;
    const struct
    {
        int32_t state;
        bool completesStage;
    } notArming[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : notArming)
    {
        ScriptedPlay* run = ScriptedPlay::New(1, c.completesStage, false);
        run->State = c.state;
        run->RaiseStateChanged();
        EXPECT_FALSE(m_Model->get_Armed()) << "state " << c.state << ", completes " << c.completesStage;
    }
    Enter(52, ScriptedPlay::New(1, false, false));
    EXPECT_FALSE(m_Model->HasCurrent()) << "not armed yet";

    // This run keeps its initial state, 0, so raising the event is enough to report a completed
    // stage. The loop above shows that state 0 without completion, or completion in state 1 or 2,
    // does not arm.
    ScriptedPlay* completed = ScriptedPlay::New(1, true, false);
    completed->RaiseStateChanged();
    EXPECT_TRUE(m_Model->get_Armed());
    // Entering stage 52 did nothing while the model was disarmed. The same call now starts a
    // challenge, so arming is the one thing that made the difference.
    Enter(52, ScriptedPlay::New(1, false, false));
    ASSERT_TRUE(m_Model->HasCurrent());
    EXPECT_GT(m_Model->get_Current()->get_TargetStage(), 52);
}

TEST_F(ChallengeTest, NoChallengeStartsWhileTheContentOnScreenIsNotAnOrdinaryStageRun)
{
    // Only mode 1 with its flag off allows a start. The last case keeps mode 1 and turns the flag
    // on, which shows that the mode alone does not decide.
    const struct
    {
        int32_t mode;
        bool value;
        bool starts;
    } cases[] = {{1, false, true}, {2, false, false}, {3, false, false}, {1, true, false}};
    for (const auto& c : cases)
    {
        m_Model->Clear();
        ActiveContent::get_Instance()->play = ScriptedPlay::New(c.mode, false, c.value);
        EXPECT_EQ(m_Model->TryStartNew(), c.starts) << "mode " << c.mode << ", value " << c.value;
        if (m_Model->HasCurrent())
            m_Model->get_Current()->Unsubscribe();
    }
    ActiveContent::get_Instance()->play = nullptr;
    m_Model->Clear();
    EXPECT_TRUE(m_Model->TryStartNew()) << "no content counts as an ordinary run";
}

TEST_F(ChallengeTest, ATargetBelowTheHighestStageIsCompletedWhenItsRunBegins)
{
    // Stage 80 lies above every target, so reaching one cannot set a new highest stage. Completion
    // has to come from the stage whose run begins, and a challenge already behind the highest
    // stage must not count as completed at once.
    m_Progress->get_StageProgress()->highestStage = 80;
    ASSERT_TRUE(m_Model->TryStartNew());
    Challenge* challenge = m_Model->get_Current();
    Enter(challenge->get_TargetStage() - 1, ScriptedPlay::New(1, false, false));
    EXPECT_TRUE(ChallengeListener::s_Completed.empty());
    Enter(challenge->get_TargetStage(), ScriptedPlay::New(1, false, false));
    EXPECT_EQ(ChallengeListener::s_Completed, std::vector<Challenge*>{challenge})
        << "replaying stages below the highest still reaches the target";
}

TEST_F(ChallengeTest, AChallengeThatStoppedListeningListensAgainWhenSubscribedAgain)
{
    ASSERT_TRUE(m_Model->TryStartNew());
    Challenge* challenge = m_Model->get_Current();
    challenge->Unsubscribe();
    Reach(challenge->get_TargetStage());
    EXPECT_TRUE(ChallengeListener::s_Completed.empty()) << "not listening";
    challenge->Subscribe();
    // The highest stage already stands at the target after the first call and does not change
    // again. The completion therefore comes from the beginning of the run, heard through the
    // renewed subscription.
    Reach(challenge->get_TargetStage());
    EXPECT_EQ(ChallengeListener::s_Completed, std::vector<Challenge*>{challenge});
}
}
