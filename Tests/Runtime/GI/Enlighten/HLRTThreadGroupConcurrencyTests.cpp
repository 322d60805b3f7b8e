#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

// Many phases on groups of 1 to 8 threads, restarted now and then: every unit runs exactly once
// and no caller is left waiting (the test's time limit catches a hang).
TEST(HLRTThreadGroupConcurrencyTest, ManyPhasesRunEveryUnitOnceAcrossRestarts)
{
    for (int32_t threads = 1; threads <= 8; threads += 3)
    {
        HLRTThreadGroup* group = HLRTThreadGroup::Create(threads);
        group->Start();
        for (int phase = 0; phase < 200 / 3; ++phase)
        {
            if (phase % 20 == 19)
            {
                group->Stop();
                group->Start();
            }
            std::vector<std::atomic<int>> runs(size_t(phase % 13));
            std::vector<gikit::WorkerContext::Unit> units;
            for (auto& count : runs)
                units.push_back([&count] { count.fetch_add(1); });
            gikit::WorkerContext context(std::move(units));
            std::vector<gikit::ThreadGroupTask> tasks(static_cast<size_t>(threads));
            for (int32_t i = 0; i < threads; ++i)
                tasks[size_t(i)] = gikit::ThreadGroupTask{&context, nullptr, i};
            group->Execute(tasks.data(), "Enlighten Solvers");
            for (size_t i = 0; i < runs.size(); ++i)
                ASSERT_EQ(runs[i].load(), 1) << threads << " threads, phase " << phase << ", unit " << i;
        }
        group->Release();
    }
}
