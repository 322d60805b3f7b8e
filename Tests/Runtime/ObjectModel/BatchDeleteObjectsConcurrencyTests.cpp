// The batch-delete thread frees what it is handed and is joined when stopped.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/BatchDeleteObjects.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace kestrum::test;

namespace
{
std::atomic<int> s_Destroyed{0};

// An object whose teardown already ran: only its destructor and memory are left.
class CountedObject : public Object
{
public:
    CountedObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    ~CountedObject() override { ++s_Destroyed; }
};

TEST(BatchDeleteObjectsTest, FreesEveryQueuedObjectBeforeTheStopReturns)
{
    EnsureObjectModelStarted();
    s_Destroyed = 0;
    ASSERT_TRUE(StartBatchDeleteThread());
    EXPECT_TRUE(IsBatchDeleteThreadRunning());
    constexpr int kBatches = 20;
    constexpr int kPerBatch = 50;
    for (int batch = 0; batch < kBatches; ++batch)
    {
        std::vector<Object*> objects;
        for (int i = 0; i < kPerBatch; ++i)
            objects.push_back(
                KS_NEW(CountedObject, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault));
        BatchDeleteObjectsAfterCleanup(objects.data(), objects.size());
    }
    StopBatchDeleteThread();
    EXPECT_FALSE(IsBatchDeleteThreadRunning());
    EXPECT_EQ(s_Destroyed.load(), kBatches * kPerBatch);
}

TEST(BatchDeleteObjectsTest, WithoutTheThreadObjectsAreFreedAtOnce)
{
    EnsureObjectModelStarted();
    s_Destroyed = 0;
    Object* object = KS_NEW(CountedObject, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    BatchDeleteObjectsAfterCleanup(&object, 1);
    EXPECT_EQ(s_Destroyed.load(), 1);
}
}
