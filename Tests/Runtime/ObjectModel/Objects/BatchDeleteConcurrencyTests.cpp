/*
 * Runs three threads against each other: the test thread creates and deletes batches, the deletion
 * thread destructs them, and a loader polls one deleted ID at a time. The destructor observer and
 * the loader only count into atomics, and the test thread checks the totals once both other
 * threads are finished.
 */
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/ObjectModel/Objects/BatchDelete.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::RecordingComponent;

std::atomic<int> s_Destructed{0};
std::atomic<int> s_DestructedElsewhere{0};

void CountDestructor(const RecordingComponent*)
{
    s_Destructed.fetch_add(1, std::memory_order_relaxed);
    if (!CurrentThreadIsDeletionThread())
        s_DestructedElsewhere.fetch_add(1, std::memory_order_relaxed);
}

// The main thread deletes objects batch after batch while the deletion thread runs their
// destructors and a loading thread keeps looking their IDs up under the object lock: every object
// is destructed once, on the deletion thread, and never found once its batch was flushed.
TEST(BatchDeleteConcurrencyTest, TheDeletionThreadTakesBatchesWhileALoadingThreadLooksObjectsUp)
{
    kestrum::test::EnsureSceneGraphStarted();
    constexpr int kRounds = 40;
    constexpr int kObjectsPerRound = 300;
    s_Destructed.store(0);
    s_DestructedElsewhere.store(0);
    RecordingComponent::destructorObserver.store(CountDestructor);
    StartBatchDeleteThread();

    // Zero means that no batch has been flushed yet, so the loader skips the lookup until the
    // first round is over.
    std::atomic<int32_t> probe{0};
    std::atomic<bool> done{false};
    std::atomic<int> foundAfterFlush{0};
    std::thread loader([&] {
        while (!done.load(std::memory_order_acquire))
        {
            const int32_t flushed = probe.load(std::memory_order_acquire);
            if (flushed != 0 && InstanceIDToObjectForLoading(flushed, InstanceIDLookupLock::kLocked) != nullptr)
                foundAfterFlush.fetch_add(1);
        }
    });

    for (int round = 0; round < kRounds; ++round)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < kObjectsPerRound; ++i)
            ids.push_back(
                ClassRegistry::Produce(RecordingComponent::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault)
                    ->GetInstanceID());
        DeleteObjectsByInstanceID(ids.data(), ids.size());
        // The ID is stored only after the delete call has returned, and the release pairs with the
        // loader's acquire. Any hit on it is therefore a real failure. Round 5 publishes ids[5];
        // the loader may miss some rounds.
        probe.store(ids[static_cast<size_t>(round) % ids.size()], std::memory_order_release);
    }
    done.store(true, std::memory_order_release);
    loader.join();
    // The stop comes before the observer is cleared and the counts are read: a destructor still
    // outstanding would be missing from the expected 40 * 300 = 12000.
    StopBatchDeleteThread();
    RecordingComponent::destructorObserver.store(nullptr);

    EXPECT_EQ(s_Destructed.load(), kRounds * kObjectsPerRound);
    EXPECT_EQ(s_DestructedElsewhere.load(), 0);
    EXPECT_EQ(foundAfterFlush.load(), 0);
}
}
