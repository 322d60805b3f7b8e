// The scene switcher and the transition service over the engine's scene manager and the script
// API's scene loads; the loading pipeline is a double whose loads finish a set number of frames
// after they start, marking their scene loaded as the pipeline would.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Screens/MapRouteHandler.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/SceneFlow/TransitionOverlay.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Game/Views/Screens/SceneTransitionService.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/SceneManagerTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SceneSwitchProbe
{
// Notes the callbacks and the service's events, each with the frame it came in.
class SwitchListener : public corvane::Object
{
    CORVANE_CLASS(SwitchListener, corvane::Object)
    static void OnDone(bool loaded) { Note(loaded ? "loaded" : "refused"); }
    static void OnSceneLoaded() { Note("SceneLoaded"); }
    static void OnOpeningFirst() { Note("OpeningFirst"); }
    static void OnLoadingSecond() { Note("LoadingSecond"); }
    // Joins the frame and the event, so "f3 SceneLoaded" is an announcement heard while frame 3
    // ran. Comparing whole notes checks order and timing together.
    static void Note(const char* what) { s_Notes.push_back("f" + std::to_string(s_Frame) + " " + what); }
    static inline std::vector<std::string> s_Notes;
    // The frame being run, set by RunFrames. It stays at 0 until the first frame, so whatever a
    // call reports at once at the start of a test is noted as "f0".
    static inline int s_Frame = 0;
};
}

// ListenerCall finds these methods by name, so a new callback has to be listed here as well as
// declared.
CORVANE_DEFINE_CLASS(SceneSwitchProbe::SwitchListener, GameAssembly, "Tests", "SwitchListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnDone), CORVANE_METHOD(OnSceneLoaded), CORVANE_METHOD(OnOpeningFirst),
                     CORVANE_METHOD(OnLoadingSecond))

namespace
{
using SceneSwitchProbe::SwitchListener;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

corvane::String* SceneName(const char* text)
{
    return corvane::String::New(text);
}

// Wraps a static listener method in a delegate of the wanted type, with no target object. The
// argument count is part of the lookup and has to fit the method: one for OnDone, none for the
// others. The lookup's result is dereferenced unchecked.
template<class Delegate>
Delegate* ListenerCall(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<SwitchListener>().FindMethod(method, arguments)));
}

// A fresh delegate for each request; its notes read "loaded" or "refused" according to the flag it
// is called with.
SceneLoadCompleted* Done()
{
    return ListenerCall<SceneLoadCompleted>("OnDone", 1);
}

// A scene load that is done once the loader has been advanced to its frame.
class FramedSceneLoad : public AsyncOperation
{
public:
    // Changes only through the loader's Advance, so the tests decide in which frame a load ends.
    bool IsDone() override { return m_Done; }
    float GetProgress() override { return m_Done ? 1.0f : 0.5f; }

    // Points at the engine's scene and does not own it. Advance writes to it once, when the load
    // finishes.
    Scene* m_Scene = nullptr;
    int m_DoneFrame = 0;
    bool m_Done = false;
};

// The loading pipeline of the test: every load takes m_Frames frames; a finished load's scene is
// loaded. Notes each load it starts as "<scene> single|additive".
class FramedSceneLoader : public kestrum::test::InstalledSceneLoader
{
public:
    // Releases the reference QueueSceneLoad took for each load in the list.
    ~FramedSceneLoader() override
    {
        for (FramedSceneLoad* load : m_Loads)
            load->Release();
    }
    AsyncOperation* QueueSceneLoad(Scene& scene, const char*, SceneLoadMode mode, bool) override
    {
        auto* load = new FramedSceneLoad;
        load->Retain();
        load->m_Scene = &scene;
        // Counted from the frame the loader was last advanced to. With loads of two frames, one
        // queued before the first frame is due in frame 2, and one queued while frame 2 runs is
        // due in frame 4.
        load->m_DoneFrame = m_Frame + m_Frames;
        // Until the load finishes the scene exists but is not loaded, a state IsSecondSceneLoaded
        // must tell from a loaded one.
        scene.SetLoadState(SceneLoadState::kLoading);
        // Finished loads stay in the list too, which is why Advance has to skip them.
        m_Loads.push_back(load);
        m_Started.push_back(std::string(scene.GetName().c_str()) +
                            (mode == kSceneLoadAdditive ? " additive" : " single"));
        return load;
    }
    void WaitForAllAsyncOperationsToComplete() override {}
    // The pipeline's part of a new frame: the loads due by then finish.
    void Advance(int frame)
    {
        // Set before anything else, so that loads queued during the coming frame count from it.
        m_Frame = frame;
        for (FramedSceneLoad* load : m_Loads)
        {
            // Compares with "at or after", because TearDown jumps several frames ahead. The done
            // flag keeps a finished load from marking its scene again.
            if (!load->m_Done && frame >= load->m_DoneFrame)
            {
                load->m_Done = true;
                load->m_Scene->SetLoadState(SceneLoadState::kLoaded);
            }
        }
    }

    // The length of every load in frames. TearDown uses it as well, for its frame limit and for
    // its last jump.
    int m_Frames = 2;
    int m_Frame = 0;
    corvane::RootedVector<FramedSceneLoad*> m_Loads;
    // Only loads that reached the pipeline are here, so requests that were refused, dropped or
    // failed show by their absence.
    std::vector<std::string> m_Started;
};

class SceneSwitchingTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        SwitchListener::s_Notes.clear();
        SwitchListener::s_Frame = 0;
        // The services live in statics. Clearing them makes get_Instance build new ones for each
        // test.
        SceneSwitcher::s_Instance = nullptr;
        SceneTransitionService::s_Instance = nullptr;
        GameAudio::s_Instance = nullptr;
        TransitionOverlay::s_Instance = nullptr;
        // Assigned, not added, so the listener is the only one to hear these events during a test.
        SceneTransitionService::SceneLoaded = ListenerCall<System::Action>("OnSceneLoaded", 0);
        SceneTransitionService::OpeningFirst = ListenerCall<System::Action>("OnOpeningFirst", 0);
        ScreenEvents::SecondSceneLoading = ListenerCall<System::Action>("OnLoadingSecond", 0);
        // The service's cover is made from this prefab; the test of a failed opening removes it to
        // see a switch without one.
        auto* prefab = KestrumEngine::GameObject::New(SceneName("Overlay"))->AddComponent<TransitionOverlay>();
        prefab->coverSeconds = 0.25f; // one frame of the fixture's clock
        TransitionOverlay::set_Prefab(prefab);
    }
    void TearDown() override
    {
        // Every load of the test ends, and the waits on them with it, before the scene manager is
        // emptied; the persistent objects go, so that nothing holds the loads any more.
        const bool settled = RunFramesUntil(
            [] {
                // A test that never made a switcher, or destroyed it, has nothing to wait for and
                // counts as settled.
                SceneSwitcher* switcher = SceneSwitcher::s_Instance;
                return !KestrumEngine::Object::op_Implicit(switcher) ||
                       (!switcher->get_IsBusy() && !switcher->get_IsLoading());
            },
            4 * m_Loader.m_Frames, [this] { m_Loader.Advance(m_Loop->GetFrame() + 1); });
        // The limit is four load lengths, eight frames with the default, which leaves room for
        // several queued loads to run one after the other.
        EXPECT_TRUE(settled) << "the test's loads end";
        // Finishes loads the switcher does not wait for. A load queued in the last frame is due
        // m_Frames later, which is exactly how far this jumps.
        m_Loader.Advance(m_Loop->GetFrame() + m_Loader.m_Frames);
        for (KestrumEngine::Component* persistent : std::initializer_list<KestrumEngine::Component*>{
                 SceneSwitcher::s_Instance, SceneTransitionService::s_Instance, GameAudio::s_Instance,
                 TransitionOverlay::s_Instance})
        {
            // Skips services the test never used as well as those it destroyed itself.
            if (KestrumEngine::Object::op_Implicit(persistent))
                KestrumEngine::Object::DestroyImmediate(persistent->get_gameObject());
        }
        SceneTransitionService::SceneLoaded = nullptr;
        SceneTransitionService::OpeningFirst = nullptr;
        ScreenEvents::SecondSceneLoading = nullptr;
        TransitionOverlay::set_Prefab(nullptr);
        // Cleared after the destruction above, so that no static keeps pointing at a destroyed
        // object when the next fixture starts.
        TransitionOverlay::s_Instance = nullptr;
        SceneSwitcher::s_Instance = nullptr;
        SceneTransitionService::s_Instance = nullptr;
        GameAudio::s_Instance = nullptr;
        GameFixture::TearDown();
    }
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The loop's counter still shows the frame before, hence the one added.
            SwitchListener::s_Frame = m_Loop->GetFrame() + 1;
            // Loads finish before the frame runs, so the code under test sees them done within
            // that same frame. A load queued at frame 0 with two frames to go is therefore
            // reported as "f2 loaded".
            m_Loader.Advance(SwitchListener::s_Frame);
            m_Loop->RunFrame();
        }
    }
    static bool IsLoaded(const char* scene)
    {
        return KestrumEngine::SceneManagement::SceneManager::GetSceneByName(SceneName(scene)).get_isLoaded();
    }
    static bool Covered()
    {
        TransitionOverlay* overlay = TransitionOverlay::get_Instance();
        // No overlay counts as uncovered, so the check also holds when the prefab is missing.
        return KestrumEngine::Object::op_Implicit(overlay) && overlay->get_IsHeld();
    }

    kestrum::test::ScopedEmptySceneManager m_Scenes;
    // Only these scenes can be loaded by name. "Nowhere" is left out on purpose by the tests that
    // need a load to fail.
    kestrum::test::TestSceneBuildList m_Build{{"Assets/Scenes/WorldMap.scene", "Assets/Scenes/Stage.scene",
                                               "Assets/Scenes/Shop.scene", "Assets/Scenes/Popup.scene"}};
    // Destroyed before the build list and the scene manager above, as members go in reverse order.
    FramedSceneLoader m_Loader;
};

TEST_F(SceneSwitchingTest, AdditiveScenesLoadOneAfterTheOther)
{
    SceneSwitcher* switcher = SceneSwitcher::get_Instance();
    EXPECT_TRUE(switcher->EnqueueAdditive(SceneName("Shop")));
    EXPECT_TRUE(switcher->EnqueueAdditive(SceneName("Popup")));
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Shop additive")) << "the first starts at once";
    // Shop is due in frame 2, and the switcher starts Popup in that same frame, which makes Popup
    // due in frame 4.
    RunFrames(2);
    EXPECT_TRUE(IsLoaded("Shop"));
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Shop additive", "Popup additive"))
        << "the second starts once the first is done";
    EXPECT_FALSE(IsLoaded("Popup"));
    RunFrames(2);
    EXPECT_TRUE(IsLoaded("Popup"));
    EXPECT_FALSE(switcher->get_IsLoading());
}

TEST_F(SceneSwitchingTest, ASingleLoadDuringAnAdditiveOneDropsTheQueueAndWaitsForIt)
{
    SceneSwitcher* switcher = SceneSwitcher::get_Instance();
    switcher->EnqueueAdditive(SceneName("Shop"));
    switcher->EnqueueAdditive(SceneName("Popup"));
    // True means the switch was accepted, not that its load has begun: Shop is still running and
    // is not interrupted.
    EXPECT_TRUE(switcher->LoadScene(SceneName("Stage"), Done()));
    EXPECT_TRUE(switcher->get_IsBusy());
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Shop additive")) << "the running load is waited for";
    RunFrames(2);
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Shop additive", "Stage single")) << "the queued one is dropped";
    EXPECT_THAT(SwitchListener::s_Notes, IsEmpty());
    EXPECT_TRUE(switcher->get_IsLoading()) << "the single load is the current one";
    // Asks for Popup again, since the earlier request was dropped with the queue. The single Popup
    // entry at the end comes from this call.
    switcher->EnqueueAdditive(SceneName("Popup"));
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Shop additive", "Stage single")) << "queued behind it";
    RunFrames(2);
    // Stage started in frame 2 and took two frames. Popup starts in the same frame 4 in which the
    // callback is heard.
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f4 loaded"));
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Shop additive", "Stage single", "Popup additive"));
    EXPECT_FALSE(switcher->get_IsBusy());
    EXPECT_TRUE(IsLoaded("Stage"));
}

TEST_F(SceneSwitchingTest, ASecondSingleLoadInTheSameFrameIsRefusedAtOnce)
{
    SceneSwitcher* switcher = SceneSwitcher::get_Instance();
    EXPECT_TRUE(switcher->LoadScene(SceneName("Stage"), Done()));
    EXPECT_FALSE(switcher->LoadScene(SceneName("WorldMap"), Done()));
    // The refused caller is told inside its own LoadScene call, before any frame has run, while
    // the accepted one hears only when its load ends.
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f0 refused"));
    RunFrames(2);
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f0 refused", "f2 loaded"));
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Stage single"));
}

TEST_F(SceneSwitchingTest, AnAdditiveSceneAskedForDuringASingleLoadFollowsIt)
{
    SceneSwitcher* switcher = SceneSwitcher::get_Instance();
    switcher->LoadScene(SceneName("Stage"), nullptr);
    switcher->EnqueueAdditive(SceneName("Popup"));
    RunFrames(2);
    // Popup starts in frame 2, when Stage is done. A single load drops only what was queued before
    // it.
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Stage single", "Popup additive"));
}

TEST_F(SceneSwitchingTest, ASceneThatCannotBeLoadedIsReportedAndFreesTheSwitcher)
{
    SceneSwitcher* switcher = SceneSwitcher::get_Instance();
    // Still true, as the switcher was free and took the request. The failure reaches the caller
    // through the callback, already within this call.
    EXPECT_TRUE(switcher->LoadScene(SceneName("Nowhere"), Done()));
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f0 refused")) << "never reported as loaded";
    EXPECT_FALSE(switcher->get_IsBusy());
    EXPECT_EQ(ErrorsContaining(SceneSwitcher::kLoadFailed), 1);
    EXPECT_TRUE(switcher->LoadScene(SceneName("Stage"), Done())) << "the next switch is not refused";
    // An additive request has no callback, so its failure must leave the notes as they are. It is
    // tried once Stage is done, and the settled check in TearDown would notice a switcher left
    // busy by it.
    switcher->EnqueueAdditive(SceneName("Nowhere"));
    RunFrames(2);
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f0 refused", "f2 loaded"));
}

TEST_F(SceneSwitchingTest, OpenFirstCoversTheScreenLoadsUncoversAndAnnouncesTheLoadWithoutACallback)
{
    SceneTransitionService::get_Instance()->OpenFirst(nullptr);
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f0 OpeningFirst"));
    EXPECT_EQ(TransitionOverlay::get_Instance()->get_PlayedState()->ToUtf8(), TransitionOverlay::kSecondStateName)
        << "the first scene's cover";
    // The cover takes a quarter of a second, one frame, and the load starts as soon as it is
    // complete. That makes the load due in frame 3.
    RunFrames(1);
    EXPECT_TRUE(Covered());
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("WorldMap single"));
    EXPECT_TRUE(GameAudio::get_IsInitialized()) << "the sound service is made with the first switch";
    // Frame 3 ends the load, lifts the cover and raises SceneLoaded. With no callback given, the
    // announcement is the only note added.
    RunFrames(2);
    EXPECT_FALSE(Covered());
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f0 OpeningFirst", "f3 SceneLoaded"));
    EXPECT_TRUE(IsLoaded(SceneTransitionService::FirstSceneName));
}

TEST_F(SceneSwitchingTest, OpenSecondLoadsAFrameAfterTheCoverAndTheSceneIsNotLoadedWhileItLoads)
{
    SceneTransitionService::get_Instance()->OpenSecond(Done());
    // Frame 1 completes the cover and announces the loading, but the load itself starts in frame 2
    // and so ends in frame 4, one later than with OpenFirst.
    RunFrames(1);
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f1 LoadingSecond"));
    EXPECT_THAT(m_Loader.m_Started, IsEmpty()) << "the load waits one frame";
    RunFrames(1);
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Stage single"));
    EXPECT_FALSE(SceneTransitionService::IsSecondSceneLoaded()) << "only loading";
    EXPECT_TRUE(Covered());
    RunFrames(2);
    EXPECT_TRUE(SceneTransitionService::IsSecondSceneLoaded());
    EXPECT_FALSE(Covered());
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f1 LoadingSecond", "f4 loaded", "f4 SceneLoaded"))
        << "the caller hears it before the announcement";
}

TEST_F(SceneSwitchingTest, ARefusedOrFailedOpeningStillUncoversTheScreen)
{
    // Due in frame 2, so the switcher is still busy when the cover is complete in frame 1 and the
    // service asks for its own scene.
    SceneSwitcher::get_Instance()->LoadScene(SceneName("Shop"), nullptr);
    SceneTransitionService::get_Instance()->OpenFirst(Done());
    RunFrames(1);
    EXPECT_FALSE(Covered()) << "refused while the shop loads";
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f0 OpeningFirst", "f1 refused"));
    // Lets the shop finish, so that the second half starts in frame 3 with a free switcher.
    RunFrames(2);

    SwitchListener::s_Notes.clear();
    // The prefab goes before the overlay, so that no new overlay can be made from it when the next
    // opening asks for one.
    TransitionOverlay::set_Prefab(nullptr);
    KestrumEngine::Object::DestroyImmediate(TransitionOverlay::get_Instance()->get_gameObject());
    SceneTransitionService::get_Instance()->OpenFirst(Done());
    // There is no cover to wait for, so the load starts within the call, in frame 3, and is due in
    // frame 5.
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("Shop single", "WorldMap single"))
        << "without an overlay the scene opens uncovered";
    RunFrames(2);
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f3 OpeningFirst", "f5 loaded", "f5 SceneLoaded"));
}

TEST_F(SceneSwitchingTest, ADestroyedServiceIsReplacedOnTheNextAccess)
{
    SceneSwitcher* switcher = SceneSwitcher::get_Instance();
    SceneTransitionService* service = SceneTransitionService::get_Instance();
    // While the object lives, repeated access gives the same one; the checks after the destruction
    // would mean little without this.
    EXPECT_EQ(SceneSwitcher::get_Instance(), switcher);
    EXPECT_EQ(SceneTransitionService::get_Instance(), service);
    KestrumEngine::Object::DestroyImmediate(switcher->get_gameObject());
    KestrumEngine::Object::DestroyImmediate(service->get_gameObject());
    SceneSwitcher* replacement = SceneSwitcher::get_Instance();
    EXPECT_NE(replacement, switcher);
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(replacement));
    // The replacement starts idle and takes over no state from the one destroyed.
    EXPECT_FALSE(replacement->get_IsBusy());
    EXPECT_NE(SceneTransitionService::get_Instance(), service);
}

// The world map's route: the link's action reaches the map only once the main scene is there.
corvane::Array<corvane::String*>* Segments(std::initializer_list<const char*> texts)
{
    // An array of exactly the given length, filled in order, as the handler tells its cases apart
    // by the number of segments.
    auto* segments = corvane::Array<corvane::String*>::New(static_cast<int32_t>(texts.size()));
    int32_t i = 0;
    for (const char* text : texts)
        (*segments)[i++] = SceneName(text);
    return segments;
}

std::string PendingMapAction()
{
    // Gives a missing key a printable form, so tests can compare it as text without a null check.
    return WorldMap::PendingKey != nullptr ? WorldMap::PendingKey->ToUtf8() : "(none)";
}

TEST_F(SceneSwitchingTest, AMapLinkRunsItsMapActionAtOnceOrAfterTheMainSceneHasLoaded)
{
    // The fixture does not reset the map's statics, so the tests that use them clear them at both
    // ends.
    WorldMap::PendingKey = nullptr;
    WorldMap::PendingArgs = nullptr;
    MapRouteHandler* handler = MapRouteHandler::get_Instance();
    EXPECT_EQ(MapRouteHandler::get_Instance(), handler);
    EXPECT_EQ(handler->get_Route()->ToUtf8(), MapRouteHandler::kRoute);

    // Not loaded: the main scene comes up first, the action follows its load.
    corvane::Array<corvane::String*>* focus = Segments({"map", "focus", "Woods"});
    // True although the map is not there yet: the link is accepted and its action is kept until
    // the scene has loaded.
    EXPECT_TRUE(handler->Handle(focus));
    EXPECT_THAT(SwitchListener::s_Notes, ElementsAre("f0 OpeningFirst")) << "through the transition";
    RunFrames(1);
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("WorldMap single"));
    EXPECT_EQ(PendingMapAction(), "(none)") << "not before the scene change";
    // The load started in frame 1 and is due in frame 3; one more frame leaves room for the action
    // that follows it.
    RunFrames(3);
    ASSERT_TRUE(IsLoaded("WorldMap"));
    EXPECT_EQ(PendingMapAction(), "focus");
    // Compares the array itself, not its contents: the handler passes on the very array it was
    // given, route name included.
    EXPECT_EQ(WorldMap::PendingArgs, focus) << "all the segments are the arguments";

    // Loaded: at once, without another load; a single segment names no action.
    EXPECT_TRUE(handler->Handle(Segments({"map", "reset"})));
    EXPECT_EQ(PendingMapAction(), "reset");
    EXPECT_TRUE(handler->Handle(Segments({"map"})));
    // Null is accepted like a lone route name. Both are handled, and both leave the last action,
    // "reset", in place.
    EXPECT_TRUE(handler->Handle(nullptr));
    EXPECT_EQ(PendingMapAction(), "reset") << "nothing asked of the map";
    // The list has not grown since the first link, so the later ones caused no load.
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("WorldMap single"));
    WorldMap::PendingKey = nullptr;
    WorldMap::PendingArgs = nullptr;
}

TEST_F(SceneSwitchingTest, ALinkOpeningTheGameOnTheMapRouteReachesTheWorldMap)
{
    WorldMap::PendingKey = nullptr;
    WorldMap::PendingArgs = nullptr;
    // A fresh registry, as at start-up: its routes are registered on first use.
    RouteRegistry::routes = nullptr;
    // The route is written with a capital here and still finds the handler registered for "map".
    RouteRegistry::HandleUrl(SceneName("kestrum://Map/portal"));
    EXPECT_EQ(ErrorsContaining("Routes: "), 0) << "the route is known";
    // One frame for the cover, two for the load and one to spare.
    RunFrames(4);
    ASSERT_TRUE(IsLoaded("WorldMap"));
    EXPECT_EQ(PendingMapAction(), "portal");

    EXPECT_TRUE(RouteRegistry::OpenRoute(SceneName("map"), Segments({"zone", "Woods"})));
    EXPECT_EQ(PendingMapAction(), "zone") << "at once, the main scene being there";
    // Two segments went in and three arrive, because the route's name is put in front: "map",
    // "zone", "woods".
    ASSERT_EQ(WorldMap::PendingArgs->get_Length(), 3);
    EXPECT_EQ((*WorldMap::PendingArgs)[2]->ToUtf8(), "woods") << "the zone's name, matched without case";
    EXPECT_THAT(m_Loader.m_Started, ElementsAre("WorldMap single"));
    // Dropped again so that the next user of the registry registers its routes anew.
    RouteRegistry::routes = nullptr;
    WorldMap::PendingKey = nullptr;
    WorldMap::PendingArgs = nullptr;
}
}
