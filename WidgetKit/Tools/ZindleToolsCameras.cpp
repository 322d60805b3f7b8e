/*
 * Finds the camera that draws a layer, computes points on a camera's view rectangle, and switches
 * objects on and off. The point functions feed a table of directions to PlacePoints and return one
 * shared array of four points. Screen size is kept in static state and refreshed when it differs,
 * and the orthographic case takes its aspect from it. The activation helpers build on
 * ActivateBranch and DeactivateTree, with SetTreeActive also reattaching widgets after switching
 * on. Most helpers accept a dead object and then do nothing or return a neutral value.
 */
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Camera;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// A dead camera sees nothing, so callers need no test of their own. Masking with 31 keeps the
// shift within the 32 bits of the mask; layer 33 is tested as layer 1.
bool Sees(Camera* camera, int32_t layer)
{
    return KitAlive(camera) && (camera->get_cullingMask() & (1 << (layer & 31))) != 0;
}

// The four camera-space points (x, y) at the depth, or viewport points for a perspective camera,
// in the camera's world space and then relativeTo's local space.
corvane::Array<Vector3>* PlacePoints(corvane::Array<Vector3>* points, Camera* camera, float depth,
                                     Transform* relativeTo, const Vector2 (&orthographic)[4],
                                     const Vector2 (&viewport)[4])
{
    // Without a live camera the array is handed back as it stands, with whatever the last call put
    // there.
    if (!KitAlive(camera))
        return points;
    if (camera->get_orthographic())
    {
        const float size = camera->get_orthographicSize();
        const Vector2 screen = ZindleTools::get_cachedScreenSize();
        const KestrumEngine::Rect view = camera->get_rect();
        // Screen proportions are scaled by the part of the screen the camera covers. On a 1920 by
        // 1080 screen, a camera on the left half has 1.778 * 0.5 = 0.889, so a size of 5 reaches 5
        // units up and about 4.44 sideways.
        const float aspect = screen.x / screen.y * (view.width / view.height);
        Transform* transform = camera->get_transform();
        const KestrumEngine::Quaternion rotation = transform->get_rotation();
        const Vector3 position = transform->get_position();
        // Built from position and rotation alone, so a scaled camera transform does not stretch
        // the points.
        for (int i = 0; i < 4; ++i)
            (*points)[i] =
                position + rotation * Vector3(orthographic[i].x * size * aspect, orthographic[i].y * size, depth);
    }
    else
    {
        // In perspective the visible width changes with depth, so the camera does the conversion
        // from viewport points between 0 and 1.
        for (int i = 0; i < 4; ++i)
            (*points)[i] = camera->ViewportToWorldPoint(Vector3(viewport[i].x, viewport[i].y, depth));
    }
    // Comes last because it takes world-space points; with no relativeTo the points stay in world
    // space.
    if (KitAlive(relativeTo))
        for (int i = 0; i < 4; ++i)
            (*points)[i] = relativeTo->InverseTransformPoint((*points)[i]);
    return points;
}

// Halfway between the clip planes: 0.3 and 1000 give 500.15. The zero for a dead camera is not
// used further, as PlacePoints then returns early.
float MiddleDepth(Camera* camera)
{
    return KitAlive(camera) ? (camera->get_nearClipPlane() + camera->get_farClipPlane()) * 0.5f : 0.0f;
}

// Switches the object on and, in compatibility mode, also its children if none of them is on by
// its own flag. One active child is enough to leave its siblings as they are.
void ActivateBranch(Transform* transform, bool compatibilityMode)
{
    KestrumEngine::GameObject* object = transform->get_gameObject();
    object->SetActive(true);
    if (!compatibilityMode)
        return;
    const int32_t count = transform->get_childCount();
    // All children are checked before one is switched on; in a single loop, the first child
    // activated would count as already active and stop the rest.
    for (int32_t i = 0; i < count; ++i)
        if (transform->GetChild(i)->get_gameObject()->get_activeSelf())
            return;
    for (int32_t i = 0; i < count; ++i)
        ActivateBranch(transform->GetChild(i), compatibilityMode);
}
}

// Tries the event cameras first, then the main camera, then the rest, and returns the first one
// whose mask includes the layer, or null when there is none.
Camera* ZindleTools::FindLayerCamera(int32_t layer)
{
    UICamera::CameraList* eventCameras = UICamera::get_eventCameras();
    for (int32_t i = 0; i < eventCameras->count; ++i)
    {
        UICamera* eventCamera = eventCameras->GetAt(i);
        if (KitAlive(eventCamera) && Sees(eventCamera->OwnCamera(), layer))
            return eventCamera->OwnCamera();
    }
    // Whether the main camera is enabled is not asked here.
    Camera* main = Camera::get_main();
    if (Sees(main, layer))
        return main;
    const int32_t count = Camera::get_allCamerasCount();
    auto* cameras = corvane::Array<Camera*>::New(count);
    const int32_t found = Camera::GetAllCameras(cameras);
    // Bounded by both the number of cameras reported and the size of the array made for them.
    for (int32_t i = 0; i < found && i < count; ++i)
    {
        Camera* camera = (*cameras)[i];
        // Only this last step asks whether the camera is enabled.
        if (Sees(camera, layer) && camera->get_enabled())
            return camera;
    }
    return nullptr;
}

Vector2 ZindleTools::get_cachedScreenSize()
{
    const Vector2 screen(static_cast<float>(KestrumEngine::Screen::get_width()),
                         static_cast<float>(KestrumEngine::Screen::get_height()));
    // The flag forces the first call to store a size whatever the static value holds; later calls
    // write only after a change in width or height.
    if (!s_ScreenSizeKnown || screen.x != s_ScreenSize.x || screen.y != s_ScreenSize.y)
    {
        s_ScreenSize = screen;
        s_ScreenSizeKnown = true;
    }
    return s_ScreenSize;
}

// The same four-element array serves each edge and corner call, so a result is overwritten by the
// next one. Copy the points to keep them: edge points followed by corner points leave two pointers
// to the corners.
corvane::Array<Vector3>* ZindleTools::SharedPoints()
{
    if (s_Points == nullptr)
        s_Points = corvane::Array<Vector3>::New(4);
    return s_Points;
}

// Gives the middles of the sides in the order left, top, right, bottom. Both tables must keep that
// order, since the index alone links a point to its side.
corvane::Array<Vector3>* ZindleTools::CameraEdgePoints(Camera* camera, float depth, Transform* relativeTo)
{
    static const Vector2 orthographic[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    static const Vector2 viewport[4] = {{0, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}};
    return PlacePoints(SharedPoints(), camera, depth, relativeTo, orthographic, viewport);
}

corvane::Array<Vector3>* ZindleTools::CameraEdgePoints(Camera* camera)
{
    // The short form uses the middle depth and leaves the points in world space.
    return CameraEdgePoints(camera, MiddleDepth(camera), nullptr);
}

// Gives the corners clockwise from the bottom left: bottom left, top left, top right, bottom
// right.
corvane::Array<Vector3>* ZindleTools::CameraCornerPoints(Camera* camera, float depth, Transform* relativeTo)
{
    static const Vector2 orthographic[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    static const Vector2 viewport[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return PlacePoints(SharedPoints(), camera, depth, relativeTo, orthographic, viewport);
}

corvane::Array<Vector3>* ZindleTools::CameraCornerPoints(Camera* camera)
{
    return CameraCornerPoints(camera, MiddleDepth(camera), nullptr);
}

// Takes parents into account: an object whose own flag is on still counts as inactive below an
// inactive parent.
bool ZindleTools::GetActive(KestrumEngine::GameObject* object)
{
    return KitAlive(object) && object->get_activeInHierarchy();
}

// The enabled flag belongs to the component alone, so the state of its object has to be asked as
// well.
bool ZindleTools::GetActive(KestrumEngine::Behaviour* behaviour)
{
    return KitAlive(behaviour) && behaviour->get_enabled() && behaviour->get_gameObject()->get_activeInHierarchy();
}

// Sets just the object's own flag and expects a live object; unlike SetTreeActive it reattaches no
// widgets.
void ZindleTools::SetSelfActive(KestrumEngine::GameObject* object, bool state)
{
    object->SetActive(state);
}

void ZindleTools::ActivateTree(Transform* transform, bool compatibilityMode)
{
    if (KitAlive(transform))
        ActivateBranch(transform, compatibilityMode);
}

// Switching off the top object is enough to make the whole branch inactive. The children keep
// their own flags, so they come back as they were when the top is switched on again.
void ZindleTools::DeactivateTree(Transform* transform)
{
    if (KitAlive(transform))
        transform->get_gameObject()->SetActive(false);
}

void ZindleTools::SetTreeActive(KestrumEngine::GameObject* object, bool state, bool compatibilityMode)
{
    if (!KitAlive(object))
        return;
    if (!state)
    {
        DeactivateTree(object->get_transform());
        return;
    }
    // Activation goes first, so the widgets attach to their panels with the branch already
    // switched on.
    ActivateTree(object->get_transform(), compatibilityMode);
    ReattachWidgets(object->get_transform());
}

// Visits the widgets on the transform and below it, and asks each to find its panel again.
void ZindleTools::ReattachWidgets(KestrumEngine::Transform* transform)
{
    if (!KitAlive(transform))
        return;
    for (KitWidget* widget : *transform->GetComponentsInChildren<KitWidget>(true))
        widget->AttachToPanel();
}

// Picks the immediate call when the application is not playing, so one helper serves both editor
// and running code; a dead object is ignored.
void ZindleTools::DestroyEditorAware(KestrumEngine::Object* object)
{
    if (!KitAlive(object))
        return;
    if (KestrumEngine::Application::get_isPlaying())
        KestrumEngine::Object::Destroy(object);
    else
        KestrumEngine::Object::DestroyImmediate(object);
}

// Switches each direct child and leaves the object itself untouched. Widgets are not reattached
// here, so a caller who needs that has to call ReattachWidgets.
void ZindleTools::SetChildrenActive(KestrumEngine::GameObject* object, bool state)
{
    if (!KitAlive(object))
        return;
    Transform* transform = object->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        if (state)
            ActivateTree(transform->GetChild(i));
        else
            DeactivateTree(transform->GetChild(i));
    }
}

// Overloaded names need a cast to select one function, so both GetActive forms are listed under
// one name with different parameter types. A changed signature must be changed in its cast too.
// SharedPoints is not registered, although the arrays it hands out reach callers through the
// camera point functions.
CORVANE_DEFINE_CLASS(
    ZindleTools, WidgetKitAssembly, "", "ZindleTools",
    corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(FindLayerCamera),
    CORVANE_METHOD(get_cachedScreenSize), CORVANE_METHOD(get_canUseFiles), CORVANE_METHOD(SaveBytes),
    CORVANE_METHOD(LoadBytes), CORVANE_METHOD(RandomInclusive), CORVANE_METHOD(HierarchyPath),
    CORVANE_METHOD_NAMED("ActivateTree",
                         static_cast<void (*)(KestrumEngine::Transform*, bool)>(&ZindleTools::ActivateTree)),
    CORVANE_METHOD_NAMED("ActivateTree", static_cast<void (*)(KestrumEngine::Transform*)>(&ZindleTools::ActivateTree)),
    CORVANE_METHOD(AddAtlasSprite),
    CORVANE_METHOD_NAMED("BroadcastToAll", static_cast<void (*)(corvane::String*)>(&ZindleTools::BroadcastToAll)),
    CORVANE_METHOD_NAMED("BroadcastToAll",
                         static_cast<void (*)(corvane::String*, corvane::Object*)>(&ZindleTools::BroadcastToAll)),
    CORVANE_METHOD_NAMED("CameraCornerPoints",
                         static_cast<corvane::Array<KestrumEngine::Vector3>* (*)(KestrumEngine::Camera*, float,
                                                                                 KestrumEngine::Transform*)>(
                             &ZindleTools::CameraCornerPoints)),
    CORVANE_METHOD_NAMED("CameraCornerPoints",
                         static_cast<corvane::Array<KestrumEngine::Vector3>* (*)(KestrumEngine::Camera*)>(
                             &ZindleTools::CameraCornerPoints)),
    CORVANE_METHOD_NAMED("CameraEdgePoints",
                         static_cast<corvane::Array<KestrumEngine::Vector3>* (*)(KestrumEngine::Camera*, float,
                                                                                 KestrumEngine::Transform*)>(
                             &ZindleTools::CameraEdgePoints)),
    CORVANE_METHOD_NAMED("CameraEdgePoints",
                         static_cast<corvane::Array<KestrumEngine::Vector3>* (*)(KestrumEngine::Camera*)>(
                             &ZindleTools::CameraEdgePoints)),
    CORVANE_METHOD_NAMED("CreateChild", static_cast<KestrumEngine::GameObject* (*)(KestrumEngine::GameObject*)>(
                                            &ZindleTools::CreateChild)),
    CORVANE_METHOD_NAMED(
        "CreateChild",
        static_cast<KestrumEngine::GameObject* (*)(KestrumEngine::GameObject*, KestrumEngine::GameObject*)>(
            &ZindleTools::CreateChild)),
    CORVANE_METHOD(DeactivateTree), CORVANE_METHOD(DestroyEditorAware), CORVANE_METHOD(DestroyObject),
    CORVANE_METHOD(EnsureWidgetCollider),
    CORVANE_METHOD_NAMED("FitWidgetCollider",
                         static_cast<void (*)(KestrumEngine::BoxCollider*, bool)>(&ZindleTools::FitWidgetCollider)),
    CORVANE_METHOD_NAMED("FitWidgetCollider",
                         static_cast<void (*)(KestrumEngine::BoxCollider2D*, bool)>(&ZindleTools::FitWidgetCollider)),
    CORVANE_METHOD_NAMED("FitWidgetCollider",
                         static_cast<void (*)(KestrumEngine::GameObject*, bool)>(&ZindleTools::FitWidgetCollider)),
    CORVANE_METHOD_NAMED("GetActive", static_cast<bool (*)(KestrumEngine::GameObject*)>(&ZindleTools::GetActive)),
    CORVANE_METHOD_NAMED("GetActive", static_cast<bool (*)(KestrumEngine::Behaviour*)>(&ZindleTools::GetActive)),
    CORVANE_METHOD(IsInHierarchyOf), CORVANE_METHOD(LowestPickDepth), CORVANE_METHOD(MarkDirty),
    CORVANE_METHOD(MemberLabel),
    CORVANE_METHOD_NAMED("NextWidgetDepth",
                         static_cast<int32_t (*)(KestrumEngine::GameObject*)>(&ZindleTools::NextWidgetDepth)),
    CORVANE_METHOD_NAMED("NextWidgetDepth",
                         static_cast<int32_t (*)(KestrumEngine::GameObject*, bool)>(&ZindleTools::NextWidgetDepth)),
    CORVANE_METHOD(PlayUiSound), CORVANE_METHOD(PremultiplyAlpha), CORVANE_METHOD(ReattachWidgets),
    CORVANE_METHOD(RecordUndo), CORVANE_METHOD(RoundVector), CORVANE_METHOD(SetChildrenActive),
    CORVANE_METHOD(SetLayerBelow), CORVANE_METHOD(SetLayerRecursive), CORVANE_METHOD(SetSelfActive),
    CORVANE_METHOD(SetTreeActive),
    CORVANE_METHOD_NAMED("ShortTypeName",
                         static_cast<corvane::String* (*)(KestrumEngine::Object*)>(&ZindleTools::ShortTypeName)),
    CORVANE_METHOD(TopmostObject), CORVANE_METHOD(get_clipboardText), CORVANE_METHOD(get_masterVolume),
    CORVANE_METHOD(set_clipboardText), CORVANE_METHOD(set_masterVolume))
