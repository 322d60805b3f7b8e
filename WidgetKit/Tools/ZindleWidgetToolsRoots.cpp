/*
 * Builds the UI root that widgets live under, and runs the start-up steps of a hierarchy on
 * demand. CreateUiRoot looks for a usable root with FindRoot, rejects one whose camera is of the
 * other kind, and otherwise falls back on NewRoot and AddCameraAndPanel. Once a panel is known, it
 * brings the caller's whole tree under it and gives that tree the panel's layer. RunLifecycleNow
 * is separate: it sends RunStep through the tree once for each step and component type, calling
 * the methods by name through the runtime.
 */
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Audio/AudioListener.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Core/ZindleToolsChildren.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tools/ZindleWidgetTools.h"

using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

namespace
{
constexpr char kUiLayerName[] = "UI";
constexpr char kFallbackLayerName[] = "Default";
constexpr char kRootName[] = "UI Root";
// RunLifecycleNow picks these by index, so their order here must match its calls.
constexpr char kRootName3D[] = "UI Root (3D)";
// What a hierarchy runs at once: waking, starting, then the panels' per-frame layout.
constexpr const char* kLifecycleSteps[] = {"Awake", "Start", "LateUpdate"};

int32_t UiLayer()
{
    const int32_t layer = KestrumEngine::LayerMask::NameToLayer(corvane::String::New(kUiLayerName));
    // NameToLayer answers -1 for a name without a layer, and the fallback name is tried then.
    return layer != -1 ? layer : KestrumEngine::LayerMask::NameToLayer(corvane::String::New(kFallbackLayerName));
}

KitRoot* FindRoot(Transform* transform, int32_t layer)
{
    // A root above the transform wins whatever its layer is; the layer counts only in the search
    // through the list of roots.
    if (KitAlive(transform))
    {
        if (KitRoot* above = KestrumEngine::FindComponentUpwards<KitRoot>(transform->get_gameObject()); KitAlive(above))
            return above;
    }
    KitRoot::RootList* roots = KitRoot::get_allRoots();
    for (int32_t i = 0; i < roots->count; ++i)
    {
        KitRoot* root = roots->GetAt(i);
        if (KitAlive(root) && root->get_gameObject()->get_layer() == layer)
            return root;
    }
    return nullptr;
}

// A root whose event camera is of the other kind cannot take the request.
bool HasOtherKindOfCamera(KitRoot* root, bool advanced3D)
{
    UICamera* eventCamera = root->GetComponentInChildren<UICamera>();
    Camera* camera = KitAlive(eventCamera) ? eventCamera->OwnCamera() : nullptr;
    // An orthographic camera is the 2D kind, so equal values mean a mismatch: orthographic true
    // with advanced3D true is a 2D camera for a 3D request. A root without an event camera or
    // camera is not rejected.
    return KitAlive(camera) && camera->get_orthographic() == advanced3D;
}

KitRoot* NewRoot(bool advanced3D, int32_t layer)
{
    // A null parent leaves the new object at the top level, where a root belongs.
    GameObject* object = ZindleTools::CreateChild(nullptr);
    KitRoot* root = object->AddComponent<KitRoot>();
    object->set_layer(layer);
    object->set_name(corvane::String::New(advanced3D ? kRootName3D : kRootName));
    root->scalingMode = advanced3D ? KitRootScaling::FixedDesign : KitRootScaling::FollowScreen;
    return root;
}

// A camera that draws only the root's layer, over every other camera, which stops drawing it.
KitPanel* AddCameraAndPanel(KitRoot* root, bool advanced3D)
{
    const int32_t layer = root->get_gameObject()->get_layer();
    bool othersClear = false;
    // Starting at -1 puts the new camera at depth 0 when there is no other; with cameras at 0 and
    // 3 it gets 4.
    float depth = -1.0f;
    if (corvane::Array<Camera*>* cameras = KestrumEngine::FindActiveObjectsOfType<Camera>())
    {
        for (Camera* other : *cameras)
        {
            const auto flags = other->get_clearFlags();
            // Remembers whether some other camera already fills the background. The new camera
            // then clears depth alone, so it does not wipe out their picture; otherwise it has to
            // paint the background itself.
            othersClear = othersClear || flags == KestrumEngine::CameraClearFlags::Skybox ||
                          flags == KestrumEngine::CameraClearFlags::SolidColor;
            depth = other->get_depth() > depth ? other->get_depth() : depth;
            // Clears a single bit and keeps the rest: for layer 5 the bit is 32, and a mask of 33
            // becomes 1. Without this, the interface would be drawn by the other cameras as well.
            other->set_cullingMask(other->get_cullingMask() & ~(1 << layer));
        }
    }
    Camera* camera = ZindleTools::CreateChildWith<Camera>(root->get_gameObject());
    camera->get_gameObject()->AddComponent<UICamera>();
    camera->set_clearFlags(othersClear ? KestrumEngine::CameraClearFlags::Depth
                                       : KestrumEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(KestrumEngine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    camera->set_cullingMask(1 << layer);
    camera->set_depth(depth + 1.0f);
    if (advanced3D)
    {
        camera->set_nearClipPlane(0.1f);
        camera->set_farClipPlane(4.0f);
        // The position is local to the root, so the root's scale applies to this distance.
        camera->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, -700.0f));
    }
    else
    {
        camera->set_orthographic(true);
        camera->set_orthographicSize(1.0f);
        // A negative near plane lets the orthographic camera also draw what lies up to 10 units
        // behind it.
        camera->set_nearClipPlane(-10.0f);
        camera->set_farClipPlane(10.0f);
    }
    corvane::Array<KestrumEngine::AudioListener*>* listeners =
        KestrumEngine::FindActiveObjectsOfType<KestrumEngine::AudioListener>();
    // Added only when no active listener is found, so that the scene does not end up with two.
    if (listeners == nullptr || listeners->GetLength() == 0)
        camera->get_gameObject()->AddComponent<KestrumEngine::AudioListener>();
    // The panel goes on the root object itself, while the camera sits on a child of it.
    return root->get_gameObject()->AddComponent<KitPanel>();
}

// Calls the named method on the object's components of type T and then on its children, so parents
// run first. The method must take no parameters and must not be static; a component without such a
// method is skipped.
template<class T>
void RunStep(GameObject* object, const char* methodName)
{
    for (T* component : *object->GetComponents<T>())
    {
        const corvane::Method* method = component->GetClass().FindMethodInHierarchy(methodName, 0);
        if (method == nullptr || method->IsStatic())
            continue;
        System::Exception* failure = nullptr;
        corvane::ScriptRuntimeInvoke(*method, component, nullptr, &failure);
        // An exception is logged against its component and the walk goes on, so one failing
        // component does not stop the rest.
        if (failure != nullptr)
            KestrumEngine::Debug::LogException(failure, component);
    }
    Transform* transform = object->get_transform();
    // The child count is read anew on each pass, because the methods called here may add or remove
    // children.
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        RunStep<T>(transform->GetChild(i)->get_gameObject(), methodName);
}
}

KitPanel* ZindleWidgetTools::CreateUiRoot(Transform* transform, bool advanced3D, int32_t layer)
{
    if (layer == -1)
        layer = UiLayer();
    KitRoot* root = FindRoot(transform, layer);
    if (KitAlive(root) && HasOtherKindOfCamera(root, advanced3D))
    {
        root = nullptr;
        // The transform is dropped along with the root, so its tree stays where it is: the caller
        // gets a panel of the right kind, with nothing moved under it.
        transform = nullptr;
    }
    if (!KitAlive(root))
        root = NewRoot(advanced3D, layer);
    // A panel found here is reused as it is; camera and panel are made together only when the root
    // has none.
    KitPanel* panel = root->GetComponentInChildren<KitPanel>();
    if (!KitAlive(panel))
        panel = AddCameraAndPanel(root, advanced3D);
    if (!KitAlive(transform))
        return panel;
    GameObject* top = ZindleTools::TopmostObject(transform->get_gameObject());
    // When the panel already lies inside the transform's own tree, hanging the top under it would
    // make the hierarchy a loop. The topmost object gets a panel of its own instead.
    if (ZindleTools::IsInHierarchyOf(top, panel->get_gameObject()))
        return top->AddComponent<KitPanel>();
    Transform* topTransform = top->get_transform();
    topTransform->set_parent(panel->get_transform());
    // Scale and position are reset after the new parent is set, since both are relative to it.
    topTransform->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    topTransform->set_localPosition(Vector3::get_zero());
    // Runs after the move so that it reaches the tree just attached. The root's camera draws a
    // single layer, and objects left on another one would not appear.
    ZindleTools::SetLayerBelow(panel->get_transform(), panel->get_gameObject()->get_layer());
    return panel;
}

void ZindleWidgetTools::RunLifecycleNow(GameObject* object)
{
    if (!KitAlive(object))
        return;
    // Each call covers the whole tree before the next begins, so no Start runs until the Awake
    // calls are done, and the panels' layout comes last, when widgets and panels have both
    // started.
    RunStep<KitWidget>(object, kLifecycleSteps[0]);
    RunStep<KitPanel>(object, kLifecycleSteps[0]);
    RunStep<KitWidget>(object, kLifecycleSteps[1]);
    RunStep<KitPanel>(object, kLifecycleSteps[1]);
    RunStep<KitPanel>(object, kLifecycleSteps[2]);
}
