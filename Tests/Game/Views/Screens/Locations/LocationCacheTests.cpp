// The location cache and the active content's location side over the engine's scene manager and
// the scene switcher: a location scene "wakes" when its load finishes, as a loaded scene's root
// view would, and the tests run the frames of the switches.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Screens/Locations/LocationCache.h"
#include "Game/Views/Screens/Locations/LocationCameraRig.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Game/Views/Screens/SceneTransitionService.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace LocationCacheProbe
{
// A play in a zone of its own, with the play that follows it; it takes the locations it is told to.
class ZonedPlay : public StagePlay
{
    // Gives the class its runtime type, which New needs for ClassOf; the matching definition
    // stands below, outside the namespace.
    CORVANE_CLASS(ZonedPlay, StagePlay)

public:
    // Stage and mode are the same for each play, so plays differ only in location, zone and what a
    // test sets afterwards. The next play starts as null, which ends the chain.
    static ZonedPlay* New(const char* location, ZoneDefinition* zone)
    {
        auto* play = static_cast<ZonedPlay*>(corvane::NewObject(corvane::ClassOf<ZonedPlay>()));
        play->LocationScene = corvane::String::New(location);
        play->Stage = StageRef::New(0, 1);
        play->Mode = 1;
        play->zone = zone;
        return play;
    }
    ZoneDefinition* GetZone() override { return zone; }
    // Creating the next play and peeking at it give the same object, so a test can compare
    // pointers after the content has looked ahead or moved on.
    StagePlay* CreateNext(int32_t) override { return next; }
    StagePlay* PeekNext() override { return next; }
    bool AcceptLocation(LocationEntry*, StagePlay*) override { return accepts; }

    ZoneDefinition* zone = nullptr;
    StagePlay* next = nullptr;
    bool accepts = true;
};

// Notes what the locations report: "<scene> shown", "<scene> camera on|off", "<play scene> attached".
class LocationListener : public corvane::Object
{
    CORVANE_CLASS(LocationListener, corvane::Object)
    static void OnShown(LocationEntry* entry) { s_Notes.push_back(entry->key->ToUtf8() + " shown"); }
    static void OnVisibility(LocationView* view, bool visible)
    {
        s_Notes.push_back(view->sceneName->ToUtf8() + (visible ? " camera on" : " camera off"));
    }
    static void OnAttached(StagePlay* play) { s_Notes.push_back(play->LocationScene->ToUtf8() + " attached"); }
    // Static because the delegates are bound to static methods and have no listener object. The
    // notes therefore outlive a test and are cleared in SetUp; their order is the order of the
    // events.
    static inline std::vector<std::string> s_Notes;
};
}

// The listener's methods must be registered here by name, because ListenerCall finds them through
// the runtime class and not through the C++ compiler.
CORVANE_DEFINE_CLASS(LocationCacheProbe::ZonedPlay, GameAssembly, "Tests", "ZonedPlay", corvane::kClassPublic,
                     CORVANE_FIELD(zone, corvane::kFieldPublic), CORVANE_FIELD(next, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LocationCacheProbe::LocationListener, GameAssembly, "Tests", "LocationListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnShown), CORVANE_METHOD(OnVisibility),
                     CORVANE_METHOD(OnAttached))

namespace LocationCacheParts
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using LocationCacheProbe::LocationListener;
using LocationCacheProbe::ZonedPlay;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Builds a delegate without a target, as the listener's methods are static. The name and the
// number of arguments must match a registered method, since the lookup result is dereferenced
// unchecked: OnVisibility takes 2, the other two take 1.
template<class Delegate>
Delegate* ListenerCall(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<LocationListener>().FindMethod(method, arguments)));
}

ZoneDefinition* Zone(const char* main, const char* alt)
{
    auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
    zone->mainLocation = Text(main);
    zone->altLocation = Text(alt);
    return zone;
}

// A load that finishes when the loader wakes its scene.
class WakingSceneLoad : public AsyncOperation
{
public:
    // Turns true only when the loader sets the flag in WakeAll, so a test decides in which frame a
    // load ends.
    bool IsDone() override { return m_Done; }
    float GetProgress() override { return m_Done ? 1.0f : 0.5f; }
    Scene* m_Scene = nullptr;
    bool m_Done = false;
};

// Finishes the loads queued before each frame and wakes their scenes: the root of a location scene
// is an object with its view, its camera rig and camera, activated as the load ends.
class WakingSceneLoader : public kestrum::test::InstalledSceneLoader
{
public:
    // Gives back the reference taken for each load when it was queued.
    ~WakingSceneLoader() override
    {
        for (WakingSceneLoad* load : m_Loads)
            load->Release();
    }
    AsyncOperation* QueueSceneLoad(Scene& scene, const char*, SceneLoadMode, bool) override
    {
        auto* load = new WakingSceneLoad;
        // The loader walks its list of loads again in each WakeAll, finished ones included, so it
        // holds a reference of its own and does not depend on how long the caller keeps the
        // operation.
        load->Retain();
        load->m_Scene = &scene;
        scene.SetLoadState(SceneLoadState::kLoading);
        m_Loads.push_back(load);
        // Names are kept in order and with repeats, so a test can tell a location loaded twice
        // from one that was reused.
        m_Requested.push_back(scene.GetName().c_str());
        return load;
    }
    // Waiting finishes nothing: a load ends only through WakeAll, even if engine code asks for all
    // of them to complete.
    void WaitForAllAsyncOperationsToComplete() override {}
    void WakeAll()
    {
        for (WakingSceneLoad* load : m_Loads)
        {
            // Finished loads stay in the list and are skipped, or their scenes would wake a second
            // root in each frame. Held loads are left for a later call.
            if (load->m_Done || m_Held)
                continue;
            load->m_Done = true;
            // The scene counts as loaded before its root wakes, so code that runs on waking finds
            // the state it would find after a real load.
            load->m_Scene->SetLoadState(SceneLoadState::kLoaded);
            Wake(load->m_Scene->GetName().c_str());
        }
    }
    // Static and free of any load, so a test can also wake a view that nobody asked for.
    static LocationView* Wake(const char* sceneName)
    {
        GameObject* root = GameObject::New(Text(sceneName));
        // Kept inactive until the scene name, rig and camera are set. On an active object the view
        // would wake as soon as it was added, before it had a name for the cache to file it under.
        root->SetActive(false);
        auto* view = root->AddComponent<LocationView>();
        view->sceneName = Text(sceneName);
        auto* rig = root->AddComponent<LocationCameraRig>();
        rig->camera = root->AddComponent<KestrumEngine::Camera>();
        rig->animator = root->AddComponent<KestrumEngine::Animator>();
        view->cameraRig = rig;
        root->SetActive(true);
        return view;
    }

    // While set, queued loads stay unfinished however many frames run.
    bool m_Held = false;
    corvane::RootedVector<WakingSceneLoad*> m_Loads;
    std::vector<std::string> m_Requested;
};

class LocationCacheTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The switcher is a static instance; without the reset a test could go on with one left by
        // an earlier test.
        SceneSwitcher::s_Instance = nullptr;
        // A cache another test left (such as the active content's) must not adopt this test's views.
        LocationView::Awakened = nullptr;
        LocationListener::s_Notes.clear();
        // The listeners are installed before the cache exists, so the notes miss nothing it
        // reports. The number is the argument count of the listener method.
        LocationSwitcher::CurrentChanged = ListenerCall<LocationEntryEvent>("OnShown", 1);
        LocationView::VisibilityChanged = ListenerCall<LocationVisibilityEvent>("OnVisibility", 2);
        m_Cache = GameObject::New(Text("Locations"))->AddComponent<LocationCache>();
        // From here on the cache adopts views that wake, so a test may call Wake right after
        // SetUp.
        m_Cache->Initialize();
    }
    void TearDown() override
    {
        // Lets a switch or an unload still under way run out before the objects it works on are
        // destroyed.
        RunFrames(2);
        // Asks the engine whether the object is still alive, as a pointer to a destroyed object is
        // not null.
        if (Object::op_Implicit(m_Cache))
            Object::DestroyImmediate(m_Cache->get_gameObject());
        if (Object::op_Implicit(SceneSwitcher::s_Instance))
            Object::DestroyImmediate(SceneSwitcher::s_Instance->get_gameObject());
        SceneSwitcher::s_Instance = nullptr;
        LocationSwitcher::CurrentChanged = nullptr;
        LocationView::VisibilityChanged = nullptr;
        LocationView::Awakened = nullptr;
        GameFixture::TearDown();
    }
    // Loads finish before the frame runs, so a load queued in one frame wakes its scene at the
    // start of the next round. A switch to a new location therefore needs several rounds, not one.
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Loader.WakeAll();
            m_Loop->RunFrame();
        }
    }
    // Returns null for an unknown name. The cache must have its entries: after UnloadAll there is
    // no dictionary to look in until something is prepared again.
    LocationEntry* EntryOf(const char* name)
    {
        LocationEntry* entry = nullptr;
        return m_Cache->get_Entries()->TryGetValue(Text(name), &entry) ? entry : nullptr;
    }
    // The entry's state; -1 for a location the cache does not know.
    int32_t StateOf(const char* name)
    {
        LocationEntry* entry = EntryOf(name);
        return entry != nullptr ? entry->state : -1;
    }
    // The location switched to and shown, with the notes of the switch forgotten.
    LocationEntry* Shown(const char* name)
    {
        m_Cache->SwitchTo(ZonedPlay::New(name, nullptr));
        // Four frames cover the load, the waking and the switch. The notes are cleared only after
        // that, so a test sees just what it causes itself.
        RunFrames(4);
        LocationListener::s_Notes.clear();
        return m_Cache->get_Current();
    }
    static bool SceneLoaded(const char* name)
    {
        return KestrumEngine::SceneManagement::SceneManager::GetSceneByName(Text(name)).get_isLoaded();
    }

    // Declared before the loader, so it is destroyed after it: the loads in the loader point to
    // scenes.
    kestrum::test::ScopedEmptySceneManager m_Scenes;
    // The scenes a test may ask for by name; Nowhere is left out on purpose as an unknown one.
    kestrum::test::TestSceneBuildList m_Build{{"Assets/Scenes/Meadow.scene", "Assets/Scenes/Cave.scene",
                                               "Assets/Scenes/Shore.scene", "Assets/Scenes/Peak.scene",
                                               "Assets/Scenes/Ruin.scene", "Assets/Scenes/Far.scene"}};
    WakingSceneLoader m_Loader;
    LocationCache* m_Cache = nullptr;
};

TEST_F(LocationCacheTest, ASwitchShowsTheLocationOnceItsSceneWokeAndHidesTheOneBefore)
{
    // Holding the load stretches the time between request and waking, so the state in between can
    // be checked.
    m_Loader.m_Held = true;
    m_Cache->SwitchTo(ZonedPlay::New("Meadow", nullptr));
    // Set by the call itself, before any frame runs, and cleared once the location is shown.
    EXPECT_TRUE(LocationCache::switching);
    RunFrames(3);
    EXPECT_EQ(m_Cache->get_Current(), nullptr) << "a location is shown only once it is loaded";
    EXPECT_EQ(StateOf("Meadow"), LocationEntry::kLoading);
    m_Loader.m_Held = false;
    RunFrames(3);
    LocationEntry* meadow = m_Cache->get_Current();
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->state, LocationEntry::kShown);
    EXPECT_TRUE(LocationView::Of(meadow->view)->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(LocationView::Of(meadow->view)->get_Camera()->get_enabled());
    EXPECT_FALSE(LocationCache::switching);
    // Adopted hidden with its camera off (by the attach, then by the adoption), then shown.
    EXPECT_THAT(LocationListener::s_Notes,
                ElementsAre("Meadow camera off", "Meadow camera off", "Meadow camera on", "Meadow shown"));

    LocationListener::s_Notes.clear();
    m_Cache->SwitchTo(ZonedPlay::New("Cave", nullptr));
    RunFrames(4);
    EXPECT_EQ(m_Cache->get_Current(), EntryOf("Cave"));
    // The location before stays loaded and is merely hidden, which lets a later switch back to it
    // skip the load.
    EXPECT_EQ(meadow->state, LocationEntry::kHidden);
    EXPECT_FALSE(LocationView::Of(meadow->view)->get_gameObject()->get_activeSelf());
    EXPECT_THAT(m_Loader.m_Requested, ElementsAre("Meadow", "Cave"));
}

TEST_F(LocationCacheTest, OfTwoSwitchesInOneFrameOnlyTheFirstIsApplied)
{
    m_Cache->SwitchTo(ZonedPlay::New("Meadow", nullptr));
    // The first switch is still under way, so this one is dropped, not queued: Cave gets neither
    // an entry nor a load, even after five frames.
    m_Cache->SwitchTo(ZonedPlay::New("Cave", nullptr));
    RunFrames(5);
    EXPECT_EQ(m_Cache->get_Current(), EntryOf("Meadow"));
    EXPECT_EQ(EntryOf("Cave"), nullptr);
    EXPECT_THAT(m_Loader.m_Requested, ElementsAre("Meadow"));
}

TEST_F(LocationCacheTest, SwitchingToTheCurrentLocationHidesAndShowsItAgain)
{
    LocationEntry* meadow = Shown("Meadow");
    m_Cache->SwitchTo(ZonedPlay::New("Meadow", nullptr));
    RunFrames(3);
    EXPECT_EQ(m_Cache->get_Current(), meadow);
    // The location goes through a full hide and show although it is already current, so listeners
    // hear of the switch as of any other.
    EXPECT_THAT(LocationListener::s_Notes, ElementsAre("Meadow camera off", "Meadow camera on", "Meadow shown"));
    EXPECT_THAT(m_Loader.m_Requested, ElementsAre("Meadow")) << "a loaded location is not loaded again";
}

TEST_F(LocationCacheTest, AHiddenCameraStaysOffForTheNextLocationAndTheForwardsReachTheCurrentOne)
{
    LocationEntry* meadow = Shown("Meadow");
    // The cache itself remembers the choice. Cave is not loaded yet at this point, but its camera
    // stays off when it is shown, while its object becomes active.
    m_Cache->SetCameraVisible(false);
    EXPECT_FALSE(LocationView::Of(meadow->view)->get_Camera()->get_enabled());
    m_Cache->SwitchTo(ZonedPlay::New("Cave", nullptr));
    RunFrames(4);
    LocationEntry* cave = m_Cache->get_Current();
    ASSERT_EQ(cave, EntryOf("Cave"));
    EXPECT_TRUE(LocationView::Of(cave->view)->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(LocationView::Of(cave->view)->get_Camera()->get_enabled());
    EXPECT_EQ(m_Cache->CurrentCamera(), LocationView::Of(cave->view)->get_Camera());
    m_Cache->SetCameraVisible(true);
    EXPECT_TRUE(LocationView::Of(cave->view)->get_Camera()->get_enabled());

    LocationView::Of(cave->view)->PlayState(Text("Idle"), 3, 1.0f);
    // Pausing is asked of the cache and read from the view, which shows that the call reaches the
    // current location, Cave, and not Meadow, which was current before.
    m_Cache->PauseCurrent();
    EXPECT_TRUE(LocationView::Of(cave->view)->paused);
    m_Cache->ResumeCurrent();
    EXPECT_FALSE(LocationView::Of(cave->view)->paused);
}

TEST_F(LocationCacheTest, OnlyHiddenLocationsOutsideTheKeptNamesAreUnloaded)
{
    Shown("Meadow");
    Shown("Cave");
    // After three switches Shore is current, while Meadow and Cave are loaded and hidden, so there
    // is one location for each rule below.
    Shown("Shore");
    m_Cache->Unload(Text("Shore"));
    EXPECT_NE(EntryOf("Shore"), nullptr) << "the current location stays";
    EXPECT_TRUE(SceneLoaded("Shore"));

    auto* keep = ILocationSwitcher::NameSet::New();
    keep->Add(Text("Meadow"));
    // Shore is missing from the set too, but it is current and stays. Cave is the only one both
    // hidden and not named, so it alone goes.
    m_Cache->UnloadExcept(keep);
    EXPECT_NE(EntryOf("Meadow"), nullptr);
    EXPECT_EQ(EntryOf("Cave"), nullptr);
    EXPECT_NE(EntryOf("Shore"), nullptr);
    EXPECT_EQ(EntriesContaining(std::string(LocationCache::kUnloaded) + "Cave"), 1);
    // The entry is gone at once, while the scene itself is unloaded only with the next frame.
    RunFrames(1);
    EXPECT_FALSE(SceneLoaded("Cave"));
    EXPECT_TRUE(SceneLoaded("Meadow"));

    m_Cache->Unload(Text("Meadow"));
    EXPECT_EQ(EntryOf("Meadow"), nullptr);
    // A name the cache does not know must pass without effect.
    m_Cache->Unload(Text("Nowhere"));
}

TEST_F(LocationCacheTest, AViewThatWakesUnaskedIsAdoptedAndASecondViewReplacesTheFirst)
{
    // No load was requested, so the cache has no entry for the name and makes one, already hidden
    // and with its object inactive.
    LocationView* stray = WakingSceneLoader::Wake("Ruin");
    LocationEntry* ruin = EntryOf("Ruin");
    ASSERT_NE(ruin, nullptr);
    EXPECT_EQ(ruin->view, stray);
    EXPECT_EQ(ruin->state, LocationEntry::kHidden);
    EXPECT_FALSE(stray->get_gameObject()->get_activeSelf());
    EXPECT_EQ(EntriesContaining(LocationCache::kUnknownSceneEnd), 1);

    // The same scene name leads to the same key, so the newer view takes over and no second entry
    // appears.
    LocationView* second = WakingSceneLoader::Wake("Ruin");
    EXPECT_EQ(EntriesContaining(LocationCache::kReplacedSceneEnd), 1);
    EXPECT_EQ(EntryOf("Ruin")->view, second);

    // The count stays at 1, the entry of Ruin, because the scene name is the key and an empty one
    // cannot be filed.
    WakingSceneLoader::Wake("")->get_gameObject()->set_name(Text("nameless"));
    EXPECT_EQ(m_Cache->get_Entries()->get_Count(), 1) << "a view without a scene name is not adopted";
}

TEST_F(LocationCacheTest, UnloadAllDestroysTheLocationsAndForgetsThem)
{
    LocationEntry* meadow = Shown("Meadow");
    // Fetched before the unload, because afterwards neither the entries nor the current location
    // lead to it.
    GameObject* root = LocationView::Of(meadow->view)->get_gameObject();
    m_Cache->UnloadAll();
    EXPECT_EQ(m_Cache->get_Entries(), nullptr);
    EXPECT_EQ(m_Cache->get_Current(), nullptr);
    EXPECT_EQ(m_Cache->CurrentCamera(), nullptr);
    // The root is checked only after a frame, as the destruction need not be complete when
    // UnloadAll returns.
    RunFrames(1);
    EXPECT_FALSE(Object::op_Implicit(root));
    m_Cache->Prepare(Text("Cave"));
    EXPECT_NE(EntryOf("Cave"), nullptr) << "a prepare after it starts afresh";
}

TEST_F(LocationCacheTest, APlayWithoutALocationIsLoggedAndHoldsNoLaterSwitch)
{
    m_Cache->SwitchTo(ZonedPlay::New("", nullptr));
    // An empty name and a null one take the same path, and each logs one error.
    ZonedPlay* nameless = ZonedPlay::New("", nullptr);
    nameless->LocationScene = nullptr;
    m_Cache->SwitchTo(nameless);
    // Had a refused switch left this flag set, the switch to Meadow below would be dropped as the
    // second of two.
    EXPECT_FALSE(LocationCache::switching);
    EXPECT_EQ(ErrorsContaining(LocationCache::kNoLocationError), 2);
    m_Cache->SwitchTo(ZonedPlay::New("Meadow", nullptr));
    RunFrames(4);
    EXPECT_EQ(m_Cache->get_Current(), EntryOf("Meadow"));
}

TEST_F(LocationCacheTest, AnEntryWithoutANameNeverLoads)
{
    // Used on its own, without the cache, to check the entry's own guards: no load is requested,
    // the state does not move and there is nothing to unload.
    LocationEntry* nameless = LocationEntry::New(Text(""));
    nameless->RequestLoad();
    EXPECT_EQ(nameless->state, LocationEntry::kNotLoaded);
    EXPECT_FALSE(nameless->Unload(false));
    // Two separate entries count as the same location when their keys are equal; identity does not
    // matter.
    EXPECT_TRUE(nameless->SameLocation(LocationEntry::New(Text(""))));
    EXPECT_FALSE(nameless->SameLocation(nullptr));
    EXPECT_TRUE(m_Loader.m_Requested.empty());
}

// The active content with its own location cache, a running progress, and two zones.
class ActiveContentLocationTest : public LocationCacheTest
{
protected:
    void SetUp() override
    {
        LocationCacheTest::SetUp();
        // The active content brings its own cache. The one from the base fixture has to go first,
        // or two caches would deal with the same waking views.
        Object::DestroyImmediate(m_Cache->get_gameObject());
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        StagePlay::LocationAttached = ListenerCall<StagePlayEvent>("OnAttached", 1);
        // Cleared so that the next line builds a new instance, with a cache of its own, instead of
        // returning one from an earlier test.
        ActiveContent::instance = nullptr;
        m_Content = ActiveContent::get_Instance();
        // Pointing the inherited field at the content's cache makes Shown, EntryOf and the base
        // TearDown work on that cache.
        m_Cache = KestrumEngine::StrictCast<LocationCache>(m_Content->get_Locations());
    }
    void TearDown() override
    {
        // The content lets go of its play and its subscriptions while the cache still exists; the
        // base TearDown destroys the cache afterwards.
        m_Content->Clear();
        m_Content->Unsubscribe();
        ActiveContent::instance = nullptr;
        StagePlay::LocationAttached = nullptr;
        LocationCacheTest::TearDown();
        if (Object::op_Implicit(GameAudio::s_Instance))
            Object::DestroyImmediate(GameAudio::s_Instance->get_gameObject());
        GameAudio::s_Instance = nullptr;
        // The running progress is withdrawn before the installed game data is released.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
    }
    // The play becomes current the way a state change of the play before brings it in.
    void Bring(StagePlay* play)
    {
        // A throwaway play leads the chain: its state change makes the content move on to its next
        // play, which is the one under test.
        ZonedPlay* before = ZonedPlay::New("Meadow", nullptr);
        before->next = play;
        m_Content->play = before;
        m_Content->OnPlayStateChanged(before, 1);
    }
    bool LockHeld() { return m_Progress->get_GameplayLocks()->IsHeld(Text(ActiveContent::kLockKey)); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    ActiveContent* m_Content = nullptr;
};

TEST_F(ActiveContentLocationTest, AShownLocationKeepsTheZonesAheadLoadsTheNextAndReleasesTheLock)
{
    // All four are loaded beforehand so that there is something to keep or unload. Ruin is shown
    // last and becomes hidden when the switch to Meadow is done.
    for (const char* name : {"Far", "Shore", "Cave", "Ruin"})
        Shown(name);
    ZoneDefinition* meadows = Zone("Meadow", "Cave");
    ZoneDefinition* coast = Zone("Shore", "Peak");
    ZonedPlay* current = ZonedPlay::New("Meadow", meadows);
    ZonedPlay* next = ZonedPlay::New("Ruin", meadows);
    // The first play with another zone stands two steps ahead, so the content has to look past the
    // next play, which shares the current zone, to find the coast.
    ZonedPlay* later = ZonedPlay::New("Peak", coast);
    current->next = next;
    next->next = later;
    // The test takes the lock itself, so its release can only come from the location being shown.
    ActiveContent::AcquireLock();
    Bring(current);
    EXPECT_EQ(m_Content->get_CurrentPlay(), current);
    EXPECT_TRUE(LockHeld()) << "held until the location is shown";
    RunFrames(4);

    EXPECT_EQ(m_Cache->get_Current(), EntryOf("Meadow"));
    EXPECT_EQ(current->Location, EntryOf("Meadow"));
    // Only this note matters here; camera and shown notes surround it.
    EXPECT_THAT(LocationListener::s_Notes, ::testing::Contains("Meadow attached"));
    EXPECT_FALSE(LockHeld());
    // Kept: the zone's two scenes, the next zone's two (found two plays ahead) and the shown one.
    EXPECT_EQ(EntryOf("Far"), nullptr);
    // Cave is the other scene of the current zone, and Shore belongs to the zone ahead, so both
    // survive the unload that removes Far.
    EXPECT_EQ(StateOf("Cave"), LocationEntry::kHidden);
    EXPECT_EQ(StateOf("Shore"), LocationEntry::kHidden);
    // The next play's location was not kept (the next play has no location yet): it was unloaded,
    // then asked for again as the next play's.
    EXPECT_EQ(std::count(m_Loader.m_Requested.begin(), m_Loader.m_Requested.end(), "Ruin"), 2);
    ASSERT_NE(EntryOf("Ruin"), nullptr);
    EXPECT_EQ(EntryOf("Peak"), nullptr) << "a zone ahead is kept, not loaded";
}

TEST_F(ActiveContentLocationTest, ALocationThePlayRefusesChangesNothing)
{
    Shown("Far");
    ZonedPlay* refusing = ZonedPlay::New("Meadow", Zone("Meadow", "Cave"));
    refusing->accepts = false;
    ActiveContent::AcquireLock();
    Bring(refusing);
    RunFrames(4);
    // The cache still shows the scene. What the refusal stops are the steps after it: the play
    // gets no location, the lock stays held and Far is not unloaded.
    EXPECT_EQ(m_Cache->get_Current(), EntryOf("Meadow"));
    EXPECT_EQ(refusing->Location, nullptr);
    EXPECT_TRUE(LockHeld());
    EXPECT_NE(EntryOf("Far"), nullptr);
}

TEST_F(ActiveContentLocationTest, ACueHoldsTheFirstLocationThatReachesItUntilItIsReleased)
{
    LocationView* meadow = LocationView::Of(Shown("Meadow")->view);
    // Cave is adopted as a hidden location while Meadow stays current, which gives two live views
    // that can reach the same cue.
    LocationView* cave = WakingSceneLoader::Wake("Cave");
    for (LocationView* view : {meadow, cave})
        view->PlayState(Text("Idle"), 3, 1.0f);
    // Asking for the cue pauses nothing by itself; a view is paused when it reports that very
    // name.
    m_Content->HoldAtCue(Text("bossArrives"));
    meadow->OnCueArgument(Text("other"));
    EXPECT_FALSE(meadow->paused) << "a cue not asked for holds nothing";
    meadow->OnCueArgument(Text("bossArrives"));
    cave->OnCueArgument(Text("bossArrives"));
    EXPECT_TRUE(meadow->paused);
    EXPECT_FALSE(cave->paused) << "a live held location is not replaced";

    // The release does two things: it resumes the held view and forgets the cue, so the same
    // report afterwards no longer pauses it.
    m_Content->ReleaseCue(Text("bossArrives"));
    EXPECT_FALSE(meadow->paused);
    meadow->OnCueArgument(Text("bossArrives"));
    EXPECT_FALSE(meadow->paused) << "a released cue holds no more";

    // The content passes camera calls on to its cache, so they act on the current location,
    // Meadow.
    m_Content->SetCameraVisible(false);
    EXPECT_FALSE(meadow->get_Camera()->get_enabled());
    EXPECT_EQ(m_Content->CurrentCamera(), meadow->get_Camera());
}
}
