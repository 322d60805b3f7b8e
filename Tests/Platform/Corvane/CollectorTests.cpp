#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/GCHandles.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "TrackedObject.h"

#include <atomic>
#include <vector>

namespace CollectorFixtures
{
// A script wrapper of an engine object: instance ID and native address after the header.
class Wrapper : public corvane::Object
{
    CORVANE_CLASS(Wrapper, corvane::Object)
    void Finalize() override { g_Finalized.fetch_add(1); }
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
};
}

using namespace corvane;
using namespace CollectorFixtures;

CORVANE_DEFINE_CLASS(CollectorFixtures::Wrapper, CollectorAssembly, "Tests", "Wrapper", kClassPublic, WithFinalizer(),
                     CORVANE_FIELD(m_InstanceID, kFieldPublic), CORVANE_FIELD(m_CachedPtr, kFieldPublic))

namespace
{
using kestrum::test::ClearStaleStack;
using kestrum::test::CorvaneTest;

class Collector : public CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        CollectAndFinalize();
        g_Finalized.store(0);
    }
    void TearDown() override { SetCollectOnEveryAllocation(false); }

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

// Made in their own frame so that no pointer to them stays on the test's stack.
[[gnu::noinline]] std::vector<GCHandle> MakeHandledObjects(int count, int collectEvery)
{
    std::vector<GCHandle> handles;
    handles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        handles.push_back(NewGCHandle(Tracked::New(i)));
        if (collectEvery > 0 && i % collectEvery == 0)
            Collect();
    }
    return handles;
}

bool AllIntact(const std::vector<GCHandle>& handles)
{
    for (size_t i = 0; i < handles.size(); ++i)
    {
        auto* tracked = static_cast<Tracked*>(GetGCHandleTarget(handles[i]));
        if (tracked == nullptr || !tracked->IsIntact(static_cast<int32_t>(i)))
            return false;
    }
    return true;
}

TEST_F(Collector, ObjectsHeldOnlyByHandlesSurviveCollectionsAndAreFinalizedOnceFreed)
{
    constexpr int kCount = 100000;
    const std::vector<GCHandle> handles = MakeHandledObjects(kCount, 5000);
    CollectAndFinalize();
    EXPECT_EQ(g_Finalized.load(), 0);
    // Fresh allocations would reuse the memory of anything wrongly collected.
    for (GCHandle churn : MakeHandledObjects(1000, 0))
        FreeGCHandle(churn);
    EXPECT_TRUE(AllIntact(handles));

    const int before = g_Finalized.load();
    for (GCHandle handle : handles)
        FreeGCHandle(handle);
    kestrum::test::RuntimeErrorRecorder errors;
    EXPECT_EQ(GetGCHandleTarget(handles[0]), nullptr);
    EXPECT_EQ(errors.Count("stale"), 1);
    CollectAndFinalize();
    // The collector is conservative: a stray word may keep a handful alive, never most of them.
    EXPECT_GE(g_Finalized.load() - before, kCount * 99 / 100);
    EXPECT_LE(g_Finalized.load() - before, kCount + 1000);
}

TEST_F(Collector, ObjectsSurviveACollectionAfterEveryAllocation)
{
    SetCollectOnEveryAllocation(true);
    const std::vector<GCHandle> handles = MakeHandledObjects(300, 0);
    // A chain reachable only from its head, built while every allocation collects.
    Handle<Tracked> head(Tracked::New(1000));
    for (int i = 0; i < 200; ++i)
    {
        Tracked* next = Tracked::New(1001 + i);
        next->m_Next = head->m_Next;
        head->m_Next = next;
    }
    SetCollectOnEveryAllocation(false);
    CollectAndFinalize();
    EXPECT_TRUE(AllIntact(handles));
    int length = 0;
    for (Tracked* walk = head->m_Next; walk != nullptr; walk = walk->m_Next)
        length += walk->IsIntact(1000 + 200 - length) ? 1 : 0;
    EXPECT_EQ(length, 200);
    for (GCHandle handle : handles)
        FreeGCHandle(handle);
}

[[gnu::noinline]] GCHandle MakeBoundWrapper(void* native)
{
    auto* wrapper = static_cast<Wrapper*>(NewObject(ClassOf<Wrapper>()));
    wrapper->m_InstanceID = -12;
    wrapper->m_CachedPtr = native;
    return NewGCHandle(wrapper);
}

// What destroying the engine object does: clear the wrapper's fields and free its handle. In its own
// frame, so that an optimised build keeps no copy of the wrapper's address on the test's stack.
[[gnu::noinline]] void DestroyBoundObject(GCHandle handle, const int* native)
{
    auto* wrapper = static_cast<Wrapper*>(GetGCHandleTarget(handle));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_CachedPtr, native);
    wrapper->m_InstanceID = 0;
    wrapper->m_CachedPtr = nullptr;
    FreeGCHandle(handle);
}

TEST_F(Collector, AWrapperWhoseEngineObjectIsDestroyedIsFinalizedOnce)
{
    int native = 0;
    const GCHandle handle = MakeBoundWrapper(&native);
    CollectAndFinalize();
    EXPECT_EQ(g_Finalized.load(), 0);

    DestroyBoundObject(handle, &native);
    CollectAndFinalize();
    EXPECT_EQ(g_Finalized.load(), 1);
    CollectAndFinalize();
    EXPECT_EQ(g_Finalized.load(), 1);
}

[[gnu::noinline]] void FillRooted(RootedVector<Tracked*>& rooted, int count)
{
    for (int i = 0; i < count; ++i)
        rooted.push_back(Tracked::New(i));
}

TEST_F(Collector, RootedContainersKeepTheirElementsAlive)
{
    auto* rooted = new RootedVector<Tracked*>; // native memory, as an engine record would hold it
    FillRooted(*rooted, 5000);
    CollectAndFinalize();
    EXPECT_EQ(g_Finalized.load(), 0);
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE((*rooted)[static_cast<size_t>(i)]->IsIntact(i)) << i;
    delete rooted;
    CollectAndFinalize();
    EXPECT_GE(g_Finalized.load(), 5000 * 99 / 100);
}

TEST_F(Collector, HandlesAreNumberedFromOneAndFreedOnesReadAsNull)
{
    kestrum::test::RuntimeErrorRecorder errors;
    EXPECT_EQ(NewGCHandle(nullptr), 0u);
    EXPECT_EQ(GetGCHandleTarget(0), nullptr);
    Tracked* tracked = Tracked::New(7);
    const int live = GetLiveGCHandleCount();
    const GCHandle first = NewGCHandle(tracked);
    const GCHandle second = NewGCHandle(tracked);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(GetGCHandleTarget(first), tracked);
    EXPECT_EQ(GetLiveGCHandleCount(), live + 2);
    FreeGCHandle(first);
    FreeGCHandle(first); // twice: refused and reported
    EXPECT_EQ(GetGCHandleTarget(first), nullptr);
    EXPECT_EQ(GetGCHandleTarget(second), tracked);
    FreeGCHandle(second);
    EXPECT_EQ(GetLiveGCHandleCount(), live);
    FreeGCHandle(0xFFFFFFF0u); // never made
    EXPECT_EQ(errors.Count("stale"), 3);
}

TEST_F(Collector, HandleOwnersFreeTheirHandleAndMoveIt)
{
    const int live = GetLiveGCHandleCount();
    {
        Handle<Tracked> owner(Tracked::New(3));
        EXPECT_EQ(GetLiveGCHandleCount(), live + 1);
        Handle<Tracked> moved(std::move(owner));
        EXPECT_FALSE(owner);
        ASSERT_TRUE(moved);
        EXPECT_TRUE(moved->IsIntact(3));
        Handle<Tracked> second = moved.Duplicate();
        EXPECT_EQ(second.Get(), moved.Get());
        EXPECT_EQ(GetLiveGCHandleCount(), live + 2);
    }
    EXPECT_EQ(GetLiveGCHandleCount(), live);
}

// Garbage of about that many bytes in small scanned arrays, as a load makes script objects; made in
// its own frame so that nothing of it stays reachable.
[[gnu::noinline]] void MakeGarbage(size_t bytes)
{
    constexpr int64_t kSlots = 8;
    constexpr size_t kBytesEach = Array<Object*>::kElementsOffset + kSlots * sizeof(Object*);
    for (size_t made = 0; made < bytes; made += kBytesEach)
        Array<Object*>::New(kSlots)->UncheckedAt(0) = nullptr;
}

TEST_F(Collector, AnInitialHeapsWorthOfGarbageIsCollectedOnlyOnceTheHeapIsFull)
{
    const size_t initial = GetCollectorSettings().initialHeapBytes;
    ASSERT_GE(initial, size_t{8} << 20);
    EXPECT_GE(GetReservedHeapSize(), initial);
    struct Case
    {
        // Garbage made after a collection, in quarters of the initial heap.
        int quarters;
        bool collects;
    };
    const Case cases[] = {{1, false}, {2, false}, {12, true}, {12, true}};
    size_t heapAfterCollecting = 0;
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.quarters);
        CollectAndFinalize();
        const uint64_t before = GetCollectionCount();
        MakeGarbage(initial / 4 * static_cast<size_t>(item.quarters));
        EXPECT_EQ(GetCollectionCount() > before, item.collects);
        // Once collections run, the heap holds what the garbage needs and grows no further with it.
        if (item.collects && heapAfterCollecting != 0)
            EXPECT_LE(GetHeapSize(), heapAfterCollecting + initial / 4);
        if (item.collects)
            heapAfterCollecting = GetHeapSize();
    }
}
}
