/*
 * Checks what scene loads leave behind: which objects awake, which scene is active, what is
 * destroyed and which managers sit in the global slots. Load queues an operation, the loading
 * thread reads its files, and UpdatePreloading calls on the test thread integrate the result.
 * Shared assets awake before activation, the scene's own objects after it. The event logs, hooks
 * and manager slots are shared between tests, so SetUp clears the logs, and tests that install
 * hooks or a time manager undo that at their end.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Resources/PreloadData.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::ConsoleCapture;
using kestrum::test::NewGameObject;
using kestrum::test::PersistentManagerScope;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphEvents;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::ScopedEmptySceneManager;
using kestrum::test::StoredEntry;
using kestrum::test::StoredObjectAwakes;
using kestrum::test::TransformOf;
using Strings = std::vector<std::string>;

// For checks in which the order of the awakes does not matter.
bool Contains(const Strings& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Scene files of stored objects, loaded through the scene manager, the preload manager and the
// persistent manager as the player does it.
class SceneLoadingTest : public ::testing::Test
{
protected:
    SceneLoadingTest()
    {
        kestrum::test::EnsureStoredObjectClassesRegistered();
        kestrum::test::EnsureSceneGraphStarted();
        // The per-scene manager slots know their classes, as after the player's start-up.
        InitializeManagerSlotTable();
    }

    void SetUp() override
    {
        StoredObjectAwakes().clear();
        SceneGraphEvents().clear();
        // level0: two scene objects and a project-wide manager, which a scene never loads.
        level0 = scope.WriteStored("level0", {{1, 1}, {2, 2, kestrum::test::kStoredManagerClassID}, {3, 3}});
        // An entry such as {1, 100} is file ID 1 with the value 100, and the value is what the
        // awake log shows first, as in "awake 100 3".
        shared0 = scope.WriteStored("sharedobjects0.assets", {{1, 100}, {2, 200}});
        level1 = scope.WriteStored("level1", {{1, 11}});
        shared1 = scope.WriteStored("sharedobjects1.assets", {{1, 110}});
    }

    void TearDown() override
    {
        // The preload manager goes first, so that no load is still at work while game objects and,
        // later, the fixture's members are destroyed.
        ReleasePreloadManager();
        for (GameObject* root : roots)
            kestrum::test::DestroyHierarchy(root);
    }

    // Queues the load of a fixture scene; the operation is released at the end of the test.
    AsyncOperation* Load(const std::string& path, const std::string& shared, int32_t buildIndex, SceneLoadMode mode,
                         Scene** scene)
    {
        // The scene pointer is filled in by this call, so a test can look at the scene while it is
        // still loading.
        AsyncOperation* operation = scenes.Get().CreateSceneForLoading(
            path.c_str(), path.c_str(), shared.c_str(), SceneIdentifier{}, buildIndex, mode, false, scene);
        operations.emplace_back(operation);
        return operation;
    }

    // Runs at most 5000 frames with a pause of 1 ms each, so a load that hangs fails the test and
    // does not block it for ever. It stops as soon as this one operation is done; work queued
    // behind it, such as the asset collection of a replacing load, may still be pending.
    bool RunFramesUntilDone(AsyncOperation* operation)
    {
        for (int frame = 0; frame < 5000 && !operation->IsDone(); ++frame)
        {
            GetPreloadManager().UpdatePreloading();
            Thread::Sleep(0.001);
        }
        return operation->IsDone();
    }

    // A run-time root game object with a recording component, in the active scene.
    GameObject* Root(const char* name)
    {
        GameObject* gameObject = NewGameObject(name);
        AddNewComponent<RecordingComponent>(*gameObject);
        return gameObject;
    }

    // Owns one reference to an operation and releases it when destroyed. It can be moved but not
    // copied, so a growing vector hands the reference on and it is released once. A null operation
    // is allowed and releases nothing.
    struct OperationReference
    {
        explicit OperationReference(AsyncOperation* operation) : operation(operation) {}
        ~OperationReference()
        {
            if (operation != nullptr)
                operation->Release();
        }
        OperationReference(OperationReference&& other) noexcept : operation(other.operation)
        {
            other.operation = nullptr;
        }
        AsyncOperation* operation;
    };

    PersistentManagerScope scope;
    ScopedEmptySceneManager scenes;
    // Declared after scope and scenes, so these references are released before those two are
    // destroyed.
    std::vector<OperationReference> operations;
    // Game objects that are still alive when the test ends, for TearDown to destroy. One that a
    // load destroys, such as "Old" in the replacing test, must not be added, as its pointer would
    // be dead by then.
    std::vector<GameObject*> roots;
    std::string level0, shared0, level1, shared1;
};

TEST_F(SceneLoadingTest, TheFirstSceneLoadsItsSharedAssetsAndObjectsAndBecomesActiveOnceActivationIsAllowed)
{
    Scene* scene = nullptr;
    AsyncOperation* operation = Load(level0, shared0, 0, kSceneLoadFirst, &scene);
    ASSERT_NE(operation, nullptr);
    EXPECT_LT(scene->GetHandle(), 0);
    EXPECT_EQ(scene->GetHandle() % 2, 0);
    EXPECT_EQ(scene->GetLoadState(), SceneLoadState::kLoading);
    // Set before the first frame runs, so the load cannot activate the scene ahead of the checks
    // below.
    operation->SetAllowSceneActivation(false);

    PreloadManagerOperation& preload = *static_cast<PreloadManagerOperation*>(operation);
    // RunFramesUntilDone would run into its limit here, because the operation does not become done
    // while activation is withheld. This loop waits for the end of the reading instead.
    for (int frame = 0; frame < 5000 && preload.GetStatus() != PreloadOperationStatus::kPerformed; ++frame)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.001);
    }
    // These frames let the shared assets integrate, and they would also activate the scene if the
    // flag were ignored.
    for (int frame = 0; frame < 5; ++frame)
        GetPreloadManager().UpdatePreloading();
    // Everything up to activation takes the progress to 0.9; the rest comes when the scene is
    // activated.
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(scene->GetLoadState(), SceneLoadState::kLoading);
    EXPECT_EQ(scenes.Get().GetActiveScene(), nullptr);
    const Strings assetsFirst = StoredObjectAwakes();
    EXPECT_EQ(assetsFirst, (Strings{"awake 100 3", "awake 200 3"})) << "shared assets integrate before activation";

    operation->SetAllowSceneActivation(true);
    ASSERT_TRUE(RunFramesUntilDone(operation));
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(scene->GetLoadState(), SceneLoadState::kLoaded);
    EXPECT_EQ(scenes.Get().GetActiveScene(), scene);
    const Strings awakes = StoredObjectAwakes();
    EXPECT_TRUE(Contains(awakes, "awake 1 3"));
    EXPECT_TRUE(Contains(awakes, "awake 3 3"));
    EXPECT_FALSE(Contains(awakes, "awake 2 3")) << "project-wide managers in a scene file are not loaded";
    EXPECT_TRUE(SceneGraphEventsStartingWith("OnLevelWasLoaded").empty());
}

TEST_F(SceneLoadingTest, AReplacingLoadDestroysTheLoadedScenesButKeepsSurvivorsAndTellsThemTheBuildIndex)
{
    Scene* first = nullptr;
    ASSERT_TRUE(RunFramesUntilDone(Load(level0, shared0, 0, kSceneLoadFirst, &first)));
    GameObject* old = Root("Old");
    // The ID is kept because the pointer is dead after the load; looking the ID up shows whether
    // the object is gone.
    const int32_t oldID = old->GetInstanceID();
    GameObject* keeper = Root("Keeper");
    roots.push_back(keeper);
    ASSERT_TRUE(scenes.Get().DontDestroyOnLoad(keeper));
    // Confirms that the object is linked into a scene's list of roots, which is what the replacing
    // load is expected to clear.
    ASSERT_TRUE(TransformOf(*old).GetSceneRootNode().IsInList());

    // With -verbose an unload reports its time: the line shows that one ran.
    kestrum::test::ScopedCommandLine verbose({"verbose"});
    ConsoleCapture console;
    Scene* second = nullptr;
    AsyncOperation* operation = Load(level1, shared1, 1, kSceneLoadReplace, &second);
    ASSERT_TRUE(RunFramesUntilDone(operation));
    // The unused-asset collection sits behind the load and may not have run when the load is done.
    // Frames go on until the queue is empty, as the check for the collection's log line depends on
    // it.
    for (int frame = 0; frame < 5000 && GetPreloadManager().IsLoadingOrQueued(); ++frame)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.001);
    }

    EXPECT_EQ(InstanceIDToObject(oldID), nullptr);
    EXPECT_EQ(InstanceIDToObject(keeper->GetInstanceID()), keeper);
    EXPECT_EQ(keeper->GetHideFlags() & 4, 0) << "the temporary mark is gone again";
    // The entry ends with the receiver's name and the build index of the new scene, 1. The
    // destroyed object also had a recording component, so an entry for it would show that the
    // message went out too early.
    EXPECT_EQ(SceneGraphEventsStartingWith("OnLevelWasLoaded"), (Strings{"OnLevelWasLoaded Keeper 1"}));
    EXPECT_EQ(console.Count("UnloadTime: "), 1);
    EXPECT_EQ(console.Count("Unused Serialized files"), 1) << "the replacing load collects unused assets behind it";
    ASSERT_EQ(scenes.Get().GetSceneCount(), 1u);
    EXPECT_EQ(scenes.Get().GetSceneAt(0), second);
    EXPECT_EQ(scenes.Get().GetActiveScene(), second);
    EXPECT_TRUE(Contains(StoredObjectAwakes(), "awake 11 3"));
}

TEST_F(SceneLoadingTest, AnAdditiveLoadUnloadsNothingSendsNothingAndKeepsTheActiveScene)
{
    Scene* first = nullptr;
    ASSERT_TRUE(RunFramesUntilDone(Load(level0, shared0, 0, kSceneLoadFirst, &first)));
    GameObject* stay = Root("Stay");
    roots.push_back(stay);

    // Verbose here too, so that a missing unload line means that no unload ran and not that
    // reporting was off.
    kestrum::test::ScopedCommandLine verbose({"verbose"});
    ConsoleCapture console;
    Scene* added = nullptr;
    ASSERT_TRUE(RunFramesUntilDone(Load(level1, shared1, 1, kSceneLoadAdditive, &added)));
    EXPECT_EQ(InstanceIDToObject(stay->GetInstanceID()), stay);
    EXPECT_TRUE(SceneGraphEventsStartingWith("OnLevelWasLoaded").empty());
    EXPECT_EQ(console.Count("UnloadTime: "), 0);
    EXPECT_EQ(scenes.Get().GetSceneCount(), 2u);
    EXPECT_EQ(added->GetLoadState(), SceneLoadState::kLoaded);
    EXPECT_EQ(scenes.Get().GetActiveScene(), first);
}

// A run driven by a script of frames: the load is done in the first frame after it was queued.
TEST_F(SceneLoadingTest, WithEveryLoadCompletingNextFrameOneFrameFinishesAQueuedLoad)
{
    Scene* first = nullptr;
    ASSERT_TRUE(RunFramesUntilDone(Load(level0, shared0, 0, kSceneLoadFirst, &first)));
    // Switched on after the first scene is loaded and off again after one update, so only the
    // added load runs under it.
    GetPreloadManager().SetCompleteEveryLoadNextFrame(true);
    Scene* added = nullptr;
    AsyncOperation* operation = Load(level1, shared1, 1, kSceneLoadAdditive, &added);
    // The only frame the test runs for this load, so the call has to wait for the loading thread
    // and integrate before it returns.
    GetPreloadManager().UpdatePreloading();
    GetPreloadManager().SetCompleteEveryLoadNextFrame(false);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(added->GetLoadState(), SceneLoadState::kLoaded);
}

TEST_F(SceneLoadingTest, ASynchronousLoadReturnsWithTheSceneLoaded)
{
    // The test runs no frames of its own: the call drives the load to its end and leaves the queue
    // empty.
    Scene* scene = scenes.Get().LoadSceneSynchronously(level0.c_str(), level0.c_str(), shared0.c_str(),
                                                       SceneIdentifier{}, 0, kSceneLoadFirst);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetLoadState(), SceneLoadState::kLoaded);
    EXPECT_EQ(scenes.Get().GetActiveScene(), scene);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
}

// The fence of the texture in the shared file below; the test decides when it has passed.
std::atomic<bool> g_FencePassed{false};
// Only the address is used, to recognise the test's own fence.
int g_FenceToken = 0;

// Gives the stored texture a fence and other objects a null one, which means that there is no
// upload to wait for.
UploadFence PendingFence(Object& texture)
{
    return texture.GetClassID() == kestrum::test::kStoredTextureClassID ? UploadFence{&g_FenceToken, 7}
                                                                        : UploadFence{nullptr, 0};
}

bool FenceDone(const UploadFence& fence)
{
    // A fence other than the test's own never counts as passed, so a mixed-up fence shows as a
    // load that does not finish.
    return fence.fence == &g_FenceToken && g_FencePassed.load();
}

int g_UploadSteps = 0;

void CountUploadStep()
{
    ++g_UploadSteps;
}

TEST_F(SceneLoadingTest, ATextureWaitsForItsUploadAndHoldsTheSceneUntilTheFencePasses)
{
    g_FencePassed = false;
    // Kept so that the functions in place before the test can be put back at its end.
    const TextureUploadFunctions installed = GetTextureUploadFunctions();
    SetTextureUploadFunctions(TextureUploadFunctions{&PendingFence, &FenceDone, &CountUploadStep});
    // Value 500 is the texture and 501 an ordinary object in the same file, which shows that the
    // wait holds back the texture's awake and not that of its neighbour.
    const std::string shared =
        scope.WriteStored("sharedobjects2.assets", {{1, 500, kestrum::test::kStoredTextureClassID}, {2, 501}});
    Scene* scene = nullptr;
    AsyncOperation* operation = Load(level1, shared, 2, kSceneLoadFirst, &scene);
    PreloadManagerOperation& preload = *static_cast<PreloadManagerOperation*>(operation);
    // Reading ends although the fence has not passed; it is the integration that waits for the
    // upload.
    for (int frame = 0; frame < 5000 && preload.GetStatus() != PreloadOperationStatus::kPerformed; ++frame)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.001);
    }
    // Frames of the reading phase may have moved uploads on too, so the count starts afresh and
    // covers just the ten frames below.
    g_UploadSteps = 0;
    for (int frame = 0; frame < 10; ++frame)
        GetPreloadManager().UpdatePreloading();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(g_UploadSteps, 10) << "every preload step moves the uploads the load waits for on";
    EXPECT_TRUE(Contains(StoredObjectAwakes(), "awake 501 3"));
    EXPECT_FALSE(Contains(StoredObjectAwakes(), "awake 500 3")) << "no awake before the upload is done";

    g_FencePassed = true;
    // An expectation and not an assertion, so that a failed load still reaches the line that puts
    // the upload functions back.
    EXPECT_TRUE(RunFramesUntilDone(operation));
    EXPECT_TRUE(Contains(StoredObjectAwakes(), "awake 500 3"));
    SetTextureUploadFunctions(installed);
}

// The names the load handed to the expansion, and the asset the expansion adds (the bundle
// registry's own expansion is tested with the registry).
std::vector<std::string> g_ExpandedThrough;
int32_t g_AssetAddedByExpansion = 0;

// Records the names it is given and appends one instance ID to the list, which the load then reads
// along with the IDs already there.
void ExpandByOneAsset(const std::vector<InternedString>& dependencies, dynamic_array<int32_t>& instanceIDs)
{
    for (const InternedString& name : dependencies)
        g_ExpandedThrough.push_back(name.GetText());
    instanceIDs.push_back(g_AssetAddedByExpansion);
}

TEST_F(SceneLoadingTest, TheListGrowsThroughTheBundlesItDependsOnBeforeItIsRead)
{
    // Value 700 is reached through the preload list and 701 through the expansion. Nothing names
    // 702, so it must stay unread.
    const std::string extra = scope.WriteStored("extra.assets", {{1, 700}, {2, 701}, {3, 702}});
    // Object 1 of the shared file is its preload data. The pair {1, 1} in it names file ID 1 in
    // the first file the shared file refers to, extra.assets, and "base" is the dependency handed
    // to the expansion.
    const std::string shared = scope.WriteStored(
        "sharedobjects5.assets",
        {{1, 0, PreloadData::kClassID, {}, {}, {}, kestrum::test::StoredPreloadData({{1, 1}}, {"base"})}, {2, 400}},
        {extra});
    g_ExpandedThrough.clear();
    // File ID 2 in extra.assets is the object with the value 701.
    g_AssetAddedByExpansion = scope.manager->GetInstanceIDFromPathAndFileID(extra.c_str(), 2);
    const ScenePreloadExpansion installed = GetScenePreloadExpansion();
    SetScenePreloadExpansion(&ExpandByOneAsset);
    Scene* scene = nullptr;
    // The result is asserted only after the previous expansion is back in place, because a failed
    // ASSERT leaves the test at once.
    const bool done = RunFramesUntilDone(Load(level1, shared, 5, kSceneLoadFirst, &scene));
    SetScenePreloadExpansion(installed);
    ASSERT_TRUE(done);

    EXPECT_EQ(g_ExpandedThrough, Strings{"base"});
    const Strings awakes = StoredObjectAwakes();
    EXPECT_TRUE(Contains(awakes, "awake 700 3"));
    EXPECT_TRUE(Contains(awakes, "awake 701 3")) << "the asset the expansion added is read ahead";
    EXPECT_FALSE(Contains(awakes, "awake 702 3"));
}

TEST_F(SceneLoadingTest, TheSharedFilesPreloadDataListsTheAssetsReadAheadOfTheScene)
{
    // The list names an asset of a third file, which nothing else loads.
    const std::string extra = scope.WriteStored("extra.assets", {{1, 700}, {2, 701}});
    // The list names no dependency here. The ordinary asset with the value 400 beside the preload
    // data shows that the list adds to the shared file's own contents and does not replace them.
    const std::string shared = scope.WriteStored(
        "sharedobjects4.assets",
        {{1, 0, PreloadData::kClassID, {}, {}, {}, kestrum::test::StoredPreloadData({{1, 1}})}, {2, 400}}, {extra});
    Scene* scene = nullptr;
    ASSERT_TRUE(RunFramesUntilDone(Load(level1, shared, 4, kSceneLoadFirst, &scene)));

    const Strings awakes = StoredObjectAwakes();
    EXPECT_TRUE(Contains(awakes, "awake 700 3")) << "the listed asset is read";
    EXPECT_FALSE(Contains(awakes, "awake 701 3")) << "its file is not read whole";
    EXPECT_TRUE(Contains(awakes, "awake 400 3")) << "the shared file's own assets load as before";
    EXPECT_TRUE(Contains(awakes, "awake 11 3"));
}

TEST_F(SceneLoadingTest, TheActiveScenesManagersSitInTheirSlotsAndGoWithTheirScene)
{
    // Render settings are written out from a live object to get stored bytes that the load can
    // read. The object is deleted before the load, so it cannot be mistaken for the one from the
    // file.
    RenderSettings* written = kestrum::test::ProduceManager<RenderSettings>();
    ASSERT_NE(written, nullptr);
    written->Reset();
    const kestrum::test::Bytes stored = kestrum::test::WriteObject(*written);
    DeleteObjectImmediately(written);
    // A scene file with its render settings twice: the first wins.
    const std::string level = scope.WriteStored("level2", {{1, 21},
                                                           {2, 0, RenderSettings::kClassID, {}, {}, {}, stored},
                                                           {3, 0, RenderSettings::kClassID, {}, {}, {}, stored}});

    ConsoleCapture console;
    Scene* first = nullptr;
    ASSERT_TRUE(RunFramesUntilDone(Load(level, shared1, 2, kSceneLoadFirst, &first)));
    EXPECT_EQ(console.Count("Multiple managers are loaded of type: RenderSettings"), 1);
    // Kept as an ID, because the object is destroyed with its scene and looked up once more at the
    // end.
    const int32_t storedRenderSettings = first->GetManagerInstanceID(kRenderSettingsSlot);
    EXPECT_GT(storedRenderSettings, 0) << "the scene file's own, not a new one";
    Object* lightmaps = first->GetManager(kLightmapSettingsSlot);
    ASSERT_NE(lightmaps, nullptr) << "a scene without lightmap settings gets new ones";
    EXPECT_EQ(lightmaps->GetClassID(), LightmapSettings::kClassID);
    EXPECT_STREQ(lightmaps->GetName(), "LightmapSettings");
    // The global slots show the managers of the active scene, so each slot must hold the very same
    // object as the scene itself.
    EXPECT_EQ(GetManagerInSlotIfAny(kRenderSettingsSlot), first->GetManager(kRenderSettingsSlot));
    EXPECT_EQ(GetManagerInSlotIfAny(kLightmapSettingsSlot), lightmaps);
    // Scene settings and navigation-mesh settings are not classes of this build.
    EXPECT_EQ(GetManagerInSlotIfAny(23), nullptr);
    EXPECT_EQ(GetManagerInSlotIfAny(26), nullptr);

    Scene* added = nullptr;
    ASSERT_TRUE(RunFramesUntilDone(Load(level1, shared1, 1, kSceneLoadAdditive, &added)));
    // The file level1 stores no render settings, so the added scene gets an object of its own. The
    // ID is noted to see that object go with the scene.
    const int32_t addedRenderSettings = added->GetManagerInstanceID(kRenderSettingsSlot);
    ASSERT_NE(addedRenderSettings, 0);
    EXPECT_EQ(GetManagerInSlotIfAny(kRenderSettingsSlot), first->GetManager(kRenderSettingsSlot))
        << "an added scene does not take the slots";
    ASSERT_TRUE(scenes.Get().UnloadScene(added));
    EXPECT_EQ(InstanceIDToObject(addedRenderSettings), nullptr) << "unloading destroys the scene's managers";
    // The slots follow the active scene, so unloading another one leaves them as they were.
    EXPECT_EQ(GetManagerInSlotIfAny(kRenderSettingsSlot), first->GetManager(kRenderSettingsSlot));

    // Read before the replacing load, which destroys the object behind the pointer.
    const int32_t firstLightmaps = lightmaps->GetInstanceID();
    Scene* second = nullptr;
    ASSERT_TRUE(RunFramesUntilDone(Load(level0, shared0, 0, kSceneLoadReplace, &second)));
    EXPECT_EQ(InstanceIDToObject(storedRenderSettings), nullptr);
    EXPECT_EQ(InstanceIDToObject(firstLightmaps), nullptr);
    // The file level0 stores neither kind of settings, so the slots must move on to the managers
    // that belong to the second scene.
    EXPECT_EQ(GetManagerInSlotIfAny(kRenderSettingsSlot), second->GetManager(kRenderSettingsSlot));
    EXPECT_EQ(GetManagerInSlotIfAny(kLightmapSettingsSlot), second->GetManager(kLightmapSettingsSlot));
}

TEST_F(SceneLoadingTest, FirstAndReplacingLoadsRestartTheSceneTimeAndAnAddedSceneDoesNot)
{
    TimeManager* time = kestrum::test::ProduceManager<TimeManager>();
    ASSERT_NE(time, nullptr);
    // The manual clock moves only when the test sets it, so however long a load really takes, the
    // time can be compared with exactly 0.
    time->SetClock(&kestrum::test::ManualClock::Read);
    // The slot is how the load gets to this time manager; the test does not hand it over in any
    // other way.
    SetManagerInSlot(kTimeManagerSlot, time);
    const std::string level2 = scope.WriteStored("level2", {{1, 21}});
    struct Case
    {
        const char* name;
        std::string path;
        std::string shared;
        int32_t buildIndex;
        SceneLoadMode mode;
        bool restarts;
    };
    // In order: an added scene needs a loaded one, a replacing load then replaces both.
    const Case cases[] = {
        {"first", level0, shared0, 0, kSceneLoadFirst, true},
        {"additive", level1, shared1, 1, kSceneLoadAdditive, false},
        {"replacing", level2, "", 2, kSceneLoadReplace, true},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        kestrum::test::ManualClock::now = 100.0;
        time->ResetTime();
        // The clock goes through 100.0, 100.1 and 100.2, which brings the time since the last
        // scene load above zero before each case. Without that, a zero after the load would prove
        // nothing.
        for (double clock : {100.0, 100.1, 100.2})
        {
            kestrum::test::ManualClock::now = clock;
            time->Update();
        }
        ASSERT_GT(time->GetTimeSinceSceneLoad(), 0.0);
        Scene* scene = nullptr;
        ASSERT_TRUE(RunFramesUntilDone(Load(item.path, item.shared, item.buildIndex, item.mode, &scene)));
        if (item.restarts)
        {
            EXPECT_EQ(time->GetTimeSinceSceneLoad(), 0.0);
        }
        else
            EXPECT_GT(time->GetTimeSinceSceneLoad(), 0.0);
    }
    // The slot is emptied before the object is deleted, so it never holds a dangling pointer.
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    DeleteObjectImmediately(time);
}
}
