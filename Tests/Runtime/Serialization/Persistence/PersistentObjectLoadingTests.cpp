/*
 * Writes small serialized files, loads them through the persistent manager and checks which
 * objects exist, when they are read and when they awake. A threaded load leaves its objects in a
 * loading set. An integration call on the main thread then registers and awakes them, or passes
 * them to an awake queue that does both in two steps. The tests share static state on
 * StoredObject: a construction counter, a read hook and an awake log. Construction counts are
 * therefore compared with an earlier reading, and the log is cleared where rounds repeat. Instance
 * IDs are handed out on first use, so the order of IDOf calls matters where IDs are compared or
 * sorted.
 */
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace kestrum::test;

namespace
{
class PersistentObjectLoadingTest : public PersistentManagerTestBase
{
protected:
    // The script setup callback is global to the process. Resetting it here, not at the end of a
    // test, also covers a test that leaves early through a failed ASSERT, so the callback can't
    // reach the next test.
    ~PersistentObjectLoadingTest() override { SetLoadedBehaviourScriptSetup(nullptr); }

    // Finds the object without loading it: null means that nothing is in memory for the ID. The
    // lookup also sees objects that are read but not yet registered, so a non-null result alone
    // doesn't prove registration. The cast is unchecked and fits only files written with stored
    // test classes.
    StoredObject* Live(const std::string& path, int64_t localIdentifier)
    {
        return static_cast<StoredObject*>(
            InstanceIDToObjectForLoading(IDOf(path, localIdentifier), InstanceIDLookupLock::kLocked));
    }
};

TEST_F(PersistentObjectLoadingTest, ALoadReadsTheObjectsItsReferencesProducedBeforeItEnds)
{
    // An entry lists identifier, value, class, the reference kept as an ID, then the pointer
    // reference. A reference is a file index and an identifier: index 0 is the entry's own file, 1
    // the first external file. Here {0, 4} leads from object 3 to object 4 of the same file, and
    // in the level {1, 3} leads to object 3 of shared.assets.
    const std::string shared = WriteStored("shared.assets", {{3, 30, kStoredAssetClassID, {}, {0, 4}}, {4, 40}});
    const std::string level =
        WriteStored("level", {{1, 10, kStoredAssetClassID, {0, 2}, {1, 3}}, {2, 20}}, {shared.c_str()});
    const int constructedBefore = StoredObject::s_Constructed.load();

    StoredObject* first = Load(level, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 10);
    // The pointer reference produced the object of the other file; the pending pass read it, and
    // what it points to in turn.
    StoredObject* third = static_cast<StoredObject*>(first->direct.Get());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->value, 30);
    StoredObject* fourth = static_cast<StoredObject*>(third->direct.Get());
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->value, 40);
    // A reference kept as an ID loads nothing by itself.
    EXPECT_EQ(first->reference.GetInstanceID(), IDOf(level, 2));
    // The objects with values 10, 30 and 40 were constructed. The one with value 20 is named only
    // by the ID reference, so a count of 4 would mean that reading an ID had pulled its object in.
    EXPECT_EQ(StoredObject::s_Constructed.load() - constructedBefore, 3);

    // All three are registered, persistent and awoken once each (threaded part included).
    EXPECT_EQ(Live(level, 1), first);
    EXPECT_EQ(Live(shared, 3), third);
    EXPECT_EQ(Live(shared, 4), fourth);
    for (StoredObject* object : {first, third, fourth})
    {
        EXPECT_TRUE(object->IsPersistent());
        EXPECT_EQ(object->threadedAwakes.load(), 1);
    }
    // The log shows the requested object first, then the ones reached through it in the order of
    // the chain.
    EXPECT_EQ(StoredObjectAwakes(), (std::vector<std::string>{"awake 10 3", "awake 30 3", "awake 40 3"}));
    // Dereferencing loads the object with value 20 now, so this has to stay below the construction
    // count and the awake log checks.
    EXPECT_EQ(first->reference.Deref()->GetInstanceID(), IDOf(level, 2));
}

TEST_F(PersistentObjectLoadingTest, AReferenceToAnObjectDestroyedForGoodStaysEmpty)
{
    const std::string shared = WriteStored("shared.assets", {{3, 30}});
    const std::string level = WriteStored("level", {{1, 10, kStoredAssetClassID, {}, {1, 3}}}, {shared.c_str()});
    StoredObject* target = Load(shared, 3);
    ASSERT_NE(target, nullptr);
    // The target is loaded before it is destroyed, so its ID is already known when the level is
    // read. Reading a pointer reference doesn't bring such an object back, while a direct
    // GetOrProduceObject call for a destroyed object does, as a later test shows.
    DeleteObjectImmediately(target);
    StoredObject* first = Load(level, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->direct.Get(), nullptr);
}

TEST_F(PersistentObjectLoadingTest, DereferencingWhileAnObjectIsReadIsRefusedWithOneMessage)
{
    const std::string path = WriteStored("level", {{1, 10, kStoredAssetClassID, {0, 2}}, {2, 20}});
    std::vector<Object*> dereferenced;
    // The hook runs once the value has been read, which is why it can pick its object by value.
    // The filter keeps the object with value 20 from adding an entry if it is read as well.
    StoredObject::s_OnRead = [&dereferenced](StoredObject& object) {
        if (object.value == 10)
            dereferenced.push_back(object.reference.Deref());
    };
    ConsoleCapture console;
    StoredObject* first = Load(path, 1);
    ASSERT_NE(first, nullptr);
    // One null entry proves two things: the hook ran exactly once for the object, and the
    // dereference inside the read gave nothing. An empty vector would mean the hook was not
    // reached.
    EXPECT_EQ(dereferenced, std::vector<Object*>{nullptr});
    EXPECT_EQ(console.Count("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                            "(Constructors of C# classes may not load objects either eg. "
                            "VazavaDEVAdedero.TextContent should be moved to OnEnable. See stacktrace.)"),
              1);
    // Outside the read the same reference loads.
    StoredObject::s_OnRead = nullptr;
    // The hook must be cleared first, because this dereference starts a read of its own.
    ASSERT_NE(first->reference.Deref(), nullptr);
    EXPECT_EQ(static_cast<StoredObject*>(first->reference.Deref())->value, 20);
}

TEST_F(PersistentObjectLoadingTest, AWholeFileAwakesManagersThenAssetsThenComponentsByInstanceID)
{
    // The identifiers run against the expected class order on purpose: the manager is third and a
    // component is first, so awaking in file order would give 1, 2, 3 and fail.
    const std::string path = WriteStored("managers", {{1, 1, kStoredComponentClassID},
                                                      {2, 2, kStoredAssetClassID},
                                                      {3, 3, kStoredManagerClassID},
                                                      {4, 4, kStoredComponentClassID},
                                                      {5, 5, kStoredComponentClassID}});
    // IDs in identifier order; the first component destroys the last one before its turn.
    for (int64_t local = 1; local <= 5; ++local)
        IDOf(path, local);
    const int32_t victim = IDOf(path, 5);
    // The destruction is hung on the awake of object 1, not on its read, so object 5 has already
    // been loaded and is waiting for its turn when it disappears. The ID is captured by value
    // because the inner callback outlives the hook call that creates it.
    StoredObject::s_OnRead = [victim](StoredObject& object) {
        if (object.value == 1)
            object.onAwake = [victim](StoredObject&) { DestroyObjectFromInstanceID(victim); };
    };
    EXPECT_EQ(m_Manager->LoadFileCompletely(path.c_str()), LoadFileResult::kSuccess);
    // Manager 3 comes first, then asset 2, then components 1 and 4 by rising ID. Component 5 would
    // be next, but object 1 destroyed it, so the awake pass has to cope with entries that vanish
    // while it runs.
    EXPECT_EQ(StoredObjectAwakes(), (std::vector<std::string>{"awake 3 3", "awake 2 3", "awake 1 3", "awake 4 3"}));
    EXPECT_EQ(InstanceIDToObjectForLoading(victim, InstanceIDLookupLock::kLocked), nullptr);
    EXPECT_EQ(m_Manager->LoadFileCompletely((m_Folder.Path() + "/missing").c_str()),
              LoadFileResult::kFileCannotBeOpened);
}

TEST_F(PersistentObjectLoadingTest, ASceneFileGetsABlockOfIDsThatIsUnmappedAfterTheLoad)
{
    const std::string scene = WriteStored(
        "level0",
        {{1, 1, kStoredAssetClassID, {}, {0, 3}}, {2, 2}, {3, 3}, {4, 4}, {5, 5, kStoredAssetClassID, {0, 1}}});
    // The exact IDs expected below belong to a manager whose floors were raised before the load,
    // so this call can't move after it.
    m_Manager->RaiseInstanceIDFloors();
    const int64_t localIdentifiers[] = {1, 2, 3, 4, 5};
    int32_t instanceIDs[5] = {};
    // Starts at a value that progress can't produce, so an output that was never written is told
    // apart from a finished one.
    float output = -1.0f;
    int objectsRead = 0;
    LoadProgress progress;
    progress.output = &output;
    progress.total = 5.0f;
    // The lambda captures nothing; its counter travels through the untyped pointer, which must be
    // cast back to the exact type that was passed in.
    progress.callbacks.push_back({[](Object*, void* count) { ++*static_cast<int*>(count); }, &objectsRead});
    EXPECT_EQ(m_Manager->LoadFileCompletelyThreaded(scene.c_str(), localIdentifiers, instanceIDs, 5,
                                                    kLoadFileAsSceneObjects, &progress),
              LoadFileResult::kSuccess);
    // Each identifier takes a step of 2 from the start of the block: identifier 1 gets 10004,
    // identifier 3 gets 10004 + 2 * 2 = 10008, identifier 5 gets 10012.
    EXPECT_EQ(std::vector<int32_t>(instanceIDs, instanceIDs + 5),
              (std::vector<int32_t>{10004, 10006, 10008, 10010, 10012}));
    EXPECT_EQ(output, 1.0f);
    EXPECT_EQ(objectsRead, 5);
    m_Manager->IntegrateAllThreadedObjects();

    StoredObject* first =
        static_cast<StoredObject*>(InstanceIDToObjectForLoading(10004, InstanceIDLookupLock::kLocked));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 1);
    // A scene object has no tie to its file after the load, so it stays alive under its ID but
    // doesn't count as persistent.
    EXPECT_FALSE(first->IsPersistent());
    // References inside the scene used the block.
    EXPECT_EQ(first->direct.GetInstanceID(), 10008);
    SerializedObjectIdentifier identifier{};
    // The object is still found by its ID, yet the ID no longer leads back to a file and
    // identifier. Asking for the same identifier again therefore maps a fresh ID and doesn't
    // return 10004.
    EXPECT_FALSE(m_Manager->InstanceIDToSerializedObjectIdentifier(10004, identifier));
    // The block was reserved up to the largest identifier: the next mapped object follows it.
    EXPECT_EQ(IDOf(scene, 1), 10014);
}

TEST_F(PersistentObjectLoadingTest, SceneObjectsReadOnlyAsReferenceTargetsAreSceneObjectsToo)
{
    const std::string scene = WriteStored("level0", {{1, 1, kStoredAssetClassID, {}, {0, 2}}, {2, 2}});
    // Object 2 is left out of the list and is reached only through the pointer of object 1.
    const int64_t listed[] = {1};
    int32_t instanceIDs[1] = {};
    ASSERT_EQ(
        m_Manager->LoadFileCompletelyThreaded(scene.c_str(), listed, instanceIDs, 1, kLoadFileAsSceneObjects, nullptr),
        LoadFileResult::kSuccess);
    m_Manager->IntegrateAllThreadedObjects();
    auto* first =
        static_cast<StoredObject*>(InstanceIDToObjectForLoading(instanceIDs[0], InstanceIDLookupLock::kLocked));
    ASSERT_NE(first, nullptr);
    auto* target = static_cast<StoredObject*>(first->direct.Get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->value, 2);
    // The target is one identifier further on, so its ID lies one step of 2 behind that of object
    // 1. This shows that it took its place in the block although the caller never listed it.
    EXPECT_EQ(target->GetInstanceID(), instanceIDs[0] + 2);
    EXPECT_FALSE(target->IsPersistent());
}

TEST_F(PersistentObjectLoadingTest, LocalIdentifiersBeyondThirtyTwoBitsLoadWithTheirFullValue)
{
    // 2^31 + 5 is 2147483653, just above the largest signed 32-bit value, 2147483647. Cut to 32
    // bits it would turn negative.
    const int64_t large = (int64_t(1) << 31) + 5;
    // The low 32 bits of 2^40 are all zero, so a cut to 32 bits anywhere on the way would turn
    // this identifier into 0.
    const int64_t huge = int64_t(1) << 40;
    const std::string assets = WriteStored("assets", {{1, 1}, {large, 2}, {huge, 3, kStoredAssetClassID, {}, {0, 1}}});
    ASSERT_EQ(m_Manager->LoadFileCompletely(assets.c_str()), LoadFileResult::kSuccess);
    for (const int64_t local : {int64_t(1), large, huge})
    {
        SCOPED_TRACE(local);
        ASSERT_NE(Live(assets, local), nullptr);
        SerializedObjectIdentifier identifier{};
        // Goes the way back from instance ID to identifier, which would reveal a value shortened
        // when the mapping was stored even if the load itself had worked.
        ASSERT_TRUE(m_Manager->InstanceIDToSerializedObjectIdentifier(IDOf(assets, local), identifier));
        EXPECT_EQ(identifier.localIdentifier, local);
    }
    EXPECT_EQ(Live(assets, huge)->direct.Get(), Live(assets, 1));

    // As scene objects the block would pass the largest ID: the objects are mapped one by one
    // instead, and unmapped after the load all the same.
    const std::string scene = WriteStored("level1", {{1, 11}, {huge, 12, kStoredAssetClassID, {}, {0, 1}}});
    const int64_t localIdentifiers[] = {1, huge};
    int32_t instanceIDs[2] = {};
    ASSERT_EQ(m_Manager->LoadFileCompletelyThreaded(scene.c_str(), localIdentifiers, instanceIDs, 2,
                                                    kLoadFileAsSceneObjects, nullptr),
              LoadFileResult::kSuccess);
    m_Manager->IntegrateAllThreadedObjects();
    // With one-by-one mapping the IDs follow no fixed step, so only their being positive and
    // distinct is checked.
    EXPECT_GT(instanceIDs[0], 0);
    EXPECT_GT(instanceIDs[1], 0);
    EXPECT_NE(instanceIDs[0], instanceIDs[1]);
    auto* sceneObject =
        static_cast<StoredObject*>(InstanceIDToObjectForLoading(instanceIDs[1], InstanceIDLookupLock::kLocked));
    ASSERT_NE(sceneObject, nullptr);
    EXPECT_EQ(sceneObject->value, 12);
    EXPECT_FALSE(sceneObject->IsPersistent());
    // The pointer was written as identifier 1 of the same file and must resolve to the ID returned
    // for that entry, also without a block.
    EXPECT_EQ(sceneObject->direct.GetInstanceID(), instanceIDs[0]);
    SerializedObjectIdentifier identifier{};
    EXPECT_FALSE(m_Manager->InstanceIDToSerializedObjectIdentifier(instanceIDs[1], identifier));
}

TEST_F(PersistentObjectLoadingTest, AThreadedListLoadSkipsWhatIsLoadedAndIsHandedOverOneByOne)
{
    const std::string path = WriteStored("assets", {{1, 1}, {2, 2}, {3, 3}});
    StoredObject* loaded = Load(path, 1);
    ASSERT_NE(loaded, nullptr);
    // Mixes an object already in memory, two that need reading, the ID 0 and an ID that no file
    // knows. The indexes matter below: ids[1] and ids[4] are the two that get read.
    const int32_t ids[] = {IDOf(path, 1), IDOf(path, 2), 0, 424242, IDOf(path, 3)};
    float output = 0.0f;
    std::vector<int32_t> read;
    LoadProgress progress;
    progress.output = &output;
    progress.scale = 0.5f;
    progress.total = 5.0f;
    progress.callbacks.push_back({[](Object* object, void* list) {
                                      static_cast<std::vector<int32_t>*>(list)->push_back(
                                          static_cast<StoredObject*>(object)->value);
                                  },
                                  &read});
    std::thread loader([&] { m_Manager->LoadObjectsThreaded(ids, 5, &progress); });
    // Joining first means that the plain vector and the progress value are no longer being written
    // when the main thread looks at them.
    loader.join();
    EXPECT_EQ(read, (std::vector<int32_t>{2, 3}));
    // Only two objects were read, yet progress reaches its end: all five list entries count, so
    // the output is 0.5 * 5 / 5 = 0.5. Counting only the reads would give 0.2.
    EXPECT_FLOAT_EQ(output, 0.5f);
    EXPECT_EQ(loaded->threadedAwakes.load(), 1) << "an object in memory is not read again";

    // Read, but not yet in the instance-ID map.
    dynamic_array<int32_t> loading;
    m_Manager->GetLoadingInstanceIDs(loading);
    // Sorted so that the check doesn't depend on the order in which the loading set reports its
    // IDs.
    std::sort(loading.begin(), loading.end());
    EXPECT_EQ(std::vector<int32_t>(loading.begin(), loading.end()), (std::vector<int32_t>{ids[1], ids[4]}));
    ASSERT_NE(m_Manager->FindLoadedThreadedObject(ids[1]), nullptr);
    // The lookup for loading also returns objects that wait for integration, and it gives the very
    // same object as the loading set does.
    EXPECT_EQ(InstanceIDToObjectForLoading(ids[1], InstanceIDLookupLock::kLocked),
              m_Manager->FindLoadedThreadedObject(ids[1]));
    // The single entry comes from the plain load of object 1. Reading on the loader thread adds
    // nothing to the log; the main-thread awake waits for integration.
    EXPECT_EQ(StoredObjectAwakes().size(), 1u);

    // IntegrateThreadedObject expects the integration lock to be held by its caller and releases
    // it itself. Every call therefore needs its own successful TryLockIntegration before it.
    ASSERT_TRUE(m_Manager->TryLockIntegration());
    StoredObject* second = static_cast<StoredObject*>(m_Manager->IntegrateThreadedObject(ids[1]));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->value, 2);
    EXPECT_EQ(StoredObjectAwakes().back(), "awake 2 3");
    // Unknown IDs give null and release the lock all the same.
    ASSERT_TRUE(m_Manager->TryLockIntegration());
    EXPECT_EQ(m_Manager->IntegrateThreadedObject(424242), nullptr);
    bool takenElsewhere = false;
    // A second thread can take the lock only if the main thread really gave it up. The call with
    // ID 0 inside integrates nothing and serves to release the lock again.
    std::thread other([&] {
        takenElsewhere = m_Manager->TryLockIntegration();
        if (takenElsewhere)
            m_Manager->IntegrateThreadedObject(0);
    });
    other.join();
    EXPECT_TRUE(takenElsewhere);

    // The rest goes to an awake queue whose owner registers and awakes it.
    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    // The same list is passed again although object 2 has already been handed over and object 1
    // was never loading; both are passed over, which leaves object 3.
    m_Manager->IntegrateThreadedObjects(ids, 5, queue);
    // The object leaves the loading set at the hand-over, before the queue registers it. Until
    // RegisterAll runs, the queue is what keeps track of it.
    EXPECT_EQ(m_Manager->FindLoadingObject(ids[4]), nullptr);
    // Registration comes first so that objects can be found by ID when the awake calls run.
    queue.RegisterAll();
    queue.AwakeAll();
    ASSERT_NE(Live(path, 3), nullptr);
    EXPECT_EQ(StoredObjectAwakes().back(), "awake 3 3");
}

// A hand-over list names objects being loaded and IDs that are not (unknown, 0, listed twice):
// each loading object it lists is handed over once, whatever the list's length against the
// look-ahead the hand-over keeps; the objects it does not list stay loading.
TEST_F(PersistentObjectLoadingTest, AHandOverListHandsEachListedLoadingObjectOverOnce)
{
    constexpr int64_t kStoredObjects = 24;
    std::vector<StoredEntry> entries;
    for (int64_t identifier = 1; identifier <= kStoredObjects; ++identifier)
        entries.push_back({identifier, static_cast<int32_t>(100 + identifier)});
    const struct
    {
        const char* name;
        std::vector<int64_t> listed; // local identifiers; 0 lists the ID 0, -1 an ID no file knows
    } cases[] = {
        {"empty", {}},
        {"shorter than the look-ahead", {3, 1, 2}},
        {"as long as the look-ahead", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"one longer", {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"gaps and repeats", {1, -1, 2, 0, 2, 5, -1, 6, 7, 7, 8, 9, 10, 11, 0, 12, 1}},
        {"every object", {24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    // Gives each case a file name of its own, so its IDs are new and objects registered by an
    // earlier case can't satisfy its checks.
    int round = 0;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        const std::string path = WriteStored("assets" + std::to_string(round++), entries);
        std::vector<int32_t> every;
        for (int64_t identifier = 1; identifier <= kStoredObjects; ++identifier)
            every.push_back(IDOf(path, identifier));
        // The whole file is loaded in every case, so objects missing from the list are really
        // there to be handed over by mistake.
        std::thread loader([&] { m_Manager->LoadObjectsThreaded(every.data(), kStoredObjects, nullptr); });
        loader.join();
        StoredObjectAwakes().clear();
        // Exactly as long as the list, so that a read past its end is caught.
        std::vector<int32_t> list;
        // Holds each listed value once. For "gaps and repeats", 17 entries come down to 10 values:
        // 101, 102 and 105 to 112.
        std::vector<int32_t> expected;
        for (const int64_t identifier : row.listed)
        {
            list.push_back(identifier == 0 ? 0 : identifier < 0 ? 424242 : IDOf(path, identifier));
            if (identifier > 0 && std::find(expected.begin(), expected.end(), 100 + identifier) == expected.end())
                expected.push_back(static_cast<int32_t>(100 + identifier));
        }
        PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
        // For the empty case data() may be null, so the hand-over must not touch the pointer when
        // the count is 0.
        m_Manager->IntegrateThreadedObjects(list.data(), static_cast<int32_t>(list.size()), queue);
        queue.RegisterAll();
        queue.AwakeAll();
        std::vector<int32_t> handedOver;
        // Cuts the value out of a log line: "awake 105 3" becomes "105 3", and stoi stops at the
        // space and gives 105. An object awoken twice would appear twice and break the comparison.
        for (const std::string& awake : StoredObjectAwakes())
            handedOver.push_back(std::stoi(awake.substr(std::string("awake ").size())));
        std::sort(handedOver.begin(), handedOver.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(handedOver, expected);
        for (int64_t identifier = 1; identifier <= kStoredObjects; ++identifier)
        {
            const bool listed = std::find(row.listed.begin(), row.listed.end(), identifier) != row.listed.end();
            // Checks both directions for all 24 objects: a listed one has left the loading set and
            // is registered, an unlisted one is still loading and not registered.
            EXPECT_EQ(m_Manager->FindLoadingObject(IDOf(path, identifier)) == nullptr, listed) << identifier;
            EXPECT_EQ(FindRegisteredObjectOnMainThread(IDOf(path, identifier)) != nullptr, listed) << identifier;
        }
        // Empties the loading set and then the log, so the objects that this case left behind
        // don't carry over into the next one.
        m_Manager->IntegrateAllThreadedObjects();
        StoredObjectAwakes().clear();
    }
}

// The main thread looks registered objects up without the object lock, other threads under it:
// from either, a live object is the one found (never produced again), and a destroyed one is
// produced anew.
TEST_F(PersistentObjectLoadingTest, EveryThreadFindsTheLiveObjectOfAnIDAndProducesOnlyWhatIsGone)
{
    const std::string path = WriteStored("assets", {{1, 1}, {2, 2}});
    StoredObject* live = Load(path, 1);
    ASSERT_NE(live, nullptr);
    const auto onMain = [](const std::function<void()>& look) { look(); };
    // Joins before it returns, so the lookups run one after the other and a lambda may write to
    // locals of the test.
    const auto onLoader = [](const std::function<void()>& look) { std::thread(look).join(); };
    const struct
    {
        const char* name;
        std::function<void(const std::function<void()>&)> run;
    } threads[] = {{"main thread", onMain}, {"loading thread", onLoader}};
    for (const auto& thread : threads)
    {
        SCOPED_TRACE(thread.name);
        // Read anew for each thread, so an extra construction is reported under the thread that
        // caused it.
        const int constructed = StoredObject::s_Constructed.load();
        Object* found = nullptr;
        thread.run([&] { found = m_Manager->GetOrProduceObject(IDOf(path, 1)); });
        EXPECT_EQ(found, live);
        EXPECT_EQ(StoredObject::s_Constructed.load(), constructed) << "a live object is not produced again";
    }
    // Gone from the map: the next lookup on either thread produces it (once) among the loading ones.
    const int32_t secondID = IDOf(path, 2);
    Object* produced = nullptr;
    onLoader([&] { produced = m_Manager->GetOrProduceObject(secondID); });
    ASSERT_NE(produced, nullptr);
    EXPECT_EQ(m_Manager->GetOrProduceObject(secondID), produced);
    EXPECT_EQ(m_Manager->FindLoadingObject(secondID), produced);
    m_Manager->IntegrateAllThreadedObjects();
    // Integration registers the object that was produced on the other thread; it doesn't replace
    // it with a new one.
    ASSERT_EQ(FindRegisteredObjectOnMainThread(secondID), produced);
    DeleteObjectImmediately(produced);
    EXPECT_EQ(FindRegisteredObjectOnMainThread(secondID), nullptr);
    // The new object may be given the address of the deleted one, so comparing the two pointers
    // would prove nothing. Its presence in the loading set shows that it was produced again.
    Object* again = m_Manager->GetOrProduceObject(secondID);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(m_Manager->FindLoadingObject(secondID), again);
}

TEST_F(PersistentObjectLoadingTest, AMainThreadLoadTakesOverAFinishedThreadedLoad)
{
    const std::string path = WriteStored("assets", {{1, 1}});
    const int32_t id = IDOf(path, 1);
    std::thread loader([&] { m_Manager->LoadObjectsThreaded(&id, 1, nullptr); });
    loader.join();
    const int constructed = StoredObject::s_Constructed.load();
    // An ordinary main-thread lookup finishes the threaded load: it finds the object in the
    // loading set, registers it and awakes it, without an explicit integration call.
    StoredObject* object = static_cast<StoredObject*>(InstanceIDToObject(id));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(StoredObject::s_Constructed.load(), constructed) << "handed over, not produced again";
    EXPECT_EQ(object->threadedAwakes.load(), 1);
    EXPECT_EQ(StoredObjectAwakes(), std::vector<std::string>{"awake 1 3"});
}

TEST_F(PersistentObjectLoadingTest, AnObjectProducedForAReferenceIsReadByTheNextLoad)
{
    const std::string path = WriteStored("assets", {{1, 1}, {2, 2}});
    Object* produced = m_Manager->GetOrProduceObject(IDOf(path, 2));
    ASSERT_NE(produced, nullptr);
    EXPECT_EQ(m_Manager->GetOrProduceObject(IDOf(path, 2)), produced);
    EXPECT_EQ(m_Manager->FindLoadingObject(IDOf(path, 2)), produced);
    // The loading set holds objects in two states. FindLoadingObject returns this one as soon as
    // it is produced, while FindLoadedThreadedObject returns it only after its data has been read.
    EXPECT_EQ(m_Manager->FindLoadedThreadedObject(IDOf(path, 2)), nullptr) << "not read yet";
    EXPECT_EQ(static_cast<StoredObject*>(produced)->value, 0);
    EXPECT_EQ(m_Manager->GetOrProduceObject(424242), nullptr);

    // Object 1 has no reference to object 2. The load still reads object 2, because a load works
    // through everything that is waiting to be read before it ends.
    ASSERT_NE(Load(path, 1), nullptr);
    EXPECT_EQ(Live(path, 2), produced);
    EXPECT_EQ(static_cast<StoredObject*>(produced)->value, 2);
    EXPECT_EQ(m_Manager->GetOrProduceObject(IDOf(path, 2)), produced) << "found in memory now";
}

TEST_F(PersistentObjectLoadingTest, ReloadingReadsTheFileAgainIntoTheSameObject)
{
    const std::string path = WriteStored("assets", {{1, 1}});
    StoredObject* object = Load(path, 1);
    ASSERT_NE(object, nullptr);
    object->value = 99;
    EXPECT_TRUE(m_Manager->ReloadFromDisk(*object));
    EXPECT_EQ(object->value, 1);
    // The threaded part of the awake runs again on a reload: once for the first load and once for
    // this one. Code in it must therefore cope with running twice on one object.
    EXPECT_EQ(object->threadedAwakes.load(), 2);
    EXPECT_EQ(StoredObjectAwakes().back(), "awake 1 3");

    ConsoleCapture console;
    // Produced directly with the ID 0, so it has no place in a file to read from. The test owns it
    // and has to delete it.
    Object* runtimeObject =
        ClassRegistry::Produce(kStoredAssetClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    EXPECT_FALSE(m_Manager->ReloadFromDisk(*runtimeObject));
    EXPECT_EQ(console.Count("Trying to reload asset from disk that is not stored on disk"), 1);
    DeleteObjectImmediately(runtimeObject);

    // The file on disk no longer lists the object.
    m_Manager->UnloadStream(path.c_str(), true);
    // Writes the same path with object 2 only. The stream was unloaded just before, so the reload
    // has to open the new content and not go on with the file it had open.
    WriteStored("assets", {{2, 2}});
    EXPECT_FALSE(m_Manager->ReloadFromDisk(*object));
    EXPECT_EQ(console.Count("Trying to reload asset but can't find object on disk"), 1);
}

TEST_F(PersistentObjectLoadingTest, AClassThatCannotBeProducedIsSkippedWithItsMessage)
{
    const std::string path = WriteStored("assets", {{1, 1, kStoredUnbuiltClassID}, {2, 2}});
    ConsoleCapture console;
    EXPECT_EQ(InstanceIDToObject(IDOf(path, 1)), nullptr);
    // Counted before the whole-file load, which comes across the same entry again.
    EXPECT_EQ(console.Count("Could not produce class with ID 317.\nThis could be caused by a class being stripped from "
                            "the build even though it is needed. Try disabling 'Strip Engine Code' in Player "
                            "Settings."),
              1);
    // One entry that can't be produced doesn't fail the file: the result is still success and
    // object 2 is loaded.
    EXPECT_EQ(m_Manager->LoadFileCompletely(path.c_str()), LoadFileResult::kSuccess);
    EXPECT_NE(Live(path, 2), nullptr);
}

// One call of the script setup callback, recorded as it happens. The script pointer isn't owned
// and may be null.
struct ScriptSetup
{
    int32_t scriptInstanceID;
    Object* script;
    // The behaviour's value at the time of the call. 0 shows that its data had not been read yet,
    // since the files store 8 and 9.
    int32_t valueBeforeRead;
};
// Lives at namespace scope because the callback captures nothing and needs a place to write to. It
// outlasts a test, so a test that uses it has to clear it first.
std::vector<ScriptSetup> g_ScriptSetups;

TEST_F(PersistentObjectLoadingTest, AScriptBehaviourKnowsItsScriptBeforeItsDataIsRead)
{
    g_ScriptSetups.clear();
    SetLoadedBehaviourScriptSetup([](Object& behaviour, int32_t scriptInstanceID, Object* script) {
        g_ScriptSetups.push_back({scriptInstanceID, script, static_cast<StoredObject&>(behaviour).value});
    });
    const std::string path = WriteStored(
        "scripts",
        {{1, 7}, {2, 8, kStoredBehaviourClassID, {}, {}, {0, 1}}, {3, 9, kStoredBehaviourClassID, {}, {}, {0, 1}}});
    // The script is neither loaded nor loading: the behaviour gets its ID only.
    ASSERT_NE(Load(path, 2), nullptr);
    // Loaded between the two behaviours on purpose: the first one is set up without a script
    // object in memory, the second one with it.
    StoredObject* script = Load(path, 1);
    ASSERT_NE(script, nullptr);
    ASSERT_NE(Load(path, 3), nullptr);
    ASSERT_EQ(g_ScriptSetups.size(), 2u);
    // The ID is known even when the script itself is absent, so the behaviour can still find its
    // script later.
    EXPECT_EQ(g_ScriptSetups[0].scriptInstanceID, IDOf(path, 1));
    EXPECT_EQ(g_ScriptSetups[0].script, nullptr);
    EXPECT_EQ(g_ScriptSetups[0].valueBeforeRead, 0);
    EXPECT_EQ(g_ScriptSetups[1].script, script);
}
}

namespace
{
// Producing for a reference takes the main lock before the integration lock, inside a read (which
// holds the main lock) and outside one; debug builds stop at any other order.
TEST_F(PersistentObjectLoadingTest, ProducingForAReferenceKeepsTheLockOrder)
{
    const std::string path = WriteStored("assets", {{1, 1}, {2, 2}, {3, 3}});
    const int32_t third = IDOf(path, 3);
    std::vector<Object*> producedInRead;
    // Runs inside the read of object 1, when the main lock is already held. Producing object 3
    // here therefore takes the main lock a second time on the same thread before it takes the
    // integration lock.
    StoredObject::s_OnRead = [&](StoredObject& object) {
        if (object.value == 1)
            producedInRead.push_back(m_Manager->GetOrProduceObject(third));
    };
    Object* producedOutside = nullptr;
    // Covers the other case: a thread that holds neither lock and is not inside a read.
    std::thread other([&] { producedOutside = m_Manager->GetOrProduceObject(IDOf(path, 2)); });
    other.join();
    ASSERT_NE(producedOutside, nullptr);
    ASSERT_NE(Load(path, 1), nullptr);
    ASSERT_EQ(producedInRead.size(), 1u);
    // The load of object 1 also read the two objects produced for references, and they are the
    // same objects that the producing calls returned.
    EXPECT_EQ(Live(path, 3), producedInRead[0]);
    EXPECT_EQ(Live(path, 2), producedOutside);
}

#ifndef NDEBUG
TEST_F(PersistentObjectLoadingTest, TakingTheMainLockUnderTheIntegrationLockStopsDebugBuilds)
{
    // In this style the child process starts the test binary anew and runs the test up to the
    // death statement, which suits a process that has already started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = WriteStored("assets", {{1, 1}});
    const int32_t id = IDOf(path, 1);
    // The statement runs in the child process only, so the integration lock is never left held in
    // the parent. Ranks have to rise as locks are taken: rank 10 under rank 20 is the wrong way
    // round. The doubled backslashes make the brackets literal in the pattern.
    EXPECT_DEATH(
        {
            m_Manager->TryLockIntegration();
            m_Manager->GetOrProduceObject(id);
        },
        "'persistent manager' \\(rank 10\\) taken while holding 'persistent manager integration' \\(rank 20\\)");
}
#endif
}
