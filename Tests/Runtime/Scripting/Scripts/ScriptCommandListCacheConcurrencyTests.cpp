#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Runtime/Scripting/Scripts/ScriptCommandListCache.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <vector>

namespace
{
std::atomic<int> s_Built{0};

class CountingList : public ScriptCommandList
{
};

ScriptCommandList* BuildCountingList(ScriptingClassPtr, uint16_t, uint8_t& flags)
{
    s_Built.fetch_add(1);
    flags |= 1;
    return KS_NEW(CountingList, MemoryLabel::Corvane)();
}

// Type-tree and read transfers ask for a class's lists on the loading thread while the main thread
// may ask too: one record is published, losers free theirs, everyone sees the same lists.
TEST(ScriptCommandListCacheConcurrency, RacingFirstUsesSeeOnePublishedRecord)
{
    kestrum::test::EnsureObjectModelStarted();
    ScriptCommandListCache::SetBuilder(&BuildCountingList);
    CorvaneScriptCache* cache = CorvaneScriptCache::Build(CoreString("ClassNotFound"), 1, nullptr, nullptr);
    constexpr int kThreads = 8;
    std::vector<ScriptCommandList*> found(kThreads, nullptr);
    std::vector<uint8_t> flags(kThreads, 0);
    kestrum::test::RunThreads(kThreads, [&](int index) {
        found[index] = ScriptCommandListCache::Find(cache, kCommandListTypeTree, flags[index]);
    });
    ScriptCommandListCache::SetBuilder(nullptr);

    ASSERT_NE(found[0], nullptr);
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(found[i], found[0]) << i;
    uint8_t flag = 0;
    EXPECT_EQ(ScriptCommandListCache::Find(cache, kCommandListTypeTree, flag), found[0]);
    EXPECT_NE(ScriptCommandListCache::Find(cache, kCommandListStreamedRead, flag), found[0]);
    EXPECT_EQ(ScriptCommandListCache::Find(cache, 99, flag), nullptr);
    EXPECT_EQ(ScriptCommandListCache::Find(nullptr, kCommandListTypeTree, flag), nullptr);
    // Every builder built all five lists; only the winner's survive.
    EXPECT_EQ(s_Built.load() % 5, 0);
    cache->Release();
}
}
