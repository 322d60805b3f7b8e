/*
 * Takes RuntimeSceneManager through loading, activating, merging and unloading scenes, with a
 * loader that writes down requests instead of reading data. CreateSceneForLoading makes a scene in
 * the loading state, and BeginSceneIntegration followed by EndSceneIntegration turns it into a
 * loaded one; the fixture's LoadedScene runs all three. Scene events are caught through the engine
 * callback registry and kept in a static list. Root game objects belong to a scene through its
 * list of root transforms, and those a test leaves alive are listed in m_Roots, while those it
 * destroys are kept out.
 */
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::LogRecorder;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphTest;
using kestrum::test::ScopedEmptySceneManager;
using kestrum::test::TestSceneBuildList;
using kestrum::test::TransformOf;
using Strings = std::vector<std::string>;

// Filled in through Format with the scene's path and build index, such as Assets/Only.scene and 2.
// The tests compare whole messages, so the wording must match the manager's to the character.
const char kLastSceneMessage[] = "Unloading the last scene %s(build index: %d), is not supported. Please use "
                                 "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.";
const char kNotRootMessage[] = "DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.";

// Records the scene callbacks of the engine callback registry while it lives.
class SceneCallbackRecorder
{
public:
    SceneCallbackRecorder()
    {
        // The list is static and still holds what an earlier recorder caught, so each recorder
        // starts by emptying it.
        Events().clear();
        GetEngineCallbackRegistry().activeSceneChanged.Register(&OnActiveSceneChanged);
        GetEngineCallbackRegistry().sceneUnloading.Register(&OnSceneUnloading);
    }
    ~SceneCallbackRecorder()
    {
        // Takes out the same function pointers that were registered; left in place, they would go
        // on writing to the list after the recorder is gone.
        GetEngineCallbackRegistry().activeSceneChanged.Unregister(&OnActiveSceneChanged);
        GetEngineCallbackRegistry().sceneUnloading.Unregister(&OnSceneUnloading);
    }

    // Static because the callbacks are plain functions that get no recorder to write to. Two
    // recorders alive at once would share this list.
    static Strings& Events()
    {
        static Strings events;
        return events;
    }

private:
    static void OnActiveSceneChanged(int32_t previous, int32_t next)
    {
        // A previous handle of 0 means that no scene was active, as when the first scene finishes
        // its integration.
        Events().push_back("active " + std::to_string(previous) + " -> " + std::to_string(next));
    }
    static void OnSceneUnloading(int32_t handle) { Events().push_back("unloading " + std::to_string(handle)); }
};

// A loader that only records what it is asked to load.
class RecordingSceneLoader : public kestrum::test::InstalledSceneLoader
{
public:
    AsyncOperation* QueueSceneLoad(Scene& scene, const char* dataFile, SceneLoadMode mode,
                                   bool mustCompleteNextFrame) override
    {
        // Gives the scene's name, the data file, the numeric mode and a final "now" when the load
        // must complete in the next frame, as in "level0 from level0 mode 2 now".
        queued.push_back(std::string(scene.GetName().c_str()) + " from " + dataFile + " mode " + std::to_string(mode) +
                         (mustCompleteNextFrame ? " now" : ""));
        // No operation is created, so a scene stays in the loading state until the test integrates
        // it or sets its state.
        return nullptr;
    }
    // Returns at once, since this loader never has an operation under way.
    void WaitForAllAsyncOperationsToComplete() override {}

    Strings queued;
};

class RuntimeSceneManagerTest : public SceneGraphTest
{
protected:
    // A scene made loaded through the integration steps a load operation runs.
    Scene* LoadedScene(const char* path, int32_t buildIndex)
    {
        Scene* scene = nullptr;
        // The loader opens no file, so the same data file name serves every scene.
        manager.CreateSceneForLoading(path, "level", "", SceneIdentifier{}, buildIndex, kSceneLoadAdditive, false,
                                      &scene);
        manager.BeginSceneIntegration(*scene);
        // The first scene to get here also becomes the active one; later scenes leave the active
        // place alone.
        manager.EndSceneIntegration();
        return scene;
    }

    // A root game object linked into the scene.
    GameObject* RootIn(Scene& scene, const char* name)
    {
        GameObject* gameObject = NewGameObject(name);
        // A transform has a single node for scene root lists, so it is taken out of its present
        // list before it is linked into this scene.
        RemoveRootTransform(TransformOf(*gameObject));
        scene.AddRootTransform(TransformOf(*gameObject));
        return gameObject;
    }

    // The order matters: the reference below is taken from this object, which must be built first,
    // and the loader is destroyed before it.
    ScopedEmptySceneManager scopedManager;
    RuntimeSceneManager& manager = scopedManager.Get();
    RecordingSceneLoader loader;
};

TEST_F(RuntimeSceneManagerTest, ALoadingSceneGetsANegativeEvenHandleAndBecomesLoadedAndActiveAtTheEndOfItsIntegration)
{
    Scene* scene = nullptr;
    manager.CreateSceneForLoading("level0", "level0", "sharedobjects0.assets", SceneIdentifier{}, 0, kSceneLoadFirst,
                                  true, &scene);
    ASSERT_NE(scene, nullptr);
    EXPECT_LT(scene->GetHandle(), 0);
    // Holds for negative numbers too: in C++ -4 % 2 is 0, while an odd handle such as -3 would
    // give -1.
    EXPECT_EQ(scene->GetHandle() % 2, 0);
    EXPECT_EQ(scene->GetLoadState(), SceneLoadState::kLoading);
    EXPECT_STREQ(scene->GetSharedAssetsFile().c_str(), "sharedobjects0.assets");
    EXPECT_EQ(loader.queued, (Strings{"level0 from level0 mode 2 now"}));
    // A scene that is only loading does not count as active.
    EXPECT_EQ(manager.GetActiveScene(), nullptr);

    manager.BeginSceneIntegration(*scene);
    EXPECT_EQ(manager.GetActiveScene(), scene) << "the scene being integrated stands in for the active one";
    // Created after the integration has begun, so it catches only what EndSceneIntegration sends.
    SceneCallbackRecorder callbacks;
    manager.EndSceneIntegration();
    EXPECT_EQ(scene->GetLoadState(), SceneLoadState::kLoaded);
    EXPECT_EQ(manager.GetActiveScene(), scene);
    EXPECT_EQ(callbacks.Events(), (Strings{"active 0 -> " + std::to_string(scene->GetHandle())}));

    // A second scene ends its integration without taking the active place.
    Scene* second = LoadedScene("Assets/Second.scene", 1);
    EXPECT_EQ(manager.GetActiveScene(), scene);
    EXPECT_EQ(manager.FindSceneByHandle(second->GetHandle()), second);
    EXPECT_EQ(manager.FindSceneByBuildIndex(1), second);
    // The scene's name is its path without folder and extension, here Second, and the lookup
    // ignores case.
    EXPECT_EQ(manager.FindSceneByPathOrName("SECOND"), second);
    EXPECT_EQ(manager.FindSceneByPathOrName("Assets/Second.scene"), nullptr) << "names never hold a slash";
    EXPECT_FALSE(manager.SetActiveScene(scene)) << "already active";
    // The result tells whether the active scene changed, so it is true here and false for the
    // scene that was already active.
    EXPECT_TRUE(manager.SetActiveScene(second));
}

TEST_F(RuntimeSceneManagerTest, ResolvingAScene)
{
    // A scene's position is its build index and numbers its files: Menu is the fourth entry, so it
    // has index 3, level3 and sharedobjects3.assets.
    TestSceneBuildList buildList({"Assets/Boot.scene", "Assets/A.scene", "Assets/B.scene", "Assets/Scenes/Menu.scene"});
    struct Case
    {
        const char* text;
        // With -1 the text decides, as a scene name or a full path. With 0 or more the index
        // decides and the text is not looked up, so an empty text with 3 finds Menu.
        int32_t buildIndex;
        bool found;
        const char* path;
        const char* dataFile;
        const char* sharedAssetsFile;
        // Null when nothing may be logged. With four scenes in the list, index 4 is the first one
        // past the end and is refused silently, while -5 is refused with a message.
        const char* message;
    };
    const Case cases[] = {
        {"Menu", -1, true, "Assets/Scenes/Menu.scene", "level3", "sharedobjects3.assets", nullptr},
        {"Assets/Scenes/Menu.scene", -1, true, "Assets/Scenes/Menu.scene", "level3", "sharedobjects3.assets", nullptr},
        {"", 3, true, "Assets/Scenes/Menu.scene", "level3", "sharedobjects3.assets", nullptr},
        {"Boot", -1, true, "Assets/Boot.scene", "level0", "sharedobjects0.assets", nullptr},
        // Past the list: refused without a message.
        {"x", 99, false, "", "", "", nullptr},
        {"x", 4, false, "", "", "", nullptr},
        {"Missing", -1, false, "", "", "",
         "Scene 'Missing' (-1) couldn't be loaded because it has not been added to the build settings or the "
         "AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build "
         "Settings..."},
        // Other negative indices name no scene (they would index the lists before the start).
        {"x", -5, false, "", "", "",
         "Scene 'x' (-5) couldn't be loaded because it has not been added to the build settings or the "
         "AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build "
         "Settings..."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.buildIndex));
        LogRecorder log;
        // A new result for each case: a refused scene must leave all three strings empty, not keep
        // those of the case before.
        SceneToLoad result;
        EXPECT_EQ(manager.ResolveSceneToLoad(c.text, c.buildIndex, result), c.found);
        EXPECT_STREQ(result.path.c_str(), c.path);
        EXPECT_STREQ(result.dataFile.c_str(), c.dataFile);
        EXPECT_STREQ(result.sharedAssetsFile.c_str(), c.sharedAssetsFile);
        EXPECT_EQ(log.Messages(), c.message != nullptr ? Strings{c.message} : Strings{});
    }
}

TEST_F(RuntimeSceneManagerTest, UnloadingRefusesTheLastLoadedSceneAndScenesStillLoading)
{
    Scene* only = LoadedScene("Assets/Only.scene", 2);
    Scene* loading = nullptr;
    manager.CreateSceneForLoading("Assets/Next.scene", "level3", "", SceneIdentifier{}, 3, kSceneLoadAdditive, false,
                                  &loading);
    Scene stranger;
    LogRecorder log;

    EXPECT_FALSE(manager.UnloadScene(&stranger));
    EXPECT_FALSE(manager.UnloadScene(loading));
    // The loading scene does not count as another scene to fall back on, so this is still the last
    // loaded one.
    EXPECT_FALSE(manager.UnloadScene(only));
    // Three refusals but one message: the unknown scene and the loading scene are turned down
    // silently.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, Format(kLastSceneMessage, "Assets/Only.scene", 2));
    // The mode is a set of flags, so only the warning bit is compared.
    EXPECT_EQ(log.Entries()[0].mode & kLogModeWarning, kLogModeWarning);
    EXPECT_EQ(manager.GetSceneCount(), 2u);

    // A scene that never got loaded (state 0) simply goes.
    loading->SetLoadState(SceneLoadState::kNotLoaded);
    EXPECT_TRUE(manager.UnloadScene(loading));
    EXPECT_EQ(manager.GetSceneCount(), 1u);
}

TEST_F(RuntimeSceneManagerTest, UnloadingTheActiveSceneActivatesTheNextLoadedOneBeforeDestroyingItsObjects)
{
    Scene* first = LoadedScene("Assets/First.scene", 0);
    Scene* second = LoadedScene("Assets/Second.scene", 1);
    GameObject* root = RootIn(*first, "Root");
    GameObject* child = NewGameObject("Child");
    TransformOf(*child).SetParent(&TransformOf(*root));
    AddNewComponent<RecordingComponent>(*child);
    // IDs and the handle are copied before the unload, because the objects and the scene they come
    // from are gone afterwards.
    const int32_t rootID = root->GetInstanceID();
    const int32_t childID = child->GetInstanceID();
    GameObject* survivor = RootIn(*first, "Survivor");
    // Takes the survivor out of the first scene's root list, so the unload destroys Root and Child
    // but does not reach it.
    ASSERT_TRUE(manager.DontDestroyOnLoad(survivor));
    m_Roots.push_back(survivor);
    GameObject* other = RootIn(*second, "Other");
    m_Roots.push_back(other);
    const int32_t firstHandle = first->GetHandle();

    SceneCallbackRecorder callbacks;
    EXPECT_TRUE(manager.UnloadScene(first));
    // The change of active scene is announced first and the unloading second.
    EXPECT_EQ(callbacks.Events(),
              (Strings{"active " + std::to_string(firstHandle) + " -> " + std::to_string(second->GetHandle()),
                       "unloading " + std::to_string(firstHandle)}));
    EXPECT_EQ(InstanceIDToObject(rootID), nullptr);
    EXPECT_EQ(InstanceIDToObject(childID), nullptr);
    EXPECT_EQ(manager.GetSceneCount(), 1u);
    EXPECT_EQ(manager.GetActiveScene(), second);
    EXPECT_EQ(manager.FindSceneByHandle(firstHandle), nullptr);
    // The survivor is not moved to the next scene; it stays outside every scene's root list.
    EXPECT_FALSE(TransformOf(*survivor).GetSceneRootNode().IsInList());
}

TEST_F(RuntimeSceneManagerTest, UnloadingAllScenesKeepsOnlyTheScenesStillLoading)
{
    Scene* loaded = LoadedScene("Assets/Loaded.scene", 0);
    GameObject* root = RootIn(*loaded, "Root");
    // Listed because UnloadAllScenes does not destroy the root: it is only unlinked from its scene
    // and is read again below. UnloadScene, by contrast, destroys the roots of its scene.
    m_Roots.push_back(root);
    Scene* loading = nullptr;
    manager.CreateSceneForLoading("Assets/Loading.scene", "level1", "", SceneIdentifier{}, 1, kSceneLoadReplace, false,
                                  &loading);
    const int32_t loadedHandle = loaded->GetHandle();

    SceneCallbackRecorder callbacks;
    // Also takes the last loaded scene, which UnloadScene refuses, and reports no change of active
    // scene.
    manager.UnloadAllScenes();
    EXPECT_EQ(callbacks.Events(), (Strings{"unloading " + std::to_string(loadedHandle)}));
    ASSERT_EQ(manager.GetSceneCount(), 1u);
    EXPECT_EQ(manager.GetSceneAt(0), loading);
    // The scene that is left is still loading, so it does not take the active place.
    EXPECT_EQ(manager.GetActiveScene(), nullptr);
    EXPECT_FALSE(TransformOf(*root).GetSceneRootNode().IsInList());

    // Ends the loading state, which is what spared the scene, so that the second call can remove
    // it.
    loading->SetLoadState(SceneLoadState::kNotLoaded);
    manager.UnloadAllScenes();
}

TEST_F(RuntimeSceneManagerTest, MergingMovesEveryRootAndUnloadsTheSource)
{
    Scene* source = LoadedScene("Assets/Source.scene", 0);
    Scene* destination = LoadedScene("Assets/Destination.scene", 1);
    GameObject* a = RootIn(*source, "A");
    GameObject* b = RootIn(*source, "B");
    GameObject* c = RootIn(*destination, "C");
    m_Roots = {a, b, c};

    // The source was loaded first and is therefore active; as it goes away, the destination takes
    // its place.
    manager.MergeScenes(source, destination);
    Strings roots;
    // Walks the list in its own order: the moved roots come after C and keep the order they had in
    // the source, A before B. Each transform must also name the destination as its scene, not
    // merely sit in its list.
    for (ListNode<Transform>& node : destination->GetRootTransforms())
    {
        roots.push_back(node.GetData()->GetName());
        EXPECT_EQ(node.GetData()->GetScene(), destination);
    }
    EXPECT_EQ(roots, (Strings{"C", "A", "B"}));
    EXPECT_EQ(manager.GetSceneCount(), 1u);
    EXPECT_EQ(manager.GetActiveScene(), destination);
}

TEST_F(RuntimeSceneManagerTest, DontDestroyOnLoadTakesRootsOrTheirComponentsAndForgetsDestroyedSurvivors)
{
    Scene* scene = LoadedScene("Assets/Scene.scene", 0);
    GameObject* root = RootIn(*scene, "Root");
    GameObject* child = NewGameObject("Child");
    TransformOf(*child).SetParent(&TransformOf(*root));
    GameObject* gone = RootIn(*scene, "Gone");
    // Gone is not listed here, because the test destroys it itself further down.
    m_Roots.push_back(root);
    LogRecorder log;

    // A child is refused because it has a parent, and null gets the same message.
    EXPECT_FALSE(manager.DontDestroyOnLoad(child));
    EXPECT_FALSE(manager.DontDestroyOnLoad(nullptr));
    EXPECT_EQ(log.Messages(), (Strings{kNotRootMessage, kNotRootMessage}));

    EXPECT_TRUE(manager.DontDestroyOnLoad(root));
    // A component stands for its game object. The object is already kept, and the second request
    // adds a second entry, so its ID is collected twice below.
    EXPECT_TRUE(manager.DontDestroyOnLoad(&TransformOf(*root)));
    EXPECT_TRUE(manager.DontDestroyOnLoad(gone));
    EXPECT_FALSE(TransformOf(*root).GetSceneRootNode().IsInList());

    dynamic_array<int32_t> survivors;
    manager.CollectDontDestroyOnLoadObjects(survivors);
    EXPECT_EQ(std::vector<int32_t>(survivors.begin(), survivors.end()),
              (std::vector<int32_t>{root->GetInstanceID(), root->GetInstanceID(), gone->GetInstanceID()}));

    // No call tells the manager about this; the next collection must leave out the dead object
    // while both entries of Root stay.
    kestrum::test::DestroyHierarchy(gone);
    survivors.clear();
    manager.CollectDontDestroyOnLoadObjects(survivors);
    EXPECT_EQ(std::vector<int32_t>(survivors.begin(), survivors.end()),
              (std::vector<int32_t>{root->GetInstanceID(), root->GetInstanceID()}));
}

TEST_F(RuntimeSceneManagerTest, AnEmptySceneIsLoadedWithoutPathAndCanBeActivated)
{
    // Needs no integration steps: the scene comes back loaded and active, with -1 as its build
    // index because it is not from the build list.
    Scene* scene = manager.CreateAndActivateEmptyScene();
    EXPECT_EQ(scene->GetLoadState(), SceneLoadState::kLoaded);
    EXPECT_EQ(scene->GetBuildIndex(), -1);
    EXPECT_STREQ(scene->GetPath().c_str(), "");
    EXPECT_EQ(manager.GetActiveScene(), scene);
    EXPECT_LT(scene->GetHandle(), 0);
}
}

TEST_F(RuntimeSceneManagerTest, RootsLoadedDuringAnIntegrationJoinThatSceneEvenWhenALaterLoadIsQueued)
{
    // Keeps one scene loaded throughout, so that unloading Intro later is not refused as unloading
    // the last one.
    LoadedScene("Assets/Stage.scene", 0);
    Scene* intro = nullptr;
    manager.CreateSceneForLoading("Assets/Intro.scene", "level1", "", SceneIdentifier{}, 1, kSceneLoadAdditive, false,
                                  &intro);
    // Queued after Intro and so the newest scene, which makes it the wrong answer while Intro is
    // being integrated.
    Scene* location = nullptr;
    manager.CreateSceneForLoading("Assets/Location.scene", "level2", "", SceneIdentifier{}, 2, kSceneLoadAdditive,
                                  false, &location);
    ASSERT_EQ(manager.GetMostRecentlyAddedScene(), location);

    manager.BeginSceneIntegration(*intro);
    EXPECT_EQ(manager.GetMostRecentlyAddedScene(), intro);
    GameObject* curtain = NewGameObject("Curtain");
    // Unlinked first, so that the awake below has to choose the scene itself, as for a root that
    // has just been loaded.
    RemoveRootTransform(TransformOf(*curtain));
    // Links the root to the scene GetMostRecentlyAddedScene names, here Intro. Had it joined
    // Location, it would outlive the unload of Intro below.
    TransformOf(*curtain).AwakeFromLoad(0);
    manager.EndSceneIntegration();
    EXPECT_EQ(manager.GetMostRecentlyAddedScene(), location) << "no scene integrates any more";

    const int32_t curtainID = curtain->GetInstanceID();
    EXPECT_TRUE(manager.UnloadScene(intro));
    EXPECT_EQ(InstanceIDToObject(curtainID), nullptr) << "the intro's root left with its scene";
    // Finishes the last pending load, so no scene is still loading when the test ends.
    manager.BeginSceneIntegration(*location);
    manager.EndSceneIntegration();
}
