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
        const int call = ++s_Calls;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (s_Calls.load() < s_WaitForCalls && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        return corvane::String::New(("made by call " + std::to_string(call)).c_str());
    }
    static inline std::atomic<int> s_Calls{0};
    static inline int s_WaitForCalls = 0;
};
}

CORVANE_DEFINE_CLASS(ThreadSafeCacheFixtures::SlowFactory, ThreadSafeCacheFixtures::ThreadSafeCacheTestsAssembly,
                     "Tests", "SlowFactory", corvane::kClassPublic, CORVANE_METHOD(Make))

namespace
{
using Cache = KestrumEngine::ThreadSafeCache<corvane::Object*, corvane::Object*>;
using ThreadSafeCacheFixtures::SlowFactory;

class ThreadSafeCacheTest : public kestrum::test::ScriptMathTest
{
protected:
    static Cache* NewCache(int waitForCalls)
    {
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
    auto read = [&](int index) {
        corvane::Thread* thread = corvane::AttachThread(corvane::GetDomain());
        seen[index] = static_cast<corvane::String*>(cache->get_Item(key))->ToUtf8();
        corvane::DetachThread(thread);
    };
    std::thread first(read, 0);
    std::thread second(read, 1);
    first.join();
    second.join();

    EXPECT_EQ(SlowFactory::s_Calls.load(), 2);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(static_cast<corvane::String*>(cache->get_Item(key))->ToUtf8(), seen[0]);
    EXPECT_EQ(SlowFactory::s_Calls.load(), 2);
    EXPECT_EQ(cache->get_Count(), 1);
}

TEST_F(ThreadSafeCacheTest, EachKeyIsMadeOnceAndWritesAreRefused)
{
    Cache* cache = NewCache(0);
    corvane::Object* first = corvane::String::New("first");
    corvane::Object* second = corvane::String::New("second");
    corvane::Object* madeFirst = cache->get_Item(first);
    EXPECT_EQ(cache->get_Item(first), madeFirst);
    cache->get_Item(second);
    EXPECT_EQ(SlowFactory::s_Calls.load(), 2);
    EXPECT_TRUE(cache->ContainsKey(second));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { cache->Add(first, second); }), "NotImplementedException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { cache->Clear(); }), "NotImplementedException");
}
}
