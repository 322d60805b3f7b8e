/*
 * Races threads that each bind a wrapper of their own to the same engine object, first against one
 * another and then against the object's destruction. A spinning counter holds the threads back
 * until the last has arrived, so the bind calls overlap. The assertions run after the threads are
 * joined and check the end state, whatever order the calls took. A wrapper counts as bound when
 * its cached pointer is set, and the fake runtime's live handle count shows whether a handle was
 * left behind.
 */
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Support/FakeScriptingRuntime.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Binding under contention, over the fake runtime's wrappers (no collector: its stop-the-world
// signals cannot run under the thread sanitizer).
namespace
{
// Also the number of candidate wrappers, one per thread, and the count the start barrier waits
// for; the second test adds one for the main thread.
constexpr int kThreadCount = 8;

TEST(ScriptingObjectWrapperConcurrency, EightBindersOfOneObjectEndWithOneWrapperAndOneHandle)
{
    kestrum::test::EnsureObjectModelStarted();
    kestrum::test::FakeScriptingRuntime runtime;
    Object* object = ClassRegistry::Produce(Transform::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    std::vector<ScriptingObjectPtr> candidates;
    for (int i = 0; i < kThreadCount; ++i)
        candidates.push_back(runtime.NewWrapper());

    std::atomic<int> ready{0};
    // Given its full size before the threads start: each thread writes its own slot only, so the
    // vector needs no lock and must not grow.
    std::vector<ScriptingObjectPtr> results(kThreadCount, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreadCount; ++i)
    {
        // The index is captured by value because the loop goes on changing it; the other captures
        // are references to locals that outlive the joined threads.
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() != kThreadCount)
                std::this_thread::yield();
            results[static_cast<size_t>(i)] = BindScriptingWrapper(candidates[static_cast<size_t>(i)], object);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    ScriptingObjectPtr bound = object->GetCachedScriptingObject();
    ASSERT_NE(bound, nullptr);
    // The threads that lost the race must also get the winning wrapper back, not their own
    // candidate.
    for (ScriptingObjectPtr result : results)
        EXPECT_EQ(result, bound);
    // A handle left over from a losing bind would raise this above 1.
    EXPECT_EQ(runtime.LiveHandleCount(), 1);
    int boundCandidates = 0;
    for (ScriptingObjectPtr candidate : candidates)
        boundCandidates += ScriptingObjectGetCachedPtr(candidate) != nullptr ? 1 : 0;
    EXPECT_EQ(boundCandidates, 1);
    EXPECT_EQ(ScriptingObjectGetInstanceID(bound), object->GetInstanceID());

    // The wrapper outlives the object here: destruction must zero its instance ID, clear its
    // cached pointer and release its handle.
    DeleteObjectImmediately(object);
    EXPECT_EQ(ScriptingObjectGetInstanceID(bound), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(bound), nullptr);
    EXPECT_EQ(runtime.LiveHandleCount(), 0);
}

TEST(ScriptingObjectWrapperConcurrency, BindersRacingADestructionNeverReviveTheObject)
{
    kestrum::test::EnsureObjectModelStarted();
    kestrum::test::FakeScriptingRuntime runtime;
    for (int round = 0; round < 20; ++round)
    {
        Object* object = ClassRegistry::Produce(Transform::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        std::vector<ScriptingObjectPtr> candidates;
        for (int i = 0; i < kThreadCount; ++i)
            candidates.push_back(runtime.NewWrapper());
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreadCount; ++i)
        {
            threads.emplace_back([&, i] {
                ready.fetch_add(1);
                // The extra one is the main thread, which joins the barrier so that the
                // destruction starts alongside the binds.
                while (ready.load() != kThreadCount + 1)
                    std::this_thread::yield();
                BindScriptingWrapper(candidates[static_cast<size_t>(i)], object);
            });
        }
        ready.fetch_add(1);
        while (ready.load() != kThreadCount + 1)
            std::this_thread::yield();
        LockObjectCreation();
        // This ends the object's registration but keeps its memory, because a late binder may
        // still be reading through the pointer.
        object->UnregisterAndCleanup();
        UnlockObjectCreation();
        for (std::thread& thread : threads)
            thread.join();
        // Whatever bound before the destruction was cut loose; nothing bound after it.
        EXPECT_EQ(object->GetCachedScriptingObject(), nullptr);
        EXPECT_EQ(runtime.LiveHandleCount(), 0);
        for (ScriptingObjectPtr candidate : candidates)
            EXPECT_EQ(ScriptingObjectGetCachedPtr(candidate), nullptr);
        // The memory goes only after the joins and the checks, when no thread can still hold the
        // pointer.
        DeleteObjectAfterCleanup(object);
    }
}
}
