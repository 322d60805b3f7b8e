/*
 * Builds small graphs of objects joined by instance ID, runs the collection and checks both the
 * unused count it prints and which objects are left. Scene components, managers in slots, objects
 * flagged against unloading and the script heap act as starting points, and what they reach must
 * stay. Most tests go through Collect, which parses the console line. The script heap is played by
 * FakeScriptHeapWalker, which has to be set before a collection and is unset in TearDown. Created
 * objects are tracked by ID, since a collection may delete them at any time.
 */
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssets.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Serialization/Lifetime/ScriptHeapWalker.h"
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssetsOperation.h"
#include "Tests/Support/FakeScriptComponentServices.h"
#include "Tests/Support/FakeScriptingRuntime.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::ConsoleCapture;
using kestrum::test::FakeScriptingRuntime;
using kestrum::test::StoredObject;

// An object with this hide flag stays although nothing references it, and what it references stays
// with it.
constexpr int32_t kHideFlagDontUnloadUnusedAsset = 32;

// A script heap for the collection: the instance IDs that static fields reach, and those that
// the script side of each engine object reaches. Reports each walk's finds when the walk ends,
// as a walker that batches may do.
class FakeScriptHeapWalker : public IScriptHeapWalker
{
public:
    // The state behind the opaque walk handle. It hides the interface's type of the same name, so
    // the methods cast between the two and spell out the interface's type in their signatures.
    struct Walk
    {
        ReportInstanceIDs report;
        void* userData;
        std::vector<int32_t> found;
    };

    // Allocates the state that EndReachabilityWalk deletes, so each begin needs exactly one
    // matching end.
    IScriptHeapWalker::Walk* BeginReachabilityWalk(ReportInstanceIDs report, void* userData) override
    {
        ++walksBegun;
        return reinterpret_cast<IScriptHeapWalker::Walk*>(new Walk{report, userData, {}});
    }
    // Only gathers the IDs. The collection learns of them when the walk ends.
    void WalkFromStatics(IScriptHeapWalker::Walk* walk) override
    {
        Walk& state = *reinterpret_cast<Walk*>(walk);
        state.found.insert(state.found.end(), statics.begin(), statics.end());
    }
    void WalkFromEngineObject(Object& object, IScriptHeapWalker::Walk* walk) override
    {
        Walk& state = *reinterpret_cast<Walk*>(walk);
        // Looking up an object without an entry inserts an empty list, so objects the test did not
        // mention simply contribute nothing.
        const std::vector<int32_t>& held = fields[object.GetInstanceID()];
        state.found.insert(state.found.end(), held.begin(), held.end());
    }
    // Hands over the finds in one call and then frees the state, so the handle must not be used
    // afterwards. The report is made even when nothing was found, with a count of 0.
    void EndReachabilityWalk(IScriptHeapWalker::Walk* walk) override
    {
        Walk* state = reinterpret_cast<Walk*>(walk);
        state->report(state->found.data(), static_cast<int>(state->found.size()), state->userData);
        delete state;
        ++walksEnded;
    }

    std::vector<int32_t> statics;
    // Keyed by the instance ID of the engine object whose script side holds the listed IDs.
    std::map<int32_t, std::vector<int32_t>> fields;
    // Compared with walksEnded to show that no walk is left open.
    int walksBegun = 0;
    int walksEnded = 0;
};

class UnloadUnusedAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureSceneGraphStarted();
        kestrum::test::EnsureStoredObjectClassesRegistered();
        // Unreferenced objects earlier tests of the program left (script assets made for their
        // behaviours, say) go first, so that the counts below are this test's own.
        ConsoleCapture console;
        // Runs inside the capture above, so the output of this clearing pass stays out of the
        // test's own console checks.
        UnloadUnusedAssets(0);
    }
    // The walker is a local of the test body, so it is unset first, before anything else can start
    // a collection.
    void TearDown() override
    {
        SetScriptHeapWalker(nullptr);
        // Works from IDs because many of these objects were already collected or destroyed by
        // their test. Those are no longer found and are skipped.
        for (int32_t id : m_Created)
        {
            if (Object* object = FindRegisteredObjectOnMainThread(id))
            {
                // Takes back the mark of being loaded from a file, which NewStored or the prefab
                // test may have set, before deleting by hand.
                object->SetIsPersistent(false);
                DeleteObjectImmediately(object);
            }
        }
    }

    // A stored object of the class, made at run time or marked as loaded from a file.
    StoredObject* NewStored(int32_t classID, bool inFile = false)
    {
        auto* object = static_cast<StoredObject*>(
            ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        object->SetIsPersistent(inFile);
        // Keeps the ID and not the pointer, which a collection could leave dangling.
        m_Created.push_back(object->GetInstanceID());
        return object;
    }
    // A scene component (a root) referencing the object.
    StoredObject* NewRootReferencing(Object* target)
    {
        // The holder itself is not marked as loaded from a file and nothing references it. It
        // stays because it is a scene component, and setting its reference to 0 later lets the
        // target go.
        StoredObject* holder = NewStored(kestrum::test::kStoredComponentClassID);
        holder->reference.SetInstanceID(target->GetInstanceID());
        return holder;
    }
    // Asks the registry by ID, so it can be used for objects that are already deleted.
    static bool Alive(int32_t instanceID) { return FindRegisteredObjectOnMainThread(instanceID) != nullptr; }

    // Runs one collection and returns the unused count it printed (-1 when the line is missing).
    static int Collect()
    {
        ConsoleCapture console;
        UnloadUnusedAssets(0);
        const std::string text = console.Text();
        int unused = -1;
        int loaded = -1;
        // The search includes the line break, so the message has to start on a new line of its
        // own.
        const size_t line = text.find("\nUnloading ");
        // Both numbers must parse. A text of "Unloading 2 unused Assets" without the loaded count
        // gives -1 and not 2, so a changed message cannot pass for a result.
        if (line == std::string::npos ||
            sscanf(text.c_str() + line,
                   "\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", &unused,
                   &loaded) != 2)
            return -1;
        // The printed number of loaded objects is the one after deletion, so it must equal the
        // size of the registry now.
        EXPECT_EQ(static_cast<size_t>(loaded), GetInstanceIDMap()->size());
        EXPECT_NE(text.find("Total: "), std::string::npos);
        EXPECT_NE(text.find(" ms (FindLiveObjects: "), std::string::npos);
        EXPECT_NE(text.find(" ms  DeleteObjects: "), std::string::npos);
        return unused;
    }

    std::vector<int32_t> m_Created;
};

TEST_F(UnloadUnusedAssetsTest, WhatTheScenesAndNeverUnloadObjectsReachStaysAndTheRestGoes)
{
    StoredObject* kept = NewStored(kestrum::test::kStoredAssetClassID);
    StoredObject* keptLeaf = NewStored(kestrum::test::kStoredAssetClassID, true);
    Object* mesh = ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    m_Created.push_back(mesh->GetInstanceID());
    // The chain runs from the scene component to kept, keptLeaf and the mesh, mixing objects made
    // at run time with one from a file. Each link is found only by traversing the one before it.
    kept->reference.SetInstanceID(keptLeaf->GetInstanceID());
    keptLeaf->reference.SetInstanceID(mesh->GetInstanceID());
    NewRootReferencing(kept);

    StoredObject* pinned = NewStored(kestrum::test::kStoredAssetClassID, true);
    pinned->SetHideFlags(kHideFlagDontUnloadUnusedAsset);
    StoredObject* pinnedTarget = NewStored(kestrum::test::kStoredAssetClassID);
    // The target has neither the flag nor another user, so it stays only if the flagged object is
    // traversed as a root.
    pinned->reference.SetInstanceID(pinnedTarget->GetInstanceID());

    StoredObject* garbage = NewStored(kestrum::test::kStoredAssetClassID, true);
    StoredObject* garbageTarget = NewStored(kestrum::test::kStoredTextureClassID);
    garbage->reference.SetInstanceID(garbageTarget->GetInstanceID());
    // A cycle among unreferenced objects keeps neither.
    garbageTarget->reference.SetInstanceID(garbage->GetInstanceID());
    // Saved beforehand, because the pointers are no longer valid once the collection has deleted
    // the objects.
    const int32_t garbageIDs[] = {garbage->GetInstanceID(), garbageTarget->GetInstanceID()};
    // Nothing references the bundle; bundles are unloaded only through their own call.
    constexpr int32_t kAssetBundleClassID = 142;
    Object* bundle = kestrum::test::RegisterStandIn(kAssetBundleClassID, 900004);
    m_Created.push_back(bundle->GetInstanceID());

    // The two are garbage and garbageTarget, which reference only each other. The bundle is
    // unreferenced as well but must not be counted.
    EXPECT_EQ(Collect(), 2);
    for (Object* object : std::initializer_list<Object*>{kept, keptLeaf, mesh, pinned, pinnedTarget, bundle})
        EXPECT_TRUE(Alive(object->GetInstanceID())) << object->GetClassName();
    for (int32_t id : garbageIDs)
        EXPECT_FALSE(Alive(id));

    // A second pass finds nothing, so the first one took the whole cycle at once.
    EXPECT_EQ(Collect(), 0) << "everything left is referenced";
}

TEST_F(UnloadUnusedAssetsTest, AManagerInAGlobalSlotOrAScenesSlotKeepsWhatItReferences)
{
    kestrum::test::ScopedEmptySceneManager scenes;
    Scene* scene = scenes.Get().CreateEmptyScene();
    ASSERT_NE(scene, nullptr);
    StoredObject* manager = NewStored(kestrum::test::kStoredManagerClassID);
    StoredObject* settings = NewStored(kestrum::test::kStoredAssetClassID, true);
    // The settings object has no other user, so it depends on the manager being treated as a root.
    manager->reference.SetInstanceID(settings->GetInstanceID());
    StoredObject* sceneManager = NewStored(kestrum::test::kStoredManagerClassID);
    StoredObject* sceneSettings = NewStored(kestrum::test::kStoredAssetClassID, true);
    sceneManager->reference.SetInstanceID(sceneSettings->GetInstanceID());
    StoredObject* orphan = NewStored(kestrum::test::kStoredAssetClassID, true);
    const int32_t orphanID = orphan->GetInstanceID();
    // The two kinds of slot are filled differently: the global one takes the object, the scene's
    // takes an instance ID.
    SetManagerInSlot(kTimeManagerSlot, manager);
    scene->SetManagerInstanceID(kFirstPerSceneManagerSlot, sceneManager->GetInstanceID());

    // Only the orphan goes. Both managers and both settings objects are reached through the slots.
    EXPECT_EQ(Collect(), 1);
    // The slots are emptied before TearDown deletes the managers, so neither goes on naming a
    // deleted object.
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    scene->SetManagerInstanceID(kFirstPerSceneManagerSlot, 0);
    for (Object* object : std::initializer_list<Object*>{manager, settings, sceneManager, sceneSettings})
        EXPECT_TRUE(Alive(object->GetInstanceID()));
    EXPECT_FALSE(Alive(orphanID));
}

TEST_F(UnloadUnusedAssetsTest, APrefabNobodyReferencesGoesWithItsComponentsAndAReferencedOneStaysWhole)
{
    FakeScriptingRuntime runtime;
    kestrum::test::FakeScriptComponentServices services;
    GameObject* prefab = kestrum::test::NewGameObject("Prefab", false);
    kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*prefab);
    const int32_t behaviourID =
        kestrum::test::AddNewComponent<kestrum::test::TestScriptBehaviour>(*prefab)->GetInstanceID();
    // Holds the game object followed by its components: the transform, the recording component and
    // the behaviour, four IDs in all.
    std::vector<int32_t> prefabIDs{prefab->GetInstanceID()};
    for (int32_t i = 0; i < prefab->GetComponentCount(); ++i)
        prefabIDs.push_back(prefab->GetComponentAtIndex(i)->GetInstanceID());
    // Marking every part as loaded from a file is what makes this a prefab. A behaviour on an
    // unmarked game object would be a root, as the next test shows.
    for (int32_t id : prefabIDs)
        FindRegisteredObjectOnMainThread(id)->SetIsPersistent(true);
    // Added in reverse, so that TearDown would come to the components before the game object if
    // the collection had left them.
    m_Created.insert(m_Created.end(), prefabIDs.rbegin(), prefabIDs.rend());

    // Referenced through its transform only: the transform reaches the game object, which
    // reaches every component.
    StoredObject* user = NewRootReferencing(&kestrum::test::TransformOf(*prefab));
    EXPECT_EQ(Collect(), 0);
    for (int32_t id : prefabIDs)
        EXPECT_TRUE(Alive(id));

    // While the prefab is referenced, no behaviour of it may be told that it is being disabled.
    EXPECT_TRUE(services.disabledBehaviours.empty());
    // Drops the last reference while the holder itself stays in place.
    user->reference.SetInstanceID(0);
    // The count covers the components as well as the game object, so 4 is expected here.
    EXPECT_EQ(Collect(), static_cast<int>(prefabIDs.size()));
    EXPECT_EQ(services.disabledBehaviours, std::vector<int32_t>{behaviourID}) << "told before it goes";
    for (int32_t id : prefabIDs)
        EXPECT_FALSE(Alive(id));
}

TEST_F(UnloadUnusedAssetsTest, AScriptBehaviourOnASceneObjectIsARootAndALooseOneACandidate)
{
    GameObject* holder = kestrum::test::NewGameObject("Holder");
    m_Created.push_back(holder->GetInstanceID());
    // The behaviour is a root by virtue of its game object, which is in the scene and not marked
    // as loaded from a file.
    auto* onScene = kestrum::test::AddNewComponent<kestrum::test::TestScriptBehaviour>(*holder);
    StoredObject* used = NewStored(kestrum::test::kStoredAssetClassID, true);
    onScene->target.SetInstanceID(used->GetInstanceID());
    // Produced without a game object, so being a script behaviour is not enough to keep it.
    auto* loose = static_cast<kestrum::test::TestScriptBehaviour*>(ClassRegistry::Produce(
        kestrum::test::TestScriptBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    const int32_t looseID = loose->GetInstanceID();
    m_Created.push_back(looseID);

    // The loose behaviour is the only one to go. The asset is held by the behaviour on the scene
    // object.
    EXPECT_EQ(Collect(), 1);
    EXPECT_TRUE(Alive(used->GetInstanceID()));
    EXPECT_FALSE(Alive(looseID));
    // Its ID is still in m_Created, which does no harm because TearDown skips IDs it cannot find.
    kestrum::test::DestroyHierarchy(holder);
}

TEST_F(UnloadUnusedAssetsTest, AWalkedScriptHeapKeepsWhatStaticsAndBehaviourFieldsReachUntilTheyLetGo)
{
    FakeScriptHeapWalker walker;
    SetScriptHeapWalker(&walker);
    // Marked as from a file, so it stays through the root that references it, in both collections
    // below.
    StoredObject* behaviour = NewStored(kestrum::test::kStoredBehaviourClassID, true);
    NewRootReferencing(behaviour);
    StoredObject* fieldTexture = NewStored(kestrum::test::kStoredTextureClassID);
    StoredObject* staticTexture = NewStored(kestrum::test::kStoredTextureClassID);
    // Reached only from the texture a field holds: found once that texture is traversed.
    StoredObject* second = NewStored(kestrum::test::kStoredAssetClassID);
    fieldTexture->reference.SetInstanceID(second->GetInstanceID());
    // Neither texture is referenced by an engine object. One is known only to the behaviour's
    // script fields and the other only to the statics.
    walker.fields[behaviour->GetInstanceID()] = {fieldTexture->GetInstanceID()};
    walker.statics = {staticTexture->GetInstanceID()};

    // The walker reports only at the end of its walk, so the texture's reference to the second
    // object must still be followed after that point.
    EXPECT_EQ(Collect(), 0);
    EXPECT_EQ(walker.walksBegun, walker.walksEnded);
    for (Object* object : std::initializer_list<Object*>{behaviour, fieldTexture, staticTexture, second})
        EXPECT_TRUE(Alive(object->GetInstanceID()));

    const int32_t fieldID = fieldTexture->GetInstanceID();
    const int32_t staticID = staticTexture->GetInstanceID();
    // Empties the script side only. The texture still references the second object, but nothing
    // reaches the texture any more.
    walker.fields.clear();
    walker.statics.clear();
    // The three are both textures and the second object. The behaviour remains through its scene
    // component.
    EXPECT_EQ(Collect(), 3);
    EXPECT_FALSE(Alive(fieldID));
    EXPECT_FALSE(Alive(staticID));
    EXPECT_TRUE(Alive(behaviour->GetInstanceID()));
}

TEST_F(UnloadUnusedAssetsTest, WithoutAHeapWalkEveryObjectWithAScriptWrapperStays)
{
    FakeScriptingRuntime runtime;
    StoredObject* wrapped = NewStored(kestrum::test::kStoredTextureClassID);
    StoredObject* heldByWrapped = NewStored(kestrum::test::kStoredAssetClassID);
    wrapped->reference.SetInstanceID(heldByWrapped->GetInstanceID());
    ScriptingObjectPtr wrapper = runtime.NewWrapper();
    // The link is made in both directions: the wrapper learns its object here, and the object
    // learns its wrapper in the next call.
    runtime.Bind(wrapper, wrapped->GetInstanceID(), wrapped);
    wrapped->SetCachedScriptingObject(wrapper);
    StoredObject* unwrapped = NewStored(kestrum::test::kStoredTextureClassID);
    const int32_t unwrappedID = unwrapped->GetInstanceID();

    // Without a walker the collection cannot tell whether script code still uses a wrapper, so
    // having one is enough to stay. The object it references stays too, leaving only the unwrapped
    // texture.
    EXPECT_EQ(Collect(), 1);
    EXPECT_TRUE(Alive(wrapped->GetInstanceID()));
    EXPECT_TRUE(Alive(heldByWrapped->GetInstanceID()));
    EXPECT_FALSE(Alive(unwrappedID));

    // With a walk that no longer reaches the wrapper, the object goes.
    FakeScriptHeapWalker walker;
    // This walker finds nothing, so the wrapper alone no longer protects the object.
    SetScriptHeapWalker(&walker);
    const int32_t wrappedID = wrapped->GetInstanceID();
    // The wrapped object goes together with the one it alone was holding.
    EXPECT_EQ(Collect(), 2);
    EXPECT_FALSE(Alive(wrappedID));
    // The wrapper outlives its object, so its native pointer must be cleared on deletion.
    EXPECT_EQ(runtime.GetWrapperCachedPtr(wrapper), nullptr) << "script code sees a destroyed object";
}

TEST_F(UnloadUnusedAssetsTest, TheUnloadOperationRunsTheCollectionOnTheMainThread)
{
    StoredObject* garbage = NewStored(kestrum::test::kStoredAssetClassID, true);
    const int32_t garbageID = garbage->GetInstanceID();
    UnloadUnusedAssetsOperation* operation = KS_NEW(UnloadUnusedAssetsOperation, MemoryLabel::NewDelete)(1);
    ConsoleCapture console;
    // Called directly, so the collection has finished by the time this returns and the object can
    // be checked at once.
    operation->IntegrateMainThread();
    operation->Release();
    EXPECT_FALSE(Alive(garbageID));
    // Reads the output itself instead of using Collect, which would start a second collection.
    EXPECT_NE(console.Text().find("\nUnloading 1 unused Assets to reduce memory usage."), std::string::npos);
}
}
