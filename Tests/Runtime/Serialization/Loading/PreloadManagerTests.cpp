/*
 * Drives a PreloadManager through its queue, its loading thread and its per-frame integration,
 * with scripted operations that write their steps to a journal. Operations enter through
 * AddToQueue, the thread performs them once an UpdatePreloading call has started it, and
 * UpdatePreloading on the test thread integrates them. A fake clock and gates that hold an
 * operation on the thread keep budgets and interleavings independent of real speed. The fixture
 * keeps one reference to each operation it creates and gives it back after the manager is
 * destroyed.
 */
#include "Runtime/Serialization/Loading/PreloadManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssetsOperation.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/PreloadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{
using kestrum::test::FakePreloadClock;
using kestrum::test::OperationJournal;
using kestrum::test::RunFramesUntil;
using kestrum::test::ScriptedOperation;
using kestrum::test::WaitUntilPerformed;
using Strings = std::vector<std::string>;

class PreloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }

    void TearDown() override
    {
        // The manager goes first, so that its thread and its queue are finished with the
        // operations before the test gives up its own references.
        manager.reset();
        for (ScriptedOperation* operation : m_Operations)
            operation->Release();
    }

    // An operation the test holds one reference to (released after the manager is gone).
    ScriptedOperation* NewOperation(const std::string& name, int32_t priority = 0)
    {
        ScriptedOperation* operation = KS_NEW(ScriptedOperation, MemoryLabel::NewDelete)(journal, name, priority);
        m_Operations.push_back(operation);
        return operation;
    }

    // Creates an operation and queues it. The returned pointer stays valid until TearDown through
    // the reference kept in m_Operations, even after the queue has released its own.
    ScriptedOperation* Queue(const std::string& name, int32_t priority = 0)
    {
        ScriptedOperation* operation = NewOperation(name, priority);
        manager->AddToQueue(operation);
        return operation;
    }

    // Looks at every operation the fixture has created so far, including those of earlier rounds
    // in the same test.
    bool AllDone()
    {
        for (ScriptedOperation* operation : m_Operations)
        {
            if (!operation->IsDone())
                return false;
        }
        return true;
    }

    OperationJournal journal;
    // A test may replace the manager while it runs, as the budget cases do. The journal is
    // declared before it and so outlives it.
    std::unique_ptr<PreloadManager> manager = std::make_unique<PreloadManager>(&FakePreloadClock::Now);

private:
    std::vector<ScriptedOperation*> m_Operations;
};

TEST_F(PreloadManagerTest, QueuingAloneDoesNotStartTheThreadAndTheNextUpdateDoes)
{
    EXPECT_STREQ(manager->GetName(), "KestrumPreload");
    manager->UpdatePreloading();
    EXPECT_FALSE(manager->IsRunning()) << "nothing queued";

    ScriptedOperation* operation = Queue("A");
    EXPECT_EQ(operation->GetRefCount(), 2) << "the queue holds its own reference";
    // The pause gives a thread that was started too early the time to show itself.
    Thread::Sleep(0.01);
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_TRUE(manager->IsLoadingOrQueued());
    EXPECT_EQ(operation->GetStatus(), PreloadOperationStatus::kQueued);

    manager->UpdatePreloading();
    EXPECT_TRUE(manager->IsRunning());
    ASSERT_TRUE(RunFramesUntil(*manager, [&] { return operation->IsDone(); }));
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(operation->GetRefCount(), 1) << "the queue's reference is released after integration";
    EXPECT_FALSE(manager->IsLoadingOrQueued());
}

TEST_F(PreloadManagerTest, TheHighestPriorityIsPerformedFirstAndTheEarliestAmongEquals)
{
    // All three are queued before the first frame starts the thread, so the order comes from the
    // priorities and not from which one the thread happened to see first.
    Queue("low", 0);
    Queue("first five", 5);
    Queue("second five", 5);
    ASSERT_TRUE(RunFramesUntil(*manager, [&] { return AllDone(); }));
    EXPECT_EQ(journal.EntriesStartingWith("perform "), (Strings{"first five", "second five", "low"}));
    EXPECT_EQ(journal.EntriesStartingWith("integrate "), (Strings{"first five", "second five", "low"}));
}

TEST_F(PreloadManagerTest, AnOperationWithoutSceneActivationWaitsAtTheHeadAndHoldsBackLaterOnes)
{
    ScriptedOperation* scene = Queue("scene");
    scene->SetAllowSceneActivation(false);
    ScriptedOperation* later = Queue("later");
    manager->UpdatePreloading();
    // The thread goes on to the second operation although the first is not integrated; only the
    // integration is held back.
    ASSERT_TRUE(WaitUntilPerformed(*later));
    for (int frame = 0; frame < 5; ++frame)
        manager->UpdatePreloading();

    EXPECT_FALSE(scene->IsDone());
    EXPECT_EQ(scene->GetProgress(), 0.9f) << "as its perform left it";
    EXPECT_FALSE(later->IsDone());
    EXPECT_TRUE(journal.EntriesStartingWith("integrate ").empty());

    scene->SetAllowSceneActivation(true);
    manager->UpdatePreloading();
    EXPECT_TRUE(scene->IsDone());
    EXPECT_TRUE(later->IsDone()) << "one frame's budget covers both";
    EXPECT_EQ(journal.EntriesStartingWith("integrate "), (Strings{"scene", "later"}));
}

TEST_F(PreloadManagerTest, TheIntegrationBudgetFollowsTheThreadPriority)
{
    // Priorities 0, 1, 2 and 4 have their own budgets of 2, 4, 10 and 50. Other values, here 3, 7
    // and -1, get 4, the same as priority 1.
    const std::pair<int, int32_t> budgets[] = {{0, 2}, {1, 4}, {2, 10}, {3, 4}, {4, 50}, {7, 4}, {-1, 4}};
    for (const auto& [priority, budget] : budgets)
    {
        SCOPED_TRACE(priority);
        EXPECT_EQ(PreloadManager::GetIntegrationBudget(priority), budget);
    }
}

TEST_F(PreloadManagerTest, OneFrameIntegratesWhileWholeMillisecondsOfTheBudgetRemain)
{
    struct Case
    {
        int priority;
        // Each entry is an operation's name and the milliseconds left when its slice begins. At
        // normal priority that is 10, 7, 4 and 1; the fourth slice overdraws the budget by 2, so
        // the fifth operation waits for the next frame.
        Strings slices;
    };
    // Every slice costs 3 ms: a frame goes on while at least 1 ms of its budget remains.
    const Case cases[] = {
        {Thread::kNormalPriority, {"0 10", "1 7", "2 4", "3 1"}},
        {Thread::kLowPriority, {"0 2"}},
        {3, {"0 4", "1 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.priority);
        // The new manager replaces the one of the previous case, whose operations are all done by
        // then.
        manager = std::make_unique<PreloadManager>(&FakePreloadClock::Now);
        journal.Clear();
        std::vector<ScriptedOperation*> operations;
        for (int i = 0; i < 6; ++i)
        {
            operations.push_back(Queue(std::to_string(i)));
            operations.back()->sliceMilliseconds = 3;
        }
        // The closed gate holds the thread at the first operation until the priority is set, so
        // nothing is integrated under the default budget.
        operations[0]->CloseGate();
        // Starts the thread; nothing is performed yet.
        manager->UpdatePreloading();
        manager->SetPriority(c.priority);
        operations[0]->OpenGate();
        // With all six performed, the single frame below is limited by its budget alone and not by
        // the speed of the thread.
        ASSERT_TRUE(WaitUntilPerformed(*operations.back()));

        manager->UpdatePreloading();
        EXPECT_EQ(journal.EntriesStartingWith("slice "), c.slices);
        manager->SetPriority(Thread::kNormalPriority);
        ASSERT_TRUE(RunFramesUntil(*manager, [&] { return AllDone(); }));
    }
}

TEST_F(PreloadManagerTest, AnOperationThatMustCompleteNextFrameFinishesEverythingQueued)
{
    ScriptedOperation* gated = Queue("gated");
    gated->SetAllowSceneActivation(false);
    // The gate keeps the thread busy with this operation while the urgent one is queued behind it.
    gated->CloseGate();
    manager->UpdatePreloading();
    ScriptedOperation* urgent = Queue("urgent");
    urgent->mustCompleteNextFrame = true;
    // The gate has to be open before the update below, because that one call does not return until
    // the gated operation is done as well.
    gated->OpenGate();

    manager->UpdatePreloading();
    EXPECT_TRUE(gated->IsDone()) << "a synchronous wait forces activation";
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_FALSE(manager->IsLoadingOrQueued());
    EXPECT_EQ(manager->GetPriority(), Thread::kNormalPriority) << "the wait restores the thread's priority";
}

// Notes which coroutine callbacks ran, and in what order, for the operation that carries it as
// user data.
struct CoroutineRecord
{
    Strings calls;
};

void RecordContinuation(Object*, void* userData)
{
    static_cast<CoroutineRecord*>(userData)->calls.push_back("continuation");
}

void RecordCleanup(void* userData)
{
    static_cast<CoroutineRecord*>(userData)->calls.push_back("cleanup");
}

TEST_F(PreloadManagerTest, StopDropsPendingOperationsRunningOnlyTheirCleanUps)
{
    CoroutineRecord first;
    CoroutineRecord second;
    ScriptedOperation* a = Queue("A");
    ScriptedOperation* b = Queue("B");
    a->SetCoroutineCallback(&RecordContinuation, 0, &first, &RecordCleanup);
    b->SetCoroutineCallback(&RecordContinuation, 0, &second, &RecordCleanup);

    // No frame has run yet, so the thread was never started and both operations are still in the
    // queue.
    manager->Stop();
    EXPECT_EQ(first.calls, Strings{"cleanup"});
    EXPECT_EQ(second.calls, Strings{"cleanup"});
    EXPECT_FALSE(a->HasCoroutineCallback());
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 1);
    // Dropping does not mark an operation as done, so a loop that waits on IsDone alone would not
    // end after a stop.
    EXPECT_FALSE(a->IsDone());
    EXPECT_TRUE(journal.Entries().empty()) << "dropped operations never run";
    EXPECT_FALSE(manager->IsLoadingOrQueued());

    // The manager takes work again after a stop.
    ScriptedOperation* c = Queue("C");
    ASSERT_TRUE(RunFramesUntil(*manager, [&] { return c->IsDone(); }));
}

TEST_F(PreloadManagerTest, StopFinishesWhatTheThreadAlreadyTook)
{
    ScriptedOperation* taken = Queue("taken");
    taken->SetAllowSceneActivation(false);
    taken->CloseGate();
    manager->UpdatePreloading();
    // The first journal entry shows that the thread has taken the operation. The wait is bounded,
    // and the assertion after it catches a timeout.
    for (int i = 0; i < 5000 && journal.Entries().empty(); ++i)
        Thread::Sleep(0.001);
    ASSERT_EQ(journal.Entries(), Strings{"begin taken"});
    // Opened before Stop, which has to see the taken operation through to its integration.
    taken->OpenGate();

    manager->Stop();
    EXPECT_TRUE(taken->IsDone()) << "stopping integrates without waiting for activation";
    EXPECT_FALSE(manager->IsRunning());
}

TEST_F(PreloadManagerTest, IntegrationResumesTheWaitingCoroutine)
{
    CoroutineRecord record;
    ScriptedOperation* operation = Queue("A");
    operation->SetCoroutineCallback(&RecordContinuation, 0, &record, &RecordCleanup);
    ASSERT_TRUE(RunFramesUntil(*manager, [&] { return operation->IsDone(); }));
    // No owner was named, so only the clean-up runs; it runs exactly once.
    EXPECT_EQ(record.calls, Strings{"cleanup"});
    operation->InvokeCoroutine();
    EXPECT_EQ(record.calls, Strings{"cleanup"});
}

TEST_F(PreloadManagerTest, AnOperationThatWaitsForItsIntegrationHoldsTheThreadWhileActivationIsDisallowed)
{
    // A replacing scene load queues the unused-asset collection right behind itself; that
    // collection does not let the thread go on before it is integrated. While the load does not
    // allow activation, nothing behind it is even performed.
    ScriptedOperation* scene = Queue("scene");
    scene->SetAllowSceneActivation(false);
    ScriptedOperation* collection = Queue("collection");
    collection->continueBeforeIntegration = false;
    ScriptedOperation* nextLoad = Queue("next");
    manager->UpdatePreloading();
    // Waits for the second operation, since that is the one that holds the thread; the scene in
    // front of it let the thread go on.
    ASSERT_TRUE(WaitUntilPerformed(*collection));
    // Twenty frames with pauses give the thread time to take the next load if it were free to do
    // so.
    for (int frame = 0; frame < 20; ++frame)
    {
        manager->UpdatePreloading();
        Thread::Sleep(0.001);
    }
    EXPECT_EQ(nextLoad->GetStatus(), PreloadOperationStatus::kQueued);
    EXPECT_EQ(journal.EntriesStartingWith("perform "), (Strings{"scene", "collection"}));

    scene->SetAllowSceneActivation(true);
    ASSERT_TRUE(RunFramesUntil(*manager, [&] { return AllDone(); }));
    EXPECT_EQ(journal.EntriesStartingWith("integrate "), (Strings{"scene", "collection", "next"}));
}

TEST_F(PreloadManagerTest, TheUnusedAssetCollectionRunsOnTheMainThreadWithItsFlag)
{
    // Static, so that the lambda can reach it without a capture. It is cleared first because a
    // repeated run in the same process would find the old entries.
    static std::vector<int> s_Flags;
    s_Flags.clear();
    SetUnusedAssetCollection([](uint8_t flag) { s_Flags.push_back(flag); });
    // Not created through the fixture, so the test has to release its own reference at the end.
    UnloadUnusedAssetsOperation* operation = KS_NEW(UnloadUnusedAssetsOperation, MemoryLabel::NewDelete)(1);
    EXPECT_FALSE(operation->ContinueBeforeIntegration());
    manager->AddToQueue(operation);
    ASSERT_TRUE(RunFramesUntil(*manager, [&] { return operation->IsDone(); }));
    EXPECT_EQ(s_Flags, std::vector<int>{1});
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    operation->Release();
    // The hook is set outside the manager, so it is taken out here and does not reach into later
    // tests.
    SetUnusedAssetCollection(nullptr);
}

TEST_F(PreloadManagerTest, TheLoadingThreadAttachesToTheScriptRuntimeWhileItRuns)
{
    // The attach hook counts on the loading thread while the test thread reads, so the counters
    // are atomic.
    static std::atomic<int> s_Attached{0};
    static std::atomic<int> s_Detached{0};
    static std::atomic<bool> s_AttachedOffTheMainThread{false};
    // Only the address is used here, as a non-null domain and as a non-null thread handle.
    static int s_Domain = 0;
    s_Attached = 0;
    s_Detached = 0;
    LoadingThreadScriptAttach hooks{
        [] { return reinterpret_cast<ScriptingDomainPtr>(&s_Domain); },
        [](ScriptingDomainPtr domain) {
            s_AttachedOffTheMainThread = !CurrentThreadIsMainThread() && domain != nullptr;
            ++s_Attached;
            return reinterpret_cast<ScriptingThreadPtr>(&s_Domain);
        },
        [](ScriptingThreadPtr) { ++s_Detached; },
    };
    // Installed before the first frame, since that frame starts the thread and the attach is
    // expected by the time the operation is done.
    SetLoadingThreadScriptAttach(hooks);
    ScriptedOperation* operation = Queue("A");
    ASSERT_TRUE(RunFramesUntil(*manager, [&] { return operation->IsDone(); }));
    EXPECT_EQ(s_Attached.load(), 1);
    EXPECT_TRUE(s_AttachedOffTheMainThread.load());
    // The detach comes with the end of the thread, so there is none while the manager merely has
    // nothing to do.
    EXPECT_EQ(s_Detached.load(), 0);
    manager->Stop();
    EXPECT_EQ(s_Detached.load(), 1);
    SetLoadingThreadScriptAttach(LoadingThreadScriptAttach{nullptr, nullptr, nullptr});
}
}
