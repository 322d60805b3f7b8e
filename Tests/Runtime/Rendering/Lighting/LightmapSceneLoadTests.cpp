// Lightmap settings across real scene loads: scene files with their own lightmap settings and
// lightmapped renderers go through the scene manager, the preload manager and the persistent
// manager; the active settings gather every loaded scene's lightmaps and unloading cuts a scene's
// share out again, with the renderers' indices following.

#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using kestrum::test::StoredEntry;

// Local identifiers in the fixture scene files: the settings first, renderers from 10 on (in order).
constexpr int64_t kSceneLightmapSettingsID = 1;
constexpr int64_t kFirstSceneRendererID = 10;

// Writes small scene files, loads them through the scene manager and finds the renderers each load
// brought by comparing the live ones before and after. Tests then read the table, the ranges and
// the renderers' indices from the settings in a scene's manager slot. Renderers are held by
// instance ID and not by pointer, since a scene unload may destroy them.
class LightmapSceneLoadTest : public ::testing::Test
{
protected:
    // The scope and scene manager members are constructed before this body runs, so the
    // registrations and the slot table are set up with both already in place.
    LightmapSceneLoadTest()
    {
        kestrum::test::EnsureStoredObjectClassesRegistered();
        kestrum::test::EnsureSceneGraphStarted();
        InitializeManagerSlotTable();
    }

    // TearDown runs before the members are destroyed, so the preload manager goes while the scene
    // manager and persistent manager scopes still exist.
    void TearDown() override { ReleasePreloadManager(); }

    // A scene file holding lightmap settings with the lightmap count and mode, and one orphan
    // mesh renderer per static index (realtime index none).
    std::string WriteLitScene(const std::string& name, size_t lightmapCount, int32_t mode,
                              const std::vector<uint16_t>& rendererIndices)
    {
        // The settings object is only a template for the stored bytes: filled in, serialized into
        // an entry and deleted.
        LightmapSettings* settings = kestrum::test::ProduceManager<LightmapSettings>();
        settings->Reset();
        dynamic_array<LightmapData> lightmaps(MemoryLabel::DynamicArray);
        for (size_t i = 0; i < lightmapCount; ++i)
            lightmaps.push_back(LightmapData());
        settings->SetLightmaps(lightmaps);
        settings->SetLightmapsMode(mode);
        std::vector<StoredEntry> entries;
        entries.push_back({kSceneLightmapSettingsID,
                           0,
                           LightmapSettings::kClassID,
                           {},
                           {},
                           {},
                           kestrum::test::WriteObject(*settings)});
        // The entry already holds the bytes. Deleting the object keeps this template from
        // lingering beside the settings a load creates.
        DeleteObjectImmediately(settings);

        // Identifiers rise in the order of rendererIndices. LoadScene depends on this, because it
        // returns the renderers sorted by instance ID and the tests compare them by position.
        int64_t identifier = kFirstSceneRendererID;
        for (uint16_t index : rendererIndices)
        {
            Object* object =
                ClassRegistry::Produce(MeshRenderer::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
            MeshRenderer* renderer = static_cast<MeshRenderer*>(object);
            renderer->Reset();
            renderer->SetLightmapIndex(index);
            renderer->SetRealtimeLightmapIndex(0xFFFF);
            entries.push_back(
                {identifier++, 0, MeshRenderer::kClassID, {}, {}, {}, kestrum::test::WriteObject(*renderer)});
            // Only the stored form should remain, so the renderers found after a load are the
            // loaded ones and not these templates.
            DeleteObjectImmediately(renderer);
        }
        // The returned string is the path that the tests pass to LoadScene.
        return scope.WriteStored(name, entries);
    }

    // All mesh renderers alive, by instance ID.
    static std::vector<int32_t> LiveRendererIDs()
    {
        dynamic_array<Object*> found(MemoryLabel::TempAlloc);
        // The order of the search result doesn't matter, as the IDs are sorted below; LoadScene's
        // binary search needs them sorted.
        FindObjectsOfClass(MeshRenderer::kClassID, found, FoundObjectOrder::kUnsorted);
        std::vector<int32_t> ids;
        for (Object* object : found)
            ids.push_back(object->GetInstanceID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Loads the scene file; the renderers it brought come out in file order (a scene file's
    // objects take consecutive instance IDs by local identifier).
    Scene* LoadScene(const std::string& path, int32_t buildIndex, SceneLoadMode mode,
                     std::vector<int32_t>& loadedRenderers)
    {
        // Taken before the load starts, so that renderers of scenes already loaded can be told
        // from the new ones.
        const std::vector<int32_t> before = LiveRendererIDs();
        Scene* scene = nullptr;
        AsyncOperation* operation = scenes.Get().CreateSceneForLoading(
            path.c_str(), path.c_str(), "", SceneIdentifier{}, buildIndex, mode, false, &scene);
        EXPECT_NE(operation, nullptr);
        if (operation == nullptr)
            return nullptr;
        // Loading advances only as this loop updates the preload manager. The limit of 5000 passes
        // makes a load that never finishes fail at the check below instead of hanging the test.
        for (int frame = 0; frame < 5000 && !operation->IsDone(); ++frame)
        {
            GetPreloadManager().UpdatePreloading();
            Thread::Sleep(0.001);
        }
        EXPECT_TRUE(operation->IsDone()) << path;
        // The operation is not touched after this release, so its state has to be checked first.
        operation->Release();
        // Results of an earlier call are dropped, so a test may pass the same vector to several
        // loads and end up with the last load's renderers.
        loadedRenderers.clear();
        for (int32_t id : LiveRendererIDs())
        {
            // An ID missing from the earlier snapshot belongs to this load. The live IDs come
            // sorted, so the new ones keep their file order.
            if (!std::binary_search(before.begin(), before.end(), id))
                loadedRenderers.push_back(id);
        }
        return scene;
    }

    // The static lightmap indices of the renderers, -1 for one that is gone.
    static std::vector<int> RendererIndices(const std::vector<int32_t>& rendererIDs)
    {
        std::vector<int> indices;
        for (int32_t id : rendererIDs)
        {
            // A missing object or one of another class becomes null through the cast and is
            // reported as -1, which can't be mistaken for a stored index, as those run from 0 to
            // 65535.
            const auto* renderer = dynamic_cast<MeshRenderer*>(FindRegisteredObjectOnMainThread(id));
            indices.push_back(renderer != nullptr ? renderer->GetLightmapIndex() : -1);
        }
        return indices;
    }

    static LightmapSettings* SettingsOf(Scene& scene)
    {
        // Gives null when the slot is empty or holds another type, which the tests check before
        // using the result.
        return dynamic_cast<LightmapSettings*>(scene.GetManager(kLightmapSettingsSlot));
    }

    // The settings' lightmap ranges: each range's scene with "first+count".
    static std::vector<std::pair<int32_t, std::string>> Ranges(const LightmapSettings& settings)
    {
        std::vector<std::pair<int32_t, std::string>> ranges;
        // The text form makes a failed comparison easy to read: "5+3" is a share of entries 5, 6
        // and 7.
        for (const SceneRange& range : settings.GetLightmapRanges())
            ranges.emplace_back(range.sceneHandle, std::to_string(range.first) + "+" + std::to_string(range.count));
        return ranges;
    }

    // Members are destroyed in reverse order, so the scene manager scope declared below goes
    // before this one.
    kestrum::test::PersistentManagerScope scope;
    kestrum::test::ScopedEmptySceneManager scenes;
};

using LitSceneRanges = std::vector<std::pair<int32_t, std::string>>;

TEST_F(LightmapSceneLoadTest, AnAddedScenesLightmapsJoinTheActiveOnesAndUnloadingTheFirstMovesThemDown)
{
    const std::string first = WriteLitScene("lit0", 5, 1, {0, 4, 0xFFFE});
    // The added scene differs in mode as well, 2 against 1, to bring out the warning checked
    // further down.
    const std::string added = WriteLitScene("lit1", 3, 2, {0, 2, 0xFFFE, 0xFFFF});

    std::vector<int32_t> firstRenderers, addedRenderers;
    Scene* firstScene = LoadScene(first, 0, kSceneLoadFirst, firstRenderers);
    ASSERT_NE(firstScene, nullptr);
    LightmapSettings* active = SettingsOf(*firstScene);
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(GetLightmapSettingsIfAny(), active) << "the scene file's own settings are the active ones";
    EXPECT_EQ(active->GetLightmaps().size(), 5u);
    EXPECT_EQ(Ranges(*active), (LitSceneRanges{{firstScene->GetHandle(), "0+5"}}));

    // Recording starts after the first load, so only messages from the additive load onwards are
    // seen.
    kestrum::test::LogEntryRecorder log;
    Scene* addedScene = LoadScene(added, 1, kSceneLoadAdditive, addedRenderers);
    ASSERT_NE(addedScene, nullptr);
    EXPECT_EQ(GetLightmapSettingsIfAny(), active) << "an added scene leaves the active settings in place";
    EXPECT_EQ(active->GetLightmaps().size(), 8u);
    EXPECT_EQ(active->GetLightmapTextureIDs().size(), 8u);
    EXPECT_EQ(Ranges(*active), (LitSceneRanges{{firstScene->GetHandle(), "0+5"}, {addedScene->GetHandle(), "5+3"}}));
    // The share starts at 5, so indices 0 and 2 become 5 and 7, while 0xFFFE and 0xFFFF stay
    // because they name no entry.
    EXPECT_EQ(RendererIndices(addedRenderers), (std::vector<int>{5, 7, 0xFFFE, 0xFFFF}));
    EXPECT_EQ(RendererIndices(firstRenderers), (std::vector<int>{0, 4, 0xFFFE})) << "the active scene's stay";
    // Only the mode warning is counted, since a full scene load may log other messages too.
    int modeWarnings = 0;
    for (const kestrum::test::LogEntryRecorder::Entry& entry : log.Entries())
        modeWarnings += entry.message == "The loaded level has a different lightmaps mode than the current one. "
                                         "Current: 1. Loaded: 2. Will use: 1.";
    EXPECT_EQ(modeWarnings, 1);
    EXPECT_EQ(active->GetLightmapsMode(), 1);

    // Unloading the active first scene: the added one becomes active, takes the gathered data and
    // then loses the first scene's share; its renderers move back down.
    ASSERT_TRUE(scenes.Get().UnloadScene(firstScene));
    // From here on the added scene's own settings object is read, as it has replaced the first
    // scene's as the active one.
    LightmapSettings* next = SettingsOf(*addedScene);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(GetLightmapSettingsIfAny(), next);
    EXPECT_EQ(next->GetLightmaps().size(), 3u);
    EXPECT_EQ(next->GetLightmapTextureIDs().size(), 3u);
    EXPECT_EQ(Ranges(*next), (LitSceneRanges{{addedScene->GetHandle(), "0+3"}}));
    // The first scene's five entries are gone, so 5 and 7 return to 0 and 2, the values stored in
    // the file.
    EXPECT_EQ(RendererIndices(addedRenderers), (std::vector<int>{0, 2, 0xFFFE, 0xFFFF}));
}

TEST_F(LightmapSceneLoadTest, UnloadingTheLastAddedSceneCutsItsShareAndMovesNoRenderer)
{
    const std::string first = WriteLitScene("lit0", 5, 1, {0, 4});
    const std::string added = WriteLitScene("lit1", 3, 1, {1});
    // A scene with no lightmaps still brings its own settings object and a renderer, so the load
    // takes the usual path with an empty share.
    const std::string empty = WriteLitScene("lit2", 0, 1, {0xFFFF});

    std::vector<int32_t> firstRenderers, addedRenderers;
    Scene* firstScene = LoadScene(first, 0, kSceneLoadFirst, firstRenderers);
    ASSERT_NE(firstScene, nullptr);
    Scene* addedScene = LoadScene(added, 1, kSceneLoadAdditive, addedRenderers);
    ASSERT_NE(addedScene, nullptr);
    // A scene without lightmaps adds no share and moves nothing.
    std::vector<int32_t> emptyRenderers;
    Scene* emptyScene = LoadScene(empty, 2, kSceneLoadAdditive, emptyRenderers);
    ASSERT_NE(emptyScene, nullptr);
    LightmapSettings* active = SettingsOf(*firstScene);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetLightmaps().size(), 8u);
    EXPECT_EQ(RendererIndices(emptyRenderers), (std::vector<int>{0xFFFF}));
    // Three scenes are loaded but only two have ranges, which is why unloading the empty one
    // leaves the eight entries alone.
    ASSERT_EQ(active->GetLightmapRanges().size(), 2u);

    ASSERT_TRUE(scenes.Get().UnloadScene(emptyScene));
    EXPECT_EQ(active->GetLightmaps().size(), 8u);
    ASSERT_TRUE(scenes.Get().UnloadScene(addedScene));
    EXPECT_EQ(GetLightmapSettingsIfAny(), active);
    // The cut share was entries 5 to 7, at the end of the table, so the first scene's entries and
    // indices keep their places.
    EXPECT_EQ(active->GetLightmaps().size(), 5u);
    EXPECT_EQ(Ranges(*active), (LitSceneRanges{{firstScene->GetHandle(), "0+5"}}));
    EXPECT_EQ(RendererIndices(firstRenderers), (std::vector<int>{0, 4}));
    // The unloaded scene's renderer (it has no game object, so it outlives its scene) is not moved.
    EXPECT_EQ(RendererIndices(addedRenderers), (std::vector<int>{6}));
}

TEST_F(LightmapSceneLoadTest, AReplacingLoadStartsTheSharesAgainFromTheNewScene)
{
    const std::string first = WriteLitScene("lit0", 5, 1, {4});
    const std::string added = WriteLitScene("lit1", 3, 1, {0});
    const std::string replacing = WriteLitScene("lit2", 2, 1, {1});

    // One vector serves the three loads; LoadScene clears it, so at the end it holds the replacing
    // scene's renderer alone.
    std::vector<int32_t> renderers;
    ASSERT_NE(LoadScene(first, 0, kSceneLoadFirst, renderers), nullptr);
    ASSERT_NE(LoadScene(added, 1, kSceneLoadAdditive, renderers), nullptr);
    Scene* scene = LoadScene(replacing, 2, kSceneLoadReplace, renderers);
    ASSERT_NE(scene, nullptr);
    LightmapSettings* active = SettingsOf(*scene);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(GetLightmapSettingsIfAny(), active);
    // Two entries and not 5 + 3 + 2 = 10: the earlier scenes' shares are not carried over.
    EXPECT_EQ(active->GetLightmaps().size(), 2u);
    EXPECT_EQ(Ranges(*active), (LitSceneRanges{{scene->GetHandle(), "0+2"}}));
    // The new share starts at 0, so the stored index 1 is already right.
    EXPECT_EQ(RendererIndices(renderers), (std::vector<int>{1})) << "a replacing load moves no index";
}

// Start-up joins the lightmap settings to the scene-load and scene-unload lists.
TEST_F(LightmapSceneLoadTest, StartUpJoinsTheSceneLoadAndUnloadLists)
{
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    // The callback lists hold functions of different signatures, so the search is a generic lambda
    // that compares each entry with the given function pointer.
    auto holds = [](const auto& list, auto function) {
        for (uint32_t i = 0; i < list.GetCount(); ++i)
        {
            if (list.Get(i) == function)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(holds(callbacks.afterSceneAwake, &LightmapSettingsOnSceneLoaded));
    EXPECT_TRUE(holds(callbacks.sceneUnloading, &LightmapSettingsOnSceneUnloaded));
    // The hand-over between settings needs this third list: when the active scene is unloaded, the
    // next settings must take the gathered shares for the renderers' shifted indices to stay
    // meaningful.
    EXPECT_TRUE(holds(callbacks.activeSceneChanged, &LightmapSettingsOnActiveSceneChanged));
}
}
