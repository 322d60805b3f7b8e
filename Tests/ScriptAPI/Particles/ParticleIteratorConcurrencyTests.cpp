// Threads that find the play walk's delegate missing at once all end up with the one delegate
// stored first.

#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Threads.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace particle_iterator_concurrency_tests
{
using ScriptSystem = KestrumEngine::ParticleSystem;

class ParticleIteratorConcurrencyTest : public kestrum::test::ScriptMathTest
{
};

TEST_F(ParticleIteratorConcurrencyTest, ThreadsRacingForTheCachedDelegateShareTheFirstOneStored)
{
    constexpr int kThreads = 8;
    std::atomic<int> plays{0};
    kestrum::test::FakeNatives fakes;
    // Stands in for the engine's play call and counts it. The counter is atomic because all
    // threads come through here.
    fakes.Add<bool(ScriptSystem*)>("KestrumEngine.ParticleSystem::Internal_Play", [&](ScriptSystem*) {
        plays.fetch_add(1);
        return false;
    });
    auto* system = static_cast<ScriptSystem*>(corvane::NewObject(corvane::ClassOf<ScriptSystem>()));
    // Emptied before the threads start, as a delegate cached by an earlier test would leave
    // nothing to race for.
    ScriptSystem::s_PlayIterator = nullptr;

    // Sized up front, so each thread writes its own slot without a lock and the vector never
    // reallocates.
    std::vector<ScriptSystem::IteratorDelegate*> seen(kThreads, nullptr);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int at = 0; at < kThreads; ++at)
        threads.emplace_back([&, at] {
            corvane::Thread* attached = corvane::AttachThread(corvane::GetDomain());
            // A starting gate: the count falls from 8 to 0, and no thread goes on to Play until
            // the last one has attached to the domain.
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            system->Play(false);
            // Read atomically, since another thread may be storing the delegate at the same time.
            seen[at] = std::atomic_ref(ScriptSystem::s_PlayIterator).load();
            corvane::DetachThread(attached);
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(plays.load(), kThreads);
    // Without this check, eight null pointers would pass as equal.
    ASSERT_NE(seen[0], nullptr);
    for (int at = 1; at < kThreads; ++at)
        EXPECT_EQ(seen[at], seen[0]) << "thread " << at;
}
}
