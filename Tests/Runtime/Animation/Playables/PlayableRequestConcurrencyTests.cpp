// Worker threads taking and giving back port records and asking for releases while the main thread
// runs phases whose prepares are jobs.

#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/GraphPlayer.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Counts its prepares in a counter shared by all nodes. The counter is atomic because the prepares
// run as jobs, and it must outlive the nodes, which hold a reference to it.
class CountingPreparesNode : public Playable
{
public:
    explicit CountingPreparesNode(std::atomic<int>& prepares) : Playable(nullptr), m_Prepares(prepares) {}
    void PrepareFrame(const DirectorFrameData&) override { m_Prepares.fetch_add(1); }

private:
    std::atomic<int>& m_Prepares;
};

class PlainGraphPlayer : public GraphPlayer
{
public:
    PlainGraphPlayer() : GraphPlayer(MemoryLabel::BaseObject, kCreateObjectDefault) {}
};

TEST(PlayableRequestConcurrency, RecordsAndReleaseRequestsFromWorkersMeetPhasesRunningAsJobs)
{
    kestrum::test::EnsureObjectModelStarted();
    kestrum::test::ScopedJobQueue jobQueue(4);
    PlayableScheduler& scheduler = GetPlayableScheduler();
    constexpr int kGraphs = 32;
    constexpr int kWorkers = 8;
    constexpr int kReleasesPerWorker = 64;

    std::atomic<int> prepares{0};
    std::vector<PlainGraphPlayer*> players;
    for (int i = 0; i < kGraphs; ++i)
    {
        // Each graph has a root and one input, so a phase over 32 graphs adds 64 prepares.
        auto* root = KS_NEW_ALIGNED(CountingPreparesNode, MemoryLabel::Director, 16)(prepares);
        Playable::Connect(KS_NEW_ALIGNED(CountingPreparesNode, MemoryLabel::Director, 16)(prepares), root, 0, -1);
        players.push_back(new PlainGraphPlayer());
        players.back()->Play(root, nullptr);
    }
    // Every graph must be prepared as a job, or the phases would not overlap with the workers as
    // the test intends.
    ASSERT_EQ(scheduler.GetPrepareJobRecordCount(2), static_cast<size_t>(kGraphs));
    // Made here: the list of every node is the main thread's.
    std::vector<std::vector<Playable*>> released(kWorkers);
    for (std::vector<Playable*>& nodes : released)
    {
        for (int i = 0; i < kReleasesPerWorker; ++i)
            nodes.push_back(KS_NEW_ALIGNED(Playable, MemoryLabel::Director, 16)(nullptr));
    }
    // The connected nodes hold records from the same pool, so the end is compared with these
    // counts and not with zero.
    const int classOneBefore = scheduler.GetConnectionsPool().GetInUseCount(1);
    const int classTwoBefore = scheduler.GetConnectionsPool().GetInUseCount(2);

    // Binding prepares a tree once as well; those calls are not part of the count.
    prepares = 0;
    std::atomic<bool> workersDone{false};
    // Started from a thread of its own, which keeps the main thread free to run phases. The flag
    // is set after RunThreads has returned.
    std::thread workers([&] {
        kestrum::test::RunThreads(kWorkers, [&](int index) {
            PlayableConnectionsPool& pool = GetPlayableConnectionsPool();
            for (int i = 0; i < kReleasesPerWorker; ++i)
            {
                // Grow takes a class 2 record and gives the class 1 record back, then Release
                // returns the larger one. Each round therefore leaves both counts as they were.
                PlayableConnections* record = pool.Acquire(1);
                record->inputs.push_back({1.0f, nullptr});
                pool.Release(pool.Grow(record));
                // Each worker reads its own row, so no node is asked for twice.
                scheduler.ReleasePlayable(released[index][i]);
            }
        });
        workersDone = true;
    });
    int phases = 0;
    kestrum::test::RunWithDeadline(30.0, "phases while workers run", [&] {
        while (!workersDone)
        {
            scheduler.ExecutePhase(2);
            ++phases;
        }
    });
    workers.join();
    // Handles requests that came in after the last phase of the loop. It also guarantees one phase
    // if the workers finished before the loop began.
    scheduler.ExecutePhase(2);
    ++phases;

    // Each phase prepared both nodes of every graph; every released node was destroyed exactly once
    // (the address sanitizer sees a second destruction).
    EXPECT_EQ(prepares.load(), phases * kGraphs * 2);
    EXPECT_EQ(scheduler.GetConnectionsPool().GetInUseCount(1), classOneBefore);
    EXPECT_EQ(scheduler.GetConnectionsPool().GetInUseCount(2), classTwoBefore);
    for (PlainGraphPlayer* player : players)
    {
        // The root is reached through the player's graph, so it is fetched before the player is
        // deleted. Its input is destroyed first, while the root can still name it.
        Playable* root = player->GetGraph()->GetRoot(0);
        player->CleanupBeforeDelete();
        delete player;
        Playable::Destroy(root->GetInput(0));
        Playable::Destroy(root);
    }
    // Lets the scheduler finish what the deleted players and destroyed nodes left to it.
    scheduler.ExecutePhase(2);
}
}
