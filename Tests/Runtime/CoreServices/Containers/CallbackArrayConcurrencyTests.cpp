// Callback lists raised on some threads while others change them; built alone into the
// ThreadSanitizer build too.

#include "Runtime/CoreServices/Containers/CallbackArray.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
using kestrum::test::RunThreads;
using kestrum::test::RunWithDeadline;

constexpr int kArgument = 7;
std::atomic<int> g_SteadyCalls{0};
std::atomic<int> g_WrongArguments{0};

void Steady(int value)
{
    g_SteadyCalls.fetch_add(1);
    g_WrongArguments.fetch_add(value != kArgument);
}

void Note(int value)
{
    g_WrongArguments.fetch_add(value != kArgument);
}

// Distinct functions for the changing threads to add and remove.
template<int N>
void Churn(int value)
{
    Note(value);
}

TEST(CallbackArrayConcurrency, RaisesWhileOtherThreadsAddAndRemoveFunctions)
{
    constexpr int kRaisers = 3;
    constexpr int kChangers = 2;
    constexpr int kRaises = 20000;
    CallbackArray<int> list;
    list.Register(&Steady);
    g_SteadyCalls.store(0);
    g_WrongArguments.store(0);
    std::atomic<int> raisersLeft{kRaisers};
    RunWithDeadline(300, "Raising a changing callback list", [&] {
        RunThreads(kRaisers + kChangers, [&](int index) {
            if (index < kRaisers)
            {
                for (int i = 0; i < kRaises; ++i)
                    list.Invoke(kArgument);
                raisersLeft.fetch_sub(1);
                return;
            }
            // Behind the steady function: added, added twice, removed from the front and the middle.
            const CallbackArray<int>::Function first = index == kRaisers ? &Churn<0> : &Churn<1>;
            const CallbackArray<int>::Function second = index == kRaisers ? &Churn<2> : &Churn<3>;
            while (raisersLeft.load() > 0)
            {
                EXPECT_TRUE(list.Register(first));
                EXPECT_TRUE(list.Register(second));
                EXPECT_TRUE(list.Register(first));
                list.Unregister(first);
                list.Unregister(second);
                list.Unregister(first);
            }
        });
    });
    // The steady function stays in front of every change: each raise calls it exactly once.
    EXPECT_EQ(g_SteadyCalls.load(), kRaisers * kRaises);
    EXPECT_EQ(g_WrongArguments.load(), 0);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.Get(0), &Steady);
}
}
