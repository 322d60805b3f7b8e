/*
 * Checks a reward that is locked until a key has been counted up, can then be claimed, and after
 * each claim waits 21599 seconds. The clock is pinned to a fixed morning and moved by hand, so the
 * waits are exact and take no real time. The model raises two static events, which are bound to
 * static methods that append to a shared list of notes. The progress object owns the path under
 * test: it creates the model and hands it the store in which the countdown is kept.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace free_reward_tests
{
// Notes "restarted" and "ready" as the model raises them.
class FreeRewardNotes : public corvane::Object
{
    CORVANE_CLASS(FreeRewardNotes, corvane::Object)
    static void OnRestarted() { s_Notes.push_back("restarted"); }
    static void OnReady() { s_Notes.push_back("ready"); }
    static inline std::vector<std::string> s_Notes;
};
}

// Registers the two methods by name, which is what lets Listener find them through the class.
CORVANE_DEFINE_CLASS(free_reward_tests::FreeRewardNotes, GameAssembly, "Tests", "FreeRewardNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnRestarted), CORVANE_METHOD(OnReady))

namespace free_reward_tests
{
const System::DateTime kMorning = System::DateTime::Create(2026, 12, 20, 8, 0, 0);

void SetNow(System::DateTime time)
{
    corvane::SetClockForTests(time.get_Ticks());
}

// Builds a delegate with no target object, as the methods are static. The 0 asks for the overload
// without parameters.
FreeRewardEvent* Listener(const char* method)
{
    return static_cast<FreeRewardEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<FreeRewardEvent>(), nullptr, *corvane::ClassOf<FreeRewardNotes>().FindMethod(method, 0)));
}

class FreeRewardModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The clock is set before the progress is created, so that nothing in the model starts
        // from the real time.
        SetNow(kMorning);
        FreeRewardNotes::s_Notes.clear();
        // The events are static and outlive a single test, so they are assigned afresh here and
        // set to null in TearDown.
        FreeRewardModel::Restarted = Listener("OnRestarted");
        FreeRewardModel::Ready = Listener("OnReady");
        m_Data = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Model = m_Progress->get_FreeReward();
    }
    void TearDown() override
    {
        // The model is released while the running game, its data and the pinned clock are still in
        // place; these are taken down after it.
        m_Model->Release();
        FreeRewardModel::Restarted = FreeRewardModel::Ready = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Data.reset();
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    // Counting the key up once is enough to unlock the reward.
    void Unlock() { m_Progress->get_KeyedCounts()->CountUp(FreeRewardModel::kUnlockKey); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Data;
    PlayerProgress* m_Progress = nullptr;
    FreeRewardModel* m_Model = nullptr;
};

TEST_F(FreeRewardModelTest, BeforeTheFirstResetTheRewardIsLockedAndCannotBeClaimed)
{
    EXPECT_FALSE(m_Model->IsUnlocked());
    EXPECT_FALSE(m_Model->IsReady());
    const size_t saves = SavesOf(m_ProgressStore).size();
    EXPECT_FALSE(m_Model->Claim());
    EXPECT_TRUE(FreeRewardNotes::s_Notes.empty());
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), saves) << "nothing changed, nothing saved";
    // Zero time remaining does not mean ready: a locked reward has no wait, yet it cannot be
    // claimed.
    EXPECT_EQ(m_Model->GetRemaining(), System::TimeSpan::get_Zero());
}

TEST_F(FreeRewardModelTest, AReadyRewardIsClaimedOnceAndSavedWithItsNextWait)
{
    Unlock();
    ASSERT_TRUE(m_Model->IsReady()) << "a fresh countdown has ended";
    const size_t saves = SavesOf(m_ProgressStore).size();
    EXPECT_TRUE(m_Model->Claim());
    EXPECT_GT(SavesOf(m_ProgressStore).size(), saves);
    EXPECT_EQ(FreeRewardNotes::s_Notes, std::vector<std::string>{"restarted"});
    EXPECT_FALSE(m_Model->Claim()) << "the next wait runs";
    EXPECT_EQ(m_Model->GetRemaining().get_TotalSeconds(), 21599.0);
    auto* stored = m_ProgressStore->Get<Countdown*>(corvane::String::New(FreeRewardModel::kStoreKey), nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get_StartTime(), kMorning);
    EXPECT_EQ(stored->get_Duration(), 21599);

    // The limit is inclusive: one second before the end the reward still waits, and at exactly
    // 21599 seconds it is ready.
    SetNow(kMorning.AddSeconds(21598.0));
    EXPECT_FALSE(m_Model->IsReady());
    SetNow(kMorning.AddSeconds(21599.0));
    EXPECT_TRUE(m_Model->IsReady());
}

TEST_F(FreeRewardModelTest, AWaitThatEndedWhileTheGameWasClosedIsReadyAtOnce)
{
    Unlock();
    ASSERT_TRUE(m_Model->Claim());
    // Eight hours are 28800 seconds, more than the wait of 21599. The second model reads the same
    // store, as a restarted game would.
    SetNow(kMorning.AddSeconds(8.0 * 3600.0));
    auto* reloaded = FeatureModel::Create<FreeRewardModel>(m_ProgressStore, false);
    reloaded->Attach(m_Progress);
    reloaded->Load();
    EXPECT_EQ(reloaded->get_Countdown()->get_StartTime(), kMorning);
    EXPECT_TRUE(reloaded->IsReady());
    // Two countdown events are sent but one "ready" is noted, because the second carries the
    // countdown of the other model.
    reloaded->OnCountdownEvent(reloaded->get_Countdown());
    reloaded->OnCountdownEvent(m_Model->get_Countdown());
    EXPECT_EQ(FreeRewardNotes::s_Notes, (std::vector<std::string>{"restarted", "ready"}))
        << "only the model's own countdown makes it ready";
    reloaded->Release();

    // Deleting removes the stored countdown and also leaves the model in memory with one that has
    // ended, so no old wait goes on.
    m_Model->Delete();
    EXPECT_EQ(m_ProgressStore->Get<Countdown*>(corvane::String::New(FreeRewardModel::kStoreKey), nullptr), nullptr);
    EXPECT_TRUE(m_Model->get_Countdown()->HasEnded());
}
}
