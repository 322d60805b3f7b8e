/*
 * Places world map components on bare game objects, drives them by direct calls or by frames of
 * the virtual clock, and reads their public state back. The fixture supplies game data, a player
 * progress, a square screen and a render settings manager, and it destroys the tracked objects
 * before it takes these away. Components that need references are mostly added to inactive
 * objects, wired and then activated. Several of them share static instances, so the teardown
 * clears those between tests.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Screens/DisplayFormats.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Views/Presentation/PolylinePath.h"
#include "Game/Views/Scenes/Views/ObjectSignal.h"
#include "Game/Views/Scenes/WorldMap/BlendedValueLabel.h"
#include "Game/Views/Scenes/WorldMap/CameraZoom.h"
#include "Game/Views/Scenes/WorldMap/DepthEffects.h"
#include "Game/Views/Scenes/WorldMap/MapTargetLinks.h"
#include "Game/Views/Scenes/WorldMap/MilestoneTrack.h"
#include "Game/Views/Scenes/WorldMap/OnScreenSounds.h"
#include "Game/Views/Scenes/WorldMap/PoolReturnTimer.h"
#include "Game/Views/Scenes/WorldMap/RequirementViews.h"
#include "Game/Views/Scenes/WorldMap/ResetLinks.h"
#include "Game/Views/Scenes/WorldMap/StagePath.h"
#include "Platform/Corvane/String.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The world map's depth effects, milestone track, on-screen sounds and small link behaviours, on
// the virtual clock (frames of a quarter second).

namespace map_effects_tests
{
// A map object that is no map target.
class PlainTappable : public MapTappable
{
    CORVANE_CLASS(PlainTappable, MapTappable)

    bool get_CanTap() override { return true; }
    // The comma expression counts the call first and then answers true, so a caller sees success
    // while the test sees how often it was reached.
    bool TryOpen() override { return ++opened, true; }
    int32_t opened = 0;
};
}

CORVANE_DEFINE_CLASS(map_effects_tests::PlainTappable, GameAssembly, "Tests", "PlainTappable", corvane::kClassPublic,
                     CORVANE_FIELD(opened, corvane::kFieldPublic))

namespace map_effects_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Shared ground for the tests here. Everything installed globally in SetUp has its counterpart in
// TearDown, so a new global added to one must be added to the other.
class MapEffectsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The game data is installed before the progress is created and before Run hands that
        // progress to the game, since both build on it.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(40);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_Settings.emplace(kRenderSettingsSlot);
    }
    // Objects go first, while the progress, the screen and the static instances they may use are
    // still in place. The statics are cleared next because they outlive a test and would otherwise
    // point at destroyed components. The installed data goes last, after Run has let go of the
    // progress.
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        m_Objects.clear();
        CameraZoom::instance = nullptr;
        OnScreenSoundPlayer::instance = nullptr;
        MapTargetLink::Pointed = nullptr;
        ObjectSignal::Raised = nullptr;
        SetScreenManager(m_PreviousScreen);
        m_Settings.reset();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // The object is recorded for TearDown, which destroys each entry once. An object that a test
    // destroys itself must therefore not be recorded here.
    GameObject* NewObject(const char* name, bool active = true)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        object->SetActive(active);
        m_Objects.push_back(object);
        return object;
    }
    // A zoom at the origin looking along +z.
    CameraZoom* NewZoom()
    {
        // Created inactive so that the component is in place before the object's activation, which
        // is when the zoom is expected to become the shared instance.
        GameObject* object = NewObject("Zoom", false);
        auto* zoom = object->AddComponent<CameraZoom>();
        object->SetActive(true);
        return zoom;
    }
    FogZone* NewFog(GameObject* subject)
    {
        GameObject* object = NewObject("Fog", false);
        auto* fog = object->AddComponent<FogZone>();
        // The subject is assigned before activation, so the zone never runs without one.
        fog->subject = subject;
        object->SetActive(true);
        // Written after activation so that the empty list is what stands, whatever activation left
        // there; a refresh then has no material to change.
        fog->materials = corvane::Array<KestrumEngine::Material*>::New(0);
        return fog;
    }

    // Equal sides give the camera an aspect of 1, so an orthographic size of 5 spans -5 to 5 both
    // across and upward. The sound cases depend on that.
    kestrum::test::FixedScreen m_Screen{400, 400};
    ScreenManager* m_PreviousScreen = nullptr;
    // Held as an optional so that the manager scope opens and closes at chosen points of SetUp and
    // TearDown rather than with the fixture's lifetime.
    std::optional<kestrum::test::EngineManagerScope<::RenderSettings>> m_Settings;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    std::vector<GameObject*> m_Objects;
};

// Covers the gap between the two thresholds, where the zone keeps its last state, and then the
// timed blend of its alpha in both directions.
TEST_F(MapEffectsTest, TheFogTurnsInsideBelowSeventeenAndOutsideOnlyBeyondEighteen)
{
    // Without a count under key 0 a refresh hides the subject and leaves the zone's state alone,
    // so no step below could turn inside.
    m_Progress->get_KeyedCounts()->CountUp(0);
    NewZoom();
    GameObject* subject = NewObject("Subject");
    FogZone* fog = NewFog(subject);
    const struct
    {
        float depth;
        // Depth 17.5 occurs twice with different answers: after 16.9 the zone stays inside, after
        // 18.1 it stays outside. The final 16.9 leaves it inside for the alpha check that follows.
        bool inside;
    } steps[] = {{20.0f, false}, {16.9f, true}, {17.5f, true}, {18.1f, false}, {17.5f, false}, {16.9f, true}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.depth);
        // The sideways 3 and -2 must not count. With the zoom at the origin looking along +z, the
        // distance is just the z value.
        subject->get_transform()->set_position(Vector3(3, -2, step.depth));
        EXPECT_NEAR(fog->GetDistance(), step.depth, 1e-4f) << "along the view only";
        fog->Refresh();
        EXPECT_EQ(fog->inside, step.inside);
    }
    // Starting from 0, four frames of 0.25 seconds add up to the full second that the blend takes
    // while the zone is inside.
    fog->alpha = 0.0f;
    for (int frame = 1; frame <= 4; ++frame)
        m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(fog->alpha, 1.0f) << "one second from 0 to 1";

    // Dropping the shared instance stands for a scene without a zoom. The distance becomes the
    // constant, the next frame turns the zone outside, and the alpha falls by one quarter step
    // from 1 to 0.75.
    CameraZoom::instance = nullptr;
    EXPECT_EQ(fog->GetDistance(), FogZone::kNoZoomDistance);
    m_Loop->RunFrame();
    EXPECT_FALSE(fog->inside) << "without a zoom the zone is outside";
    EXPECT_FLOAT_EQ(fog->alpha, 0.75f);
}

TEST_F(MapEffectsTest, TheFogHidesItsSubjectUntilTheProgressCountsUnderKeyZero)
{
    NewZoom();
    GameObject* subject = NewObject("Subject");
    FogZone* fog = NewFog(subject);
    // A depth of 5 is far below 17, so the zone would turn inside at once if the progress allowed
    // it. That makes the unchanged state below meaningful.
    subject->get_transform()->set_position(Vector3(0, 0, 5));
    fog->Refresh();
    EXPECT_FALSE(subject->get_activeSelf());
    EXPECT_FALSE(fog->inside) << "nothing else changes";
    // Counting under key 0 is the single change between the two refreshes, so it alone accounts
    // for the subject appearing and the zone turning inside.
    m_Progress->get_KeyedCounts()->CountUp(0);
    fog->Refresh();
    EXPECT_TRUE(subject->get_activeSelf());
    EXPECT_TRUE(fog->inside);
}

// The map's shaders read the scene's fog colour from a global value that every refresh of an
// active zone writes, read back here from the engine's global shader values.
TEST_F(MapEffectsTest, AnActiveFogZoneHandsTheScenesFogColourToTheMapsShaders)
{
    // The reader below dereferences the global state, so the test stops here if there is none.
    ASSERT_NE(GetGlobalShaderStatePointer(), nullptr);
    const int32_t id = KestrumEngine::Shader::PropertyToID(corvane::String::New(FogZone::kFogColourGlobal));
    // Looks the value up anew on each call, as the property may not exist until the first write. A
    // missing property gives an empty vector, which differs from four stored zeros and still
    // compares equal to itself.
    const auto global = [id]() -> std::vector<float> {
        const ShaderPropertySheet& sheet = GetGlobalShaderState().properties;
        const int offset = sheet.FindValueOffset(ShaderPropertySheet::kVectorKind, FastPropertyName(id));
        if (offset < 0)
            return {};
        float values[4] = {};
        // The sheet hands out the value's raw storage, so the four floats are copied out rather
        // than read through a cast pointer.
        std::memcpy(values, sheet.GetValueData(offset), sizeof values);
        return {values[0], values[1], values[2], values[3]};
    };
    NewZoom();
    GameObject* subject = NewObject("Subject");
    subject->get_transform()->set_position(Vector3(0, 0, 5));
    FogZone* fog = NewFog(subject);
    // Taken after the zone is active, so anything activation wrote belongs to the baseline and the
    // comparison judges the refresh alone.
    const std::vector<float> before = global();
    // The scene's colour is changed before the inactive refresh, so that a write which should not
    // happen would show as a difference.
    KestrumEngine::RenderSettings::set_fogColor(KestrumEngine::Color(0.56f, 0.42f, 0.6f, 1));
    fog->Refresh();
    EXPECT_EQ(global(), before) << "an inactive zone writes nothing";
    m_Progress->get_KeyedCounts()->CountUp(0);
    fog->Refresh();
    EXPECT_EQ(global(), (std::vector<float>{0.56f, 0.42f, 0.6f, 1.0f}));
    // A second colour shows that the zone reads the scene anew on each refresh instead of keeping
    // the first one it handed over.
    KestrumEngine::RenderSettings::set_fogColor(KestrumEngine::Color(0.72f, 0.8f, 0.86f, 1));
    fog->Refresh();
    EXPECT_EQ(global(), (std::vector<float>{0.72f, 0.8f, 0.86f, 1.0f})) << "follows the scene's colour";
}

// Checks how the target's depth becomes an animation time, that an unchanged time is not written
// again, and where depth and time stop.
TEST_F(MapEffectsTest, TheDepthAnimatorCapsTheDepthAndScrubsOnce)
{
    GameObject* target = NewObject("Target");
    GameObject* object = NewObject("Follower", false);
    auto* depth = object->AddComponent<DepthAnimator>();
    depth->target = target->get_transform();
    depth->animator = object->AddComponent<KestrumEngine::Animator>();
    object->SetActive(true);
    // Depth 7.5 maps to time 0.5. The speed of 0 then holds the animator on that time instead of
    // letting it play on.
    target->get_transform()->set_position(Vector3(1, 2, 7.5f));
    depth->Follow();
    EXPECT_FLOAT_EQ(depth->lastTime, 0.5f);
    EXPECT_EQ(depth->animator->get_speed(), 0.0f) << "frozen";
    // The speed serves as a probe: a new write would set it back to 0, so a speed still at 1 after
    // Follow proves that nothing was written.
    depth->animator->set_speed(1.0f);
    depth->Follow();
    EXPECT_EQ(depth->animator->get_speed(), 1.0f) << "a target standing still writes nothing more";
    // Forgetting the last time makes the next Follow write again although the target has not
    // moved, and the speed returns to 0.
    depth->ResetTime();
    depth->Follow();
    EXPECT_EQ(depth->animator->get_speed(), 0.0f);
    // Depth 40 is cut to 10 while x and y pass through unchanged. The time at that cap stops at
    // 0.9999, because a looping clip would show its first frame at time 1.
    target->get_transform()->set_position(Vector3(1, 2, 40));
    depth->Follow();
    EXPECT_EQ(object->get_transform()->get_position(), Vector3(1, 2, 10));
    EXPECT_FLOAT_EQ(depth->lastTime, 0.9999f) << "never the wrap-around time 1";
}

// Runs the track with more milestones than slots and then with fewer, moving the token beyond the
// end both times.
TEST_F(MapEffectsTest, TheTrackBuildsOneSlotPerMilestoneAndMovesTheTokenBetweenThem)
{
    GameObject* pathObject = NewObject("Path", false);
    auto* line = pathObject->AddComponent<PolylinePath>();
    line->points = corvane::Array<Vector3>::New(2);
    // The other point keeps its zero value, so the path runs from the origin to x = 9 and carries
    // the ten stages of its one segment.
    line->points->UncheckedAt(1) = Vector3(9, 0, 0);
    auto* segment = pathObject->AddComponent<StagePathSegment>();
    segment->path = line;
    segment->stageCount = 10;
    segment->decorationCount = 0;
    auto* path = pathObject->AddComponent<StagePath>();
    path->segments = corvane::Array<StagePathSegment*>::New(1);
    path->segments->UncheckedAt(0) = segment;
    pathObject->SetActive(true);

    const struct
    {
        int32_t slots;
        std::initializer_list<int32_t> milestones;
        // Three slots for five milestones still give five active entries, the surplus sharing the
        // last slot's place. Five slots for three milestones give three active entries and leave
        // two slots spare.
        int32_t active;
    } cases[] = {{3, {2, 4, 6, 8, 12}, 5}, {5, {2, 4, 6}, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slots);
        auto* milestones = corvane::Array<int32_t>::New(static_cast<int64_t>(c.milestones.size()));
        int32_t i = 0;
        for (int32_t m : c.milestones)
            milestones->UncheckedAt(i++) = m;
        // The list has to be in the stage table before the track is activated and runs its first
        // frame, since the active slots are read right after that frame.
        m_Installed->data->stageTable->firstList = milestones;
        GameObject* tokenObject = NewObject("Token");
        GameObject* markerObject = NewObject("Marker");
        auto* token = tokenObject->AddComponent<MilestoneToken>();
        token->marker = markerObject->AddComponent<StageMarker>();
        token->path = path;
        GameObject* trackObject = NewObject("Track", false);
        auto* track = trackObject->AddComponent<MilestoneTrack>();
        track->token = token;
        track->slots = corvane::Array<MilestoneSlot*>::New(c.slots);
        for (int32_t s = 0; s < c.slots; ++s)
        {
            track->slots->UncheckedAt(s) = MilestoneSlot::Copy(nullptr);
            // Each slot gets a parent of its own, so comparing parents later tells which slot an
            // active entry stands on.
            track->slots->UncheckedAt(s)->parent = NewObject("Slot")->get_transform();
        }
        trackObject->SetActive(true);
        m_Loop->RunFrame();
        ASSERT_EQ(track->activeSlots->get_Length(), c.active);
        // Both cases look at slot index 2: min(3, 5) - 1 in the first and min(5, 3) - 1 in the
        // second. The last active entry must stand there.
        EXPECT_EQ(track->activeSlots->UncheckedAt(c.active - 1)->parent,
                  track->slots->UncheckedAt(std::min(c.slots, c.active) - 1)->parent);
        if (c.slots > c.active)
        {
            EXPECT_EQ(track->slots->UncheckedAt(c.slots - 1)->stage, MilestoneTrack::kUnusedStage);
        }

        track->StartMoveToIndex(0);
        EXPECT_EQ(track->get_CurrentIndex(), 0) << "the current index moves nothing";
        // Index 99 is cut to the last active entry. Two frames are enough for the token to arrive
        // and be placed under that entry's parent.
        track->StartMoveToIndex(99);
        m_Loop->RunFrames(2);
        EXPECT_EQ(track->get_CurrentIndex(), c.active - 1) << "beyond the end: the last slot";
        EXPECT_EQ(tokenObject->get_transform()->get_parent(), track->activeSlots->UncheckedAt(c.active - 1)->parent);
        // The marker takes over the milestone's own stage number, 12 in the first case and 6 in
        // the second.
        EXPECT_EQ(token->marker->threshold, *(c.milestones.begin() + (c.active - 1)));
        EXPECT_FALSE(markerObject->get_activeSelf()) << "the arrival hides the marker";
        // Placing the token directly shows the marker again if the path has that stage. With ten
        // stages, 6 is shown and 12 stays hidden.
        track->PlaceAtIndex(c.active - 1);
        EXPECT_EQ(markerObject->get_activeSelf(), token->marker->threshold <= 10) << "beyond the path: hidden";
    }
}

// The points probe the edges of the rectangle by their position in the camera's view, and the
// result of PlayIfVisible is the evidence.
TEST_F(MapEffectsTest, SoundsPlayOnlyForPointsInsideTheViewportRectangleInFrontOfTheCamera)
{
    GameObject* cameraObject = NewObject("Camera");
    auto* camera = cameraObject->AddComponent<KestrumEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(5.0f);
    OnScreenSoundPlayer* player = OnScreenSoundPlayer::get_Instance();
    // The player's object was not made through NewObject, so it is recorded by hand to be
    // destroyed with the rest.
    m_Objects.push_back(player->get_gameObject());
    player->mainCamera = camera;
    const struct
    {
        Vector3 point;
        // With a view from -5 to 5, y = 1.9 lies at viewport height 0.69 and plays, while 2.5 lies
        // at 0.75 and does not. The lower and left edges at -5 are viewport 0 and still count as
        // inside; z = -5 is behind the camera.
        bool plays;
    } cases[] = {{{0, 0, 5}, true},     {{0, 0, -5}, false},   {{0, 1.9f, 5}, true},
                 {{0, 2.5f, 5}, false}, {{0, -5.0f, 5}, true}, {{-5.0f, 0, 5}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        // No sound is needed, as the answer depends on the point alone.
        EXPECT_EQ(player->PlayIfVisible(nullptr, c.point), c.plays);
    }
    GameObject* second = NewObject("Second Player", false);
    second->AddComponent<OnScreenSoundPlayer>();
    second->SetActive(true);
    EXPECT_EQ(OnScreenSoundPlayer::get_Instance(), player) << "the first one stays";
}

// Follows the emitter's countdown through the first delay, a successful play and a failed one.
TEST_F(MapEffectsTest, AnAmbientEmitterPlaysAfterItsDelayThenEveryThirtySecondsRetryingEverySecond)
{
    GameObject* cameraObject = NewObject("Camera");
    auto* camera = cameraObject->AddComponent<KestrumEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(5.0f);
    OnScreenSoundPlayer* player = OnScreenSoundPlayer::get_Instance();
    m_Objects.push_back(player->get_gameObject());
    player->mainCamera = camera;
    GameObject* object = NewObject("Emitter", false);
    object->get_transform()->set_position(Vector3(0, 0, 5));
    auto* ambient = object->AddComponent<AmbientSound>();
    // The single entry is left null. That is enough here, because the player reports a visible
    // point as played even without a sound.
    ambient->sounds = corvane::Array<SoundDefinition*>::New(1);
    object->SetActive(true);
    EXPECT_EQ(ambient->timer, 5.0f);
    // Nineteen quarter-second frames make 4.75 seconds, just short of the delay. Two more make
    // 5.25 and carry the timer past it.
    m_Loop->RunFrames(19);
    EXPECT_GT(ambient->timer, 0.0f) << "five seconds pass first";
    m_Loop->RunFrames(2);
    EXPECT_EQ(ambient->timer, 30.0f) << "played, visible";
    object->get_transform()->set_position(Vector3(0, 0, -5));
    // The timer is run out by hand instead of waiting the 120 frames that thirty seconds would
    // take. With the emitter now behind the camera, the attempt fails.
    ambient->timer = 0.0f;
    m_Loop->RunFrame();
    EXPECT_EQ(ambient->timer, 1.0f) << "not visible: retried after a second";
}

TEST_F(MapEffectsTest, LinksForwardToTheirTargetAndTintsBlendBetweenNormalAndDim)
{
    GameObject* targetObject = NewObject("Target");
    auto* plain = targetObject->AddComponent<PlainTappable>();
    auto* link = NewObject("Link")->AddComponent<MapTargetLink>();
    // The component is tappable but is no map target, so the link reports no target and yet still
    // passes on its transform and its taps.
    link->SetTargetComponent(plain);
    EXPECT_EQ(link->get_Target(), nullptr) << "no map target";
    EXPECT_EQ(link->get_Transform(), targetObject->get_transform());
    EXPECT_TRUE(link->get_CanTap());
    EXPECT_TRUE(link->TryOpen());
    EXPECT_EQ(plain->opened, 1);
    // The link keeps its reference to the destroyed component, so both calls below must notice
    // that the object is gone instead of reaching it.
    KestrumEngine::Object::DestroyImmediate(plain);
    EXPECT_FALSE(link->get_CanTap());
    EXPECT_FALSE(link->TryOpen());

    auto* tint = NewObject("Tint")->AddComponent<DimTint>();
    EXPECT_EQ(tint->ColorAt(0.0f), KestrumEngine::Color(1, 1, 1, 1));
    EXPECT_EQ(tint->ColorAt(1.0f), KestrumEngine::Color(0.6f, 0.6f, 0.6f, 1));
    EXPECT_FLOAT_EQ(tint->AlphaAt(1.0f), 0.4f);
}

TEST_F(MapEffectsTest, RewardsBelowAThousandArePlainAndAnEmptySignalIsAnErrorThatRaisesNothing)
{
    EXPECT_EQ(FormatResetReward(999.0)->ToUtf8(), "+999");
    // The short form itself is left open: the text must begin with "+1", which rfind at position 0
    // tests, and must not be the plain "+1000".
    const std::string thousand = FormatResetReward(1000.0)->ToUtf8();
    EXPECT_NE(thousand, "+1000") << "the short format from 1000 on";
    EXPECT_EQ(thousand.rfind("+1", 0), 0u) << thousand;

    auto* signal = NewObject("Signal")->AddComponent<AnimationSignal>();
    // The signal has no name yet, so Raise refuses and logs one error. Once named, the same
    // component raises.
    EXPECT_FALSE(signal->Raise());
    EXPECT_EQ(ErrorsContaining(AnimationSignal::kNoName), 1);
    signal->signalName = corvane::String::New("reset.shown");
    EXPECT_TRUE(signal->Raise());
}

// One timer coroutine per case waits a second, and the pool's free count shows whether the item
// came back.
TEST_F(MapEffectsTest, APoolReturnTimerGivesBackOnlyLiveItemsAfterItsDelay)
{
    const struct
    {
        const char* name;
        bool withPool;
        bool destroyItem;
        bool disableTimer;
        int32_t freeAfter;
    } cases[] = {{"a live item", true, false, false, 1},
                 {"an item destroyed meanwhile", true, true, false, 0},
                 {"no pool", false, false, false, 0},
                 {"the timer disabled meanwhile", true, false, true, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* home = NewObject("Pool Home");
        KestrumEngine::Transform* prefab = NewObject("Item Prefab")->get_transform();
        auto* pool = ComponentPool<KestrumEngine::Transform>::New(0, home->get_transform(), prefab);
        KestrumEngine::Transform* item = pool->Take();
        auto* timer = NewObject("Return Timer")->AddComponent<PoolReturnTimer>();
        timer->StartCoroutine(timer->ReturnAfter<KestrumEngine::Transform>(1.0f, c.withPool ? pool : nullptr, item));
        // Two frames are half a second. The four further down bring the total to 1.5 seconds, past
        // the delay in every case.
        m_Loop->RunFrames(2);
        EXPECT_EQ(pool->get_FreeCount(), 0) << "not before the delay";
        // A destroyed item is not recorded for TearDown, which would otherwise destroy it a second
        // time; the items that live on are recorded.
        if (c.destroyItem)
            KestrumEngine::Object::DestroyImmediate(item->get_gameObject());
        else
            m_Objects.push_back(item->get_gameObject());
        // Switching off the object ends its coroutines, so the wait never finishes and the item
        // stays out of the pool.
        if (c.disableTimer)
            timer->get_gameObject()->SetActive(false);
        m_Loop->RunFrames(4);
        EXPECT_EQ(pool->get_FreeCount(), c.freeAfter);
        if (c.freeAfter == 1)
        {
            EXPECT_FALSE(item->get_gameObject()->get_activeSelf()) << "the pool keeps it inactive";
        }
    }
}

TEST_F(MapEffectsTest, ABlendedValueLabelShowsTheValueBetweenItsEndsAndFollowsItsFactor)
{
    GameObject* object = NewObject("Value", false);
    auto* value = object->AddComponent<BlendedValueLabel>();
    value->label = object->AddComponent<Text>();
    value->from = 2.0f;
    value->to = 4.0f;
    // A quarter of the way from 2 to 4 is 2 + 0.25 * 2 = 2.5, which is exact in binary and lets
    // shownValue be compared without a tolerance.
    value->factor = 0.25f;
    object->SetActive(true);
    m_Loop->RunFrame();
    EXPECT_EQ(value->label->get_text()->ToUtf8(), "2.5");
    EXPECT_EQ(value->shownValue, 2.5f);
    const struct
    {
        const char* name;
        std::function<void()> change;
        // Null marks the case whose expected text comes from the shared display format, so the
        // test does not fix that format's wording. A factor of 2 is held at the end value 4 rather
        // than running on to 6.
        const char* shown;
    } cases[] = {{"the factor moves", [&] { value->factor = 0.5f; }, "3"},
                 {"past the end", [&] { value->factor = 2.0f; }, "4"},
                 {"a value set", [&] { value->SetValue(1.25f); }, "1.25"},
                 {"a large value", [&] { value->SetValue(12345678.0f); }, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        m_Loop->RunFrame();
        const std::string expected = c.shown != nullptr ? c.shown : DisplayFormats::Value(12345678.0f)->ToUtf8();
        EXPECT_EQ(value->label->get_text()->ToUtf8(), expected);
        EXPECT_EQ(value->shownValue, value->get_Value());
    }
    EXPECT_NE(value->label->get_text()->ToUtf8(), "12345678") << "large values read in the short form";
    // The foreign text is a probe. The value equals shownValue, so the frame leaves the label
    // alone, and a rewrite would replace "kept".
    value->label->set_text(corvane::String::New("kept"));
    m_Loop->RunFrame();
    EXPECT_EQ(value->label->get_text()->ToUtf8(), "kept") << "an unchanged value is not written again";
}

TEST_F(MapEffectsTest, RequirementViewsFillTheirStepAndTheScreenHidesUnmetOnesAfterTheFirst)
{
    const struct
    {
        int32_t start;
        int32_t end;
        int32_t current;
        // The start shows 0.1 instead of an empty bar, and halfway shows 0.5. Equal start and end
        // count as full, which also keeps the zero-length step from being divided by.
        float fill;
    } fills[] = {{10, 20, 10, 0.1f}, {10, 20, 15, 0.5f}, {10, 20, 20, 1.0f}, {5, 5, 5, 1.0f}};
    for (const auto& f : fills)
    {
        SCOPED_TRACE(f.current);
        EXPECT_FLOAT_EQ(HeroRequirementView::ProgressFill(f.start, f.end, f.current), f.fill);
    }

    // The tap upgrade is always met; no hero of the requirements is owned here.
    GameObject* list = NewObject("Requirements");
    std::vector<HeroRequirementView*> views;
    // Requirement 0 is met and the others are not. A second 0 after the unmet 1 shows that a met
    // entry stays visible there, while the later unmet 2 and 7 are hidden.
    for (int32_t requirement : {0, 1, 0, 2, 7})
    {
        GameObject* object = NewObject("Requirement", false);
        object->get_transform()->SetParent(list->get_transform(), false);
        auto* view = object->AddComponent<HeroRequirementView>();
        view->requirement = requirement;
        // The two groups stand outside the view's object, so their own active state tells whether
        // the view counts its requirement as met.
        view->metGroup = NewObject("Met");
        view->unmetGroup = NewObject("Unmet");
        views.push_back(view);
    }
    GameObject* screenObject = NewObject("Requirements Screen", false);
    auto* screen = screenObject->AddComponent<RequirementsScreen>();
    screen->listRoot = list->get_transform();
    screen->ShowRequirements();
    std::vector<bool> shown;
    for (HeroRequirementView* view : views)
        shown.push_back(view->get_gameObject()->get_activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(views[2]->metGroup->get_activeSelf());
    EXPECT_FALSE(views[1]->metGroup->get_activeSelf());
    EXPECT_TRUE(views[1]->unmetGroup->get_activeSelf());
    // Requirements 1 and 6 name the same hero, and 7 gives an empty id rather than null.
    EXPECT_STREQ(HeroRequirementView::HeroIdOf(6), HeroRequirementView::HeroIdOf(1));
    EXPECT_STREQ(HeroRequirementView::HeroIdOf(7), "");
}
}
