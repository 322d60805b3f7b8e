// Delayed calls through a simulated player loop: which pass of which frame runs each call, repeats,
// objects that are gone, cancellation during a pass and the final clear.

#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
typedef DelayedCallManager DCM;

// The log of what ran and the current pass label. They are globals because the callbacks are plain
// functions that receive just an object and userData.
std::vector<std::string> g_Runs;
std::string g_Where;

// The user data is the label given to Queue, so an entry reads like "c f3 update". Cleanup entries
// carry no pass.
void Record(Object*, void* userData)
{
    g_Runs.push_back(std::string(static_cast<const char*>(userData)) + " " + g_Where);
}
void RecordCleanup(void* userData)
{
    g_Runs.push_back(std::string("cleanup ") + static_cast<const char*>(userData));
}

class DelayedCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        g_Runs.clear();
        m_Time = ProduceManager<TimeManager>();
        m_Time->SetClock(&ManualClock::Read);
        // The clock value is static and survives from the previous test, so it goes back to 0
        // before ResetTime. SetUp does not touch m_Frame.
        ManualClock::now = 0.0;
        m_Time->ResetTime();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        m_Calls = ProduceManager<DelayedCallManager>();
        SetManagerInSlot(kDelayedCallManagerSlot, m_Calls);
        m_Owner = ProduceManager<TextAsset>();
    }
    void TearDown() override
    {
        // The managers go in the reverse order of their creation, the time manager last. The check
        // confirms that deleting the call manager also vacates its slot.
        DeleteObjectImmediately(m_Owner);
        DeleteObjectImmediately(m_Calls);
        DeleteObjectImmediately(m_Time);
        EXPECT_FALSE(HasManagerInSlot(kDelayedCallManagerSlot));
    }

    void Pass(int32_t mask, const char* name)
    {
        // The hook runs before Update, so a call it queues is already in place when this very pass
        // starts.
        if (beforePass)
            beforePass(name);
        g_Where = "f" + std::to_string(m_Frame) + " " + name;
        m_Calls->Update(mask);
    }
    // One frame of the player loop with a clock 20 ms later than the last.
    void RunFrame()
    {
        ++m_Frame;
        ManualClock::now = 0.02 * m_Frame;
        m_Time->Update();
        Pass(DCM::kRunStartupFrame, "startup");
        // A frame may hold no fixed step or several, depending on how far the fixed clock lags
        // behind.
        while (m_Time->StepFixedTime())
            Pass(DCM::kRunFixedFrameRate, "fixed");
        Pass(DCM::kRunDynamicFrameRate, "update");
        // Same mask as the pass before, so a dynamic call queued between the two can still run in
        // this frame unless its mode makes it wait.
        Pass(DCM::kRunDynamicFrameRate, "late");
        Pass(DCM::kEndOfFrame, "end");
    }
    void Queue(const char* label, int32_t mode, float delay, float repeat = 0.0f, Object* owner = nullptr)
    {
        // The owner is passed by instance ID, so a test may delete it while the call is pending.
        // The label is kept as a bare pointer and must outlive the call; the string literals used
        // here do. The cast is harmless because the callbacks just read it.
        m_Calls->CallDelayed(&Record, (owner != nullptr ? owner : m_Owner)->GetInstanceID(), const_cast<char*>(label),
                             &RecordCleanup, mode, delay, repeat);
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    Object* m_Owner = nullptr;
    int m_Frame = 0;
    std::function<void(const std::string&)> beforePass;
};

TEST_F(DelayedCallTest, EachCallRunsInThePassesAndFramesOfItsMode)
{
    const struct
    {
        const char* name;
        int32_t mode;
        float delay;
        float repeat;
        // Queued before this pass of this frame.
        int frame;
        const char* beforePass;
        // The complete log after four frames. Repeating rows have no cleanup entry because their
        // call is still pending then, and the last row stays empty for the same reason.
        std::vector<std::string> runs;
    } rows[] = {
        {"a next-frame wait skips the rest of its frame", 0x0A, 0.0f, 0.0f, 2, "late", {"c f3 update", "cleanup c"}},
        {"an end-of-frame wait", 0x20, -1.0f, 0.0f, 2, "late", {"c f2 end", "cleanup c"}},
        {"a first Start runs before the fixed steps", 0x07, -10.0f, 0.0f, 2, "startup", {"c f2 startup", "cleanup c"}},
        {"an invoke becomes due on the fixed clock", 0x03, 0.03f, 0.0f, 1, "startup", {"c f3 fixed", "cleanup c"}},
        {"repeat -1 with the next-frame bit runs once per frame",
         0x0A,
         0.0f,
         -1.0f,
         1,
         "late",
         {"c f2 update", "c f3 update", "c f4 update"}},
        {"a repeat of one frame's time runs each frame",
         0x02,
         0.0f,
         0.02f,
         1,
         "startup",
         {"c f1 update", "c f2 update", "c f3 update", "c f4 update"}},
        {"the level-load phase is not part of a frame", 0x10, 0.0f, 0.0f, 1, "startup", {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Gives each row new managers and a clock at 0, so frames count from 1 again. This first
        // TearDown matches the fixture's own SetUp, and the last SetUp is matched by the fixture's
        // TearDown.
        TearDown();
        SetUp();
        m_Frame = 0;
        beforePass = [&](const std::string& pass) {
            // The rows name passes that occur once per frame, so the call is queued once. With
            // "fixed" the hook could fire several times in a frame.
            if (m_Frame == row.frame && pass == row.beforePass)
                Queue("c", row.mode, row.delay, row.repeat);
        };
        for (int frame = 0; frame < 4; ++frame)
            RunFrame();
        EXPECT_EQ(g_Runs, row.runs);
        // The hook refers to row, which ends with this iteration.
        beforePass = nullptr;
    }
}

// The player loop draws a frame whose end a call waits for: the pending calls are found by the
// bits of their mode, until they ran.
TEST_F(DelayedCallTest, APendingCallIsFoundByTheBitsOfItsModeUntilItRan)
{
    EXPECT_FALSE(m_Calls->HasPendingCallIn(DCM::kEndOfFrame | DCM::kRunDynamicFrameRate));
    Queue("update", DCM::kRunDynamicFrameRate, 0.0f);
    EXPECT_TRUE(m_Calls->HasPendingCallIn(DCM::kRunDynamicFrameRate));
    EXPECT_FALSE(m_Calls->HasPendingCallIn(DCM::kEndOfFrame));
    Queue("end", DCM::kEndOfFrame, -1.0f);
    EXPECT_TRUE(m_Calls->HasPendingCallIn(DCM::kEndOfFrame));
    RunFrame();
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"update f1 update", "cleanup update", "end f1 end", "cleanup end"}));
    EXPECT_FALSE(m_Calls->HasPendingCallIn(DCM::kEndOfFrame | DCM::kRunDynamicFrameRate));
}

TEST_F(DelayedCallTest, ANegativeDelayRunsAheadOfCallsQueuedEarlier)
{
    Queue("later", DCM::kRunDynamicFrameRate, 0.01f);
    // Due before the current time, so it sorts ahead of the call due at 0.01. The second call with
    // the same delay keeps its place behind this one.
    Queue("at once", DCM::kRunDynamicFrameRate, -1.0f);
    Queue("also at once", DCM::kRunDynamicFrameRate, -1.0f);
    ManualClock::now = 0.0;
    m_Time->Update();
    // The second update is needed although the clock stands still: it takes the frame time to
    // 0.02, past the 0.01 of "later".
    m_Time->Update();
    g_Where = "now";
    m_Calls->Update(DCM::kRunDynamicFrameRate);
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"at once now", "cleanup at once", "also at once now",
                                                "cleanup also at once", "later now", "cleanup later"}));
}

TEST_F(DelayedCallTest, ACallQueuedDuringAPassWaitsForTheNextPass)
{
    // Carries the manager and owner through userData, since the callback cannot capture. It lives
    // on the stack and must outlast both passes.
    struct Chain
    {
        DelayedCallManager* calls;
        int32_t owner;
    } chain{m_Calls, m_Owner->GetInstanceID()};
    m_Calls->CallDelayed(
        [](Object*, void* userData) {
            Chain& chain = *static_cast<Chain*>(userData);
            g_Runs.push_back("first");
            // With a delay of -5 this call is due at once, yet the running pass must not pick it
            // up, or a callback that requeues itself would keep the pass going forever.
            chain.calls->CallDelayed(&Record, chain.owner, const_cast<char*>("second"), nullptr, DCM::kEndOfFrame,
                                     -5.0f, 0.0f);
        },
        chain.owner, &chain, nullptr, DCM::kEndOfFrame, -5.0f, 0.0f);
    g_Where = "pass 1";
    m_Calls->Update(DCM::kEndOfFrame);
    g_Where = "pass 2";
    m_Calls->Update(DCM::kEndOfFrame);
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"first", "second pass 2"}));
}

TEST_F(DelayedCallTest, ARepeatThatLandsBehindTheNextEntryCatchesUpInTheSamePass)
{
    // The entries are due at 0 and 0.005, so "repeat" runs first and its next copy, due at 0.01,
    // sorts behind "once".
    Queue("repeat", DCM::kRunDynamicFrameRate, 0.0f, 0.01f);
    Queue("once", DCM::kRunDynamicFrameRate, 0.005f);
    ManualClock::now = 0.0;
    m_Time->Update();
    m_Time->Update();
    // A stall: the frame clock jumps from 0.02 to 0.04.
    ManualClock::now = 0.02;
    m_Time->Update();
    ASSERT_NEAR(m_Time->GetCurTime(), 0.04, 1e-9);
    g_Where = "1";
    m_Calls->Update(DCM::kRunDynamicFrameRate);
    // The copy due at 0.01 lands behind "once" and runs again; the one due at 0.02 lands at the end.
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"repeat 1", "once 1", "cleanup once", "repeat 1"}));
    g_Runs.clear();
    g_Where = "2";
    // Runs the copy due at 0.02. Its successor, due at 0.03, is queued during this pass with
    // nothing behind it, so it waits although the frame time is already 0.04.
    m_Calls->Update(DCM::kRunDynamicFrameRate);
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"repeat 2"}));
}

TEST_F(DelayedCallTest, ACallOfAnObjectThatIsGoneRunsOnlyItsCleanupWhenDue)
{
    Object* doomed = ProduceManager<TextAsset>();
    Queue("doomed", DCM::kRunDynamicFrameRate, 0.01f, 0.0f, doomed);
    // Deleting the object does not drop the call or run its cleanup; the entry stays until it is
    // due.
    DeleteObjectImmediately(doomed);
    m_Time->Update();
    m_Calls->Update(DCM::kRunDynamicFrameRate);
    EXPECT_TRUE(g_Runs.empty());
    ManualClock::now = 0.5;
    m_Time->Update();
    m_Calls->Update(DCM::kRunDynamicFrameRate);
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"cleanup doomed"}));
    EXPECT_EQ(m_Calls->GetPendingCallCount(), 0u);
}

TEST_F(DelayedCallTest, ACallbackThatCancelsTheNextEntryMakesThePassSkipIt)
{
    // Static because both the callback and the match function are captureless and need to reach
    // these values.
    static DelayedCallManager* s_Calls;
    static int32_t s_Owner;
    s_Calls = m_Calls;
    s_Owner = m_Owner->GetInstanceID();
    const DCM::Callback cancelNext = [](Object*, void*) {
        g_Runs.push_back("first cancels second");
        // Cancels by owner, callback and label: the running call has another callback and "third"
        // another label, so both are spared. The cancelled entry is the one the pass would visit
        // next, so Update must not hold on to it across a callback. Its cleanup runs at once.
        s_Calls->CancelCallDelayed(s_Owner, &Record, [](void* userData, void*) {
            return std::string(static_cast<const char*>(userData)) == "second";
        });
    };
    m_Calls->CallDelayed(cancelNext, s_Owner, nullptr, nullptr, DCM::kEndOfFrame, -3.0f, 0.0f);
    Queue("second", DCM::kEndOfFrame, -2.0f);
    Queue("third", DCM::kEndOfFrame, -1.0f);
    EXPECT_TRUE(m_Calls->HasDelayedCall(s_Owner, &Record));
    g_Where = "end";
    m_Calls->Update(DCM::kEndOfFrame);
    EXPECT_EQ(g_Runs,
              (std::vector<std::string>{"first cancels second", "cleanup second", "third end", "cleanup third"}));
    EXPECT_FALSE(m_Calls->HasDelayedCall(s_Owner, &Record));
}

TEST_F(DelayedCallTest, CancellingByCallbackRemovesEitherCallbackOfTheObjectOnly)
{
    TextAsset* other = ProduceManager<TextAsset>();
    const DCM::Callback second = [](Object*, void*) {};
    Queue("mine", DCM::kEndOfFrame, 1.0f);
    m_Calls->CallDelayed(second, m_Owner->GetInstanceID(), const_cast<char*>("mine too"), &RecordCleanup,
                         DCM::kEndOfFrame, 1.0f, 0.0f);
    Queue("theirs", DCM::kEndOfFrame, 1.0f, 0.0f, other);
    // Either callback matches, and the cleanups run now although the calls were due a second
    // later. The other object's call uses Record too and survives because its instance ID differs.
    m_Calls->CancelCallDelayedByCallback(m_Owner->GetInstanceID(), &Record, second);
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"cleanup mine", "cleanup mine too"}));
    EXPECT_TRUE(m_Calls->HasDelayedCall(other->GetInstanceID(), &Record));
    DeleteObjectImmediately(other);
}

TEST_F(DelayedCallTest, ClearingRunsTheCallbacksOfLiveDelayedDestructionsThenEveryCleanup)
{
    Object* gone = ProduceManager<TextAsset>();
    Queue("destroy live", 0x43, 5.0f);
    Queue("destroy gone", 0x43, 5.0f, 0.0f, gone);
    Queue("wait", DCM::kRunDynamicFrameRate, 5.0f);
    DeleteObjectImmediately(gone);
    g_Where = "clear";
    // None of the calls is due yet. The live object's 0x43 call still runs its callback before its
    // cleanup, the deleted object's gets just the cleanup, and the ordinary wait is dropped with
    // its cleanup alone.
    m_Calls->CancelAll();
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"destroy live clear", "cleanup destroy live", "cleanup destroy gone",
                                                "cleanup wait"}));
    EXPECT_EQ(m_Calls->GetPendingCallCount(), 0u);
}
}
