// One phase of the playable scheduler over 1,000 job-safe graphs of four playables each (prepared as
// jobs, then processed by the base player's callback) against a plain loop walking the same trees
// with the same visitors on one thread. The ratio shows what the scheduling costs or saves.

#include "Benchmarks/BenchmarkObjectModel.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/Animation/Playables/GraphPlayer.h"
#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/Animation/Playables/PlayableTraverser.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Both benchmarks build this many trees and count one graph as one item, so their item rates
// compare directly.
constexpr int kGraphs = 1000;

class BenchmarkGraphPlayer : public GraphPlayer
{
public:
    BenchmarkGraphPlayer() : GraphPlayer(MemoryLabel::BaseObject, kCreateObjectDefault) {}
};

Playable* NewNode()
{
    return KS_NEW_ALIGNED(Playable, MemoryLabel::Director, 16)(nullptr);
}

// A root mixing three inputs, for each graph.
struct BenchmarkTrees
{
    // The job queue is created only when none exists; the destructor leaves it running, so trees
    // built later reuse it.
    BenchmarkTrees()
    {
        StartBenchmarkObjectModel();
        if (!JobQueueExists())
            CreateJobQueue("Kestrum Job System", "Worker Thread");
        for (int i = 0; i < kGraphs; ++i)
        {
            Playable* root = NewNode();
            for (int input = 0; input < 3; ++input)
                Playable::Connect(NewNode(), root, 0, -1);
            roots.push_back(root);
        }
    }
    ~BenchmarkTrees()
    {
        for (Playable* root : roots)
        {
            // The inputs go before their root, because roots holds no pointer to them and they are
            // reached only through it.
            for (size_t input = 0; input < root->GetInputCount(); ++input)
                Playable::Destroy(root->GetInput(input));
            Playable::Destroy(root);
        }
    }

    std::vector<Playable*> roots;
};

void PlayableScheduler_OnePhase(benchmark::State& state)
{
    // Declared before the players, so the trees are destroyed last, after every player that was
    // given a root is deleted.
    BenchmarkTrees trees;
    std::vector<BenchmarkGraphPlayer*> players;
    for (Playable* root : trees.roots)
    {
        players.push_back(new BenchmarkGraphPlayer());
        players.back()->Play(root, nullptr);
    }
    PlayableScheduler& scheduler = GetPlayableScheduler();
    for (auto _ : state)
        scheduler.ExecutePhase(2);
    state.SetItemsProcessed(state.iterations() * kGraphs);
    for (BenchmarkGraphPlayer* player : players)
    {
        player->CleanupBeforeDelete();
        delete player;
    }
    // One more phase outside the timed loop, run once the players are deleted and while the trees
    // still exist.
    scheduler.ExecutePhase(2);
}

// Each tree is prepared and then processed before the next one starts, with fresh visitors for
// both walks and one frameData shared by all trees.
void PlainLoop_SameVisitors(benchmark::State& state)
{
    BenchmarkTrees trees;
    DirectorFrameData frameData;
    for (auto _ : state)
    {
        for (Playable* root : trees.roots)
        {
            PlayableVisitor prepare = PlayableVisitor::Preparing();
            PlayableTraverser(prepare, frameData, root, nullptr, nullptr, 0, 1.0f);
            // Uses the visitor's result, so the compiler cannot drop the computation of the hash
            // as dead code.
            benchmark::DoNotOptimize(prepare.hash);
            PlayableVisitor process = PlayableVisitor::Processing();
            PlayableTraverser(process, frameData, root, nullptr, nullptr, 0, 1.0f);
        }
    }
    state.SetItemsProcessed(state.iterations() * kGraphs);
}
}

// Wall time is measured because jobs may run on worker threads, whose work the main thread's CPU
// time would leave out; the plain loop uses it too, so that the ratio compares like with like.
BENCHMARK(PlayableScheduler_OnePhase)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainLoop_SameVisitors)->Unit(benchmark::kMicrosecond)->UseRealTime();

KS_BENCHMARK_RATIO(PlayableScheduler_OnePhase, PlainLoop_SameVisitors);
