/*
 * Checks on one thread how ThreadSafeCache behaves as a dictionary that fills itself on reads. A
 * counting factory stands behind the cache, so a test can tell a stored answer from a new
 * computation by the call count and by the identity of the object returned. The same factory can
 * be told to raise, which shows that a failed computation stores nothing and can be tried again.
 * SetUp clears the factory's static counters before each test, since they are shared by all caches
 * made here.
 */
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Json/ThreadSafeCache.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace CountingCacheFixtures
{
CORVANE_ASSEMBLY(CountingCacheTestsAssembly, "ScriptAPICountingCacheTests.dll")

// Makes "value of <key>" and counts its calls per key; raises for a key while s_RaisesLeft > 0.
class CountingFactory : public corvane::Object
{
    CORVANE_CLASS(CountingFactory, corvane::Object)
    corvane::Object* Make(corvane::Object* key)
    {
        // The cast is unchecked, so keys given to a cache with this factory must be non-null
        // script strings.
        const std::string text = static_cast<corvane::String*>(key)->ToUtf8();
        // Counted before the possible raise, so failed calls are included.
        ++s_Calls;
        if (s_RaisesLeft > 0)
        {
            // Lowered before raising, as control does not come back from the raise; otherwise
            // later calls would raise too.
            --s_RaisesLeft;
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                    "factory failed");
        }
        return corvane::String::New(("value of " + text).c_str());
    }
    static inline int s_Calls = 0;
    static inline int s_RaisesLeft = 0;
};
}

CORVANE_DEFINE_CLASS(CountingCacheFixtures::CountingFactory, CountingCacheFixtures::CountingCacheTestsAssembly, "Tests",
                     "CountingFactory", corvane::kClassPublic, CORVANE_METHOD(Make))

namespace
{
using CountedCache = KestrumEngine::ThreadSafeCache<corvane::Object*, corvane::Object*>;
using CountingCacheFixtures::CountingFactory;

class CountingCacheTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and then the counters are cleared, so each test starts
        // counting from zero.
        ScriptMathTest::SetUp();
        CountingFactory::s_Calls = 0;
        CountingFactory::s_RaisesLeft = 0;
    }
    static CountedCache* NewCountingCache()
    {
        corvane::Object* factory = corvane::NewObject(corvane::ClassOf<CountingFactory>());
        // Binds the delegate to a new factory object; Make is found by its name and single
        // argument, which relies on its registration above.
        return CountedCache::New(
            KestrumEngine::CacheValueFactory::New(factory, *factory->GetClass().FindMethod("Make", 1)));
    }
    static std::string CachedText(corvane::Object* value)
    {
        return value != nullptr ? static_cast<corvane::String*>(value)->ToUtf8() : "<null>";
    }
    static std::set<std::string> KeysOf(CountedCache* cache)
    {
        // A set makes the comparison independent of the order in which the cache lists its keys.
        // It would also hide repeats, which is why the tests check get_Count separately.
        std::set<std::string> keys;
        for (corvane::Object* key : cache->get_Keys())
            keys.insert(CachedText(key));
        return keys;
    }
};

TEST_F(CountingCacheTest, AFreshCacheAnswersAsAnEmptyDictionaryWithoutComputing)
{
    CountedCache* cache = NewCountingCache();
    EXPECT_EQ(cache->get_Count(), 0);
    EXPECT_FALSE(cache->ContainsKey(corvane::String::New("absent")));
    EXPECT_TRUE(KeysOf(cache).empty());
    // Adds up entries with a key and then values, so one zero at the end covers both walks.
    int walked = 0;
    for (auto entry : *cache->GetEnumerator())
        walked += entry.key != nullptr ? 1 : 0;
    for ([[maybe_unused]] corvane::Object* value : cache->get_Values())
        ++walked;
    EXPECT_EQ(walked, 0);
    // None of the questions above may run the factory, ContainsKey for an absent key included.
    EXPECT_EQ(CountingFactory::s_Calls, 0);
}

TEST_F(CountingCacheTest, TheFirstReadComputesOnceAndLaterReadsNever)
{
    CountedCache* cache = NewCountingCache();
    corvane::Object* key = corvane::String::New("alpha");
    corvane::Object* first = cache->get_Item(key);
    EXPECT_EQ(CachedText(first), "value of alpha");
    // A different string object with the same text finds the same entry, so keys match by content.
    // The result is compared by pointer, which a newly computed equal text would not pass.
    EXPECT_EQ(cache->get_Item(corvane::String::New("alpha")), first);
    EXPECT_EQ(cache->GetValue(key), first);
    EXPECT_EQ(CountingFactory::s_Calls, 1);

    corvane::Object* found = nullptr;
    // TryGetValue computes on a miss just as get_Item does, so it succeeds for a key not read
    // before and raises the count to 2. ContainsKey merely looks.
    EXPECT_TRUE(cache->TryGetValue(corvane::String::New("beta"), &found));
    EXPECT_EQ(CachedText(found), "value of beta");
    EXPECT_EQ(CountingFactory::s_Calls, 2);
    EXPECT_TRUE(cache->ContainsKey(corvane::String::New("beta")));
    EXPECT_EQ(cache->get_Count(), 2);
    EXPECT_EQ(KeysOf(cache), (std::set<std::string>{"alpha", "beta"}));
    std::set<std::string> values;
    for (corvane::Object* value : cache->get_Values())
        values.insert(CachedText(value));
    EXPECT_EQ(values, (std::set<std::string>{"value of alpha", "value of beta"}));
}

TEST_F(CountingCacheTest, EveryWriteRefusesAndLeavesTheSnapshot)
{
    CountedCache* cache = NewCountingCache();
    corvane::Object* key = corvane::String::New("kept");
    corvane::Object* kept = cache->get_Item(key);
    const System::Collections::Generic::KeyValuePair<corvane::Object*, corvane::Object*> pair{key, kept};
    // Some of these are questions, not writes: the pair lookup, the copy and the read-only flag
    // are refused in the same way. The copy passes a null array and still gets
    // NotImplementedException rather than an argument error.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"set", [&] { cache->set_Item(key, nullptr); }},
        {"add", [&] { cache->Add(corvane::String::New("new"), kept); }},
        {"add pair", [&] { cache->Add(pair); }},
        {"remove", [&] { cache->Remove(key); }},
        {"remove pair", [&] { cache->Remove(pair); }},
        {"clear", [&] { cache->Clear(); }},
        {"contains pair", [&] { cache->Contains(pair); }},
        {"copy to", [&] { cache->CopyTo(nullptr, 0); }},
        {"is read-only", [&] { cache->get_IsReadOnly(); }},
    };
    for (const auto& [name, write] : writes)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(kestrum::test::RaisedExceptionName(write), "NotImplementedException");
        EXPECT_EQ(cache->get_Count(), 1);
        // Reading the key again shows that the entry survived: had it been dropped or replaced,
        // this would return another object, and a recomputation would also show in the call count
        // below.
        EXPECT_EQ(cache->get_Item(key), kept);
    }
    EXPECT_EQ(CountingFactory::s_Calls, 1);
}

TEST_F(CountingCacheTest, ARaisingFactoryLeavesTheKeyMissingUntilTheNextRead)
{
    CountedCache* cache = NewCountingCache();
    corvane::Object* key = corvane::String::New("flaky");
    // Makes exactly one call raise, so the first read fails and the second succeeds.
    CountingFactory::s_RaisesLeft = 1;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { cache->get_Item(key); }), "InvalidOperationException");
    EXPECT_FALSE(cache->ContainsKey(key));
    EXPECT_EQ(cache->get_Count(), 0);
    EXPECT_EQ(CachedText(cache->get_Item(key)), "value of flaky");
    // One call that raised and one that succeeded; the check of ContainsKey in between added none.
    EXPECT_EQ(CountingFactory::s_Calls, 2);
    // The lock was released on the raise: a further miss can still publish.
    EXPECT_EQ(CachedText(cache->get_Item(corvane::String::New("after"))), "value of after");
}

TEST_F(CountingCacheTest, AMissingFactoryRaisesOnTheFirstMissAndPublishesNothing)
{
    // A cache can be made without a factory and still answers its count; the lack shows at the
    // first key that has to be computed.
    CountedCache* cache = CountedCache::New(nullptr);
    EXPECT_EQ(cache->get_Count(), 0);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { cache->get_Item(corvane::String::New("any")); }),
              "NullReferenceException");
    // The key whose computation raised must not remain as an entry.
    EXPECT_EQ(cache->get_Count(), 0);
}
}
