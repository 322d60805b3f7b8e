/*
 * These tests check the numbered handles through which native code refers to collected objects,
 * and the Handle and WeakHandle classes for the same job. A number carries its slot in the low
 * bits, and the bits above tell successive owners of that slot apart, so an old number is reported
 * as stale and does not reach the new owner. Weak handles read null once their object is
 * collected. The last test reads strong handles while other threads make and free their own.
 */
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/GCHandles.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/Threads.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "TrackedObject.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using namespace corvane;
using CollectorFixtures::g_Finalized;
using CollectorFixtures::Tracked;
using kestrum::test::ClearStaleStack;
using kestrum::test::CorvaneTest;
using kestrum::test::RuntimeErrorRecorder;

// The low 22 bits, the largest slot value being 4194303. Two handles with equal low bits share a
// slot, whatever their upper bits say.
constexpr uint32_t kSlotBits = 0x3FFFFF;

class Handles : public CorvaneTest
{
protected:
    // Clears leftover addresses from the stack first, since one found there could keep an object
    // alive. The rounds repeat so that a later collection can take what an earlier finalizer let
    // go.
    static void CollectAndFinalize()
    {
        ClearStaleStack();
        for (int i = 0; i < 3; ++i)
        {
            Collect();
            RunPendingFinalizers();
        }
    }
};

// New handles until one takes the slot of the freed one (freed slots are reused oldest first).
GCHandle NewHandleInSlotOf(GCHandle freed, Object* object)
{
    // Handles that landed in other slots stay held during the search, so each try gets a different
    // slot and the search moves on towards the freed one.
    std::vector<GCHandle> others;
    GCHandle found = 0;
    while (found == 0 && others.size() < kSlotBits)
    {
        const GCHandle handle = NewGCHandle(object);
        if ((handle & kSlotBits) == (freed & kSlotBits))
            found = handle;
        else
            others.push_back(handle);
    }
    // Only the found handle is left for the caller to free. A result of 0 means the search ran out
    // of tries, which callers must check.
    for (GCHandle other : others)
        FreeGCHandle(other);
    return found;
}

TEST_F(Handles, AStaleNumberIsRefusedAndNeverReachesTheSlotsNewOwner)
{
    RuntimeErrorRecorder errors;
    Tracked* first = Tracked::New(1);
    Tracked* second = Tracked::New(2);
    const GCHandle stale = NewGCHandle(first);
    FreeGCHandle(stale);
    const GCHandle reused = NewHandleInSlotOf(stale, second);
    ASSERT_NE(reused, 0u);
    ASSERT_NE(reused, stale);
    // Counted after the slot is reused, so a wrongful release of the new owner's handle would show
    // as one fewer.
    const int live = GetLiveGCHandleCount();

    EXPECT_EQ(GetGCHandleTarget(stale), nullptr);
    // A second free of the old number must not release the new owner's handle.
    FreeGCHandle(stale);
    EXPECT_EQ(GetGCHandleTarget(reused), second);
    EXPECT_EQ(GetLiveGCHandleCount(), live);
    // One report for the read and one for the second free.
    EXPECT_EQ(errors.Count("stale"), 2);
    FreeGCHandle(reused);
}

TEST_F(Handles, NumbersThatWereNeverMadeAreRefused)
{
    RuntimeErrorRecorder errors;
    const GCHandle made = NewGCHandle(Tracked::New(3));
    // The first number has the slot of a live handle but different upper bits, so a check of the
    // slot alone would let it through.
    const GCHandle neverMade[] = {made + (1u << 22), 0x003FFFF0u, 0xFFFFFFFFu, kSlotBits};
    for (GCHandle handle : neverMade)
    {
        SCOPED_TRACE(handle);
        EXPECT_EQ(GetGCHandleTarget(handle), nullptr);
        FreeGCHandle(handle);
    }
    // Four numbers, each read once and freed once, make 8 reports.
    EXPECT_EQ(errors.Count("stale"), 8);
    EXPECT_TRUE(static_cast<Tracked*>(GetGCHandleTarget(made))->IsIntact(3));
    FreeGCHandle(made);
    // Zero stands for no handle: it reads as null without a report, so the count stays at 8.
    EXPECT_EQ(GetGCHandleTarget(0), nullptr);
    EXPECT_EQ(errors.Count("stale"), 8);
}

// In its own frame, so that the test's stack keeps no copy of the objects' addresses.
[[gnu::noinline]] void FollowWeakly(std::vector<WeakHandle<Tracked>>& weak, Handle<Tracked>& strong, int count)
{
    for (int i = 0; i < count; ++i)
        weak.emplace_back(Tracked::New(100 + i));
    // Only the first object, made with 100, also gets a strong handle; the others are held weakly
    // and may go.
    strong.Reset(weak[0].Get());
}

// Reads in their own frames too, for the same reason.
[[gnu::noinline]] bool FollowsStrongOne(const WeakHandle<Tracked>& weak, const Handle<Tracked>& strong)
{
    // The null test comes first because the last check goes through the pointer. 100 is the value
    // FollowWeakly gave the first object.
    return weak.Get() != nullptr && weak.Get() == strong.Get() && weak->IsIntact(100);
}

[[gnu::noinline]] WeakHandle<Tracked> DuplicateOf(const WeakHandle<Tracked>& weak)
{
    return weak.Duplicate();
}

TEST_F(Handles, WeakHandlesFollowTheirObjectWithoutKeepingItAlive)
{
    constexpr int kCount = 200;
    CollectAndFinalize();
    // Reset after a full round, so that objects left by earlier tests are not counted.
    g_Finalized.store(0);
    std::vector<WeakHandle<Tracked>> weak;
    Handle<Tracked> strong;
    FollowWeakly(weak, strong, kCount);
    CollectAndFinalize();

    // Held elsewhere: still there. Held only weakly: collected, read as null, finalized.
    EXPECT_TRUE(FollowsStrongOne(weak[0], strong));
    int cleared = 0;
    for (const WeakHandle<Tracked>& handle : weak)
        cleared += handle.Get() == nullptr ? 1 : 0;
    // 199 * 95 / 100 is 189 in integer arithmetic. The slack allows for a few objects kept by
    // addresses that happen to remain on the stack.
    EXPECT_GE(cleared, (kCount - 1) * 95 / 100);
    EXPECT_GE(g_Finalized.load(), cleared);
    WeakHandle<Tracked> duplicate = DuplicateOf(weak[0]);
    EXPECT_TRUE(FollowsStrongOne(duplicate, strong));

    // With the last strong handle gone, the original and its duplicate must both go null.
    strong.Reset();
    CollectAndFinalize();
    EXPECT_EQ(weak[0].Get(), nullptr);
    EXPECT_EQ(duplicate.Get(), nullptr);
    EXPECT_TRUE(weak[0]); // the handle itself is still held, and freed by its owner
}

TEST_F(Handles, ReadsStayExactWhileOtherThreadsMakeAndFreeHandles)
{
    constexpr int kHeld = 64;
    std::vector<Handle<Tracked>> held;
    for (int i = 0; i < kHeld; ++i)
        held.emplace_back(Tracked::New(i));
    Tracked* churnTarget = Tracked::New(-1);
    std::atomic<bool> stop{false};
    std::atomic<int> wrongReads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
    {
        threads.emplace_back([&] {
            // Each churning thread attaches before it makes its first handle and detaches after
            // freeing its last.
            Thread* thread = AttachThread(GetDomain());
            while (!stop.load(std::memory_order_relaxed))
            {
                GCHandle handles[32];
                for (GCHandle& handle : handles)
                    handle = NewGCHandle(churnTarget, GCHandleKind::kNormal);
                for (GCHandle handle : handles)
                    FreeGCHandle(handle);
            }
            DetachThread(thread);
        });
    }
    for (int t = 0; t < 3; ++t)
    {
        threads.emplace_back([&] {
            for (int round = 0; round < 2000; ++round)
            {
                for (int i = 0; i < kHeld; ++i)
                {
                    Tracked* read = held[static_cast<size_t>(i)].Get();
                    // A wrong read is a null or another object's number; each reader makes 2000 *
                    // 64 = 128000 reads.
                    if (read == nullptr || read->m_ID != i)
                        wrongReads.fetch_add(1);
                }
            }
        });
    }
    // The readers sit at index 3 and up and are joined first, so handles keep changing until the
    // last read. The first three threads loop until stop is set; joining them before that would
    // never return.
    for (size_t t = 3; t < threads.size(); ++t)
        threads[t].join();
    stop.store(true);
    for (size_t t = 0; t < 3; ++t)
        threads[t].join();
    EXPECT_EQ(wrongReads.load(), 0);
}
}
