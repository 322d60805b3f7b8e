/*
 * Drives ThreadSafeCache from several native threads and checks that all of them end up with one
 * value per key, even when more than one thread ran the factory for it. The factories return a
 * different text on each call, so a thread that kept its own result instead of the stored one
 * would be noticed. Their counters are static and shared by the tests, so each test resets the one
 * it uses before starting threads. Threads attach to the domain before they use the cache and
 * detach before they end.
 */
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/Threads.h"
#include "ScriptAPI/Json/ThreadSafeCache.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace ThreadSafeCacheFixtures
{
CORVANE_ASSEMBLY(ThreadSafeCacheTestsAssembly, "ScriptAPIThreadSafeCacheTests.dll")

// Makes a new text per call; the first calls wait for each other, so that two threads miss the
// same key together.
class SlowFactory : public corvane::Object
{
    CORVANE_CLASS(SlowFactory, corvane::Object)
    corvane::Object* Make(corvane::Object*)
    {
        // Counted before the wait, so that two calls in progress release each other. The local
        // copy gives each call its own number for its text.
        const int call = ++s_Calls;
        // Bounds the wait: if a second call never comes, the test fails on its count after two
        // seconds instead of hanging.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (s_Calls.load() < s_WaitForCalls && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        return corvane::String::New(("made by call " + std::to_string(call)).c_str());
    }
    static inline std::atomic<int> s_Calls{0};
    // A plain int is enough because it is written before the threads start and merely read by
    // them. With 0 the wait loop ends at once.
    static inline int s_WaitForCalls = 0;
};

// Counts its calls and makes a new text per call.
class RaceFactory : public corvane::Object
{
    CORVANE_CLASS(RaceFactory, corvane::Object)
    corvane::Object* Make(corvane::Object*)
    {
        const int call = ++s_Calls;
        return corvane::String::New(("race call " + std::to_string(call)).c_str());
    }
    static inline std::atomic<int> s_Calls{0};
};
}

// Make has to be registered, because the tests find it by name and argument count to build the
// delegate.
CORVANE_DEFINE_CLASS(ThreadSafeCacheFixtures::SlowFactory, ThreadSafeCacheFixtures::ThreadSafeCacheTestsAssembly,
                     "Tests", "SlowFactory", corvane::kClassPublic, CORVANE_METHOD(Make))
CORVANE_DEFINE_CLASS(ThreadSafeCacheFixtures::RaceFactory, ThreadSafeCacheFixtures::ThreadSafeCacheTestsAssembly,
                     "Tests", "RaceFactory", corvane::kClassPublic, CORVANE_METHOD(Make))

namespace
{
using Cache = KestrumEngine::ThreadSafeCache<corvane::Object*, corvane::Object*>;
using ThreadSafeCacheFixtures::SlowFactory;

class ThreadSafeCacheTest : public kestrum::test::ScriptMathTest
{
protected:
    static Cache* NewCache(int waitForCalls)
    {
        // Resets what an earlier test left in the static counter; otherwise calls counted before
        // would satisfy the wait at once.
        SlowFactory::s_Calls = 0;
        SlowFactory::s_WaitForCalls = waitForCalls;
        corvane::Object* factory = corvane::NewObject(corvane::ClassOf<SlowFactory>());
        return Cache::New(static_cast<KestrumEngine::CacheValueFactory*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::CacheValueFactory>(), factory,
                                           *factory->GetClass().FindMethod("Make", 1))));
    }
};

TEST_F(ThreadSafeCacheTest, TwoThreadsMissingTogetherGetTheValueStoredFirst)
{
    Cache* cache = NewCache(2);
    corvane::Object* key = corvane::String::New("type");
    std::string seen[2];
    // Captures the locals by reference, which holds because both threads are joined before the
    // test returns. Each thread writes its own slot of seen, so the slots need no lock.
    auto read = [&](int index) {
        corvane::Thread* thread = corvane::AttachThread(corvane::GetDomain());
        seen[index] = static_cast<corvane::String*>(cache->get_Item(key))->ToUtf8();
        corvane::DetachThread(thread);
    };
    std::thread first(read, 0);
    std::thread second(read, 1);
    first.join();
    second.join();

    // Both threads missed and computed, giving "made by call 1" and "made by call 2". Either may
    // be stored first, so the test asks for equal texts and not for a certain one.
    EXPECT_EQ(SlowFactory::s_Calls.load(), 2);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(static_cast<corvane::String*>(cache->get_Item(key))->ToUtf8(), seen[0]);
    // The read above found the stored value, so the count has not moved.
    EXPECT_EQ(SlowFactory::s_Calls.load(), 2);
    EXPECT_EQ(cache->get_Count(), 1);
}

TEST_F(ThreadSafeCacheTest, EachKeyIsMadeOnceAndWritesAreRefused)
{
    Cache* cache = NewCache(0);
    corvane::Object* first = corvane::String::New("first");
    corvane::Object* second = corvane::String::New("second");
    corvane::Object* madeFirst = cache->get_Item(first);
    // Compares pointers: a second factory call would give a new string and fail here.
    EXPECT_EQ(cache->get_Item(first), madeFirst);
    cache->get_Item(second);
    EXPECT_EQ(SlowFactory::s_Calls.load(), 2);
    EXPECT_TRUE(cache->ContainsKey(second));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { cache->Add(first, second); }), "NotImplementedException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { cache->Clear(); }), "NotImplementedException");
}

TEST_F(ThreadSafeCacheTest, SixteenThreadsOnFourKeysAllSeeOneValuePerKey)
{
    using ThreadSafeCacheFixtures::RaceFactory;
    RaceFactory::s_Calls = 0;
    corvane::Object* factory = corvane::NewObject(corvane::ClassOf<RaceFactory>());
    Cache* cache =
        Cache::New(KestrumEngine::CacheValueFactory::New(factory, *factory->GetClass().FindMethod("Make", 1)));
    constexpr int kThreads = 16;
    constexpr int kKeys = 4;
    corvane::Object* keys[kKeys];
    for (int k = 0; k < kKeys; ++k)
        keys[k] = corvane::String::New(("key " + std::to_string(k)).c_str());
    // What each thread saw per key, as native texts (no script objects outside the cache).
    std::string seen[kThreads][kKeys];
    // Start gate: each thread adds itself and spins until all sixteen have arrived, so the first
    // reads fall close together.
    std::atomic<int> ready{0};
    auto read = [&](int index) {
        corvane::Thread* thread = corvane::AttachThread(corvane::GetDomain());
        ++ready;
        while (ready.load() < kThreads)
            std::this_thread::yield();
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < kKeys; ++k)
            {
                // Shifts the starting key by thread: thread 1 reads keys 1, 2, 3, 0. Four of the
                // sixteen threads thus begin on each key.
                const int key = (k + index) % kKeys;
                // The first round records the text and later rounds compare with it. A difference
                // leaves "changed", which no factory call produces, so the final comparison fails
                // for that thread and key.
                const std::string text = static_cast<corvane::String*>(cache->get_Item(keys[key]))->ToUtf8();
                if (round == 0)
                    seen[index][key] = text;
                else if (seen[index][key] != text)
                    seen[index][key] = "changed";
            }
        corvane::DetachThread(thread);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(read, i);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(cache->get_Count(), kKeys);
    for (int k = 0; k < kKeys; ++k)
    {
        const std::string published = static_cast<corvane::String*>(cache->get_Item(keys[k]))->ToUtf8();
        for (int i = 0; i < kThreads; ++i)
            EXPECT_EQ(seen[i][k], published) << "thread " << i << ", key " << k;
    }
    // Each key needs at least one call, so 4 is the least. A thread can miss a key once at most,
    // as the value is stored by the time its read returns, which makes 16 * 4 = 64 the most.
    EXPECT_GE(RaceFactory::s_Calls.load(), kKeys);
    EXPECT_LE(RaceFactory::s_Calls.load(), kThreads * kKeys);
}
}
