#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RecordingAllocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using kestrum::test::EnsureObjectModelStarted;

std::vector<std::string> g_Calls;
// Keyed by address, so entries mean nothing once their objects are gone; SetUp empties the map for
// each test.
std::map<const Object*, int32_t> g_ExecutionOrders;

// An object that claims a class ID of the build and records its checks and awakes.
class StandIn : public EditorExtension
{
public:
    StandIn(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    // Answers from the field, so one C++ type can pose as a texture, a script or a game object.
    int32_t GetDynamicClassID() const override { return classID; }
    void CheckConsistency() override { g_Calls.push_back("check " + name); }
    void AwakeFromLoad(int32_t mode) override
    {
        g_Calls.push_back("awake " + name + " " + std::to_string(mode));
        // Runs after the call is logged, so the awake shows up whatever the hook destroys.
        if (onAwake)
            onAwake();
    }

    int32_t classID = 0;
    std::string name;
    std::function<void()> onAwake;
};

StandIn* NewStandIn(int32_t classID, const char* name)
{
    auto* object = static_cast<StandIn*>(ProduceObjectOfClass<StandIn>(MemoryLabel::BaseObject, kCreateObjectDefault));
    // Filled in before registration, so the object never registers with the default class ID of 0.
    object->classID = classID;
    object->name = name;
    Object::RegisterWithNewInstanceID(object);
    return object;
}

int32_t OrderOf(Object& object)
{
    // An object without an entry gets one of 0, so scripts for which a test sets no order all tie.
    return g_ExecutionOrders[&object];
}

class PostLoadAwakeQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        g_Calls.clear();
        g_ExecutionOrders.clear();
        SetScriptExecutionOrderFunction(&OrderOf);
    }
    void TearDown() override
    {
        // The function is global state: left installed, it would still be called after this
        // fixture's tests.
        SetScriptExecutionOrderFunction(nullptr);
        for (StandIn* object : m_Objects)
            DeleteObjectImmediately(object);
    }
    StandIn* Make(int32_t classID, const char* name)
    {
        m_Objects.push_back(NewStandIn(classID, name));
        return m_Objects.back();
    }

    // Objects that TearDown destroys. One that a test destroys itself must stay out of the list,
    // or it would be deleted twice; the victims below are therefore made without Make.
    std::vector<StandIn*> m_Objects;
};

TEST_F(PostLoadAwakeQueueTest, KindsAwakeInBucketOrder)
{
    // Several classes may share a bucket: 1, 4 and 20 all map to 7, and 18 joins 28 in bucket 2.
    const struct
    {
        int32_t classID;
        int bucket;
    } cases[] = {{129, 0}, {156, 1}, {28, 2}, {223, 3}, {224, 4}, {54, 5},  {50, 5},
                 {61, 6},  {1, 7},   {4, 7},  {20, 7},  {95, 8},  {114, 9}, {18, 2}};
    for (const auto& testCase : cases)
        EXPECT_EQ(PostLoadAwakeQueue::BucketOfClass(testCase.classID), testCase.bucket) << testCase.classID;

    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    // Added as buckets 9, 7, 2 and 0, the reverse of the expected order, so the log cannot match
    // by insertion order alone.
    queue.Add(*Make(114, "script"));
    queue.Add(*Make(1, "gameObject"));
    queue.Add(*Make(28, "texture"));
    queue.Add(*Make(129, "settings"));
    // The 3 is handed to each AwakeFromLoad and ends its log entry. Here each object is checked
    // right before its own awake, not bucket by bucket as AwakeAll does.
    queue.AwakeFromLoadAll(3, ConsistencyCheck::kRun);
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"check settings", "awake settings 3", "check texture", "awake texture 3",
                                        "check gameObject", "awake gameObject 3", "check script", "awake script 3"}));
    queue.Clear();
    EXPECT_EQ(queue.GetBucketSize(9), 0u);
}

TEST_F(PostLoadAwakeQueueTest, ScriptsAwakeByExecutionOrderThenHigherInstanceIDFirst)
{
    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    StandIn* late = Make(114, "late");
    StandIn* first = Make(114, "first");
    StandIn* tieOlder = Make(114, "tieOlder");
    StandIn* tieNewer = Make(114, "tieNewer");
    // Sorted upwards this gives -10, 5, 7, 7: first, then late, and the instance ID decides
    // between the two sevens.
    g_ExecutionOrders = {{late, 5}, {first, -10}, {tieOlder, 7}, {tieNewer, 7}};
    for (StandIn* object : {late, tieOlder, first, tieNewer})
        queue.Add(*object);
    queue.AwakeFromLoadAll(8, ConsistencyCheck::kSkip);
    // Run-time IDs count down: the newer object has the lower ID, so the older one goes first.
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"awake first 8", "awake late 8", "awake tieOlder 8", "awake tieNewer 8"}));
}

TEST_F(PostLoadAwakeQueueTest, AnObjectDestroyedByAnEarlierAwakeIsSkipped)
{
    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    // Classes 1 and 4 share bucket 7, so the victim dies while its own bucket is being run. The
    // queue has to notice this before it calls the victim.
    StandIn* destroyer = Make(1, "destroyer");
    StandIn* victim = NewStandIn(4, "victim");
    destroyer->onAwake = [victim] { DeleteObjectImmediately(victim); };
    queue.Add(*destroyer);
    queue.Add(*victim);
    queue.AwakeFromLoadAll(3, ConsistencyCheck::kSkip);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"awake destroyer 3"}));
}
}

namespace
{
// An object produced for a load: it carries its ID but is not in the instance-ID map yet.
StandIn* NewLoadedStandIn(int32_t classID, const char* name, int32_t instanceID)
{
    auto* object =
        static_cast<StandIn*>(ProduceObjectOfClass<StandIn>(MemoryLabel::BaseObject, kCreateObjectFromNonMainThread));
    object->classID = classID;
    object->name = name;
    object->SetInstanceID(instanceID);
    // Comes after classID is set, since GetDynamicClassID answers from that field.
    object->SetClassIDFromDynamicType();
    return object;
}

TEST_F(PostLoadAwakeQueueTest, IntegrationRegistersTheBatchThenAwakesEachBucketByInstanceID)
{
    // The IDs run against the order of the Add calls: scriptHigh is queued before scriptLow, and
    // the victim (30006) before the destroyer (30004), yet the lower ID of each pair goes first.
    StandIn* scriptHigh = NewLoadedStandIn(114, "scriptHigh", 30008);
    StandIn* scriptLow = NewLoadedStandIn(114, "scriptLow", 30002);
    StandIn* texture = NewLoadedStandIn(28, "texture", 30010);
    StandIn* victim = NewLoadedStandIn(4, "victim", 30006);
    StandIn* destroyer = NewLoadedStandIn(1, "destroyer", 30004);
    destroyer->onAwake = [victim] { DeleteObjectImmediately(victim); };
    // Execution orders do not matter to a load's integration.
    g_ExecutionOrders = {{scriptHigh, -10}, {scriptLow, 5}};
    // The victim is left out because the destroyer's hook deletes it.
    m_Objects = {scriptHigh, scriptLow, texture, destroyer};

    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    queue.Reserve(5);
    for (StandIn* object : {scriptHigh, victim, texture, scriptLow, destroyer})
        queue.Add(*object);
    // Add only queues the object; its ID resolves once RegisterAll has run.
    EXPECT_EQ(InstanceIDToObject(30002), nullptr);
    queue.RegisterAll();
    for (StandIn* object : {scriptHigh, scriptLow, texture, victim, destroyer})
        EXPECT_EQ(InstanceIDToObject(object->GetInstanceID()), object);
    // Passes mode 3 by itself. The victim is checked but not awoken, because the destroyer deletes
    // it between the two passes over bucket 7.
    queue.AwakeAll();
    // Each bucket is checked for consistency, then awoken: objects read from a file repair what
    // their data left inconsistent before any of them wakes.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"check texture", "awake texture 3", "check destroyer", "check victim",
                                                 "awake destroyer 3", "check scriptLow", "check scriptHigh",
                                                 "awake scriptLow 3", "awake scriptHigh 3"}));
    queue.Clear();
}

// A batch announced up front takes room for what it holds, whichever buckets its objects fall in,
// not the announced count in every bucket.
TEST_F(PostLoadAwakeQueueTest, AnnouncedBatchHoldsAtMostTwiceItsEntries)
{
    constexpr size_t kCount = 900;
    // The objects are made once and get new class IDs for each case.
    for (size_t i = 0; i < kCount; ++i)
        Make(28, "object");
    const struct
    {
        const char* name;
        std::vector<int32_t> classIDs; // given to the objects in turn
    } cases[] = {
        {"one bucket", {28}},
        {"two buckets", {28, 1}},
        {"nine buckets", {156, 28, 223, 224, 54, 61, 1, 95, 114}},
    };
    for (const auto& testCase : cases)
    {
        // Declared outside the queue's scope, so it outlives the queue and can be asked afterwards
        // whether the destructor freed everything.
        kestrum::test::RecordingAllocator allocator;
        {
            PostLoadAwakeQueue queue(allocator.Label());
            queue.Reserve(kCount);
            for (size_t i = 0; i < kCount; ++i)
            {
                // With nine classes the 900 objects fall into nine buckets of 100 each; with two,
                // into two of 450.
                m_Objects[i]->classID = testCase.classIDs[i % testCase.classIDs.size()];
                queue.Add(*m_Objects[i]);
            }
            size_t queued = 0;
            for (int bucket = 0; bucket < PostLoadAwakeQueue::kBucketCount; ++bucket)
                queued += queue.GetBucketSize(bucket);
            EXPECT_EQ(queued, kCount) << testCase.name;
            // The limit is 1800 entries. Reserving 900 in each of the nine buckets would take
            // 8100.
            EXPECT_LE(allocator.LiveBytes(), 2 * kCount * sizeof(PostLoadAwakeQueue::Entry)) << testCase.name;
            if (testCase.classIDs.size() == 1)
            {
                // A batch that falls in one bucket gets a block of exactly 900 entries, with no
                // growth beyond the announced count.
                EXPECT_EQ(allocator.LargestRequest(), kCount * sizeof(PostLoadAwakeQueue::Entry)) << testCase.name;
            }
        }
        EXPECT_EQ(allocator.LiveBlocks(), 0u) << testCase.name;
    }
}
}
