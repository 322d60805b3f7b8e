/*
 * Sends scripted finger events through the injected touches and the input manager to the map's
 * touch input, and checks what reaches the map camera, the zoom and the tap targets. The fixture
 * builds the chain of screen, view, camera, ground, zoom, rig and input so that pixels convert to
 * world units by simple arithmetic. Some tests skip the fingers and call the rig, nodes or buttons
 * directly. Event handlers, selection and locks are static state, reset around each test. Time
 * passes in quarter-second frames, and a rig move takes one step as it starts.
 */
#include "Classes/Kestrum/ShellState.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Views/Scenes/WorldMap/CameraZoom.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "Game/Views/Scenes/WorldMap/MapCameraFollowers.h"
#include "Game/Views/Scenes/WorldMap/MapTarget.h"
#include "Game/Views/Scenes/WorldMap/MapTargetButton.h"
#include "Game/Views/Scenes/WorldMap/MapTouchInput.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Shell/TouchObjects.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/InjectedTouches.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/InputModuleBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The world map's touches and camera: injected fingers through the map's touch input to the map
// camera's offset, the zoom and the map objects' taps, and the camera's moves on the virtual clock.

namespace map_input_tests
{
// Puts the fingers listed over the UI and processes nothing.
class MapOverUIModule : public InputModuleBase
{
    CORVANE_CLASS(MapOverUIModule, InputModuleBase)

    void Process() override {}
    // The ids are the event system's pointer ids, not the script's finger numbers: the test that
    // uses this lists 0 for the script's finger 1.
    bool IsPointerOverObject(int32_t pointerId) override { return s_Fingers.count(pointerId) != 0; }

    // Static so that tests can set it without holding the module. It therefore outlives the module
    // and has to be cleared in TearDown.
    static inline std::set<int32_t> s_Fingers;
};

// A map object that notes its taps and answers as it is told.
class NotingTappable : public MapTappable
{
    CORVANE_CLASS(NotingTappable, MapTappable)

    bool OnTap(bool fromTap, KestrumEngine::Vector2 position) override
    {
        // Counts the call whatever the answer, so a tap that was delivered but refused can be told
        // from one that never arrived.
        ++taps;
        lastFromTap = fromTap;
        lastPosition = position;
        return answer;
    }
    bool get_CanTap() override { return tappable; }

    // What OnTap returns, meaning whether the tap was handled; tappable instead decides whether
    // the object is found as a target at all.
    bool answer = true;
    bool tappable = true;
    bool lastFromTap = false;
    KestrumEngine::Vector2 lastPosition{};
    int32_t taps = 0;
};

// Counts the map's empty-ground touches.
class EmptyTapCounter : public corvane::Object
{
    CORVANE_CLASS(EmptyTapCounter, corvane::Object)

    static void OnEmpty() { ++s_Count; }
    // The handler is a static method without a receiver, so the count is static as well and SetUp
    // puts it back to zero.
    static inline int s_Count = 0;
};
}

CORVANE_DEFINE_CLASS(map_input_tests::MapOverUIModule, GameAssembly, "Tests", "MapOverUIModule", corvane::kClassPublic,
                     CORVANE_METHOD(Process), CORVANE_METHOD(IsPointerOverObject))
CORVANE_DEFINE_CLASS(map_input_tests::NotingTappable, GameAssembly, "Tests", "NotingTappable", corvane::kClassPublic,
                     CORVANE_FIELD(answer, corvane::kFieldPublic), CORVANE_FIELD(tappable, corvane::kFieldPublic),
                     CORVANE_FIELD(lastFromTap, corvane::kFieldPublic), CORVANE_FIELD(taps, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(map_input_tests::EmptyTapCounter, GameAssembly, "Tests", "EmptyTapCounter", corvane::kClassPublic,
                     CORVANE_METHOD(OnEmpty))

namespace map_input_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// SetUp registers this layer under the name the map input uses, and NewTarget puts its objects on
// it, so both have to use the same number.
constexpr int32_t kMapTapLayer = 8;

// A 320 x 480 screen over a map seen from straight above by an orthographic camera that shows one
// world unit as 100 pixels: the script's touch at (x, y) (rows down) lies over the ground point
// (x / 100, 0, (480 - y) / 100) while the map sits at its base. The map's touch input, its camera
// (linear moves) and a zoom from 0 to 10 starting at 5; frames of a quarter second.
class MapInputTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Queries = std::make_unique<kestrum::test::FakePhysicsQueries>();
        // The tap layer gets its name before any map component exists, so a lookup by that name
        // finds it.
        m_Tags.emplace(kTagManagerSlot);
        (*m_Tags)->RegisterDefaultLayer(kMapTapLayer, CoreString(MapTouchInput::kTapLayerName));
        m_Input.emplace(kInputManagerSlot);
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        // The platform version is pinned before the touches are set up, so the touch path does not
        // vary with the machine. The old flags are kept for TearDown.
        m_PreviousFlags = OSVersionFlags;
        OSVersionFlags = OSVersionFlagsFromVersion("10.0");
        m_Touches.emplace(m_View);
        EmptyTapCounter::s_Count = 0;
        // Handlers left on these static events would carry over from an earlier test, so the
        // events are emptied before ZoneNode registers its own.
        MapTouchInput::EmptyTapped = nullptr;
        ZoneNode::Selected = nullptr;
        ZoneNode::DetailsOpened = nullptr;
        ZoneNode::DetailsClosed = nullptr;
        ZoneNode::EnsureClassHandlers();
        // The counter is combined with the handlers already there. A plain assignment would drop
        // any that ZoneNode has just added, such as deselecting on empty ground.
        MapTouchInput::EmptyTapped = static_cast<System::Action*>(System::MulticastDelegate::Combine(
            MapTouchInput::EmptyTapped,
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<EmptyTapCounter>().FindMethod("OnEmpty", 0))));

        GameObject* cameraObject = NewObject("Map View");
        m_Camera = cameraObject->AddComponent<KestrumEngine::Camera>();
        m_Camera->set_orthographic(true);
        // The size is half the view's height, so 4.8 units fill 480 pixels, which makes 100 pixels
        // a unit. The width then shows 3.2 units.
        m_Camera->set_orthographicSize(2.4f);
        // Half the visible width and height, 1.6 and 2.4, put the ground's origin in the lower
        // left corner of the screen.
        cameraObject->get_transform()->set_position(Vector3(1.6f, 10.0f, 2.4f));
        cameraObject->get_transform()->set_rotation(KestrumEngine::Quaternion::Euler(90, 0, 0));

        EventSystem::set_current(nullptr);
        GameObject* events = NewObject("Events");
        events->AddComponent<EventSystem>();
        events->AddComponent<MapOverUIModule>();

        m_Map = NewObject("Map");
        m_Ground = NewObject("Ground");
        // Zoom, rig and input are each wired while inactive, so that activation already sees the
        // limits and references assigned here.
        GameObject* zoomObject = NewObject("Zoom", false);
        m_Zoom = zoomObject->AddComponent<CameraZoom>();
        m_Zoom->maxZoom = 10.0f;
        m_Zoom->startZoom = 5.0f;
        m_Zoom->zoomCamera = m_Camera;
        zoomObject->SetActive(true);
        GameObject* rigObject = NewObject("Rig", false);
        m_Rig = rigObject->AddComponent<MapCamera>();
        m_Rig->root = m_Map->get_transform();
        rigObject->SetActive(true);
        GameObject* inputObject = NewObject("Map Input", false);
        m_MapInput = inputObject->AddComponent<MapTouchInput>();
        m_MapInput->ground = m_Ground->get_transform();
        m_MapInput->cameraZoom = m_Zoom;
        m_MapInput->rig = m_Rig;
        // Wide enough that the bound does not interfere with the drags; the test of the bound sets
        // its own radius.
        m_MapInput->boundRadius = 1000.0f;
        inputObject->SetActive(true);
        // One frame passes before any touch, so the components have done their first-frame work
        // when a test begins.
        Frame();
    }
    // The objects are destroyed while the managers they may call still exist. Then the static
    // state is cleared, and finally the touches, flags, screen and managers are undone roughly in
    // reverse order of SetUp.
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        m_Objects.clear();
        MapOverUIModule::s_Fingers.clear();
        EventSystem::set_current(nullptr);
        MapTouchInput::EmptyTapped = nullptr;
        MapTouchInput::inputLocked = false;
        ZoneNode::Selected = nullptr;
        ZoneNode::DetailsOpened = nullptr;
        ZoneNode::DetailsClosed = nullptr;
        ZoneNode::SelectedTarget = ZoneNode::ActiveTarget = nullptr;
        CameraZoom::instance = nullptr;
        InputFocus::set_Locked(false);
        m_Touches.reset();
        OSVersionFlags = m_PreviousFlags;
        SetScreenManager(m_PreviousScreen);
        m_Input.reset();
        m_Tags.reset();
        m_Queries.reset();
        GameFixture::TearDown();
    }
    void Run(const std::vector<std::string>& script)
    {
        // Touch lines only feed events. Time moves at the lines reading "frame", so a script
        // decides which events fall into the same frame.
        m_Touches->Run(script, [this] { Frame(); });
    }
    void Frame() { kestrum::test::RunInputFrame(**m_Input, *m_Loop, 0.25f); }
    GameObject* NewObject(const char* name, bool active = true)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        object->SetActive(active);
        m_Objects.push_back(object);
        return object;
    }
    // A map object on the tap layer, hit by every ray from now on at the distance.
    NotingTappable* NewTarget(const char* name, float distance = 5.0f)
    {
        GameObject* object = NewObject(name);
        object->set_layer(kMapTapLayer);
        auto* collider = object->AddComponent<KestrumEngine::BoxCollider>();
        auto* tappable = object->AddComponent<NotingTappable>();
        // The tap target sits beside the collider and points at the noting object, so a ray's hit
        // on the collider can lead to the tap.
        object->AddComponent<MapTapTarget>()->tappable = tappable;
        RaycastHit hit{};
        hit.distance = distance;
        hit.faceID = ~0u;
        // The faked query answers below the script layer, so the hit carries the native collider
        // behind the script object.
        hit.collider = static_cast<::Collider*>(collider->GetNativePointer());
        m_Queries->physics.hits.push_back(hit);
        return tappable;
    }
    // Moves the finger (down at the start) by dx, dy pixels in steps of at most 20, one a frame.
    static std::vector<std::string> Drag(int finger, int x, int y, int dx, int dy, bool lift = true)
    {
        std::vector<std::string> script{Touch("down", finger, x, y), "frame"};
        // The longer axis sets the count: 200 pixels take 10 steps. Dividing by 20.0 keeps the
        // fraction, so 25 pixels round up to 2 steps, and a drag of no distance still sends one
        // move.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)) / 20.0)));
        for (int i = 1; i <= steps; ++i)
        {
            // Multiplying before dividing keeps the integer positions exact at the end: with 200
            // pixels in 10 steps, step 3 is at 60 and step 10 at 200.
            script.push_back(Touch("move", finger, x + dx * i / steps, y + dy * i / steps));
            script.push_back("frame");
        }
        // Without the lift the finger stays down after the script, and the caller has to send the
        // release itself.
        if (lift)
        {
            script.push_back(Touch("up", finger, x + dx, y + dy));
            script.push_back("frame");
        }
        return script;
    }
    static std::string Touch(const char* kind, int finger, int x, int y)
    {
        return std::string("touch-") + kind + " " + std::to_string(finger) + " " + std::to_string(x) + " " +
               std::to_string(y);
    }

    kestrum::test::FixedScreen m_Screen{320, 480};
    // As large as the screen, so a touch position in the view is also a screen pixel, apart from
    // the direction of the rows.
    shell::View m_View{shell::Rect{0, 0, 320.0, 480.0}};
    std::unique_ptr<kestrum::test::FakePhysicsQueries> m_Queries;
    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    std::optional<kestrum::test::EngineManagerScope<TagManager>> m_Tags;
    std::optional<kestrum::test::InjectedTouches> m_Touches;
    std::vector<GameObject*> m_Objects;
    KestrumEngine::Camera* m_Camera = nullptr;
    GameObject* m_Map = nullptr;
    GameObject* m_Ground = nullptr;
    CameraZoom* m_Zoom = nullptr;
    MapCamera* m_Rig = nullptr;
    MapTouchInput* m_MapInput = nullptr;

private:
    ScreenManager* m_PreviousScreen = nullptr;
    OSVersionFlagsRecord m_PreviousFlags;
};

// Follows one finger to the right along a level line, so that any offset in z would be an error,
// and then looks at the first frame after the release.
TEST_F(MapInputTest, AOneFingerDragMovesTheMapWithTheFingerAndGlidesAfterTheRelease)
{
    Run(Drag(1, 60, 240, 200, 0));
    const float afterDrag = m_Rig->get_Offset().x;
    EXPECT_GT(afterDrag, 0.5f) << "the map follows the finger to the right";
    EXPECT_NEAR(m_Rig->get_Offset().z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_Map->get_transform()->get_position().x, afterDrag);
    EXPECT_EQ(EmptyTapCounter::s_Count, 1) << "the drag began on empty ground";
    // The release leaves its velocity behind. A frame without fingers moves the map on and keeps
    // 95 percent of that speed.
    const float speed = m_MapInput->velocity.x;
    ASSERT_GT(speed, 0.0f);
    Frame();
    EXPECT_GT(m_Rig->get_Offset().x, afterDrag) << "the map glides on";
    EXPECT_FLOAT_EQ(m_MapInput->velocity.x, speed * 0.95f);
    EXPECT_EQ(m_MapInput->Touches()->get_Count(), 0);
}

TEST_F(MapInputTest, ATouchThatMovesLessThanTwentyFivePixelsTapsItsTarget)
{
    NotingTappable* target = NewTarget("Node");
    const struct
    {
        int move;
        // The limit is exclusive: 24 pixels of travel still tap, 25 do not.
        int taps;
    } cases[] = {{0, 1}, {24, 1}, {25, 0}, {60, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.move);
        target->taps = 0;
        Run({Touch("down", 1, 100, 100), "frame", Touch("move", 1, 100 + c.move, 100), "frame",
             Touch("up", 1, 100 + c.move, 100), "frame"});
        EXPECT_EQ(target->taps, c.taps);
        if (c.taps > 0)
        {
            EXPECT_TRUE(target->lastFromTap);
            // The target receives the place of the release, not of the first contact. The row is
            // flipped: 480 - 100 = 380.
            EXPECT_EQ(target->lastPosition.x, static_cast<float>(100 + c.move));
            EXPECT_EQ(target->lastPosition.y, 380.0f) << "the screen position, rows up";
        }
    }
    EXPECT_EQ(EmptyTapCounter::s_Count, 0) << "every touch began on the target";
}

// Gives the map a glide first, then taps twice during it, with the target refusing once and
// accepting once.
TEST_F(MapInputTest, ATapItsTargetHandlesStopsTheGlideAndOneItRefusesDoesNot)
{
    NotingTappable* target = NewTarget("Node");
    // The fake hit answers every ray, so the drag would begin on the target. Making it untappable
    // lets the drag start on the ground.
    target->tappable = false;
    Run(Drag(1, 60, 240, 200, 0));
    ASSERT_GT(m_MapInput->velocity.x, 0.0f);
    EXPECT_EQ(target->taps, 0) << "a target that cannot be tapped is not found";
    target->tappable = true;
    // OnTap is still called and counted, but its false answer means nobody handled the tap, and so
    // the velocity survives.
    target->answer = false;
    Run({Touch("down", 2, 100, 100), "frame", Touch("up", 2, 100, 100), "frame"});
    EXPECT_EQ(target->taps, 1);
    EXPECT_GT(m_MapInput->velocity.x, 0.0f) << "an unhandled tap leaves the glide";
    target->answer = true;
    Run({Touch("down", 2, 100, 100), "frame", Touch("up", 2, 100, 100), "frame"});
    EXPECT_EQ(target->taps, 2);
    EXPECT_EQ(m_MapInput->velocity.x, 0.0f);
}

TEST_F(MapInputTest, TouchesOverTheUIOrWhileInputIsLockedNeverPanTheMap)
{
    // Pointer 0 is the script's finger 1. It counts as over the UI from its first contact, so
    // neither a pan nor an empty-ground touch comes of it.
    MapOverUIModule::s_Fingers.insert(0);
    Run(Drag(1, 60, 240, 200, 0));
    EXPECT_EQ(m_Rig->get_Offset().x, 0.0f) << "begun over the UI, even once it moved off";
    EXPECT_EQ(EmptyTapCounter::s_Count, 0);
    MapOverUIModule::s_Fingers.clear();

    // Each round sets one of the two locks and clears the other, which shows that either alone
    // blocks the input.
    for (bool gameLock : {true, false})
    {
        SCOPED_TRACE(gameLock);
        InputFocus::set_Locked(gameLock);
        MapTouchInput::set_InputLocked(!gameLock);
        EXPECT_TRUE(MapTouchInput::IsInputBlocked());
        Run(Drag(1, 60, 240, 200, 0));
        EXPECT_EQ(m_Rig->get_Offset().x, 0.0f);
        EXPECT_EQ(m_MapInput->Touches()->get_Count(), 0);
    }
    InputFocus::set_Locked(false);
    MapTouchInput::set_InputLocked(false);
    // A record made before the lock still ends, and the map glides on under the lock.
    Run(Drag(1, 60, 240, 200, 0, false));
    // The lock comes while the finger is still down, so its record exists already. The release
    // below must remove it, and the offset must keep growing.
    MapTouchInput::set_InputLocked(true);
    const float before = m_Rig->get_Offset().x;
    Run({Touch("up", 1, 260, 240), "frame"});
    EXPECT_EQ(m_MapInput->Touches()->get_Count(), 0);
    EXPECT_GT(m_Rig->get_Offset().x, before);
}

TEST_F(MapInputTest, ABusyRigTakesNoDragOrPinchAndZeroesTheVelocity)
{
    // Ten seconds keep the rig busy for the whole script. The offset heads for the negated target,
    // so -4 in x moves the map toward +4.
    m_Rig->MoveTo(Vector3(-4, 0, 0), 10.0f, MapCamera::kNone, false, false, false);
    ASSERT_TRUE(m_Rig->IsBusy());
    const float zoom = m_Zoom->get_TargetZoom();
    Run({Touch("down", 1, 60, 240), Touch("down", 2, 260, 240), "frame", Touch("move", 1, 10, 240),
         Touch("move", 2, 310, 240), "frame"});
    EXPECT_EQ(m_MapInput->velocity.x, 0.0f);
    EXPECT_EQ(m_Zoom->get_TargetZoom(), zoom);
    // The step at the start and the script's two frames make 0.75 of the 10 seconds: 4 * 0.75 / 10
    // = 0.3. The fingers must add nothing to it.
    EXPECT_NEAR(m_Rig->get_Offset().x, 4.0f * 0.75f / 10.0f, 1e-4f) << "only the rig's own move";
}

TEST_F(MapInputTest, TwoFingersMovingApartFromTwoToThreeUnitsAddOneToTheZoom)
{
    // The fingers start 200 pixels apart and end 300 apart, two and three world units, and the
    // zoom goes from its start of 5 to 6. They move by equal amounts in opposite directions, which
    // keeps their average still.
    Run({Touch("down", 1, 60, 240), Touch("down", 2, 260, 240), "frame", Touch("move", 1, 10, 240),
         Touch("move", 2, 310, 240), "frame"});
    EXPECT_NEAR(m_Zoom->get_TargetZoom(), 6.0f, 1e-4f);
    EXPECT_NEAR(m_MapInput->velocity.x, 0.0f, 1e-5f) << "the fingers' average did not move";
    Run({Touch("move", 1, 110, 240), Touch("move", 2, 210, 240), "frame"});
    // Closing from three units to one takes off (1/3 - 1) * -2 = 4/3, leaving about 4.67. The way
    // in is therefore not the mirror of the way out.
    EXPECT_NEAR(m_Zoom->get_TargetZoom(), 6.0f - (1.0f / 3.0f - 1.0f) * -2.0f, 1e-4f) << "and back in";
}

TEST_F(MapInputTest, ATouchWhoseRayMissesTheGroundMakesNoRecordAndRaisesNothing)
{
    // A ground standing upright along the view's rays.
    m_Ground->get_transform()->set_rotation(KestrumEngine::Quaternion::Euler(0, 0, 90));
    // SetUp's frame ran with the ground lying flat. Start is called again so that the input takes
    // in the turned ground.
    m_MapInput->Start();
    Run({Touch("down", 1, 100, 100), "frame"});
    EXPECT_EQ(m_MapInput->Touches()->get_Count(), 0);
    EXPECT_EQ(EmptyTapCounter::s_Count, 0);
}

// Calls the constraint directly with chosen offsets and velocities. No frame runs, so no glide or
// drag mixes into the numbers.
TEST_F(MapInputTest, TheBoundDampsAndPushesBackAndHoldsTheMapWithinItsMargin)
{
    m_MapInput->boundRadius = 7.0f;
    // The height of 3 is there to be removed: the constraint works on the flat map and sets the
    // start's y to 0, as checked in the loop.
    m_MapInput->boundStart = Vector3(-5, 3, 0);
    m_MapInput->boundEnd = Vector3(5, 0, 0);
    const struct
    {
        float distance;
        Vector3 velocity;
        Vector3 velocityAfter;
        // The radius is 7, and a map at 12 is held at 9.5, which leaves a margin of 2.5. At 5
        // nothing changes. At 8.25, halfway into the margin, the sideways velocity drops to 0.75
        // and the push back is 0.05, half of the 0.1 at the margin's end.
        float keptDistance;
    } cases[] = {{5.0f, {1, 0, 0}, {1, 0, 0}, 5.0f},
                 {8.25f, {1, 0, 0}, {0.75f, 0, 0.05f}, 8.25f},
                 {8.25f, {0, 0, -1}, {0, 0, -0.75f + 0.05f + 0.375f}, 8.25f},
                 {8.25f, {0, 0, 1}, {0, 0, 0.05f}, 8.25f},
                 {12.0f, {0, 0, 0}, {0, 0, 0.1f}, 9.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.velocity.z);
        // With x at 0 the offset lies opposite the middle of the segment, so its distance from the
        // segment is just the size of z.
        m_Rig->SetOffset(0.0f, -c.distance);
        m_MapInput->velocity = c.velocity;
        m_MapInput->ConstrainToBound();
        EXPECT_NEAR(m_MapInput->velocity.x, c.velocityAfter.x, 1e-5f);
        EXPECT_NEAR(m_MapInput->velocity.z, c.velocityAfter.z, 1e-5f);
        EXPECT_NEAR(m_Rig->get_Offset().z, -c.keptDistance, 1e-5f);
        EXPECT_EQ(m_Rig->get_Offset().y, 0.0f);
        EXPECT_EQ(m_MapInput->boundStart.y, 0.0f);
    }
    // Beyond the segment's end the nearest point is the end.
    m_Rig->SetOffset(-20.0f, 0.0f);
    m_MapInput->velocity = Vector3(0, 0, 0);
    m_MapInput->ConstrainToBound();
    // The segment reaches 5 units from the origin, and the map may go 9.5 beyond its end: 5 + 9.5
    // = 14.5.
    EXPECT_NEAR(m_Rig->get_Offset().x, -14.5f, 1e-5f);
}

TEST_F(MapInputTest, AMoveOfNoDistanceOrDurationLandsAtOnceAndUnlocksTheMap)
{
    m_Rig->MoveTo(Vector3(0, 0, 0), MapCamera::kNone, MapCamera::kNone, false, false, false);
    EXPECT_FALSE(m_Rig->IsBusy()) << "a move of no distance ends as it starts";
    MapTouchInput::set_InputLocked(true);
    // The last argument asks for the input to be unlocked on arrival, and with a duration of 0
    // that happens within the call. The target's height of 5 is dropped, and x and z are negated
    // into the offset.
    m_Rig->MoveTo(Vector3(2, 5, 3), 0.0f, MapCamera::kNone, false, false, true);
    EXPECT_EQ(m_Rig->get_Offset(), Vector3(-2, 0, -3));
    EXPECT_FALSE(MapTouchInput::get_InputLocked());
    EXPECT_EQ(m_Map->get_transform()->get_position(), Vector3(-2, 0, -3));
    // Without a target the rig falls back to the map's origin.
    EXPECT_EQ(m_Rig->TargetFor(nullptr), Vector3(0, 0, 0));
}

// Compares the two kinds of pan on one node: the first is interrupted halfway, the second has to
// reach the node in spite of the same touch.
TEST_F(MapInputTest, ASelectionPanEndsAfterAnEmptyGroundTouchWhileADetailsPanGoesOn)
{
    GameObject* nodeObject = NewObject("Zone Node", false);
    // As a child of the map the node moves with it. Its local x of 4 is centred when the map's
    // offset reaches -4.
    nodeObject->get_transform()->SetParent(m_Map->get_transform(), false);
    nodeObject->get_transform()->set_localPosition(Vector3(4, 0, 0));
    auto* node = nodeObject->AddComponent<ZoneNode>();
    nodeObject->SetActive(true);

    // The pan takes its first quarter-second step as it starts.
    node->SetSelected(true);
    EXPECT_EQ(ZoneNode::SelectedTarget, node);
    EXPECT_TRUE(m_Rig->IsBusy());
    EXPECT_NEAR(m_Rig->get_Offset().x, -1.0f, 1e-4f);
    Frame();
    EXPECT_NEAR(m_Rig->get_Offset().x, -2.0f, 1e-4f) << "half of the one-second pan";
    // Raised directly, without a finger. The handler deselects the node, and the pan has to stop
    // there at -2 rather than run on to -4.
    MapTouchInput::EmptyTapped->Invoke();
    EXPECT_FALSE(node->selected) << "the empty ground deselects";
    EXPECT_EQ(ZoneNode::SelectedTarget, nullptr);
    Frame();
    Frame();
    EXPECT_NEAR(m_Rig->get_Offset().x, -2.0f, 1e-4f) << "the map stays where it is";
    EXPECT_FALSE(m_Rig->IsBusy());

    ZoneNode::DetailsOpened->Invoke(node, true);
    EXPECT_EQ(ZoneNode::ActiveTarget, node);
    Frame();
    MapTouchInput::EmptyTapped->Invoke();
    // An explicit Stop with false leaves this pan running too, so neither the touch nor the call
    // ends it.
    m_Rig->Stop(false);
    EXPECT_TRUE(m_Rig->IsBusy()) << "a details pan is not cut short";
    // With the frame already run, these four more than cover the one-second pan from -2 to -4.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_NEAR(m_Rig->get_Offset().x, -4.0f, 1e-4f);
    EXPECT_FALSE(m_Rig->IsBusy());
}

TEST_F(MapInputTest, TappingANodeSelectsItThenOpensItAndOnlyTheLiveNodeIsTappable)
{
    GameObject* nodeObject = NewObject("Zone Node", false);
    nodeObject->get_transform()->SetParent(m_Map->get_transform(), false);
    auto* node = nodeObject->AddComponent<ZoneNode>();
    auto* tapTarget = nodeObject->AddComponent<MapTapTarget>();
    tapTarget->tappable = node;
    nodeObject->SetActive(true);
    EXPECT_TRUE(tapTarget->CanTap());
    EXPECT_TRUE(tapTarget->Tap(10, 20));
    EXPECT_TRUE(node->selected);
    // The second node is selected directly and not tapped, so the deselection of the first comes
    // from the selection itself.
    GameObject* other = NewObject("Other Node", false);
    auto* otherNode = other->AddComponent<ZoneNode>();
    other->SetActive(true);
    otherNode->SetSelected(true);
    EXPECT_FALSE(node->selected) << "another selection deselects";

    auto* gone = NewObject("Gone")->AddComponent<NotingTappable>();
    auto* stale = NewObject("Stale")->AddComponent<MapTapTarget>();
    stale->tappable = gone;
    // The tap target still refers to the destroyed object. It must answer false to both calls
    // instead of passing the tap on.
    KestrumEngine::Object::DestroyImmediate(gone);
    EXPECT_FALSE(stale->Tap(1, 1));
    EXPECT_FALSE(stale->CanTap());
}

TEST_F(MapInputTest, TheAxisFollowerCopiesTheOffsetWithItsDefaultAxes)
{
    GameObject* layer = NewObject("Parallax");
    GameObject* followerObject = NewObject("Follower", false);
    auto* follower = followerObject->AddComponent<AxisFollower>();
    follower->mapCamera = m_Rig;
    follower->layer = layer->get_transform();
    followerObject->SetActive(true);
    m_Rig->SetOffset(3.0f, -2.0f);
    Frame();
    // By default the offset's x and z are copied unchanged and the height stays 0.
    EXPECT_EQ(layer->get_transform()->get_localPosition(), Vector3(3, 0, -2));
    // The limit applies to x alone: an offset of 5 is cut to 1, while z still passes through as 1.
    follower->maxX = 1.0f;
    m_Rig->SetOffset(5.0f, 1.0f);
    Frame();
    EXPECT_EQ(layer->get_transform()->get_localPosition(), Vector3(1, 0, 1));
}

TEST_F(MapInputTest, APressedButtonPansTheMapToItsTargetAndThenOpensIt)
{
    GameObject* targetObject = NewObject("Far Target");
    targetObject->get_transform()->SetParent(m_Map->get_transform(), false);
    // Two units to the right of the map's origin, so the pan ends at an offset of -2.
    targetObject->get_transform()->set_localPosition(Vector3(2, 0, 0));
    auto* target = targetObject->AddComponent<NotingTappable>();
    GameObject* buttonObject = NewObject("Button", false);
    auto* button = buttonObject->AddComponent<MapTargetButton>();
    button->target = target;
    buttonObject->SetActive(true);
    GameObject* layerObject = NewObject("Button Layer", false);
    auto* layer = layerObject->AddComponent<MapTargetButtonLayer>();
    layer->mapCamera = m_Rig;
    layerObject->SetActive(true);

    // Starts the pan and returns. The target is opened later, on arrival, so its tap count must
    // still be zero here.
    button->Point();
    EXPECT_TRUE(m_Rig->IsBusy());
    EXPECT_EQ(target->taps, 0) << "the map pans first";
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_NEAR(m_Rig->get_Offset().x, -2.0f, 1e-4f);
    // The noting object records an opening through OnTap as well. The count proves that it was
    // reached, and the false flag below tells it from a finger's tap.
    EXPECT_EQ(target->taps, 1);
    EXPECT_FALSE(target->lastFromTap) << "opened, not tapped";
}
}
