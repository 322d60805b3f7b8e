/*
 * Finds what lies under the pointer and turns changes since the previous dispatch into script
 * messages. DoSendMouseEvents refreshes the camera array, empties the current hits, lets
 * HitTestCamera fill them camera by camera, and then hands each slot to SendEvents. SendEvents
 * compares the slot with two remembered hits, the one from the last dispatch and the one from the
 * button press, to choose the messages. The hit arrays are static, share the same slot indices and
 * are created by Initialize, so class initialization has to come before any use of them.
 */
#include "ScriptAPI/Input/SendMouseEvents.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cmath>
#include <limits>

namespace KestrumEngine
{
namespace
{
// The messages, by the names of the script methods that receive them.
constexpr const char* kMouseEntered = "MouseEntered";
constexpr const char* kMouseHovering = "MouseHovering";
constexpr const char* kMouseExited = "MouseExited";
constexpr const char* kMousePressed = "MousePressed";
constexpr const char* kMouseDragged = "MouseDragged";
constexpr const char* kMouseReleased = "MouseReleased";
constexpr const char* kMouseClicked = "MouseClicked";
// IsReceivedBy walks this list, so a message that SendEvents sends but that is absent here would
// not count as received.
constexpr const char* kMouseMessages[] = {kMouseEntered, kMouseHovering, kMouseExited, kMousePressed,
                                          kMouseDragged, kMouseReleased, kMouseClicked};

// Sizes the hit arrays and bounds the slot loops; the slot constants 0, 1 and 2 must stay below
// it.
constexpr int32_t kSlotCount = 3;
// Cameras that clear their background to a colour or a skybox hide the physics hits before them.
constexpr int32_t kClearToSkybox = 1;
constexpr int32_t kClearToColor = 2;
// Raycasts from mouse events never hit trigger colliders.
constexpr int32_t kIgnoreTriggers = 0;

using HitInfo = SendMouseEvents::HitInfo;

// Engine classes found by name: the camera and its GUI layer come with their own script classes.
const corvane::Class* EngineClass(const char* name)
{
    // Callers check the result for null and go without cameras or without the GUI test when the
    // class is not found.
    return KestrumEngineAssembly().GetImage().FindClass("KestrumEngine", name);
}

int32_t CameraCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::get_allCamerasCount()", int32_t())();
}

int32_t FillCameras(corvane::ArrayBase* cameras)
{
    // The engine writes into the caller's array, so the caller sizes it first.
    return KS_INTERNAL_CALL("KestrumEngine.Camera::GetAllCameras(KestrumEngine.Camera[])",
                            int32_t(corvane::ArrayBase*))(cameras);
}

Object* TargetTexture(Behaviour* camera)
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::get_targetTexture()", Object * (Behaviour*))(camera);
}

Rect PixelRect(Behaviour* camera)
{
    // The engine fills the rectangle through a pointer instead of returning it.
    Rect rect{};
    KS_INTERNAL_CALL("KestrumEngine.Camera::INTERNAL_get_pixelRect(KestrumEngine.Rect&)", void(Behaviour*, Rect*))
    (camera, &rect);
    return rect;
}

int32_t EventMask(Behaviour* camera)
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::get_eventMask()", int32_t(Behaviour*))(camera);
}

int32_t CullingMask(Behaviour* camera)
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::get_cullingMask()", int32_t(Behaviour*))(camera);
}

int32_t ClearFlags(Behaviour* camera)
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::get_clearFlags()", int32_t(Behaviour*))(camera);
}

float NearClipPlane(Behaviour* camera)
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::get_nearClipPlane()", float(Behaviour*))(camera);
}

float FarClipPlane(Behaviour* camera)
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::get_farClipPlane()", float(Behaviour*))(camera);
}

Ray ScreenPointToRay(Behaviour* camera, Vector3 position)
{
    Ray ray{};
    KS_INTERNAL_CALL("KestrumEngine.Camera::INTERNAL_CALL_ScreenPointToRay(KestrumEngine.Camera,KestrumEngine.Vector3&,"
                     "KestrumEngine.Ray&)",
                     void(Behaviour*, Vector3*, Ray*))
    (camera, &position, &ray);
    return ray;
}

GameObject* Raycast3D(Behaviour* camera, Ray ray, float distance, int32_t layerMask)
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::INTERNAL_CALL_RaycastTry(KestrumEngine.Camera,KestrumEngine.Ray&,"
                            "System.Single,System.Int32,KestrumEngine.QueryTriggerInteraction)",
                            GameObject * (Behaviour*, Ray*, float, int32_t, int32_t))(camera, &ray, distance, layerMask,
                                                                                      kIgnoreTriggers);
}

GameObject* Raycast2D(Behaviour* camera, Ray ray, float distance, int32_t layerMask)
{
    return KS_INTERNAL_CALL("KestrumEngine.Camera::INTERNAL_CALL_RaycastTry2D(KestrumEngine.Camera,KestrumEngine.Ray&,"
                            "System.Single,System.Int32)",
                            GameObject * (Behaviour*, Ray*, float, int32_t))(camera, &ray, distance, layerMask);
}

// The GUI element under the position on the camera's GUI layer, or null.
Behaviour* GuiHitTest(Behaviour* layer, Vector3 position)
{
    return KS_INTERNAL_CALL(
        "KestrumEngine.GUILayer::INTERNAL_CALL_HitTest(KestrumEngine.GUILayer,KestrumEngine.Vector3&)",
        Behaviour * (Behaviour*, Vector3*))(layer, &position);
}

bool Alive(Object* object)
{
    // Callers pass null freely, since an emptied slot holds null in both fields.
    return Object::op_Implicit(object);
}

HitInfo& Slot(corvane::Array<HitInfo>* hits, int32_t slot)
{
    // Returns a reference into the array: SendEvents relies on this to update the remembered hits
    // by plain assignment.
    return (*hits)[static_cast<size_t>(slot)];
}

void SendTo(const HitInfo& hit, const char* message)
{
    hit.SendMessage(message);
}
}

// One-shot flag: SetMouseMoved raises it, and the next dispatch skips its hit tests and lowers it
// again.
bool SendMouseEvents::s_MouseUsed = false;
// The hits of the previous dispatch, against which entering and exiting are decided.
corvane::Array<HitInfo>* SendMouseEvents::s_LastHit = nullptr;
// The hits that received the press, kept until the button is up so that drag and release reach the
// same object.
corvane::Array<HitInfo>* SendMouseEvents::s_MouseDownHit = nullptr;
corvane::Array<HitInfo>* SendMouseEvents::s_CurrentHit = nullptr;
// Kept between dispatches and replaced when the camera count changes.
corvane::ArrayBase* SendMouseEvents::s_Cameras = nullptr;

bool HitInfo::IsHit() const
{
    // A hit whose camera is gone no longer counts, even if its target still exists.
    return Alive(target) && Alive(camera);
}

void HitInfo::SendMessage(const char* name) const
{
    // The null is the message argument: the handlers take no parameters, which matches the count
    // of zero that IsReceivedBy looks for.
    target->SendMessage(corvane::String::New(name), nullptr, SendMessageOptions::DontRequireReceiver);
}

// Both parts must match, so the same object seen through another camera is a different hit, and
// SendEvents then sends an exit followed by an enter.
bool HitInfo::Compare(const HitInfo& a, const HitInfo& b)
{
    return KestrumEngine::Object::SameEngineObject(a.target, b.target) &&
           KestrumEngine::Object::SameEngineObject(a.camera, b.camera);
}

// Runs as the class initializer. The camera array stays null so that the first dispatch creates it
// with the right length.
void SendMouseEvents::Initialize()
{
    s_MouseUsed = false;
    s_LastHit = corvane::Array<HitInfo>::New(kSlotCount);
    s_MouseDownHit = corvane::Array<HitInfo>::New(kSlotCount);
    s_CurrentHit = corvane::Array<HitInfo>::New(kSlotCount);
    s_Cameras = nullptr;
}

// Writes its findings into s_CurrentHit. A slot it leaves alone keeps the result of an earlier
// camera, which is how overlapping cameras combine.
void SendMouseEvents::HitTestCamera(Behaviour* camera, const Vector3& mousePosition, int32_t skipRenderTextureCameras)
{
    if (!Alive(camera))
        return;
    if (skipRenderTextureCameras != 0 && Alive(TargetTexture(camera)))
        return;
    // With x = 0 and width = 960, a pointer at 959 is inside and one at 960 is not, so two
    // viewports side by side never both claim the shared edge.
    const Rect rect = PixelRect(camera);
    // The right and top edges lie outside the rectangle.
    if (!(mousePosition.x >= rect.x && mousePosition.x < rect.x + rect.width && mousePosition.y >= rect.y &&
          mousePosition.y < rect.y + rect.height))
        return;

    if (const corvane::Class* guiLayerClass = EngineClass("GUILayer"))
    {
        Component* layer = camera->GetComponent(TypeOfClass(*guiLayerClass));
        if (Alive(layer))
        {
            // A camera with a GUI layer settles the slot either way: finding no element clears
            // what an earlier camera found, while a camera without a layer leaves the slot as it
            // was.
            Behaviour* element = GuiHitTest(static_cast<Behaviour*>(layer), mousePosition);
            Slot(s_CurrentHit, kGuiSlot) = Alive(element) ? HitInfo{element->get_gameObject(), camera} : HitInfo{};
        }
    }
    // The GUI test above does not depend on the event mask. A zero mask skips the raycasts and
    // also the clearing of the physics slots.
    if (EventMask(camera) == 0)
        return;

    const Ray ray = ScreenPointToRay(camera, mousePosition);
    const float directionZ = ray.m_Direction.z;
    // Converts the clip range into a length along the ray. With near 1, far 101 and a direction z
    // of 0.8 the result is 100 / 0.8 = 125. A z of -0.5 gives 200, as fabs drops the sign, and a z
    // near zero gives infinity instead of a division by it.
    const float distance = Mathf::NearlyEqual(directionZ, 0.0f)
                               ? std::numeric_limits<float>::infinity()
                               : std::fabs((FarClipPlane(camera) - NearClipPlane(camera)) / directionZ);
    // A layer must be in both masks to be hit: 0b0110 and 0b0011 leave 0b0010.
    const int32_t mask = CullingMask(camera) & EventMask(camera);
    const bool clearsBackground = ClearFlags(camera) == kClearToSkybox || ClearFlags(camera) == kClearToColor;
    // Pairs each slot with its raycast, so 3D and 2D hits follow the same steps and one pointer
    // position can fill both slots.
    const struct
    {
        int32_t slot;
        GameObject* (*raycast)(Behaviour*, Ray, float, int32_t);
    } physicsSlots[] = {{kPhysicsSlot, &Raycast3D}, {kPhysics2DSlot, &Raycast2D}};
    for (const auto& physics : physicsSlots)
    {
        // On a miss, a camera that clears the background empties the slot; any other camera lets
        // the earlier hit stand.
        GameObject* hit = physics.raycast(camera, ray, distance, mask);
        if (Alive(hit))
            Slot(s_CurrentHit, physics.slot) = HitInfo{hit, camera};
        else if (clearsBackground)
            Slot(s_CurrentHit, physics.slot) = HitInfo{};
    }
}

void SendMouseEvents::DoSendMouseEvents(int32_t skipRenderTextureCameras)
{
    // Must come before the first access to the static arrays, which Initialize creates.
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    const Vector3 mousePosition = Input::get_mousePosition();
    const corvane::Class* cameraClass = EngineClass("Camera");
    const int32_t count = cameraClass != nullptr ? CameraCount() : 0;
    // The loop below visits every element, so the length has to equal the camera count: going from
    // two cameras to three makes a new array, an unchanged count reuses the old one.
    if (cameraClass != nullptr && (s_Cameras == nullptr || s_Cameras->GetLength() != static_cast<size_t>(count)))
        s_Cameras = corvane::NewArray(*cameraClass, count);
    if (s_Cameras != nullptr)
        FillCameras(s_Cameras);

    // Without this, a pointer that has moved onto nothing would keep the hit of the previous
    // dispatch.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        Slot(s_CurrentHit, slot) = HitInfo{};
    // When the flag is set the slots stay empty, so an object that was hovered is sent its exit
    // message.
    if (!s_MouseUsed && s_Cameras != nullptr)
    {
        // Later cameras overwrite earlier ones: the last camera that hits wins each slot.
        for (size_t i = 0; i < s_Cameras->GetLength(); ++i)
            HitTestCamera(*static_cast<Behaviour**>(s_Cameras->GetElementAddress(i)), mousePosition,
                          skipRenderTextureCameras);
    }
    // Runs after all cameras are tested, so only the final winner of each slot gets messages.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        SendEvents(slot, Slot(s_CurrentHit, slot));
    // Lowered at the end, so SetMouseMoved has to be called again to suppress another dispatch.
    s_MouseUsed = false;
}

bool SendMouseEvents::IsReceivedBy(const corvane::Class& scriptClass)
{
    for (const char* message : kMouseMessages)
    {
        // The zero is the parameter count: a MousePressed method that takes an argument does not
        // match.
        if (scriptClass.FindMethodInHierarchy(message, 0) != nullptr)
            return true;
    }
    return false;
}

// Handles the button first and hovering second, independently. Press on A, move to B and release
// there: A gets MousePressed, MouseDragged while the button is held, then MouseReleased without
// MouseClicked, while B gets MouseEntered and MouseHovering.
void SendMouseEvents::SendEvents(int32_t slot, HitInfo hit)
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    HitInfo& pressed = Slot(s_MouseDownHit, slot);
    if (down)
    {
        // A press over nothing leaves an empty slot empty, so the drag and release that follow
        // send nothing.
        if (hit.IsHit())
        {
            pressed = hit;
            SendTo(pressed, kMousePressed);
        }
    }
    else if (!held)
    {
        if (pressed.IsHit())
        {
            // A click needs the pointer to be on the pressed object, through the same camera, at
            // release. It goes out before the release message.
            if (HitInfo::Compare(hit, pressed))
                SendTo(pressed, kMouseClicked);
            SendTo(pressed, kMouseReleased);
            // Emptying the slot makes the release a single event; later dispatches with the button
            // up find no hit here.
            pressed = HitInfo{};
        }
    }
    else if (pressed.IsHit())
        SendTo(pressed, kMouseDragged);

    HitInfo& last = Slot(s_LastHit, slot);
    if (!HitInfo::Compare(hit, last))
    {
        if (last.IsHit())
            SendTo(last, kMouseExited);
        if (hit.IsHit())
        {
            // An entered object gets both messages at once, so hovering is also sent in the
            // dispatch of the entry.
            SendTo(hit, kMouseEntered);
            SendTo(hit, kMouseHovering);
        }
    }
    else if (hit.IsHit())
        SendTo(hit, kMouseHovering);
    // Has to come last, because the exit message above still needs the old hit. It also stores an
    // empty hit, so a later return counts as a new entry.
    last = hit;
}
}

using KestrumEngine::SendMouseEvents;

// The 16 bytes are two 8-byte pointers; adding a field changes the size given here.
CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::SendMouseEvents::HitInfo, 16, KestrumEngine::KestrumEngineAssembly,
                          "KestrumEngine", "HitInfo", corvane::kClassNestedPrivate | corvane::kClassSealed,
                          corvane::NestedIn<KestrumEngine::SendMouseEvents>(),
                          CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(camera, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(KestrumEngine::SendMouseEvents, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "SendMouseEvents", corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_MouseUsed, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_LastHit, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_MouseDownHit, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_CurrentHit, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Cameras, corvane::kFieldPrivate),
                     corvane::WithInitializer(&SendMouseEvents::Initialize), CORVANE_METHOD(DoSendMouseEvents),
                     CORVANE_METHOD(SetMouseMoved))
