#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/GCHandles.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "TrackedObject.h"

#include <stdexcept>
#include <vector>

namespace CollectorFixtures
{
// An owner of an engine record, as a coroutine or an operation handle is: its finalizer releases
// the record (counted per record number) and checks the partner it points to, which must still be
// intact when the finalizer runs.
class RecordOwner : public corvane::Object
{
    CORVANE_CLASS(RecordOwner, corvane::Object)
    void Finalize() override;
    int32_t m_Record = -1;
    bool m_ThrowOnRelease = false;
    Tracked* m_Partner = nullptr;
};

// Below an owner: inherits the releasing finalizer.
class DerivedRecordOwner : public RecordOwner
{
    CORVANE_CLASS(DerivedRecordOwner, RecordOwner)
};

// Below an owner, with a finalizer of its own: back on the collector's finalizer table.
class OwnerWithOwnFinalizer : public RecordOwner
{
    CORVANE_CLASS(OwnerWithOwnFinalizer, RecordOwner)
};

std::vector<int> g_Releases;
int g_BrokenPartners = 0;

void RecordOwner::Finalize()
{
    if (m_Record < 0 || static_cast<size_t>(m_Record) >= g_Releases.size())
        return;
    ++g_Releases[static_cast<size_t>(m_Record)];
    if (m_Partner == nullptr || !m_Partner->IsIntact(m_Record))
        ++g_BrokenPartners;
    if (m_ThrowOnRelease)
        throw std::runtime_error("release failed");
}
}

using namespace corvane;
using namespace CollectorFixtures;

CORVANE_DEFINE_CLASS(CollectorFixtures::RecordOwner, CollectorAssembly, "Tests", "RecordOwner", kClassPublic,
                     WithReleaseFinalizer(), CORVANE_FIELD(m_Record, kFieldPublic),
                     CORVANE_FIELD(m_Partner, kFieldPublic))
CORVANE_DEFINE_CLASS(CollectorFixtures::DerivedRecordOwner, CollectorAssembly, "Tests", "DerivedRecordOwner",
                     kClassPublic)
CORVANE_DEFINE_CLASS(CollectorFixtures::OwnerWithOwnFinalizer, CollectorAssembly, "Tests", "OwnerWithOwnFinalizer",
                     kClassPublic, WithFinalizer())

namespace
{
using kestrum::test::ClearStaleStack;
using kestrum::test::CorvaneTest;

class ReleaseFinalizers : public CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        CollectAndFinalize();
        g_BrokenPartners = 0;
    }
    void TearDown() override { g_Releases.clear(); }

    static void CollectAndFinalize()
    {
        ClearStaleStack();
        for (int i = 0; i < 4; ++i)
        {
            Collect();
            RunPendingFinalizers();
        }
    }
};

// Owners of records 0..count-1, each with its partner; every holdEvery-th one (0: none) is held
// by a handle of the given kind. Made in their own frame, so that no pointer stays on the test's
// stack.
[[gnu::noinline]] std::vector<GCHandle> MakeOwners(const Class& klass, int count, int holdEvery, GCHandleKind kind,
                                                   bool throwOnRelease = false)
{
    g_Releases.assign(static_cast<size_t>(count), 0);
    std::vector<GCHandle> handles;
    for (int i = 0; i < count; ++i)
    {
        auto* owner = static_cast<RecordOwner*>(NewObject(klass));
        owner->m_Record = i;
        owner->m_Partner = Tracked::New(i);
        owner->m_ThrowOnRelease = throwOnRelease;
        if (holdEvery > 0 && i % holdEvery == 0)
            handles.push_back(NewGCHandle(owner, kind));
    }
    return handles;
}

int CountReleases(int times)
{
    int count = 0;
    for (int releases : g_Releases)
        count += releases == times ? 1 : 0;
    return count;
}

TEST_F(ReleaseFinalizers, TheFlagIsInheritedAndAnOwnFinalizerTakesTheTable)
{
    struct Case
    {
        const Class& klass;
        bool hasFinalizer;
        bool onlyReleases;
    };
    const Case cases[] = {
        {ClassOf<RecordOwner>(), true, true},
        {ClassOf<DerivedRecordOwner>(), true, true},
        {ClassOf<OwnerWithOwnFinalizer>(), true, false},
        {ClassOf<Tracked>(), true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.klass.GetName());
        EXPECT_EQ(c.klass.HasFinalizer(), c.hasFinalizer);
        EXPECT_EQ(c.klass.HasReleaseFinalizer(), c.onlyReleases);
    }
}

TEST_F(ReleaseFinalizers, EachUnreachableOwnerIsReleasedOnceAndNeverWhileAHandleHoldsIt)
{
    // More owners than the release queue first has room for, so that it grows on the way.
    constexpr int kCount = 20000;
    constexpr int kHoldEvery = 10;
    for (const Class* klass : {&ClassOf<RecordOwner>(), &ClassOf<DerivedRecordOwner>()})
    {
        SCOPED_TRACE(klass->GetName());
        const std::vector<GCHandle> handles = MakeOwners(*klass, kCount, kHoldEvery, GCHandleKind::kNormal);
        CollectAndFinalize();
        for (int i = 0; i < kCount; i += kHoldEvery)
            ASSERT_EQ(g_Releases[static_cast<size_t>(i)], 0) << "record " << i << " released while held";
        // The collector is conservative: a stray word may keep a few alive, never most of them.
        EXPECT_GE(CountReleases(1), (kCount - kCount / kHoldEvery) * 99 / 100);
        EXPECT_EQ(CountReleases(1) + CountReleases(0), kCount);
        EXPECT_EQ(g_BrokenPartners, 0);

        for (GCHandle handle : handles)
            FreeGCHandle(handle);
        CollectAndFinalize();
        EXPECT_GE(CountReleases(1), kCount * 99 / 100);
        EXPECT_EQ(CountReleases(1) + CountReleases(0), kCount);
        EXPECT_EQ(g_BrokenPartners, 0);
    }
}

TEST_F(ReleaseFinalizers, AWeakHandleIsClearedAndTheOwnerStillReleasedOnce)
{
    constexpr int kCount = 200;
    const std::vector<GCHandle> handles = MakeOwners(ClassOf<RecordOwner>(), kCount, 1, GCHandleKind::kWeak);
    CollectAndFinalize();
    int cleared = 0;
    for (GCHandle handle : handles)
    {
        cleared += GetGCHandleTarget(handle) == nullptr ? 1 : 0;
        FreeGCHandle(handle);
    }
    EXPECT_GE(cleared, kCount * 9 / 10);
    EXPECT_GE(CountReleases(1), cleared);
    EXPECT_EQ(CountReleases(1) + CountReleases(0), kCount);
    EXPECT_EQ(g_BrokenPartners, 0);
}

TEST_F(ReleaseFinalizers, AReleaseThatThrowsIsReportedAndNotRunAgain)
{
    constexpr int kCount = 50;
    MakeOwners(ClassOf<RecordOwner>(), kCount, 0, GCHandleKind::kNormal, true);
    kestrum::test::RuntimeErrorRecorder errors;
    CollectAndFinalize();
    CollectAndFinalize();
    EXPECT_GE(CountReleases(1), kCount * 9 / 10);
    EXPECT_EQ(CountReleases(1) + CountReleases(0), kCount);
    EXPECT_EQ(errors.Count("finalizer"), CountReleases(1));
}

TEST_F(ReleaseFinalizers, WaitingOwnersAreCountedAndABoundedRunTakesSome)
{
    constexpr int kCount = 3000;
    MakeOwners(ClassOf<RecordOwner>(), kCount, 0, GCHandleKind::kNormal);
    ClearStaleStack();
    // The first collection finds them; the next one at the latest hands them to the queue.
    Collect();
    Collect();
    const size_t waiting = GetPendingFinalizerCount();
    EXPECT_GE(waiting, static_cast<size_t>(kCount * 9 / 10));
    EXPECT_EQ(RunPendingFinalizers(1000, -1), 1000);
    EXPECT_EQ(GetPendingFinalizerCount(), waiting - 1000);
    EXPECT_EQ(CountReleases(1), 1000);
    CollectAndFinalize();
    EXPECT_EQ(GetPendingFinalizerCount(), 0u);
    EXPECT_EQ(CountReleases(1) + CountReleases(0), kCount);
    EXPECT_EQ(g_BrokenPartners, 0);
}
}
