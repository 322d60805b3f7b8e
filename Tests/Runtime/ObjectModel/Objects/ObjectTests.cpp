#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/FakeScriptingRuntime.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::EnsureObjectModelStarted;
using kestrum::test::FakePersistentManager;
using kestrum::test::FakeScriptingRuntime;

Object* NewEditorExtension(MemoryLabel label = MemoryLabel::BaseObject)
{
    return ClassRegistry::Produce(EditorExtension::kClassID, 0, label, kCreateObjectDefault);
}

// An object whose dynamic class is Component (2), which derives from EditorExtension (18).
class ComponentLike : public EditorExtension
{
public:
    ComponentLike(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int32_t GetDynamicClassID() const override { return 2; }
    void CleanupBeforeDelete() override
    {
        cleanupSawID = GetInstanceID();
        cleanupFoundSelf = InstanceIDToObject(GetInstanceID()) == this;
    }

    int32_t cleanupSawID = 0;
    bool cleanupFoundSelf = true;
};

ComponentLike* NewComponentLike()
{
    Object* object = ProduceObjectOfClass<ComponentLike>(MemoryLabel::BaseObject, kCreateObjectDefault);
    return static_cast<ComponentLike*>(Object::RegisterWithNewInstanceID(object));
}

class ObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

// Each case runs in a fresh process, where no object was made yet.
class ObjectDeathTest : public ObjectTest
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ObjectTest::SetUp();
    }
};

TEST_F(ObjectDeathTest, RunTimeIDsCountDownFromMinus12AndContinueBelowTheFloor)
{
    EXPECT_EXIT(
        {
            FakePersistentManager persistentManager;
            const int32_t first = NewEditorExtension()->GetInstanceID();
            const int32_t second = NewEditorExtension()->GetInstanceID();
            RaiseInstanceIDFloor();
            const int32_t third = NewEditorExtension()->GetInstanceID();
            // The counter is below the floor now: raising it again changes nothing.
            RaiseInstanceIDFloor();
            const int32_t fourth = NewEditorExtension()->GetInstanceID();
            fprintf(stderr, "ids %d %d %d %d floor %d\n", first, second, third, fourth,
                    persistentManager.highestInstanceID);
            exit(0);
        },
        ::testing::ExitedWithCode(0), "ids -12 -14 -10002 -10004 floor 10000");
}

#ifndef NDEBUG
TEST_F(ObjectDeathTest, ChangingTheMapOffTheMainThreadStopsDebugBuilds)
{
    // The main thread reads the map without the lock, so every other thread must leave it alone.
    EXPECT_DEATH(
        {
            std::thread worker([] { NewEditorExtension(); });
            worker.join();
        },
        "changed off the main thread");
    EXPECT_DEATH(
        {
            Object* object = NewEditorExtension();
            std::thread worker([object] { DeleteObjectImmediately(object); });
            worker.join();
        },
        "changed off the main thread");
}
#endif

TEST_F(ObjectTest, ObjectsMadeForALoadMayBeCreatedAndDeletedOffTheMainThread)
{
    // A load produces objects on the loading thread and hands them over for registration; one that
    // fails to load is deleted there without ever touching the map.
    Object* produced = nullptr;
    std::thread loader([&produced] {
        LockObjectCreation();
        const int32_t instanceID = AllocateRuntimeInstanceID();
        UnlockObjectCreation();
        produced = ClassRegistry::Produce(EditorExtension::kClassID, instanceID, MemoryLabel::BaseObject,
                                          kCreateObjectFromNonMainThread);
        Object* failed = ClassRegistry::Produce(EditorExtension::kClassID, instanceID - 1000000,
                                                MemoryLabel::BaseObject, kCreateObjectFromNonMainThread);
        DeleteObjectImmediately(failed);
    });
    loader.join();
    ASSERT_NE(produced, nullptr);
    EXPECT_EQ(InstanceIDToObject(produced->GetInstanceID()), nullptr);
    Object::RegisterInstanceID(produced);
    EXPECT_EQ(InstanceIDToObject(produced->GetInstanceID()), produced);
    DeleteObjectImmediately(produced);
}

TEST_F(ObjectTest, LookupsGoToThePersistentManagerOnlyForMissingPositiveIDs)
{
    FakePersistentManager persistentManager;
    Object* live = NewEditorExtension();
    Object* deleted = NewEditorExtension();
    const int32_t deletedID = deleted->GetInstanceID();
    DeleteObjectImmediately(deleted);

    const struct
    {
        const char* name;
        int32_t instanceID;
        Object* expected;
        std::vector<int32_t> loadRequests;
    } rows[] = {
        {"zero", 0, nullptr, {}},
        {"live run-time object", live->GetInstanceID(), live, {}},
        {"deleted run-time object", deletedID, nullptr, {}},
        {"unknown negative", -999998, nullptr, {}},
        {"unknown positive", 4242, nullptr, {4242}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        persistentManager.loadRequests.clear();
        EXPECT_EQ(InstanceIDToObject(row.instanceID), row.expected);
        EXPECT_EQ(persistentManager.loadRequests, row.loadRequests);
    }
    DeleteObjectImmediately(live);
}

// What a camera's cleanup asks of its target texture while the delete holds the object lock: the
// object when it is in memory, and nothing is loaded for the question.
TEST_F(ObjectTest, FindingALoadedObjectNeverAsksThePersistentManagerToLoad)
{
    FakePersistentManager persistentManager;
    persistentManager.AddStoredObject(20004, EditorExtension::kClassID);
    Object* live = NewEditorExtension();
    EXPECT_EQ(FindLoadedObject(live->GetInstanceID()), live);
    EXPECT_EQ(FindLoadedObject(0), nullptr);
    EXPECT_EQ(FindLoadedObject(20004), nullptr) << "stored, but not in memory";
    EXPECT_TRUE(persistentManager.loadRequests.empty());
    DeleteObjectImmediately(live);
}

TEST_F(ObjectTest, AnObjectLoadedByIDIsServedByTheMapAfterwards)
{
    FakePersistentManager persistentManager;
    persistentManager.AddStoredObject(20002, EditorExtension::kClassID);

    Object* loaded = InstanceIDToObject(20002);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 20002);
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ(InstanceIDToObject(20002), loaded);
    EXPECT_EQ(persistentManager.loadRequests, std::vector<int32_t>{20002});

    // Deleting it drops its file binding for good, so the ID resolves to nothing afterwards.
    DeleteObjectImmediately(loaded);
    ASSERT_EQ(persistentManager.unpersistentRequests.size(), 1u);
    EXPECT_EQ(persistentManager.unpersistentRequests[0], std::make_pair(20002, UnpersistMode::kDestroyStoredObject));
    EXPECT_EQ(InstanceIDToObject(20002), nullptr);
}

TEST_F(ObjectTest, WithoutAPersistentManagerMissingPositiveIDsAreNull)
{
    ASSERT_EQ(GetInstalledPersistentManager(), nullptr);
    EXPECT_EQ(InstanceIDToObject(77778), nullptr);
    EXPECT_FALSE(IsInstanceIDReachable(77778));
}

TEST_F(ObjectTest, LoadingThreadLookups)
{
    FakePersistentManager persistentManager;
    persistentManager.AddStoredObject(30002, EditorExtension::kClassID);
    Object* live = NewEditorExtension();

    // The loading thread's forms look under the lock and never load through the main-thread path.
    EXPECT_EQ(InstanceIDToObjectForLoading(live->GetInstanceID(), InstanceIDLookupLock::kLocked), live);
    EXPECT_EQ(InstanceIDToObjectForLoading(30002, InstanceIDLookupLock::kLocked), nullptr);
    Object* read = InstanceIDToObjectOnThread(30002, LookupThread::kLoadingThread);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(persistentManager.threadedReadRequests, std::vector<int32_t>{30002});
    EXPECT_TRUE(persistentManager.loadRequests.empty());
    // Read but not integrated: not in the map, yet found as the object being loaded.
    EXPECT_EQ(InstanceIDToObjectForLoading(30002, InstanceIDLookupLock::kLocked), read);
    EXPECT_TRUE(IsInstanceIDReachable(30002));
    EXPECT_TRUE(IsInstanceIDReachable(live->GetInstanceID()));
    EXPECT_FALSE(IsInstanceIDReachable(30004));

    int32_t ids[] = {live->GetInstanceID(), 30002, 0, -999996};
    RemoveLoadedInstanceIDs(ids, 4);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 30002);
    EXPECT_EQ(ids[3], -999996);

    DeleteObjectImmediately(read);
    DeleteObjectImmediately(live);
}

TEST_F(ObjectTest, FileAndPathIDsAreForwardedToThePersistentManager)
{
    FakePersistentManager persistentManager;
    persistentManager.AddStoredObject(40002, EditorExtension::kClassID, 3, 117);
    EXPECT_EQ(FileAndPathIDToInstanceID(3, 117), 40002);
    EXPECT_EQ(FileAndPathIDToInstanceID(3, 0), 0);
    const LocalSerializedObjectIdentifier identifier = InstanceIDToFileAndPathID(40002);
    EXPECT_EQ(identifier.fileIndex, 3);
    EXPECT_EQ(identifier.localIdentifier, 117);
    const LocalSerializedObjectIdentifier none = InstanceIDToFileAndPathID(0);
    EXPECT_EQ(none.fileIndex, 0);
    EXPECT_EQ(none.localIdentifier, 0);
}

struct EventTrace
{
    std::string calls;
    Object* sender = nullptr;
};

void ListenerA(void* userData, Object* sender, int32_t kind)
{
    auto* trace = static_cast<EventTrace*>(userData);
    trace->calls += "A" + std::to_string(kind);
    trace->sender = sender;
}

void ListenerB(void* userData, Object* sender, int32_t kind)
{
    auto* trace = static_cast<EventTrace*>(userData);
    trace->calls += "B" + std::to_string(kind);
    // Removing its own node while the walk runs must not disturb it.
    sender->RemoveEvent(&ListenerB, userData);
}

void ListenerC(void* userData, Object*, int32_t kind)
{
    static_cast<EventTrace*>(userData)->calls += "C" + std::to_string(kind);
}

TEST_F(ObjectTest, DeletionCallsEachListenerOnceNewestFirst)
{
    Object* object = NewEditorExtension();
    EventTrace trace;
    EventTrace removed;
    object->AddEvent(&ListenerA, &trace);
    object->AddEvent(&ListenerB, &trace);
    object->AddEvent(&ListenerA, &removed);
    object->AddEvent(&ListenerC, &trace);
    object->RemoveEvent(&ListenerA, &removed);
    EXPECT_TRUE(object->HasEvent(&ListenerB, &trace));
    EXPECT_FALSE(object->HasEvent(&ListenerA, &removed));

    DeleteObjectImmediately(object);
    EXPECT_EQ(trace.calls, "C2B2A2");
    EXPECT_EQ(trace.sender, object);
    EXPECT_EQ(removed.calls, "");
}

TEST_F(ObjectTest, InvokedEventsReachListenersWithTheirKind)
{
    Object* object = NewEditorExtension();
    EventTrace trace;
    object->AddEvent(&ListenerA, &trace);
    object->AddEvent(&ListenerB, &trace);
    object->InvokeEvents(0);
    object->InvokeEvents(1);
    // B removed itself on the first call.
    EXPECT_EQ(trace.calls, "B0A0A1");
    DeleteObjectImmediately(object);
    EXPECT_EQ(trace.calls, "B0A0A1A2");
}

TEST_F(ObjectTest, TeardownRunsAfterTheObjectLeftTheMapAndBeforeItsIDIsCleared)
{
    ComponentLike* object = NewComponentLike();
    const int32_t instanceID = object->GetInstanceID();
    LockObjectCreation();
    object->UnregisterAndCleanup();
    UnlockObjectCreation();
    EXPECT_EQ(object->cleanupSawID, instanceID);
    EXPECT_FALSE(object->cleanupFoundSelf);
    EXPECT_EQ(object->GetInstanceID(), 0);
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr);
    DeleteObjectAfterCleanup(object);
}

TEST_F(ObjectTest, DeletionCutsTheCachedScriptWrapperLoose)
{
    FakeScriptingRuntime runtime;
    Object* object = NewEditorExtension();
    ScriptingObjectPtr wrapper = runtime.NewWrapper();
    runtime.Bind(wrapper, object->GetInstanceID(), object);
    object->SetCachedScriptingObject(wrapper);
    EXPECT_EQ(object->GetCachedScriptingObject(), wrapper);
    EXPECT_TRUE(runtime.IsKeptAlive(wrapper));

    DeleteObjectImmediately(object);
    EXPECT_EQ(runtime.GetWrapperCachedPtr(wrapper), nullptr);
    EXPECT_EQ(runtime.GetWrapperInstanceID(wrapper), 0);
    EXPECT_EQ(runtime.LiveHandleCount(), 0);
    EXPECT_EQ(runtime.FreedUnknownHandleCount(), 0);
}

TEST_F(ObjectTest, ReplacingAndClearingTheWrapperReleasesItsHandle)
{
    FakeScriptingRuntime runtime;
    Object* object = NewEditorExtension();
    ScriptingObjectPtr first = runtime.NewWrapper();
    ScriptingObjectPtr second = runtime.NewWrapper();
    runtime.Bind(first, object->GetInstanceID(), object);
    object->SetCachedScriptingObject(first);
    object->SetCachedScriptingObject(second);
    EXPECT_FALSE(runtime.IsKeptAlive(first));
    EXPECT_TRUE(runtime.IsKeptAlive(second));

    runtime.Bind(second, object->GetInstanceID(), object);
    object->SetCachedScriptingObject(nullptr);
    EXPECT_EQ(object->GetCachedScriptingObject(), nullptr);
    EXPECT_EQ(runtime.GetWrapperCachedPtr(second), nullptr);
    EXPECT_EQ(runtime.LiveHandleCount(), 0);
    DeleteObjectImmediately(object);
    EXPECT_EQ(runtime.FreedUnknownHandleCount(), 0);
}

TEST_F(ObjectTest, DestroyObjectFromInstanceIDForgetsTheIDAndDeletesTheObject)
{
    FakePersistentManager persistentManager;
    Object* object = NewEditorExtension();
    const int32_t instanceID = object->GetInstanceID();
    EventTrace trace;
    object->AddEvent(&ListenerC, &trace);

    DestroyObjectFromInstanceID(instanceID);
    EXPECT_EQ(trace.calls, "C2");
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr);
    ASSERT_EQ(persistentManager.unpersistentRequests.size(), 1u);
    EXPECT_EQ(persistentManager.unpersistentRequests[0], std::make_pair(instanceID, UnpersistMode::kForgetBinding));

    // An ID without an object only reaches the persistent manager.
    DestroyObjectFromInstanceID(instanceID);
    EXPECT_EQ(persistentManager.unpersistentRequests.size(), 2u);
    DeleteObjectImmediately(nullptr);
}

TEST_F(ObjectTest, ADuplicateIDIsReportedAndTheFirstObjectKeepsIt)
{
    ConsoleCapture console;
    Object* first =
        ClassRegistry::Produce(EditorExtension::kClassID, -900002, MemoryLabel::BaseObject, kCreateObjectDefault);
    Object* second =
        ClassRegistry::Produce(EditorExtension::kClassID, -900002, MemoryLabel::BaseObject, kCreateObjectDefault);
    EXPECT_EQ(console.Count("Instance ID -900002 is already registered to another object"), 1);
    EXPECT_EQ(InstanceIDToObject(-900002), first);

    // Deleting the object that never entered the map leaves the other one's entry alone.
    DeleteObjectImmediately(second);
    EXPECT_EQ(InstanceIDToObject(-900002), first);
    DeleteObjectImmediately(first);
    EXPECT_EQ(InstanceIDToObject(-900002), nullptr);
}

TEST_F(ObjectTest, IDsThatCannotNameAnObjectAreRefused)
{
    ConsoleCapture console;
    for (const int32_t reserved : {InstanceIDMap::kEmptyKey, InstanceIDMap::kDeletedKey})
    {
        SCOPED_TRACE(reserved);
        Object* object =
            ClassRegistry::Produce(EditorExtension::kClassID, reserved, MemoryLabel::BaseObject, kCreateObjectDefault);
        EXPECT_EQ(console.Count(std::to_string(reserved) + " cannot name an object"), 1);
        EXPECT_EQ(InstanceIDToObject(reserved), nullptr);
        DeleteObjectImmediately(object);
    }
}

TEST_F(ObjectTest, HeaderFieldsOfAFreshObject)
{
    Object* object = NewEditorExtension(MemoryLabel::Renderer);
    EXPECT_STREQ(object->GetClassName(), "EditorExtension");
    EXPECT_EQ(object->GetClassID(), EditorExtension::kClassID);
    EXPECT_EQ(object->GetMemoryLabel(), MemoryLabel::Renderer);
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_EQ(object->GetHideFlags(), 0);

    object->SetHideFlags(61 | 0x40);
    object->SetIsPersistent(true);
    EXPECT_EQ(object->GetHideFlags(), 61);
    EXPECT_TRUE(object->IsPersistent());
    // The other header fields are untouched.
    EXPECT_EQ(object->GetClassID(), EditorExtension::kClassID);
    EXPECT_EQ(object->GetMemoryLabel(), MemoryLabel::Renderer);
    object->SetIsPersistent(false);
    EXPECT_EQ(object->GetHideFlags(), 61);
    DeleteObjectImmediately(object);
}

TEST_F(ObjectTest, FindObjectsOfClassFollowsDerivation)
{
    ComponentLike* componentA = NewComponentLike();
    Object* extension = NewEditorExtension();
    ComponentLike* componentB = NewComponentLike();

    const auto contains = [](const dynamic_array<Object*>& objects, const Object* object) {
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    };

    dynamic_array<Object*> components;
    FindObjectsOfClass(2, components, FoundObjectOrder::kByInstanceID);
    ASSERT_EQ(components.size(), 2u);
    // Sorted by ascending instance ID: B was made later and has the lower ID.
    EXPECT_EQ(components[0], componentB);
    EXPECT_EQ(components[1], componentA);

    dynamic_array<Object*> extensions;
    FindObjectsOfClass(EditorExtension::kClassID, extensions, FoundObjectOrder::kUnsorted);
    EXPECT_TRUE(contains(extensions, componentA) && contains(extensions, componentB) &&
                contains(extensions, extension));

    dynamic_array<Object*> named;
    FindObjectsOfClass(130, named, FoundObjectOrder::kUnsorted);
    EXPECT_TRUE(named.empty());

    dynamic_array<int32_t> ids;
    ids.push_back(7);
    FindInstanceIDsOfClass(2, ids, FoundObjectOrder::kByInstanceID);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(ids[1], componentB->GetInstanceID());
    EXPECT_EQ(ids[2], componentA->GetInstanceID());

    DeleteObjectImmediately(componentA);
    DeleteObjectImmediately(componentB);
    DeleteObjectImmediately(extension);
    components.clear();
    FindObjectsOfClass(2, components, FoundObjectOrder::kUnsorted);
    EXPECT_TRUE(components.empty());
}

TEST_F(ObjectTest, TheMapStartsWithItsFullBucketArray)
{
    // Measured on a map of its own: the process-wide one may have grown or shrunk already.
    InstanceIDMap map;
    EXPECT_EQ(map.bucket_count(), InstanceIDMap::kInitialBucketCount);
}

// Room made for a file's objects takes all of them without the table changing on the way, even
// right after a mass removal (which would otherwise shrink the table first, then grow it again).
TEST_F(ObjectTest, ReservedRoomTakesAFilesObjectsWithoutGrowing)
{
    constexpr int32_t kCount = 200000;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        std::vector<Object*> objects;
        for (int32_t i = 0; i < kCount; ++i)
            objects.push_back(ClassRegistry::Produce(EditorExtension::kClassID, 1000000 + 2 * i,
                                                     MemoryLabel::BaseObject, kCreateObjectFromNonMainThread));
        LockObjectCreation();
        ReserveInstanceIDs(objects.size());
        const size_t buckets = GetInstanceIDMap()->bucket_count();
        for (Object* object : objects)
            Object::RegisterLoadedInstance(object);
        EXPECT_EQ(GetInstanceIDMap()->bucket_count(), buckets);
        UnlockObjectCreation();
        for (Object* object : objects)
        {
            EXPECT_EQ(InstanceIDToObject(object->GetInstanceID()), object);
            DeleteObjectImmediately(object);
        }
    }
}

// Rounds of reserve, insert and mass removal, as loads and unloads make them, with a few entries
// living through all of them: the table keeps its size (the buckets of removed entries are reused
// or dropped), every live entry stays found and no removed one comes back.
TEST_F(ObjectTest, InsertAndRemoveRoundsKeepTheTableAndItsEntries)
{
    constexpr int32_t kCount = 40000;
    const struct
    {
        const char* name;
        int32_t idStepPerRound; // 0: every round reuses the IDs of the last
    } cases[] = {{"same IDs every round", 0}, {"new IDs every round", 2 * kCount}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        InstanceIDMap map;
        std::vector<Object*> survivors;
        for (int32_t i = 0; i < 3; ++i)
        {
            survivors.push_back(ClassRegistry::Produce(EditorExtension::kClassID, -10002 - 2 * i,
                                                       MemoryLabel::BaseObject, kCreateObjectFromNonMainThread));
            ASSERT_TRUE(map.Insert(survivors.back()));
        }
        size_t buckets = 0;
        std::vector<Object*> objects;
        for (int32_t round = 0; round < 4; ++round)
        {
            SCOPED_TRACE(round);
            const int32_t firstID = 1000000 + round * row.idStepPerRound;
            map.Reserve(kCount);
            if (round == 0)
                buckets = map.bucket_count();
            EXPECT_EQ(map.bucket_count(), buckets);
            for (int32_t i = 0; i < kCount; ++i)
            {
                objects.push_back(ClassRegistry::Produce(EditorExtension::kClassID, firstID + 2 * i,
                                                         MemoryLabel::BaseObject, kCreateObjectFromNonMainThread));
                ASSERT_TRUE(map.Insert(objects.back()));
            }
            EXPECT_EQ(map.bucket_count(), buckets);
            EXPECT_EQ(map.size(), survivors.size() + kCount);
            for (Object* object : objects)
            {
                const InstanceIDMap::iterator found = map.Find(object->GetInstanceID());
                ASSERT_NE(found, map.end());
                EXPECT_EQ(found->second, object);
                map.Erase(found);
                DeleteObjectImmediately(object);
            }
            objects.clear();
            EXPECT_EQ(map.Find(firstID), map.end());
            EXPECT_EQ(map.Find(firstID + 2 * (kCount - 1)), map.end());
            for (Object* survivor : survivors)
            {
                const InstanceIDMap::iterator found = map.Find(survivor->GetInstanceID());
                ASSERT_NE(found, map.end());
                EXPECT_EQ(found->second, survivor);
            }
        }
        for (Object* survivor : survivors)
            DeleteObjectImmediately(survivor);
    }
}

// Lookups of IDs outside those ever entered skip the table: every entered ID must still be found,
// at the edges of the range and after the entries at those edges are gone, and nothing else.
TEST_F(ObjectTest, EveryEnteredIDIsFoundAndOnlyThoseWhateverTheOrderOfEntry)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> entered;
    } cases[] = {
        {"one positive ID", {10002}},
        {"rising positive IDs", {10002, 10004, 10006, 20000}},
        {"falling run-time IDs", {-10002, -10004, -10006}},
        {"both signs, widest first", {-10002, 50000, 10002, -20000}},
        {"the extreme IDs", {INT32_MAX, INT32_MIN, 3}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        InstanceIDMap map;
        EXPECT_EQ(map.Find(row.entered.front()), map.end()) << "an empty map holds nothing";
        std::vector<Object*> objects;
        for (const int32_t instanceID : row.entered)
        {
            objects.push_back(ClassRegistry::Produce(EditorExtension::kClassID, instanceID, MemoryLabel::BaseObject,
                                                     kCreateObjectFromNonMainThread));
            ASSERT_TRUE(map.Insert(objects.back()));
        }
        const auto [lowest, highest] = std::minmax_element(row.entered.begin(), row.entered.end());
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const InstanceIDMap::const_iterator found = std::as_const(map).Find(row.entered[i]);
            ASSERT_NE(found, map.end()) << row.entered[i];
            EXPECT_EQ(found->second, objects[i]);
        }
        for (const int64_t absent : {int64_t{*lowest} - 1, int64_t{*highest} + 1, int64_t{*lowest} + 1, int64_t{0}})
        {
            const bool entered = std::find(row.entered.begin(), row.entered.end(), absent) != row.entered.end();
            if (absent >= INT32_MIN && absent <= INT32_MAX && !entered)
                EXPECT_EQ(map.Find(static_cast<int32_t>(absent)), map.end()) << absent;
        }
        // Without the entries at the edges, the others are still found, and an edge entered again is too.
        const int32_t lowestID = *lowest;
        const int32_t highestID = *highest;
        map.Erase(lowestID);
        map.Erase(map.Find(highestID));
        EXPECT_EQ(map.Find(lowestID), map.end());
        EXPECT_EQ(map.Find(highestID), map.end());
        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (row.entered[i] != lowestID && row.entered[i] != highestID)
                EXPECT_NE(map.Find(row.entered[i]), map.end()) << row.entered[i];
        }
        Object* again = objects[std::find(row.entered.begin(), row.entered.end(), highestID) - row.entered.begin()];
        ASSERT_TRUE(map.Insert(again));
        EXPECT_EQ(map.Find(highestID)->second, again);
        EXPECT_EQ(map.size(), objects.size() - (lowestID == highestID ? 0 : 1));
        for (Object* object : objects)
            DeleteObjectImmediately(object);
    }
}

// The bucket a batch prefetches is the one a lookup starts at: in a table holding one entry, the
// entry itself.
TEST_F(ObjectTest, FirstBucketOfAnIDIsWhereItsLookupStarts)
{
    for (const int32_t instanceID : {2, -10002, 123456})
    {
        SCOPED_TRACE(instanceID);
        InstanceIDMap map;
        Object* object = ClassRegistry::Produce(EditorExtension::kClassID, instanceID, MemoryLabel::BaseObject,
                                                kCreateObjectFromNonMainThread);
        ASSERT_TRUE(map.Insert(object));
        EXPECT_EQ(map.FirstBucketOf(instanceID), static_cast<const void*>(&*map.Find(instanceID)));
        DeleteObjectImmediately(object);
    }
}

TEST_F(ObjectTest, InstanceIDHashMatchesThePublishedMix)
{
    // Values of the six-step 32-bit integer mix computed independently.
    const struct
    {
        int32_t instanceID;
        uint32_t hash;
    } rows[] = {
        {0, 0x6B4ED927u},
        {-12, 0x8A5E3B9Bu},
        {10000, 0xF4D2674Du},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.instanceID);
        EXPECT_EQ(static_cast<uint32_t>(InstanceIDHash()(row.instanceID)), row.hash);
    }
}

TEST_F(ObjectTest, ImmediateDestroyGuardAndPlayMode)
{
    EXPECT_FALSE(IsImmediateDestroyDisallowed());
    SetDisallowImmediateDestroy(true);
    EXPECT_TRUE(IsImmediateDestroyDisallowed());
    SetDisallowImmediateDestroy(false);
    EXPECT_TRUE(IsPlayModeActive());
}
}
