#include "ScriptAPI/Bindings/InternalCallBinding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
int32_t Negate(int32_t value)
{
    return -value;
}

int32_t NegateWrapper(int32_t value)
{
    return KS_INTERNAL_CALL("KestrumEngine.ConcurrencyProbe::Negate(System.Int32)", int32_t(int32_t))(value);
}

// Threads that find the cell empty at once all bind the same function; none sees a torn one.
TEST(InternalCallBindingConcurrencyTest, ThreadsBindingOneWrapperAtOnceAllReachItsNative)
{
    corvane::ScriptRuntimeAddInternalCall("KestrumEngine.ConcurrencyProbe::Negate",
                                          reinterpret_cast<const void*>(&Negate));
    constexpr int kThreads = 4;
    constexpr int kCalls = 2000;
    for (int round = 0; round < 5; ++round)
    {
        KestrumEngine::ForgetBoundInternalCalls();
        std::atomic<int> waiting{kThreads};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                waiting.fetch_sub(1);
                while (waiting.load() > 0)
                    std::this_thread::yield();
                for (int i = 0; i < kCalls; ++i)
                    if (NegateWrapper(i) != -i)
                        wrong.fetch_add(1);
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(wrong.load(), 0);
    }
}
}
