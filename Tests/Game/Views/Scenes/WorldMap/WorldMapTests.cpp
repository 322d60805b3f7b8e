/*
 * These tests run the world map on a small hand-built scene and check what it leaves behind:
 * camera offset, node flags, input locks, logged errors and static state. The fixture installs the
 * game data, the nodes, the camera and the portal, and a test then sets the stages, calls NewMap
 * and steps m_Loop until the entry or another sequence has run. Much of the state is static (the
 * map's instance and pending request, the event delegates, the input locks), so it is cleared
 * before and after a test. Time passes only through m_Loop, which makes frame counts part of what
 * is tested. Screens are recognised by the error the loader logs when their scene is not loaded.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/PlatformServices/PlatformNotices.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Stats/FeaturePrompt.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Scenes/WorldMap/EnvironmentPresetSelector.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "Game/Views/Scenes/WorldMap/MapTouchInput.h"
#include "Game/Views/Scenes/WorldMap/ResetLinks.h"
#include "Game/Views/Scenes/WorldMap/ResetPortal.h"
#include "Game/Views/Scenes/WorldMap/ResetViews.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/ResetOfferScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Game/Views/TapLoop/LevelledEntryTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The world map's controller and its sequences on the virtual clock (frames of a quarter second):
// its node index, the pending requests, the entry, the intro flight, the reset presentation and
// StopAll, which releases every lock a stopped sequence held.

namespace world_map_tests
{
// Counts the map's reset events.
class ResetEventCounter : public corvane::Object
{
    CORVANE_CLASS(ResetEventCounter, corvane::Object)

    static void OnFinished() { ++s_Finished; }
    static void OnCallback() { ++s_Callbacks; }
    // Keeps the answers in order instead of counting them, so a test can tell one false from two
    // and see when the second one came.
    static void OnAnswer(bool answer) { s_Answers.push_back(answer); }
    static inline std::vector<bool> s_Answers;
    static inline int s_Finished = 0;
    static inline int s_Callbacks = 0;
};
}

// Lists the static methods that the tests look up with FindMethod, by name and parameter count.
// CounterAction searches for methods without parameters, so OnAnswer, which takes one, has to be
// looked up separately.
CORVANE_DEFINE_CLASS(world_map_tests::ResetEventCounter, GameAssembly, "Tests", "ResetEventCounter",
                     corvane::kClassPublic, CORVANE_METHOD(OnFinished), CORVANE_METHOD(OnCallback),
                     CORVANE_METHOD(OnAnswer))

namespace world_map_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Wraps one of the counter's static methods in an Action. The target is null because the method is
// static. The result of FindMethod is dereferenced unchecked, so the name must be one that is
// registered above with no parameters.
System::Action* CounterAction(const char* method)
{
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<ResetEventCounter>().FindMethod(method, 0)));
}

// Ten zones of ten stages (1-10, 11-20, ...), a node for each at (3 * zone, 0, 0) under the map's
// root, the map camera with linear moves, and the world map over them, woken but not yet started.
class WorldMapTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The content ends at stage 120, which the confirm panel's test reads back as "120/120".
        // The ten zones built below cover stages 1 to 100 only, so a higher stage belongs to no
        // zone's range and falls to the last node.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(120);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
        zones->zones = corvane::Array<ZoneDefinition*>::New(10);
        for (int32_t i = 0; i < 10; ++i)
        {
            auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
            zone->index = i;
            // Stages count from 1 and zones from 0: zone 3 starts at 1 + 10 * 3 = 31 and ends at
            // 40.
            zone->firstStage = 1 + 10 * i;
            zone->stageCount = 10;
            zones->zones->UncheckedAt(i) = zone;
        }
        m_Installed->data->zoneTable = zones;
        // The counters are static and outlive a test, so they start again from zero here.
        ResetEventCounter::s_Finished = ResetEventCounter::s_Callbacks = 0;
        ResetEventCounter::s_Answers.clear();
        // Runs before the camera, the nodes and the portal are created, so whatever these register
        // in the static delegates as they wake is kept.
        ForgetTheMap();

        m_Root = NewObject("Map");
        // Created inactive so that the root is already set when the camera wakes. The nodes and
        // the map are built in the same order: component first, then its fields, then
        // SetActive(true).
        GameObject* cameraObject = NewObject("Map Camera", false);
        m_Camera = cameraObject->AddComponent<MapCamera>();
        m_Camera->root = m_Root->get_transform();
        cameraObject->SetActive(true);
        m_Nodes = corvane::Array<ZoneNode*>::New(10);
        for (int32_t i = 0; i < 10; ++i)
        {
            GameObject* object = NewObject(("Node " + std::to_string(i)).c_str(), false);
            object->get_transform()->SetParent(m_Root->get_transform(), false);
            object->get_transform()->set_localPosition(Vector3(3.0f * i, 0, 0));
            auto* node = object->AddComponent<ZoneNode>();
            // Set while the object is still inactive, so the node knows its zone when it wakes.
            node->zoneIndex = i;
            object->SetActive(true);
            m_Nodes->UncheckedAt(i) = node;
        }
        GameObject* portalObject = NewObject("Reset Portal");
        portalObject->get_transform()->SetParent(m_Root->get_transform(), false);
        // Places the portal off the row of nodes, at x = 0 and z = 6. A camera resting on it has
        // the offset (0, -6) in x and z, which no node gives, since the nodes lie at z = 0.
        portalObject->get_transform()->set_localPosition(Vector3(0, 0, 6));
        m_Portal = portalObject->AddComponent<ResetPortal>();
    }
    // Undoes SetUp in reverse: the objects go first, while the installed data and the player's
    // progress still exist for anything they do as they are destroyed, then the statics, then the
    // data itself. The progress is taken out of the game with Run(nullptr) before m_Installed is
    // freed.
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        m_Objects.clear();
        ForgetTheMap();
        InputFocus::set_Locked(false);
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Clears the static state that the map, its nodes, touch input and the reset models share. The
    // tests that make several maps also call it between cases, so that a new map does not meet the
    // instance, targets or handlers of the last one. It does not touch InputFocus or
    // PlatformNotices::Pending; whoever sets those has to restore them.
    static void ForgetTheMap()
    {
        WorldMap::Instance = nullptr;
        WorldMap::PendingKey = nullptr;
        WorldMap::PendingArgs = nullptr;
        WorldMap::ResetStarted = WorldMap::ResetFinished = nullptr;
        ZoneNode::Selected = nullptr;
        ZoneNode::DetailsOpened = nullptr;
        ZoneNode::DetailsClosed = nullptr;
        ZoneNode::SelectedTarget = ZoneNode::ActiveTarget = nullptr;
        MapTouchInput::EmptyTapped = nullptr;
        MapTouchInput::inputLocked = false;
        ProgressResetModel::ResetDone = nullptr;
        PlayerProgress::ResetDone = nullptr;
        OfflineEarnings::Ready = nullptr;
    }
    // Records the object in m_Objects, which is the list TearDown destroys. An object made without
    // this helper would not be cleaned up by the fixture.
    GameObject* NewObject(const char* name, bool active = true)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        object->SetActive(active);
        m_Objects.push_back(object);
        return object;
    }
    // The world map, woken; it starts (and enters) at the next frame.
    WorldMap* NewMap()
    {
        // Inactive until the nodes, camera and portal are assigned, because waking is when the map
        // first sees them. A test that needs different nodes has to change m_Nodes before it calls
        // NewMap.
        GameObject* object = NewObject("World Map", false);
        auto* map = object->AddComponent<WorldMap>();
        map->nodes = m_Nodes;
        map->mapCamera = m_Camera;
        map->resetPortal = m_Portal;
        object->SetActive(true);
        return map;
    }
    StageProgressModel* Stages() { return m_Progress->get_StageProgress(); }
    // Puts the player at a stage that is also the highest one. The marked stage is where the map
    // last showed the player: equal to the current stage, the entry has no zone transition to
    // play; lower, and in an earlier zone, it travels from there. newHighestStage is left alone,
    // so tests that depend on it set it themselves.
    void SetStages(int32_t current, int32_t marked)
    {
        Stages()->currentStage = current;
        Stages()->highestStage = current;
        Stages()->markedStage = marked;
    }
    // Raises the reset count by the given number, on top of the resets already counted. Zero or a
    // negative count adds nothing.
    void AddResets(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            m_Progress->get_KeyedCounts()->CountUp(StageProgressModel::kResetCountKey);
    }
    // Builds the argument array of a map request. The array is made with the exact size of the
    // list, which is what keeps the unchecked writes inside it.
    static corvane::Array<corvane::String*>* Texts(std::initializer_list<const char*> texts)
    {
        auto* array = corvane::Array<corvane::String*>::New(static_cast<int64_t>(texts.size()));
        int32_t i = 0;
        for (const char* text : texts)
            array->UncheckedAt(i++) = corvane::String::New(text);
        return array;
    }
    // The worlds of the stages are the map's zones: ten of ten stages.
    void UseZonesAsWorlds()
    {
        auto* worlds = KestrumEngine::ScriptableObject::CreateInstance<StageRangeTable>();
        worlds->rows = corvane::Array<StageRange*>::New(10);
        for (int32_t i = 0; i < 10; ++i)
        {
            auto* world = static_cast<StageRange*>(corvane::NewObject(corvane::ClassOf<StageRange>()));
            world->index = i;
            world->firstStage = 1 + 10 * i;
            world->stageCount = 10;
            worlds->rows->UncheckedAt(i) = world;
        }
        m_Installed->data->stageRangeTable = worlds;
    }
    // The camera's target for a zone's node. The camera's offset is the opposite of it, because
    // the map moves under the view, so the tests compare the offset with -PlaceOf(zone).
    Vector3 PlaceOf(int32_t zone) { return m_Camera->TargetFor(m_Nodes->UncheckedAt(zone)->get_transform()); }

    // Owns the installed game data. The pointers below are plain references to engine objects, and
    // the scene's objects among them end with the destruction of m_Objects.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Root = nullptr;
    MapCamera* m_Camera = nullptr;
    ResetPortal* m_Portal = nullptr;
    corvane::Array<ZoneNode*>* m_Nodes = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(WorldMapTest, NodesAreFoundByZoneAndByStageInTableOrder)
{
    WorldMap* map = NewMap();
    EXPECT_EQ(map->NodeByZone(3), m_Nodes->UncheckedAt(3));
    // Looking up a zone is exact and gives null for an unknown one, while looking up a stage,
    // below, always settles on a node in this scene: stages under 1 go to the first and stages
    // past the last zone to the last.
    EXPECT_EQ(map->NodeByZone(12), nullptr);
    const struct
    {
        int32_t stage;
        int32_t zone;
    } cases[] = {{-4, 0}, {0, 0}, {1, 0}, {10, 0}, {11, 1}, {55, 5}, {500, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(map->NodeForStage(c.stage), m_Nodes->UncheckedAt(c.zone));
    }
    // Stage 34 lies in 31 to 40, the range of zone 3.
    SetStages(34, 34);
    EXPECT_EQ(map->CurrentNode(), m_Nodes->UncheckedAt(3));
}

TEST_F(WorldMapTest, DuplicateMissingAndUnlistedNodesAreLoggedAndSkipped)
{
    // Two nodes now claim zone 3, and zone 4 has none. Together with the empty slot 7 this gives
    // one duplicate, one missing entry and two zones without a node, and leaves 10 - 2 = 8 nodes
    // in the index.
    m_Nodes->UncheckedAt(4)->zoneIndex = 3;
    m_Nodes->UncheckedAt(7) = nullptr;
    WorldMap* map = NewMap();
    map->BuildIndex();
    EXPECT_EQ(ErrorsContaining(WorldMap::kDuplicateNodeMiddle), 1);
    EXPECT_EQ(ErrorsContaining(WorldMap::kDuplicateNodeMissing), 1);
    EXPECT_EQ(ErrorsContaining(WorldMap::kNoNodeStart), 2) << "zones 4 and 7 have no node";
    EXPECT_EQ(map->nodesInTableOrder->get_Count(), 8);
    // Stage 45 belongs to zone 4, so the lookup falls back to the nearest earlier zone that has a
    // node. It returns slot 3 and not slot 4, which shows that the first of two duplicates is the
    // one kept.
    EXPECT_EQ(map->NodeForStage(45), m_Nodes->UncheckedAt(3)) << "the node of zone 3 stands for zone 4's stages";
}

TEST_F(WorldMapTest, PendingRequestsFocusTheirTargetOrAnswerFalse)
{
    WorldMap* map = NewMap();
    // For a zone action the third argument is the zone's name, so two arguments or an empty name
    // leave nothing to look for. The last case has a valid name under another key, which shows
    // that the key is checked as well.
    const struct
    {
        const char* name;
        const char* key;
        std::initializer_list<const char*> args;
        bool handled;
    } cases[] = {{"the portal", WorldMap::kPortalAction, {}, true},
                 {"a zone by its name, any case", WorldMap::kZoneAction, {"map", "zone", "hILLs"}, true},
                 {"a zone action with two arguments", WorldMap::kZoneAction, {"map", "zone"}, false},
                 {"a zone without a name", WorldMap::kZoneAction, {"map", "zone", ""}, false},
                 {"an unknown zone", WorldMap::kZoneAction, {"map", "zone", "Moon"}, false},
                 {"another action", "shop", {"map", "shop", "Hills"}, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both lines are needed to start a case afresh: the coroutine of the case before is
        // stopped and its handle cleared. A handle left over would make the check below see a
        // focus that this case never started.
        map->StopAllCoroutines();
        map->focusCoroutine = nullptr;
        EXPECT_EQ(map->HandlePending(corvane::String::New(c.key), Texts(c.args)), c.handled);
        EXPECT_EQ(map->focusCoroutine != nullptr, c.handled) << "a focus starts only for a target";
    }
    map->resetPortal = nullptr;
    EXPECT_FALSE(map->HandlePending(corvane::String::New(WorldMap::kPortalAction), nullptr)) << "no portal";

    WorldMap::PendingKey = corvane::String::New(WorldMap::kPortalAction);
    // The request would be accepted at a lower stage, as the portal case above shows, but at the
    // stage cap TryPending turns it down. The portal was removed above as well, so either
    // condition is enough for the false here.
    SetStages(StageProgressModel::GetStageCap(), StageProgressModel::GetStageCap());
    EXPECT_FALSE(map->TryPending()) << "nothing is focused at the end of the content";
}

TEST_F(WorldMapTest, ARequestWhileTheMapIsLoadedFocusesAtOnceAndOneBeforeReplacesTheEntry)
{
    SetStages(5, 5);
    // Asked for before the map is loaded: it waits, and the map's start takes it up.
    WorldMap::RequestAction(corvane::String::New(WorldMap::kZoneAction), Texts({"map", "zone", "Caves"}));
    // With no map in existence the request is only stored in the statics, which is why it must be
    // made before NewMap and not cleared in between.
    ASSERT_NE(WorldMap::PendingKey, nullptr);
    WorldMap* map = NewMap();
    // The first frame runs the map's start, which finds the stored request.
    m_Loop->RunFrame();
    EXPECT_EQ(WorldMap::Instance, map);
    ASSERT_NE(map->focusCoroutine, nullptr) << "the request replaced the entry";
    EXPECT_TRUE(MapTouchInput::get_InputLocked());
    // Five frames are 1.25 s, enough for the camera to arrive, the details to open and the lock to
    // be released.
    m_Loop->RunFrames(5);
    EXPECT_FALSE(MapTouchInput::get_InputLocked());
    EXPECT_NEAR(m_Camera->get_Offset().x, -PlaceOf(4).x, 1e-3f) << "the map rests on the zone's node";
    EXPECT_EQ(ZoneNode::ActiveTarget, m_Nodes->UncheckedAt(4)) << "its details were opened";
    EXPECT_EQ(WorldMap::PendingKey, nullptr) << "the request is consumed";
    EXPECT_EQ(map->focusCoroutine, nullptr);

    WorldMap::RequestAction(corvane::String::New(WorldMap::kPortalAction), nullptr);
    // No frame is run between the request and this check, so the focus has to start inside
    // RequestAction itself.
    EXPECT_NE(map->focusCoroutine, nullptr) << "a loaded map takes a request up at once";
}

TEST_F(WorldMapTest, ANewPlayersFirstEntryFliesInFromBeyondTheSixthZoneAndSettlesOnTheNode)
{
    // Zone 0 finished: the player stands in zone 1, and the map last showed stage 0.
    SetStages(11, 0);
    // Stage 11 is the first of zone 1, and a marked stage of 0 counts as zone 0, so the entry has
    // both a flight and a transition to play.
    WorldMap* map = NewMap();
    m_Loop->RunFrame();
    // The flight begins at the node of zone 6 moved by a further 4 in z, so both axes have to be
    // checked: x alone would not tell this start from the node itself.
    const Vector3 start = PlaceOf(6) + Vector3(0, 0, 4);
    EXPECT_NEAR(m_Camera->get_Offset().x, -start.x, 1e-3f);
    EXPECT_NEAR(m_Camera->get_Offset().z, -start.z, 1e-3f);
    EXPECT_TRUE(MapTouchInput::get_InputLocked());
    // 0.1 s, then 5.5 s toward the node of zone 0, where the marker stood before the transition.
    m_Loop->RunFrames(23);
    // The wait and the flight take 5.6 s, or 22.4 frames, so 23 frames are the first whole number
    // that completes them. The camera is still on zone 0 here because the transition begins with a
    // pause; running several more frames would find it already moving on.
    EXPECT_NEAR(m_Camera->get_Offset().x, -PlaceOf(0).x, 1e-3f);
    EXPECT_NEAR(m_Camera->get_Offset().z, 0.0f, 1e-3f);
    // The transition to zone 1 follows: 0.5 s, 0.7 s, then 1.0 s of travel; then the details open.
    m_Loop->RunFrames(20);
    // The transition's 2.2 s need about 9 frames. The 20 that were run leave room for the details
    // to open and for the lock to be released.
    EXPECT_NEAR(m_Camera->get_Offset().x, -PlaceOf(1).x, 1e-3f);
    EXPECT_EQ(ZoneNode::ActiveTarget, m_Nodes->UncheckedAt(1)) << "the new zone's details open by themselves";
    EXPECT_FALSE(MapTouchInput::get_InputLocked());
    // The marked stage has caught up with the current one, so the next entry would have no
    // transition to play.
    EXPECT_EQ(Stages()->markedStage, 11);
    (void)map;
}

TEST_F(WorldMapTest, AReturningPlayerLandsOnTheCurrentNodeAtOnce)
{
    SetStages(25, 25);
    NewMap();
    m_Loop->RunFrame();
    // One frame is enough: with the marked stage equal to the current one the camera is placed on
    // zone 2 directly, without a flight or a lock.
    EXPECT_NEAR(m_Camera->get_Offset().x, -PlaceOf(2).x, 1e-3f);
    EXPECT_TRUE(m_Nodes->UncheckedAt(2)->selected);
    EXPECT_FALSE(m_Nodes->UncheckedAt(2)->opening);
    EXPECT_FALSE(MapTouchInput::get_InputLocked());
}

// The map can be showing when the models start the new run of a reset, after its own sequence has
// refreshed the nodes: it follows the new current stage then, nodes and marker, and a hidden map
// does not listen.
TEST_F(WorldMapTest, WhenTheModelsStartANewRunTheShownMapFollowsTheNewCurrentStage)
{
    SetStages(45, 45);
    WorldMap* map = NewMap();
    m_Loop->RunFrame();
    ASSERT_TRUE(m_Nodes->UncheckedAt(0)->completed);
    ASSERT_TRUE(m_Nodes->UncheckedAt(4)->selected);

    // Only the current stage goes back; the highest stays at 45. Zone 1 is expected to be locked
    // afterwards, so the nodes have to take their state from the current stage and not from the
    // highest one reached.
    Stages()->currentStage = 2;
    ASSERT_NE(PlayerProgress::ResetDone, nullptr);
    PlayerProgress::ResetDone->Invoke();
    EXPECT_FALSE(m_Nodes->UncheckedAt(0)->completed) << "the first zone is the current one again";
    EXPECT_FALSE(m_Nodes->UncheckedAt(0)->locked);
    EXPECT_TRUE(m_Nodes->UncheckedAt(0)->selected);
    EXPECT_TRUE(m_Nodes->UncheckedAt(1)->locked);

    map->get_gameObject()->SetActive(false);
    // A delegate becomes null when its last handler is removed, so this shows that hiding the map
    // unsubscribed it and that it was the only listener.
    EXPECT_EQ(PlayerProgress::ResetDone, nullptr);
}

// The reset offer is the end-of-content screen; this test's build has no scene for it, so its
// opening shows as the loader's error.
TEST_F(WorldMapTest, AtTheStageCapTheEntryMovesToThePortalThenOffersTheReset)
{
    const int32_t cap = StageProgressModel::GetStageCap();
    SetStages(cap, cap);
    // The loader's error text followed by the scene's name identifies this one screen. The count
    // before the entry is taken as a baseline, so the test needs exactly one more and not a total.
    const std::string opened = std::string(ScreenLoader::kNotLoadedBefore) + ResetOfferScreen::kSceneName;
    const int before = ErrorsContaining(opened);
    NewMap();
    m_Loop->RunFrame();
    EXPECT_TRUE(MapTouchInput::get_InputLocked()) << "the camera moves to the portal";
    EXPECT_EQ(ErrorsContaining(opened), before) << "not before the camera is there";
    m_Loop->RunFrames(5);
    EXPECT_NEAR(m_Camera->get_Offset().x, 0.0f, 1e-3f);
    // The portal stands at (0, 0, 6) under the root, so the camera's offset is -6 in z.
    EXPECT_NEAR(m_Camera->get_Offset().z, -6.0f, 1e-3f) << "on the portal";
    EXPECT_FALSE(MapTouchInput::get_InputLocked());
    EXPECT_EQ(ErrorsContaining(opened), before + 1) << "the reset offer was opened once";
}

TEST_F(WorldMapTest, StoppingAnySequenceMidwayReleasesEveryLockItHeld)
{
    SetStages(31, 31);
    AddResets(1);
    WorldMap* map = NewMap();
    m_Loop->RunFrame();
    // The animator and the panel are added only after the entry has finished. They give the reset
    // sequences a clip and a panel to wait for, so those sequences are still running when they are
    // stopped.
    auto* animatorObject = NewObject("Reset Animation");
    map->resetAnimator = animatorObject->AddComponent<ResetAnimator>();
    auto* panelObject = NewObject("Reset Panel");
    map->resetPanel = panelObject->AddComponent<ResetResultPanel>();
    const struct
    {
        const char* name;
        // A function and not a finished coroutine, so that a sequence is created only when its
        // case begins, after the ones before it have been stopped. The casts give the different
        // return types one common type.
        std::function<corvane::Object*()> start;
    } cases[] = {
        {"intro flight", [&] { return static_cast<corvane::Object*>(map->RunIntroFlight(m_Nodes->UncheckedAt(3))); }},
        {"zone transition",
         [&] {
             return static_cast<corvane::Object*>(
                 map->RunZoneTransition(m_Nodes->UncheckedAt(2), m_Nodes->UncheckedAt(3), false));
         }},
        {"stage reset", [&] { return static_cast<corvane::Object*>(map->RunStageReset(true)); }},
        {"reset animation", [&] { return static_cast<corvane::Object*>(map->RunResetAnimation()); }},
        {"deep-link focus", [&] { return static_cast<corvane::Object*>(map->RunFocusTarget(m_Portal)); }},
        {"portal focus", [&] { return static_cast<corvane::Object*>(map->RunFocusResetPortal()); }}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        map->StartCoroutine(c.start());
        m_Loop->RunFrame();
        // Some sequences lock all input and others only the map's touches, so either lock counts
        // as proof that there is something to release. Without this check the assertions after
        // StopAll could pass for a sequence that never locked anything.
        EXPECT_TRUE(InputFocus::get_Locked() || MapTouchInput::get_InputLocked()) << "the sequence holds a lock";
        map->StopAll();
        EXPECT_FALSE(InputFocus::get_Locked());
        EXPECT_FALSE(MapTouchInput::get_InputLocked());
        // 30 frames are 7.5 s, longer than the intro flight's 5.6 s. A sequence that had survived
        // StopAll would have time to take a lock again or go on to its next step.
        m_Loop->RunFrames(30);
        EXPECT_FALSE(InputFocus::get_Locked()) << "nothing of the sequence runs on";
        EXPECT_FALSE(MapTouchInput::get_InputLocked());
    }
}

TEST_F(WorldMapTest, AStageResetWithTheCountSeenDoesNothing)
{
    SetStages(1, 1);
    WorldMap* map = NewMap();
    m_Loop->RunFrame();
    WorldMap::ResetFinished = CounterAction("OnFinished");
    // No reset has been counted, so there is none the player has not yet seen, and the unforced
    // sequence ends without locking input or raising ResetFinished.
    map->StartCoroutine(map->RunStageReset(false));
    EXPECT_FALSE(InputFocus::get_Locked());
    m_Loop->RunFrames(4);
    EXPECT_EQ(ResetEventCounter::s_Finished, 0);
    // The argument true skips the check of the seen count. The map has neither an animator nor a
    // panel here, so the sequence must reach its end without them; 20 frames give it 5 s.
    map->StartCoroutine(map->RunStageReset(true));
    m_Loop->RunFrames(20);
    EXPECT_EQ(ResetEventCounter::s_Finished, 1) << "forced, it runs without a panel to wait for";
    EXPECT_FALSE(InputFocus::get_Locked());
}

TEST_F(WorldMapTest, AResetClipWithoutItsRefreshMomentIsRefreshedByTheMapOnce)
{
    SetStages(1, 1);
    WorldMap* map = NewMap();
    m_Loop->RunFrame();
    auto* animator = NewObject("Reset Animation")->AddComponent<ResetAnimator>();
    map->resetAnimator = animator;
    // The first pass plays a clip that never reports its refresh moment, so the map has to refresh
    // the nodes itself once the clip ends. The second pass reports it twice, and only the first
    // report may refresh.
    for (bool refreshEvent : {false, true})
    {
        SCOPED_TRACE(refreshEvent);
        // The node's selection serves as the sign of a refresh: it is taken away here, and only a
        // refresh that focuses the current zone brings it back.
        m_Nodes->UncheckedAt(0)->SetSelected(false);
        ProgressResetModel::ResetDone->Invoke();
        m_Loop->RunFrame();
        EXPECT_TRUE(InputFocus::get_Locked()) << "input waits for the clip";
        if (refreshEvent)
        {
            animator->OnRefreshPoint();
            EXPECT_TRUE(m_Nodes->UncheckedAt(0)->selected) << "the refresh focused the current zone";
            // Cleared again so that a second refresh would be visible: the repeated call below
            // must leave the node unselected.
            m_Nodes->UncheckedAt(0)->SetSelected(false);
            animator->OnRefreshPoint();
            EXPECT_FALSE(m_Nodes->UncheckedAt(0)->selected) << "once per play";
        }
        animator->OnFinished();
        m_Loop->RunFrame();
        // This checks the selection only for the clip without a refresh moment; in the other pass
        // the test has removed the selection itself.
        EXPECT_TRUE(m_Nodes->UncheckedAt(0)->selected || refreshEvent) << "refreshed by the map after the clip";
        EXPECT_EQ(animator->onRefresh, nullptr);
        // Lets the rest of the sequence run out before the next pass, which needs to start without
        // a lock or a running reset.
        m_Loop->RunFrames(30);
        EXPECT_FALSE(InputFocus::get_Locked());
    }
}

TEST_F(WorldMapTest, ThePortalSelectsOnTheFirstTapAndReportsFalseAtOnceWhileResetsAreLocked)
{
    // Resets are allowed from stage 30 on; the player stands at stage 5.
    m_Installed->values->rows->UncheckedAt(Progression::kRepeatedGrowthStartRow)->value = 30.0;
    SetStages(5, 5);
    ZoneNode::EnsureClassHandlers();
    // The first tap is handled but only selects the portal; no screen is opened by it.
    EXPECT_TRUE(m_Portal->OnTap(true, KestrumEngine::Vector2(0, 0)));
    EXPECT_TRUE(m_Portal->selected);
    EXPECT_EQ(ZoneNode::SelectedTarget, m_Portal);
    ASSERT_FALSE(ResetPortal::IsAvailable());
    // Looked up with a parameter count of 1, since the callback passes on the answer.
    auto* answer = static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), nullptr,
                                       *corvane::ClassOf<ResetEventCounter>().FindMethod("OnAnswer", 1)));
    m_Portal->OpenScreen(false, answer);
    // The screen for locked resets has not been closed yet, so the caller does not have to wait
    // for the player to learn that no reset will happen.
    EXPECT_EQ(ResetEventCounter::s_Answers, (std::vector<bool>{false})) << "told at once, before the screen closes";
    EXPECT_FALSE(m_Portal->selected) << "opening deselects every target";
    EXPECT_EQ(ZoneNode::ActiveTarget, m_Portal);
    // While busy is set, TryOpen refuses, so a second tap cannot open another screen over the
    // first. The close handler is called by hand here, as no real screen exists to close.
    m_Portal->busy = true;
    EXPECT_FALSE(m_Portal->TryOpen()) << "a screen is open";
    m_Portal->OnLockedClosed(false);
    EXPECT_FALSE(m_Portal->busy);

    // Allowed: the reset screen's result reaches the caller when it closes; a closing without a
    // reset selects the portal again.
    SetStages(35, 35);
    // Stage 35 is past the 30 set above, so the portal now takes the other path, where the answer
    // is held back until the reset screen closes.
    ASSERT_TRUE(ResetPortal::IsAvailable());
    m_Portal->OpenScreen(true, answer);
    m_Portal->OnResetClosed(false);
    // The first false came from the locked portal and the second from this closing. OpenScreen
    // itself added none this time.
    EXPECT_EQ(ResetEventCounter::s_Answers, (std::vector<bool>{false, false}));
    EXPECT_TRUE(m_Portal->selected);
    EXPECT_FALSE(m_Portal->busy);
}

// The heads-up button of the portal stands for a reset that can be done: while resets are locked
// the layer keeps it hidden even where it would otherwise show (at the edge of the view).
TEST_F(WorldMapTest, TheResetPortalsButtonShowsOnlyWhileAResetIsAllowed)
{
    m_Installed->values->rows->UncheckedAt(Progression::kRepeatedGrowthStartRow)->value = 30.0;
    GameObject* object = NewObject("Reset Button", false);
    object->AddComponent<KestrumEngine::RectTransform>();
    auto* group = object->AddComponent<KestrumEngine::CanvasGroup>();
    auto* button = object->AddComponent<ResetPortalButton>();
    button->canvasGroup = group;
    button->visibleObject = NewObject("Visible");
    button->target = m_Portal;
    object->SetActive(true);
    ASSERT_EQ(button->get_MapTarget(), m_Portal);

    // Stages 29 and 30 are the two sides of the limit, which is inclusive. The return to stage 5
    // shows that a button already showing is hidden again.
    const struct
    {
        int32_t stage;
        bool shown;
    } cases[] = {{29, false}, {30, true}, {5, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        SetStages(c.stage, c.stage);
        EXPECT_EQ(button->get_CanTap(), c.shown);
        // The position and the other values stay the same in the three cases, so a difference in
        // what is shown can only come from the stage.
        button->Place(Vector3(40, 30, 0), 0.95f, 0.5f);
        EXPECT_FLOAT_EQ(group->get_alpha(), c.shown ? 1.0f : 0.0f);
        EXPECT_EQ(button->visibleObject->get_activeSelf(), c.shown);
    }
}

TEST_F(WorldMapTest, TheSelectorCyclesItsPresetsWithTheResets)
{
    auto* selector = NewObject("Presets", false)->AddComponent<EnvironmentPresetSelector>();
    // Asked while the selector is inactive and has no names, so an empty list must give an empty
    // result and not an index into nothing.
    EXPECT_TRUE(corvane::String::IsNullOrEmpty(selector->ChoosePreset())) << "no names, no preset";
    selector->get_gameObject()->SetActive(true);
    EXPECT_TRUE(corvane::String::IsNullOrEmpty(selector->currentName));
    selector->presetNames = Texts({"Dawn", "Noon", "Night"});
    AddResets(4);
    // The preset is the reset count modulo the number of names: 4 % 3 = 1, which is "Noon", the
    // second of the three.
    EXPECT_EQ(selector->ChoosePreset()->ToUtf8(), "Noon");
    selector->Reselect();
    EXPECT_EQ(selector->currentName->ToUtf8(), "Noon");
    selector->MatchBlendColours();
    EXPECT_EQ(selector->currentName->ToUtf8(), "Noon") << "missing presets copy nothing";
}

TEST_F(WorldMapTest, ResetViewsFireEachCallbackOnceAndConfirmLocksWithoutACallback)
{
    auto* animator = NewObject("Reset Animation")->AddComponent<ResetAnimator>();
    // Refresh and finish get the same counter, so the total of 2 after four calls means that one
    // call of either kind was counted and its repeat was not.
    animator->Play(CounterAction("OnCallback"), CounterAction("OnCallback"));
    animator->OnRefreshPoint();
    animator->OnRefreshPoint();
    animator->OnFinished();
    animator->OnFinished();
    EXPECT_EQ(ResetEventCounter::s_Callbacks, 2);

    auto* confirm = NewObject("Confirm")->AddComponent<ResetConfirmPanel>();
    // Starts from a locked state, so that the check after Show proves the panel released the lock.
    // With a null callback, Confirm still has to take it again.
    InputFocus::set_Locked(true);
    confirm->Show(nullptr);
    EXPECT_FALSE(InputFocus::get_Locked()) << "the panel waits for the player";
    confirm->Confirm();
    EXPECT_TRUE(InputFocus::get_Locked());

    auto* panel = NewObject("Result")->AddComponent<ResetResultPanel>();
    panel->RefreshRunLabel();
    // The run number is the reset count plus one: the first run has no reset behind it, and two
    // resets make it run 3. Refreshing twice in a row does not count further.
    EXPECT_EQ(panel->shownRunNumber, 1);
    AddResets(2);
    panel->RefreshRunLabel();
    panel->RefreshRunLabel();
    EXPECT_EQ(panel->shownRunNumber, 3);
    panel->Show(3, CounterAction("OnCallback"));
    panel->Done();
    panel->Done();
    // The two from the animator plus one from the panel: the second Done no longer finds a
    // callback to call.
    EXPECT_EQ(ResetEventCounter::s_Callbacks, 3);
}

TEST_F(WorldMapTest, AMapSceneWithoutZoneNodesWarnsOnceAndEntersQuietly)
{
    SetStages(25, 25);
    GameObject* object = NewObject("Bare World Map", false);
    // Neither nodes nor a camera are assigned, so both the entry and FocusCurrent have to cope
    // without them.
    auto* map = object->AddComponent<WorldMap>();
    object->SetActive(true);
    m_Loop->RunFrames(2);
    // Counted among all log entries because this is a warning. The check on errors makes sure that
    // the ten zones are not also reported one by one as having no node.
    EXPECT_EQ(EntriesContaining(WorldMap::kNoNodes), 1);
    EXPECT_EQ(ErrorsContaining(WorldMap::kNoNodeStart), 0);
    EXPECT_EQ(map->NodeForStage(25), nullptr);
    map->FocusCurrent();
    EXPECT_EQ(ErrorsContaining(WorldMap::kNoNodeStart), 0);
    EXPECT_FALSE(MapTouchInput::get_InputLocked());
}

TEST_F(WorldMapTest, TheConfirmPanelCountsAStageOfZeroAsTheFirstOfTheContent)
{
    auto* texts = Localization::Texts::New();
    texts->set_Item(corvane::String::New(ResetConfirmPanel::kStageKey), corvane::String::New("$1/$2"));
    texts->set_Item(corvane::String::New(ResetConfirmPanel::kRunKey), corvane::String::New("run $1"));
    kestrum::test::UseLocalizedTexts(texts);
    GameObject* object = NewObject("Confirm", false);
    auto* panel = object->AddComponent<ResetConfirmPanel>();
    panel->stageText = NewObject("Stage")->AddComponent<Text>();
    panel->resetNumberText = NewObject("Run")->AddComponent<Text>();
    // The stage is limited to the range of the content, 1 to 120, on both sides; a stage inside it
    // is shown as it is.
    const struct
    {
        int32_t stage;
        const char* shown;
    } cases[] = {{0, "1/120"}, {7, "7/120"}, {500, "120/120"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        // Set directly, so only the current stage changes, and RefreshTexts is called while the
        // panel is still inactive. The last part of the test then shows that activating the panel
        // refreshes the texts without such a call.
        Stages()->currentStage = c.stage;
        panel->RefreshTexts();
        EXPECT_EQ(panel->stageText->get_text()->ToUtf8(), c.shown);
    }
    AddResets(2);
    object->SetActive(true);
    EXPECT_EQ(panel->resetNumberText->get_text()->ToUtf8(), "run 3") << "refreshed as it shows";
    // The installed texts are shared beyond this test, and the fixture's TearDown does not remove
    // them, so they are taken out here.
    kestrum::test::ForgetLocalization();
}

TEST_F(WorldMapTest, AFirstArrivalAtTheStartOfAZoneRunsThatZonesPrompt)
{
    UseZonesAsWorlds();
    // Puts m_ProgressStore under the game store's name. It is the store in which the loop below
    // resets the flag for the notification question, so the lookup by name and the test work on
    // the same values.
    StoreRegistry::Register(StoreRegistry::GameStoreName(), m_ProgressStore);
    // A prompt needs a new highest stage that is exactly the first of its zone: 21 qualifies for
    // zone 2, 22 does not. Stage 500 lies beyond the content, so with it resets stay locked; with
    // 41 the arrival at stage 41 is the moment they unlock, and the feature is then not offered.
    const struct
    {
        const char* name;
        int32_t current;
        int32_t marked;
        bool newHighest;
        bool platformPending;
        // The stage from which resets are allowed: 41 makes the arrival in zone 4 unlock them.
        double resetStage;
        int32_t featureOffers;
        bool noticeAsked;
    } cases[] = {
        {"zone 1 asks for notifications", 11, 0, true, false, 500, 0, true},
        {"zone 1 while the platform asks itself", 11, 0, true, true, 500, 0, false},
        {"zone 2 shows the feature", 21, 20, true, false, 500, 1, false},
        {"zone 3 has no prompt", 31, 30, true, false, 500, 0, false},
        {"zone 4 shows the feature", 41, 40, true, false, 500, 1, false},
        {"zone 4 unlocking the reset does not", 41, 40, true, false, 41, 0, false},
        {"zone 9 shows the feature", 91, 90, true, false, 500, 1, false},
        {"a stage reached before", 21, 20, false, false, 500, 0, false},
        {"a stage inside the zone", 22, 20, true, false, 500, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The flag stays in the store from one case to the next. Without this reset, the first
        // case would leave it set and the later checks would read its answer.
        m_ProgressStore->SetPrimitive(corvane::String::New(GameNotifications::kPermissionAskedKey), false);
        m_Installed->values->rows->UncheckedAt(Progression::kRepeatedGrowthStartRow)->value = c.resetStage;
        SetStages(c.current, c.marked);
        Stages()->newHighestStage = c.newHighest;
        PlatformNotices::Pending = c.platformPending;
        // The number of offers is a running total over the cases, so a case is judged by the
        // difference.
        const int32_t offersBefore = FeaturePrompt::get_TimesOffered();
        WorldMap* map = NewMap();
        // 80 frames are 20 s, well over the 7.8 s that the flight and transition of the first two
        // cases take, so the marked stage can be checked at the end of the entry.
        m_Loop->RunFrames(80);
        EXPECT_EQ(FeaturePrompt::get_TimesOffered() - offersBefore, c.featureOffers);
        EXPECT_EQ(GameNotifications::WasPermissionAsked(), c.noticeAsked);
        EXPECT_EQ(Stages()->markedStage, c.current) << "the entry went on to its end";
        EXPECT_FALSE(MapTouchInput::get_InputLocked());
        // The map of this case is hidden and the statics cleared before the next one is made,
        // because the cases share the same nodes, camera and portal.
        map->get_gameObject()->SetActive(false);
        ForgetTheMap();
    }
    // Static, and not cleared by ForgetTheMap, so it is put back here for the tests that follow.
    PlatformNotices::Pending = false;
}

TEST_F(WorldMapTest, AfterAResetTheFinishedZonesNewEntriesAreToldOfOnArrival)
{
    UseZonesAsWorlds();
    kestrum::test::InstallLevelledEntryTable(m_Installed->data);
    // Beyond the content, so no case here unlocks resets on arrival and that cannot influence the
    // entry.
    m_Installed->values->rows->UncheckedAt(Progression::kRepeatedGrowthStartRow)->value = 500.0;
    // Loaded once, after the table is installed. The required stages are changed later, in the
    // loop, so the arrival has to read them from the table.
    m_Progress->get_LevelledEntries()->Load();
    // The player arrives at stage 21, so the finished zone is zone 1 with stages 11 to 20. An
    // entry needing stage 15 belongs to it and one needing 25 does not; before the first reset,
    // even the matching entry is not announced.
    const struct
    {
        const char* name;
        int32_t resets;
        // The stage the first entry needs; the others need stages beyond the content.
        int32_t requiredStage;
        int32_t dialogs;
    } cases[] = {{"before any reset", 0, 15, 0},
                 {"an entry of the finished zone", 1, 15, 1},
                 {"an entry of the new zone", 1, 25, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only entry 0 is within reach. The others need stage 900, so a dialog that opens can only
        // be about entry 0.
        for (int32_t id = 0; id < kLevelledEntryIdCount; ++id)
            (*m_Installed->data->levelledEntryTable->definitions)[id]->requiredStage = id == 0 ? c.requiredStage : 900;
        // Adds just what is missing to reach the case's count: 0, then 1, then 0 again. The count
        // cannot be lowered this way, so a case with fewer resets has to come before those with
        // more.
        AddResets(c.resets - Stages()->GetResetCount());
        // Marks the resets as seen, so the map's entry does not take them for a new reset to
        // present and goes on with the arrival in the zone.
        Stages()->AcknowledgeResetCount();
        SetStages(21, 20);
        Stages()->newHighestStage = true;
        const std::string opened = std::string(ScreenLoader::kNotLoadedBefore) + MessageScreen::kSceneName;
        // Errors from earlier cases stay in the log, so the count before the entry is subtracted.
        const int32_t before = ErrorsContaining(opened.c_str());
        WorldMap* map = NewMap();
        m_Loop->RunFrames(60);
        EXPECT_EQ(ErrorsContaining(opened.c_str()) - before, c.dialogs) << "the message screen was opened";
        EXPECT_EQ(Stages()->markedStage, 21) << "the entry went on to its end";
        map->get_gameObject()->SetActive(false);
        ForgetTheMap();
    }
}
}
