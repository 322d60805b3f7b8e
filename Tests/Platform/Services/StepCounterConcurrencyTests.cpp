// The step counter's answers come on its own thread while queries arrive from several: every
// answer is handed over once, with the steps of its own query, and a wait for the answers ends.

#include "Platform/Services/StepCounterStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
TEST(StepCounterConcurrencyTest, QueriesFromSeveralThreadsAreEachAnsweredOnce)
{
    services::StepCounterStandIn& counter = services::StepCounterStandIn::Get();
    counter.Reset();
    counter.AddPeriod({10, 20, 5});
    counter.AddPeriod({30, 40, 7});
    std::atomic<int> answers{0};
    std::atomic<int64_t> steps{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 4; ++t)
        askers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                counter.QueryPedometerData(t % 2 == 0 ? 0 : 25, 100, [&](int64_t counted, const std::string& error) {
                    EXPECT_TRUE(error.empty());
                    steps += counted;
                    ++answers;
                });
        });
    for (std::thread& asker : askers)
        asker.join();
    counter.WaitForAnswers();
    EXPECT_EQ(answers.load(), 200);
    EXPECT_EQ(steps.load(), 100 * 12 + 100 * 7) << "each query counts the periods inside its own range";

    counter.SetMode(services::StepCounterStandIn::Mode::kNeverAnswers);
    counter.QueryPedometerData(0, 100, [&](int64_t, const std::string&) { ++answers; });
    counter.WaitForAnswers();
    EXPECT_EQ(answers.load(), 200) << "the silent counter never answers, and waiting does not hang";
    counter.Reset();
}
}
