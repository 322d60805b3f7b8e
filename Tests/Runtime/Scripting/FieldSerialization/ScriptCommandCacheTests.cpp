#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace
{
using FieldFixture::Listener;

const char* const kDepthMessage = "Serialization depth limit exceeded at 'CycleB'. There may be an object "
                                  "composition cycle in one or more of your serialized classes.";

void RecordAfterCallback(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    RecordingKind::Log().push_back(record.isBeforeCallback ? "callback before" : "callback after");
    RunAfterDeserializeCallback(record, state);
}

CorvaneScriptCache* FreshCache(ScriptingClassPtr klass)
{
    return CorvaneScriptCache::Build(CorvaneScriptCache::MakeClassKey(klass), 1, klass, nullptr);
}

size_t LabelBytes()
{
    return GetMemoryLabelManager().GetAllocator(MemoryLabel::Corvane)->GetAllocatedMemorySize();
}

// Runs the function on a new thread attached to the script runtime, as the loading thread is.
void OnAttachedThread(const std::function<void()>& function)
{
    std::thread thread([&] {
        ScriptingThreadPtr attached = ScriptingThreadAttach(ScriptingGetDomain());
        function();
        ScriptingThreadDetach(attached);
    });
    thread.join();
}

class ScriptCommandCacheTest : public FieldSerializationTest
{
protected:
    RecordingKind::Scope m_Recording{{1, 2, 3, 5, 6, 7}, &RecordAfterCallback};
};

TEST_F(ScriptCommandCacheTest, TheBlockHoldsTheFiveCachedKindsAndNotTheSwappedReader)
{
    CorvaneScriptCache* cache = FreshCache(&Listener::CorvaneStaticClass());
    for (uint16_t kind : {1, 3, 5, 6, 263})
    {
        SCOPED_TRACE(kind);
        ScriptFieldCommandList* list = GetScriptCommandList(cache, kind);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(GetScriptCommandList(cache, kind), list);
    }
    EXPECT_EQ(GetScriptCommandList(cache, kTransferSwappedStreamedReader), nullptr);
    // Both bytes of the key count: 7 is not 263.
    EXPECT_EQ(GetScriptCommandList(cache, 7), nullptr);
    EXPECT_EQ(GetScriptCommandList(nullptr, 1), nullptr);
    cache->Release();
}

// Eight first uses at once: all get the installed lists, and the losers' blocks are freed, so the
// label holds what one build holds.
TEST_F(ScriptCommandCacheTest, RacingFirstUsesGetTheSameListsAndKeepOneBlock)
{
    CorvaneScriptCache* single = FreshCache(&Listener::CorvaneStaticClass());
    const size_t beforeSingle = LabelBytes();
    GetScriptCommandList(single, 1);
    const size_t oneBlock = LabelBytes() - beforeSingle;
    ASSERT_GT(oneBlock, 0u);

    CorvaneScriptCache* raced = FreshCache(&Listener::CorvaneStaticClass());
    constexpr int kThreads = 8;
    std::vector<ScriptFieldCommandList*> found(kThreads, nullptr);
    const size_t beforeRace = LabelBytes();
    kestrum::test::RunThreads(kThreads, [&](int index) {
        ScriptingThreadPtr attached = ScriptingThreadAttach(ScriptingGetDomain());
        found[index] = GetScriptCommandList(raced, kTransferStreamedWriter);
        ScriptingThreadDetach(attached);
    });
    EXPECT_EQ(LabelBytes() - beforeRace, oneBlock);
    ASSERT_NE(found[0], nullptr);
    EXPECT_EQ(found[0]->Size(), 4u);
    for (int i = 1; i < kThreads; ++i)
        EXPECT_EQ(found[i], found[0]) << i;
    raced->Release();
    single->Release();
}

// A cycle of nested classes: the depth message once for the whole block, not once per kind; a
// list built for one call reports again.
TEST_F(ScriptCommandCacheTest, ADepthCycleIsReportedOncePerBlockAndAgainPerCallBuild)
{
    CorvaneScriptCache* cache = FreshCache(&FieldFixture::CycleHolder::CorvaneStaticClass());
    GetScriptCommandList(cache, 1);
    EXPECT_EQ(m_Console.Count(kDepthMessage), 1);

    auto* holder =
        static_cast<FieldFixture::CycleHolder*>(ScriptingObjectNew(&FieldFixture::CycleHolder::CorvaneStaticClass()));
    TransferScriptObjectFields(kTransferSwappedStreamedReader, nullptr, holder,
                               &FieldFixture::CycleHolder::CorvaneStaticClass(), cache);
    EXPECT_EQ(m_Console.Count(kDepthMessage), 2);
    cache->Release();
}

// The nested ranges stop at depth 8: start (0) > b (1) > back (2) > ... seven class fields deep.
TEST_F(ScriptCommandCacheTest, TheDepthLimitDropsClassFieldsFromDepthEight)
{
    const ScriptFieldCommandList list = Build(&FieldFixture::CycleHolder::CorvaneStaticClass(), 1);
    std::vector<std::string> expected = {"start"};
    for (int depth = 1; depth < 8; ++depth)
    {
        if (depth % 2 == 1)
            expected.insert(expected.end(), {"a", "b"});
        else
            expected.push_back("back");
    }
    EXPECT_EQ(Names(list), expected);
}

void ThrowingCommand(const ScriptFieldCommand&, ScriptTransferState&)
{
    throw std::runtime_error("command failed");
}

// The per-call list goes when a command throws through the entry.
TEST_F(ScriptCommandCacheTest, APerCallListIsFreedWhenACommandThrows)
{
    ScriptFieldCommandSet throwing = m_Recording.Commands();
    throwing.field[kValueCommandInt32] = &ThrowingCommand;
    RegisterScriptFieldCommandSet(2, &throwing);
    auto* listener = static_cast<Listener*>(ScriptingObjectNew(&Listener::CorvaneStaticClass()));
    const size_t before = LabelBytes();
    EXPECT_THROW(TransferScriptObjectFields(kTransferSwappedStreamedReader, nullptr, listener,
                                            &Listener::CorvaneStaticClass(), nullptr),
                 std::runtime_error);
    EXPECT_EQ(LabelBytes(), before);
    RegisterScriptFieldCommandSet(2, &m_Recording.Commands());
}

// Objects read on the loading thread build their class's lists there: the blank instance for the
// callback lookup comes from the collector, and the depth message names no script asset.
TEST_F(ScriptCommandCacheTest, ABuildOnTheLoadingThreadResolvesCallbacks)
{
    CorvaneScriptCache* listenerCache = FreshCache(&Listener::CorvaneStaticClass());
    CorvaneScriptCache* cycleCache = FreshCache(&FieldFixture::CycleHolder::CorvaneStaticClass());
    ScriptFieldCommandList* list = nullptr;
    OnAttachedThread([&] {
        list = GetScriptCommandList(listenerCache, kTransferStreamedReader);
        GetScriptCommandList(cycleCache, kTransferStreamedReader);
    });
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 4u);
    EXPECT_FALSE((*list)[0].callbackMethod.IsNull());
    EXPECT_EQ(m_Console.Count(kDepthMessage), 1);
    cycleCache->Release();
    listenerCache->Release();
}
}
