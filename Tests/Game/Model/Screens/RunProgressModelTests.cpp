/*
 * Checks that RunProgress loses remaining enemies for time spent away, and that RunProgressModel
 * stores, selects, reloads and removes runs. The clock is set by hand; models share the progress
 * store, so loading a second one stands for a restart of the game. Models also listen on the
 * static SessionClock::GoingAway delegate, so they are released before the fixture ends.
 */
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Screens/RunProgress.h"
#include "Game/Model/Screens/RunProgressModel.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace run_progress_model_tests
{
const System::DateTime kStart = System::DateTime::Create(2026, 6, 1, 9, 0, 0);

// Runs kept in the progress store on a clock the test moves.
class RunProgressModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        SetNow(0.0);
    }
    void TearDown() override
    {
        // Releasing the models comes first, while the delegate they listen on is still as they
        // left it; only then is it cleared.
        ReleaseAll();
        SessionClock::GoingAway = nullptr;
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    static void SetNow(double seconds) { corvane::SetClockForTests(kStart.AddSeconds(seconds).get_Ticks()); }
    // Loads from the shared store on each call, so a later model sees what an earlier one saved.
    RunProgressModel* NewModel()
    {
        RunProgressModel* model = RunProgressModel::New(m_ProgressStore, false);
        model->Load();
        m_Models.push_back(model);
        return model;
    }
    void ReleaseAll()
    {
        for (RunProgressModel* model : m_Models)
            model->Release();
        // Emptied so that TearDown finds nothing left to release after a test has called
        // ReleaseAll itself.
        m_Models.clear();
    }
    corvane::RootedVector<RunProgressModel*> m_Models;
};

TEST_F(RunProgressModelTest, TimeAwayCountsDownOnlyActiveRunsOfKindOneAndNeverBelowZero)
{
    // Ten seconds take 17 from 30 and leave 13. A hundred would take 179, which stops at 0, while
    // half a second gives 0.9, rounded down to nothing.
    const struct
    {
        bool active;
        int32_t kind;
        int32_t remaining;
        double secondsAway;
        int32_t expected;
    } cases[] = {
        // floor(1.7999999523162842 x 10) = 17.
        {true, 1, 30, 10.0, 13},
        {true, 1, 30, 100.0, 0},
        {true, 1, 30, 0.5, 30},
        {false, 1, 30, 10.0, 30},
        {true, 2, 30, 10.0, 30},
        // A clock set back: the run is not given enemies back.
        {true, 1, 12, -50.0, 12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "active " << c.active << " kind " << c.kind << " away " << c.secondsAway);
        // Each row starts from the same moment, since the previous one left the clock elsewhere.
        SetNow(0.0);
        auto* run = static_cast<RunProgress*>(corvane::NewObject(corvane::ClassOf<RunProgress>()));
        run->Kind = c.kind;
        run->Remaining = c.remaining;
        run->IsActive = c.active;
        // Stamps the run with the current time, from which ApplyTimeAway measures the absence.
        run->Touch();
        SetNow(c.secondsAway);
        run->ApplyTimeAway();
        EXPECT_EQ(run->Remaining, c.expected);
    }
    EXPECT_DOUBLE_EQ(RunProgress::GetAwayRate(1), 1.7999999523162842);
}

TEST_F(RunProgressModelTest, ASelectedRunIsStoredAndLosesItsTimeAwayWhenLoadedAgain)
{
    RunProgressModel* model = NewModel();
    EXPECT_EQ(model->Find(1), nullptr);
    // Kind 2 has no default run, so null comes back and nothing has to be stored for it.
    EXPECT_EQ(model->CreateDefault(2), nullptr);
    RunProgress* run = model->CreateDefault(1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Stage->group, 1);
    EXPECT_EQ(run->Stage->number, 1);
    EXPECT_EQ(run->Total, 30);
    // CreateDefault has also added the run to the model: Find returns the same object, not a copy.
    EXPECT_EQ(model->Find(1), run);
    model->Select(1);
    EXPECT_EQ(model->GetCurrent(), run);
    EXPECT_TRUE(run->IsActive);
    model->OnSuspending(true);

    // Ten seconds after the suspension the reloaded run has lost floor(17.99) = 17 of its 30, the
    // same sum as in the test above. Loading alone applies it.
    SetNow(10.0);
    RunProgressModel* reloaded = NewModel();
    RunProgress* back = reloaded->Find(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Remaining, 13);
    EXPECT_EQ(back->Stage->group, 1);
    EXPECT_TRUE(back->IsActive);
}

TEST_F(RunProgressModelTest, RemovingTheCurrentKindLeavesNoneCurrentAndGoingAwayTouchesIt)
{
    RunProgressModel* model = NewModel();
    model->CreateKindOne();
    model->Select(1);
    SetNow(40.0);
    // Reaches the model through the delegate, with no direct call, and stamps the current run at
    // 40 s.
    SessionClock::GoingAway->Invoke(true);
    EXPECT_EQ(model->GetCurrent()->LastActive, kStart.AddSeconds(40.0));
    // Removing a kind that has no run reports false and leaves the current kind alone.
    EXPECT_FALSE(model->Remove(2));
    EXPECT_EQ(model->currentKind, 1);
    EXPECT_TRUE(model->Remove(1));
    // Kind 0 means that no run is current, and GetCurrent then returns null.
    EXPECT_EQ(model->currentKind, 0);
    EXPECT_EQ(model->GetCurrent(), nullptr);
    EXPECT_EQ(NewModel()->Find(1), nullptr) << "the removed run is gone from the store too";
    ReleaseAll();
    EXPECT_EQ(SessionClock::GoingAway, nullptr) << "released models no longer hear the clock";
}
}
