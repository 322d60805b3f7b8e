// Reference counting and copy-on-write of records shared with rendering.

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Tests/Support/RecordingAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using kestrum::test::RecordingAllocator;

// Counts destructions in a static, because a destroyed record can no longer be asked about itself.
struct SharedRecord : ThreadSharedObject
{
    SharedRecord() = default;
    // Copies the values but starts the base afresh, so the copy does not inherit the references
    // held on the source.
    SharedRecord(const SharedRecord& other)
        : ThreadSharedObject(),
          values{other.values[0], other.values[1], other.values[2]}
    {
    }
    ~SharedRecord() override { ++s_Destroyed; }
    int values[3] = {1, 2, 3};
    static inline int s_Destroyed = 0;
};

class ThreadSharedObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureMemoryManagerStarted();
        SharedRecord::s_Destroyed = 0;
    }
    // Counts entries in the allocator's record of calls. This tells how many allocations were ever
    // made, where LiveBlocks tells only how many remain.
    size_t CountCalls(const RecordingAllocator& allocator, const char* operation)
    {
        const auto calls = allocator.Calls();
        return std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.operation == operation; });
    }
};

TEST_F(ThreadSharedObjectTest, TheLastReleaseDestroysAndFreesUnderTheGivenLabel)
{
    RecordingAllocator allocator;
    SharedRecord* record = KS_NEW_ALIGNED(SharedRecord, allocator.Label(), 16)();
    // A new record already carries its creator's reference, so one AddRef makes two and it takes
    // two releases to free it.
    EXPECT_EQ(record->GetRefCount(), 1);
    EXPECT_TRUE(record->IsUnique());
    record->AddRef();
    EXPECT_FALSE(record->IsUnique());
    record->Release(allocator.Label());
    // The count went from 2 to 1, so the record must still be alive with its block in place.
    EXPECT_EQ(SharedRecord::s_Destroyed, 0);
    EXPECT_EQ(allocator.LiveBlocks(), 1u);
    record->Release(allocator.Label());
    EXPECT_EQ(SharedRecord::s_Destroyed, 1);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_EQ(CountCalls(allocator, "Deallocate"), 1u);
}

TEST_F(ThreadSharedObjectTest, AnOwnerChangingASharedRecordGetsACopyAndTheHolderKeepsTheOld)
{
    RecordingAllocator allocator;
    SharedRecord* owned = KS_NEW_ALIGNED(SharedRecord, allocator.Label(), 16)();
    // Copying the pointer counts nothing; the second holder's reference comes from the explicit
    // AddRef.
    SharedRecord* renderNode = owned;
    renderNode->AddRef();

    // With a count of 2 this has to copy. It points owned at the copy and gives up the owner's
    // reference to the old record, which leaves each record with a count of 1.
    SharedRecord* writable = MakeThreadSharedObjectUnique(owned, allocator.Label());
    ASSERT_NE(writable, renderNode);
    EXPECT_EQ(owned, writable);
    writable->values[0] = 42;
    EXPECT_EQ(renderNode->values[0], 1) << "the render node still reads the old contents";
    EXPECT_EQ(renderNode->GetRefCount(), 1);
    EXPECT_EQ(owned->GetRefCount(), 1);

    // A second change while the copy is the owner's own copies nothing.
    EXPECT_EQ(MakeThreadSharedObjectUnique(owned, allocator.Label()), writable);
    // One allocation for the first record and one for its copy; a needless second copy would make
    // it 3.
    EXPECT_EQ(CountCalls(allocator, "Allocate"), 2u);

    renderNode->Release(allocator.Label());
    EXPECT_EQ(SharedRecord::s_Destroyed, 1) << "the old record goes with its last holder";
    owned->Release(allocator.Label());
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST_F(ThreadSharedObjectTest, TheDeviceReleasesEachKindWithItsLabel)
{
    NullGfxDevice device;
    const struct
    {
        // Pointers to members let one loop drive all three release methods. A method takes no
        // label, so each row pairs it with the label its record is allocated under.
        void (GfxDevice::*release)(ThreadSharedObject*);
        MemoryLabel label;
    } kinds[] = {
        {&GfxDevice::ReleaseSharedMeshData, MemoryLabel::VertexData},
        {&GfxDevice::ReleaseSharedTextureData, MemoryLabel::Texture},
        {&GfxDevice::ReleaseAsyncCommandArg, MemoryLabel::TempJobAlloc},
    };
    for (const auto& kind : kinds)
    {
        SharedRecord::s_Destroyed = 0;
        SharedRecord* record = KS_NEW_ALIGNED(SharedRecord, kind.label, 16)();
        // The second reference separates the two effects of a release: the first call may only
        // lower the count, the second must destroy the record.
        record->AddRef();
        (device.*kind.release)(record);
        EXPECT_EQ(SharedRecord::s_Destroyed, 0);
        (device.*kind.release)(record);
        EXPECT_EQ(SharedRecord::s_Destroyed, 1);
    }
}
}
