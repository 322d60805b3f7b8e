/*
 * Runs the mouse dispatch of SendMouseEvents one frame at a time and checks which messages reach
 * the objects under the pointer. The camera natives are replaced by functions that read s_Cameras
 * and s_CameraCount, so a test chooses what a ray hits by filling in those globals. Frame sets the
 * pointer and button, dispatches once and returns what the MouseTarget scripts recorded. The
 * dispatcher remembers the hovered and pressed objects between calls, so the order of Frame calls
 * within a test matters.
 */
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "ScriptAPI/Input/SendMouseEvents.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Rect.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

using ScriptBehaviour = KestrumEngine::Behaviour;
using ScriptGameObject = KestrumEngine::GameObject;
using KestrumEngine::SendMouseEvents;
using ::testing::ElementsAre;

namespace MouseEventScripts
{
// Records every mouse message it receives as "<object>.<message>".
class MouseTarget : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MouseTarget, KestrumEngine::CorvaneBehaviour)
    void Note(const char* message) { s_Messages.push_back(get_name()->ToUtf8() + "." + message); }
    void MouseEntered() { Note("Entered"); }
    void MouseHovering() { Note("Hovering"); }
    void MouseExited() { Note("Exited"); }
    void MousePressed() { Note("Pressed"); }
    void MouseDragged() { Note("Dragged"); }
    void MouseReleased() { Note("Released"); }
    void MouseClicked() { Note("Clicked"); }
    // Static, so that A and B write to one list and the order between the two objects can be
    // checked.
    static inline std::vector<std::string> s_Messages;
};
}

// Publishes the handlers in the class's method table; a handler added to MouseTarget needs an
// entry here too.
CORVANE_DEFINE_CLASS(MouseEventScripts::MouseTarget, ScriptingTestClasses::ScriptingTestsAssembly, "BehaviourTests",
                     "MouseTarget", corvane::kClassPublic, CORVANE_METHOD(MouseEntered), CORVANE_METHOD(MouseHovering),
                     CORVANE_METHOD(MouseExited), CORVANE_METHOD(MousePressed), CORVANE_METHOD(MouseDragged),
                     CORVANE_METHOD(MouseReleased), CORVANE_METHOD(MouseClicked))

namespace
{
// The cameras and pointer the fake natives report.
struct FakeCamera
{
    // The script object that plays the camera. The fake natives receive it as their first argument
    // and use it purely as a key.
    ScriptBehaviour* twin;
    KestrumEngine::Rect pixelRect;
    // With 0 the dispatcher passes over the camera altogether.
    int32_t eventMask;
    // Decides what happens to a hit from an earlier camera when this one hits nothing: 2 drops it,
    // 4 keeps it.
    int32_t clearFlags;
    // What the 3D raycast returns for this camera, or null for a miss.
    ScriptGameObject* hit;
    // Its z part determines how far the dispatcher casts the ray.
    KestrumEngine::Vector3 rayDirection;
};
// Handed out in index order, so the second entry is the later camera. Entries from s_CameraCount
// onwards are not reported.
std::array<FakeCamera, 2> s_Cameras;
int32_t s_CameraCount = 0;
float s_LastDistance = 0.0f;

FakeCamera& CameraOf(ScriptBehaviour* twin)
{
    for (FakeCamera& camera : s_Cameras)
    {
        if (camera.twin == twin)
            return camera;
    }
    // ADD_FAILURE marks the test as failed without leaving the function, so a valid reference
    // still has to be returned.
    ADD_FAILURE() << "an unknown camera";
    return s_Cameras[0];
}

int32_t CameraCountNative()
{
    return s_CameraCount;
}
// Writes the twins into the caller's array, which must have room for s_CameraCount elements.
int32_t GetAllCamerasNative(corvane::ArrayBase* cameras)
{
    for (int32_t i = 0; i < s_CameraCount; ++i)
        *static_cast<ScriptBehaviour**>(cameras->GetElementAddress(static_cast<size_t>(i))) = s_Cameras[i].twin;
    return s_CameraCount;
}
KestrumEngine::Object* TargetTextureNative(ScriptBehaviour*)
{
    return nullptr;
}
void PixelRectNative(ScriptBehaviour* camera, KestrumEngine::Rect* rect)
{
    *rect = CameraOf(camera).pixelRect;
}
int32_t EventMaskNative(ScriptBehaviour* camera)
{
    return CameraOf(camera).eventMask;
}
// All bits set, so the culling mask excludes nothing and eventMask alone decides whether a camera
// takes part.
int32_t CullingMaskNative(ScriptBehaviour*)
{
    return -1;
}
int32_t ClearFlagsNative(ScriptBehaviour* camera)
{
    return CameraOf(camera).clearFlags;
}
float NearNative(ScriptBehaviour*)
{
    return 1.0f;
}
// Ten units beyond the near plane, which is the depth that the expected ray distances are worked
// out from.
float FarNative(ScriptBehaviour*)
{
    return 11.0f;
}
// The origin is just the pointer position passed through; the tests depend on the direction only.
void RayNative(ScriptBehaviour* camera, KestrumEngine::Vector3* position, KestrumEngine::Ray* ray)
{
    ray->m_Origin = *position;
    ray->m_Direction = CameraOf(camera).rayDirection;
}
// Ignores the ray itself and returns the configured hit. The distance is kept so that a test can
// inspect what the dispatcher computed.
ScriptGameObject* Raycast3DNative(ScriptBehaviour* camera, KestrumEngine::Ray*, float distance, int32_t, int32_t)
{
    s_LastDistance = distance;
    return CameraOf(camera).hit;
}
// Never hits, so every hit in these tests comes from the 3D raycast.
ScriptGameObject* Raycast2DNative(ScriptBehaviour*, KestrumEngine::Ray*, float, int32_t)
{
    return nullptr;
}

// Mouse dispatch over real game objects, with the camera and input natives faked.
class SendMouseEventsTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        RegisterAllInternalCalls();
        const struct
        {
            const char* name;
            const void* function;
        } natives[] = {
            {"KestrumEngine.Camera::get_allCamerasCount()", reinterpret_cast<const void*>(&CameraCountNative)},
            {"KestrumEngine.Camera::GetAllCameras(KestrumEngine.Camera[])",
             reinterpret_cast<const void*>(&GetAllCamerasNative)},
            {"KestrumEngine.Camera::get_targetTexture()", reinterpret_cast<const void*>(&TargetTextureNative)},
            {"KestrumEngine.Camera::INTERNAL_get_pixelRect(KestrumEngine.Rect&)",
             reinterpret_cast<const void*>(&PixelRectNative)},
            {"KestrumEngine.Camera::get_eventMask()", reinterpret_cast<const void*>(&EventMaskNative)},
            {"KestrumEngine.Camera::get_cullingMask()", reinterpret_cast<const void*>(&CullingMaskNative)},
            {"KestrumEngine.Camera::get_clearFlags()", reinterpret_cast<const void*>(&ClearFlagsNative)},
            {"KestrumEngine.Camera::get_nearClipPlane()", reinterpret_cast<const void*>(&NearNative)},
            {"KestrumEngine.Camera::get_farClipPlane()", reinterpret_cast<const void*>(&FarNative)},
            {"KestrumEngine.Camera::INTERNAL_CALL_ScreenPointToRay(KestrumEngine.Camera,KestrumEngine.Vector3&,"
             "KestrumEngine.Ray&)",
             reinterpret_cast<const void*>(&RayNative)},
            {"KestrumEngine.Camera::INTERNAL_CALL_RaycastTry(KestrumEngine.Camera,KestrumEngine.Ray&,System.Single,"
             "System.Int32,KestrumEngine.QueryTriggerInteraction)",
             reinterpret_cast<const void*>(&Raycast3DNative)},
            {"KestrumEngine.Camera::INTERNAL_CALL_RaycastTry2D(KestrumEngine.Camera,KestrumEngine.Ray&,System.Single,"
             "System.Int32)",
             reinterpret_cast<const void*>(&Raycast2DNative)},
        };
        // Must follow RegisterAllInternalCalls, so that the fakes take the place of the engine's
        // functions of the same names.
        for (const auto& native : natives)
            corvane::ScriptRuntimeAddInternalCall(native.name, native.function);
        m_Input = std::make_unique<kestrum::test::ManagerInSlot<InputManager>>(kInputManagerSlot);
        // The dispatcher's state is static, and this drops any hover or press left by an earlier
        // test.
        SendMouseEvents::Initialize();
        MouseEventScripts::MouseTarget::s_Messages.clear();
        m_A = Target("A");
        m_B = Target("B");
        s_Cameras = {};
        // One camera covering 0 to 100 on both axes and looking straight along z. An ordinary
        // script behaviour is enough for it, as the fakes only compare its address.
        s_Cameras[0] = {
            Twin(AttachScript(CoroutineScript::CorvaneStaticClass())), {0, 0, 100, 100}, 1, 3, nullptr, {0, 0, 1}};
        s_CameraCount = 1;
    }
    void TearDown() override
    {
        m_Input.reset();
        // The entries point at objects of this test, so they are cleared before the base fixture
        // is torn down.
        s_Cameras = {};
        s_CameraCount = 0;
        BehaviourTest::TearDown();
    }
    static ScriptBehaviour* Twin(CorvaneBehaviour& behaviour)
    {
        return static_cast<ScriptBehaviour*>(behaviour.GetInstance());
    }
    // The name given to the object is what Note puts in front of each message.
    ScriptGameObject* Target(const char* name)
    {
        ScriptBehaviour* twin = Twin(AttachScript(MouseEventScripts::MouseTarget::CorvaneStaticClass()));
        ScriptGameObject* gameObject = twin->get_gameObject();
        gameObject->set_name(corvane::String::New(name));
        return gameObject;
    }
    // One dispatch with the pointer at (x, y) over what the first camera's ray hits.
    std::vector<std::string> Frame(float x, float y, ScriptGameObject* hit, bool down = false, bool held = false)
    {
        MouseEventScripts::MouseTarget::s_Messages.clear();
        InputManager& input = **m_Input;
        // Closes the previous input frame, so a press or release made below counts as new in this
        // dispatch only.
        input.InputEndFrame();
        input.mousePosition = Vector2f(x, y);
        constexpr int32_t kPrimaryButtonKey = 323;
        // A press takes priority over held. With neither flag set, a button still down from an
        // earlier call is let go, so a plain Frame call after a press is the release. With held
        // alone, the key stays as it was.
        if (down)
            input.SetKeyState(kPrimaryButtonKey, true);
        else if (!held && input.GetKey(kPrimaryButtonKey))
            input.SetKeyState(kPrimaryButtonKey, false);
        // Only the first camera's hit is set here; a second camera keeps whatever the test gave
        // it.
        s_Cameras[0].hit = hit;
        SendMouseEvents::DoSendMouseEvents(1);
        return MouseEventScripts::MouseTarget::s_Messages;
    }

    std::unique_ptr<kestrum::test::ManagerInSlot<InputManager>> m_Input;
    ScriptGameObject* m_A = nullptr;
    ScriptGameObject* m_B = nullptr;
};

TEST_F(SendMouseEventsTest, PressingOnADraggingToBAndReleasingClicksNothing)
{
    // Entered comes once, when the pointer arrives, while Hovering is repeated on each later frame
    // over the same object.
    EXPECT_THAT(Frame(10, 10, m_A), ElementsAre("A.Entered", "A.Hovering"));
    EXPECT_THAT(Frame(10, 10, m_A, true), ElementsAre("A.Pressed", "A.Hovering"));
    // A was pressed, so it goes on receiving the drag even though the pointer is over B. The
    // button message goes out before the hover change, and A is left before B is entered.
    EXPECT_THAT(Frame(20, 10, m_B, false, true), ElementsAre("A.Dragged", "A.Exited", "B.Entered", "B.Hovering"));
    EXPECT_THAT(Frame(20, 10, m_B, false, true), ElementsAre("A.Dragged", "B.Hovering"));
    // The release goes to A, where the press began. There is no Clicked, because the pointer is
    // over B by then.
    EXPECT_THAT(Frame(20, 10, m_B), ElementsAre("A.Released", "B.Hovering"));
    // A press and release over the same object clicks it.
    EXPECT_THAT(Frame(20, 10, m_B, true), ElementsAre("B.Pressed", "B.Hovering"));
    EXPECT_THAT(Frame(20, 10, m_B), ElementsAre("B.Clicked", "B.Released", "B.Hovering"));
}

TEST_F(SendMouseEventsTest, TheRightAndTopEdgesLieOutsideTheCamera)
{
    // The camera's rectangle includes its lower edges but not its upper ones: 0 and 99.5 are
    // inside, 100 is outside.
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {{0, 0, true}, {99.5f, 99.5f, true}, {100, 50, false}, {50, 100, false}, {-0.5f, 50, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // Without this reset, A would still be hovered from the case before, and the first outside
        // point would yield "A.Exited" instead of an empty list.
        SendMouseEvents::Initialize();
        const std::vector<std::string> messages = Frame(c.x, c.y, m_A);
        EXPECT_EQ(!messages.empty(), c.inside);
    }
}

TEST_F(SendMouseEventsTest, ClearingCamerasHideEarlierHitsAndMaskedCamerasTestNothing)
{
    // Covers the same area as the first camera but hits nothing, so only its flags and mask can
    // affect the outcome.
    s_Cameras[1] = {
        Twin(AttachScript(CoroutineScript::CorvaneStaticClass())), {0, 0, 100, 100}, 1, 4, nullptr, {0, 0, 1}};
    s_CameraCount = 2;
    EXPECT_THAT(Frame(10, 10, m_A), ElementsAre("A.Entered", "A.Hovering")) << "clear flags 4 keep the hit";
    // The second camera now wipes the first one's hit. A was hovered in the previous frame, so the
    // loss shows as a single Exited.
    s_Cameras[1].clearFlags = 2;
    EXPECT_THAT(Frame(10, 10, m_A), ElementsAre("A.Exited")) << "clear flags 2 hide it";
    // The clear flags are still 2, yet A is entered again: a camera with an empty event mask is
    // skipped before it can discard the hit.
    s_Cameras[1].eventMask = 0;
    EXPECT_THAT(Frame(10, 10, m_A), ElementsAre("A.Entered", "A.Hovering")) << "a masked camera tests nothing";
}

TEST_F(SendMouseEventsTest, AFrameAfterTheMouseWasUsedIsEmpty)
{
    Frame(10, 10, m_A, true);
    // Makes the next dispatch skip its hit test. A counts as left for that frame but still
    // receives the drag, since the press is remembered separately; the frame after finds A again
    // and enters it anew.
    SendMouseEvents::SetMouseMoved();
    EXPECT_THAT(Frame(10, 10, m_A, false, true), ElementsAre("A.Dragged", "A.Exited"));
    EXPECT_THAT(Frame(10, 10, m_A, false, true), ElementsAre("A.Dragged", "A.Entered", "A.Hovering"));
}

TEST_F(SendMouseEventsTest, ARayAlongTheScreenIsCastWithoutEnd)
{
    // The distance is the depth between the clip planes divided by the direction's z: (11 - 1) /
    // 0.5 = 20. With z at 0 the ray never reaches the far plane, and the distance becomes
    // infinite.
    s_Cameras[0].rayDirection = {0, 0, 0.5f};
    Frame(10, 10, nullptr);
    EXPECT_FLOAT_EQ(s_LastDistance, 20.0f);
    s_Cameras[0].rayDirection = {1, 0, 0};
    Frame(10, 10, nullptr);
    EXPECT_TRUE(std::isinf(s_LastDistance));
}

TEST_F(SendMouseEventsTest, NoCamerasLeaveEverySlotEmpty)
{
    Frame(10, 10, m_A);
    // The first camera still has A as its hit, but with a count of 0 it is never asked, so A is
    // left.
    s_CameraCount = 0;
    EXPECT_THAT(Frame(10, 10, m_A), ElementsAre("A.Exited"));
}
}
