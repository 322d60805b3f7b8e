/*
 * Keeps every canvas in the place its updates and drawing start from. Roots and nested canvases
 * that override sorting stand in the CanvasManager's list, while other nested canvases stand in
 * their parent's m_Nested. InitializeClass wires the player loop, camera, device and message
 * callbacks to the functions here, and hierarchy messages lead to FindParentCanvas, which moves a
 * canvas between those places. Settings such as scale, camera and render mode are read from the
 * root through the m_Parent chain, so setters for shared values write to the root. Changes mostly
 * just set rebuild flags in m_RenderData, and the work is left to a later update.
 */
#include "Runtime/UICanvas/Canvas.h"

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/HierarchyWalk.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Camera/CameraRenderCallbacks.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/UICanvas/CanvasCameraLookup.h"
#include "Runtime/UICanvas/CanvasCameraServices.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/CanvasManager.h"
#include "Runtime/UICanvas/CanvasOpaqueCover.h"
#include "Runtime/UICanvas/CanvasRenderPasses.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "Runtime/UICanvas/CanvasScriptEvents.h"

#include <algorithm>
#include <cmath>

namespace
{
// Awake-mode bits the canvas tests.
constexpr int32_t kAwakeLoadedFromDisk = 0x1;
constexpr int32_t kAwakeFromCode = 0x4;
constexpr int32_t kAwakeActivating = 0x8;
constexpr int32_t kAwakeSettingsChanged = 0x10;
// Bits of the mask that arrives as the integer value of kOnTransformChanged. Other bits are not
// told apart: OnTransformChanged still refreshes the matrix and flags a rebuild for them.
constexpr int32_t kCanvasTransformParentChanged = 0x20;
constexpr int32_t kCanvasTransformSiblingOrderChanged = 0x80;
// Lower bound for both the scale factor and the reference pixels per unit, which keeps the stored
// values above zero.
constexpr float kMinimumScaleFactor = 0.0001f;
constexpr float kDefaultSortingBucket = 0.1f;

void HandleCanvasTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    static_cast<UI::Canvas*>(receiver)->OnTransformChanged(static_cast<int32_t>(data->value.integerValue));
}

void HandleCanvasHierarchyChanged(Object* receiver, int32_t, MessageData*)
{
    static_cast<UI::Canvas*>(receiver)->OnCanvasHierarchyChanged();
}

// Copies of the list: driving and placing canvases may change it.
void DriveCanvasRects()
{
    if (UI::CanvasManager* manager = UI::GetCanvasManager())
    {
        dynamic_array<UI::Canvas*> canvases(MemoryLabel::TempAlloc);
        canvases.assign(manager->GetCanvases().begin(), manager->GetCanvases().end());
        for (UI::Canvas* canvas : canvases)
            canvas->DriveRectTransform(false);
    }
}

void PlaceCameraCanvases()
{
    if (UI::CanvasManager* manager = UI::GetCanvasManager())
    {
        dynamic_array<UI::Canvas*> canvases(MemoryLabel::TempAlloc);
        canvases.assign(manager->GetCanvases().begin(), manager->GetCanvases().end());
        for (UI::Canvas* canvas : canvases)
            if (canvas->GetRenderMode() == UI::kScreenSpaceCamera)
                canvas->PlaceInFrontOfCamera();
    }
}

// The device drops its resources: every canvas lets go of its buffers and rebuilds later.
void ReleaseCanvasDeviceResources()
{
    // Searches by class instead of using the manager's list, because that list leaves out nested
    // canvases without a sorting override, and those own batch data too.
    dynamic_array<Object*> canvases(MemoryLabel::TempAlloc);
    FindObjectsOfClass(UI::Canvas::kClassID, canvases, FoundObjectOrder::kUnsorted);
    for (Object* canvas : canvases)
        static_cast<UI::Canvas*>(canvas)->ReleaseDeviceResources();
}

void UpdateAllCanvases()
{
    if (UI::CanvasManager* manager = UI::GetCanvasManager())
        manager->UpdateCanvases();
}

// The tag manager when the project settings are loaded.
TagManager* FindTagManager()
{
    return static_cast<TagManager*>(GetManagerInSlotIfAny(kTagManagerSlot));
}

// Removes the first match only, which is enough because JoinPlace and ApplyOverrideSorting check
// for a duplicate before they add to m_Nested. A canvas that is not in the list leaves it
// unchanged.
void EraseCanvas(dynamic_array<UI::Canvas*>& list, UI::Canvas* canvas)
{
    const auto found = std::find(list.begin(), list.end(), canvas);
    if (found != list.end())
        list.erase(found);
}
}

namespace UI
{
Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Canvas::~Canvas() = default;

// Each function hooked up here that needs the manager fetches it when called and does nothing if
// it is null. Whatever is registered here has to be undone in CleanupClass, so a new hook needs a
// line in both.
void Canvas::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleCanvasTransformChanged, kIntegerMessageParameter);
    RegisterMessageHandler(kClassID, kOnCanvasHierarchyChanged, &HandleCanvasHierarchyChanged, kNoMessageParameter);
    CreateCanvasManager();
    SetWillRenderCanvasesCallback(&SendWillRenderCanvases);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // The first three hooks are told apart by what they run: canvasBatchUpdate drives the rects,
    // canvasLayoutUpdate places the camera canvases, and UpdateCanvases waits for
    // canvasWillRender, when rects and placement have their own steps.
    hooks.canvasBatchUpdate = &DriveCanvasRects;
    hooks.canvasLayoutUpdate = &PlaceCameraCanvases;
    hooks.canvasWillRender = &UpdateAllCanvases;
    // The world pass, then right after it the camera pass; overlays draw per display after its
    // cameras.
    hooks.canvasRenderCameras = &AddWorldCanvases;
    hooks.canvasRenderOverlay = &AddCameraCanvases;
    hooks.canvasRenderDisplay = &DrawOverlayCanvases;
    SetDisplayCoveredQuery(&IsDisplayCoveredByOverlay);
    InstallCanvasCameraLookup();
    GetCameraRenderCallbacks().Register(&AddCanvasesForCamera);
    GetDeviceEventCallbacks().deviceResourcesReleased.Register(&ReleaseCanvasDeviceResources);
}

// Hooks and callbacks are taken down first and the manager is destroyed last, so no callback
// registered by InitializeClass is still installed when the manager goes.
void Canvas::CleanupClass()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.canvasBatchUpdate = nullptr;
    hooks.canvasLayoutUpdate = nullptr;
    hooks.canvasWillRender = nullptr;
    hooks.canvasRenderCameras = nullptr;
    hooks.canvasRenderOverlay = nullptr;
    hooks.canvasRenderDisplay = nullptr;
    SetDisplayCoveredQuery(nullptr);
    RemoveCanvasCameraLookup();
    GetCameraRenderCallbacks().Unregister(&AddCanvasesForCamera);
    GetDeviceEventCallbacks().deviceResourcesReleased.Unregister(&ReleaseCanvasDeviceResources);
    SetWillRenderCanvasesCallback(nullptr);
    ForgetDefaultCanvasMaterial();
    DestroyCanvasManager();
}

int32_t Canvas::GetDynamicClassID() const
{
    return kClassID;
}

// Restores only the serialized settings. The parent link, the nested list and the m_Last values
// stay, so a later AwakeFromLoad with kAwakeSettingsChanged can still notice what the reset
// changed.
void Canvas::Reset()
{
    Super::Reset();
    m_RenderMode = kWorldSpace;
    m_Camera = PPtr<Object>();
    m_PlaneDistance = 100.0f;
    m_PixelPerfect = 0;
    m_ReceivesEvents = 1;
    m_OverrideSorting = 0;
    m_OverridePixelPerfect = 0;
    m_SortingBucketNormalizedSize = 0.0f;
    m_SortingLayerID = 0;
    m_SortingOrder = 0;
    m_TargetDisplay = 0;
}

// The order of these calls is the serialized layout, so moving, adding or removing one changes the
// format of stored canvases. The explicit type strings give the stored type where the member's C++
// type differs: the flags are uint8_t but are described as bool, and the camera is held as
// PPtr<Object> but described as PPtr<Camera>.
template<class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.TransferWithTypeString(m_Camera, "m_Camera", "PPtr<Camera>");
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(m_PixelPerfect, "m_PixelPerfect", boolType);
    transfer.TransferWithTypeString(m_ReceivesEvents, "m_ReceivesEvents", boolType);
    transfer.TransferWithTypeString(m_OverrideSorting, "m_OverrideSorting", boolType);
    transfer.TransferWithTypeString(m_OverridePixelPerfect, "m_OverridePixelPerfect", boolType);
    transfer.Transfer(m_SortingBucketNormalizedSize, "m_SortingBucketNormalizedSize");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID");
    transfer.TransferWithTypeString(m_SortingOrder, "m_SortingOrder", "SInt16");
    transfer.TransferWithTypeString(m_TargetDisplay, "m_TargetDisplay", "SInt8");
}

IMPLEMENT_OBJECT_TRANSFER(Canvas)

void Canvas::CleanupBeforeDelete()
{
    // Destroyed without being disabled first: nothing may keep pointing at this canvas.
    if (CanvasManager* manager = GetCanvasManager())
        manager->RemoveCanvas(this);
    // A canvas that overrides sorting is not in the parent's m_Nested, in which case this erase
    // finds nothing and the removal from the manager above has done the work.
    if (m_Parent != nullptr)
        EraseCanvas(m_Parent->m_Nested, this);
    for (Canvas* nested : m_Nested)
        nested->m_Parent = nullptr;
    m_Nested.clear();
    m_Parent = nullptr;
    DetachAllElements();
    ReleaseCanvasBatchData(m_BatchData);
    Super::CleanupBeforeDelete();
}

void Canvas::ReleaseDeviceResources()
{
    ReleaseCanvasBatchData(m_BatchData);
    // Without these flags the canvas would count as up to date although its batch data has just
    // been released.
    m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
}

// The m_Last fields hold the values that were last acted on. Setters such as SetPlaneDistance and
// SetPixelPerfect only store, so the comparison here, under kAwakeSettingsChanged, is what turns a
// changed value into a re-sort, a broadcast or a rebuild.
void Canvas::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
    if ((awakeMode & (kAwakeLoadedFromDisk | kAwakeFromCode)) != 0 && IsInManager())
    {
        m_RectDrivePending = true;
        BroadcastToHierarchy(kOnRectTransformDimensionsChange);
    }
    // m_SortingLayerValue is not serialized, so it has to be looked up again from the stored layer
    // ID each time the canvas is loaded, created from code or activated.
    if ((awakeMode & (kAwakeLoadedFromDisk | kAwakeFromCode | kAwakeActivating)) != 0)
        RefreshSortingLayerValue();
    if ((awakeMode & kAwakeSettingsChanged) == 0)
        return;
    if (m_PlaneDistance != m_LastPlaneDistance)
    {
        m_LastPlaneDistance = m_PlaneDistance;
        // A nested canvas records the new distance but triggers nothing, since only a root's
        // distance leads to sorting here.
        if (IsRootCanvas())
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->SortCanvases();
            m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
        }
    }
    if ((m_PixelPerfect != 0) != m_LastPixelPerfect)
    {
        m_LastPixelPerfect = m_PixelPerfect != 0;
        BroadcastToHierarchy(kOnRectTransformDimensionsChange);
    }
    if ((m_OverrideSorting != 0) != m_LastOverrideSorting)
        ApplyOverrideSorting();
    if (m_SortingBucketNormalizedSize != m_LastBucketSize)
    {
        // The clamped value is written back, then compared again. With a last value of 1.0, a
        // stored 1.5 becomes 1.0 and no rebuild follows; a stored 0.4 differs from 1.0 and is
        // recorded and flagged.
        const float clamped = std::clamp(m_SortingBucketNormalizedSize, 0.0f, 1.0f);
        m_SortingBucketNormalizedSize = clamped;
        if (clamped != m_LastBucketSize)
        {
            m_LastBucketSize = clamped;
            m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
        }
    }
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    m_ScaleFactor = std::max(m_ScaleFactor, 0.001f);
    // A nested canvas must be in the manager's list exactly when it overrides sorting. If the flag
    // was changed without going through SetOverrideSorting, the two disagree and
    // ApplyOverrideSorting moves the canvas to the right place.
    if (m_Parent != nullptr)
    {
        const bool inManager = GetCanvasManager() != nullptr && GetCanvasManager()->IsListed(this);
        if ((m_OverrideSorting != 0) != inManager)
            ApplyOverrideSorting();
    }
    // The sorting order may have been edited directly in the field, without the re-sort that
    // SetSortingOrder does for overlays.
    if (GetRenderMode() == kScreenSpaceOverlay)
        if (CanvasManager* manager = GetCanvasManager())
            manager->SortCanvases();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    // A canvas needs a RectTransform on its game object, so one is added when the query finds
    // none.
    if (gameObject != nullptr && gameObject->QueryComponent<RectTransform>() == nullptr)
        AddComponent(*gameObject, RectTransform::kClassID, nullptr, nullptr);
    BroadcastToHierarchy(kOnCanvasHierarchyChanged);
    m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
}

Transform* Canvas::GetCanvasTransform() const
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Canvas::BroadcastToHierarchy(const MessageIdentifier& message)
{
    if (Transform* transform = GetCanvasTransform())
    {
        MessageData data;
        transform->SendMessageToHierarchy(message, data);
    }
}

// The search starts at the given object itself, so a caller looking for a parent must pass the
// object above its own. Canvases for which IsInManager() is false are passed over and the walk
// goes on upwards.
Canvas* Canvas::FindCanvasAbove(Kestrum::GameObject* gameObject)
{
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    for (; transform != nullptr; transform = transform->GetParent())
    {
        Kestrum::GameObject* owner = transform->GetGameObjectPtr();
        Canvas* canvas = owner != nullptr ? owner->QueryComponent<Canvas>() : nullptr;
        if (canvas != nullptr && canvas->IsInManager())
            return canvas;
    }
    return nullptr;
}

Canvas* Canvas::GetRootCanvas()
{
    Canvas* canvas = this;
    while (canvas->m_Parent != nullptr)
        canvas = canvas->m_Parent;
    return canvas;
}

// The root's stored mode decides for the whole tree. Camera mode counts only while the camera
// resolves; otherwise the canvas acts as an overlay, so the result can change without any setter
// being called. A stored value that is neither camera nor overlay is treated as world space.
CanvasRenderMode Canvas::GetRenderMode()
{
    Canvas* root = GetRootCanvas();
    if (root->m_RenderMode == kScreenSpaceCamera)
    {
        CanvasCameraInfo camera;
        return ResolveCanvasCamera(root->m_Camera.GetInstanceID(), camera) ? kScreenSpaceCamera : kScreenSpaceOverlay;
    }
    return root->m_RenderMode == kScreenSpaceOverlay ? kScreenSpaceOverlay : kWorldSpace;
}

// The nearest canvas, counting this one, with the override flag set decides. A nested canvas's own
// m_PixelPerfect is ignored as long as neither it nor a canvas above it overrides; the root's
// value is then used.
bool Canvas::GetPixelPerfect()
{
    for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_Parent)
        if (canvas->m_OverridePixelPerfect)
            return canvas->m_PixelPerfect != 0;
    return GetRootCanvas()->m_PixelPerfect != 0;
}

// Gives the canvas whose layer and order apply: the nearest one with an override, or else the
// root. For a chain root, A (override), B, a call on B yields A.
Canvas* Canvas::GetSortingCanvas()
{
    for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_Parent)
        if (canvas->m_OverrideSorting)
            return canvas;
    return GetRootCanvas();
}

float Canvas::GetSortingBucket()
{
    const float bucket = GetRootCanvas()->m_SortingBucketNormalizedSize;
    return bucket == 0.0f ? kDefaultSortingBucket : bucket;
}

void Canvas::RefreshSortingLayerValue()
{
    TagManager* tags = FindTagManager();
    m_SortingLayerValue =
        tags != nullptr ? int16_t(tags->GetSortingLayerValueFromUniqueID(uint32_t(m_SortingLayerID))) : 0;
}

void Canvas::SetScaleFactor(float scaleFactor)
{
    Canvas* root = GetRootCanvas();
    // The NaN test has to come before the clamp: std::max(NaN, minimum) returns its first
    // argument, and NaN never equals the stored factor, so it would be stored on the root.
    if (std::isnan(scaleFactor))
        return;
    scaleFactor = std::max(scaleFactor, kMinimumScaleFactor);
    if (scaleFactor == root->m_ScaleFactor)
        return;
    root->m_ScaleFactor = scaleFactor;
    // The rect is driven before the broadcast so that the handlers run after the new factor has
    // been applied.
    root->DriveRectTransform(true);
    root->BroadcastToHierarchy(kOnRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit)
{
    Canvas* root = GetRootCanvas();
    pixelsPerUnit = std::max(pixelsPerUnit, kMinimumScaleFactor);
    if (pixelsPerUnit == root->m_ReferencePixelsPerUnit)
        return;
    root->m_ReferencePixelsPerUnit = pixelsPerUnit;
    root->BroadcastToHierarchy(kOnRectTransformDimensionsChange);
}

void Canvas::SetOverrideSorting(bool overrideSorting)
{
    // On a root the call is ignored, because a root is in the manager's list whether or not it
    // overrides.
    if (m_Parent == nullptr || overrideSorting == (m_OverrideSorting != 0))
        return;
    m_OverrideSorting = overrideSorting ? 1 : 0;
    ApplyOverrideSorting();
}

void Canvas::SetSortingOrder(int16_t order)
{
    // A nested canvas without an override takes its order from GetSortingCanvas(), so its own
    // value cannot be set here.
    if (m_Parent != nullptr && !m_OverrideSorting)
        return;
    m_SortingOrder = order;
    if (GetRenderMode() == kScreenSpaceOverlay)
        if (CanvasManager* manager = GetCanvasManager())
            manager->SortCanvases();
}

void Canvas::SetSortingLayerID(int32_t id)
{
    // Overlays do not take a sorting layer through this setter, and a nested canvas must override
    // sorting first. An ID the tag manager does not know, or any ID while there is no tag manager,
    // is replaced by 0 instead of being rejected.
    if (GetRenderMode() == kScreenSpaceOverlay || (m_Parent != nullptr && !m_OverrideSorting))
        return;
    TagManager* tags = FindTagManager();
    if (tags == nullptr || !tags->IsSortingLayerUniqueIDValid(uint32_t(id)))
        id = 0;
    if (id == m_SortingLayerID)
        return;
    m_SortingLayerID = id;
    RefreshSortingLayerValue();
}

// Without a tag manager the layer stays as it is, unlike in SetSortingLayerID, which falls back to
// 0. The other conditions of that method apply here as well, since the found ID is passed through
// it.
void Canvas::SetSortingLayerName(const char* name)
{
    TagManager* tags = FindTagManager();
    if (tags != nullptr)
        SetSortingLayerID(int32_t(tags->GetSortingLayerUniqueIDFromName(CoreString(name != nullptr ? name : ""))));
}

CoreString Canvas::GetSortingLayerName() const
{
    TagManager* tags = FindTagManager();
    return tags != nullptr ? tags->GetSortingLayerNameFromUniqueID(uint32_t(m_SortingLayerID)) : CoreString();
}

void Canvas::SetWorldCamera(int32_t cameraInstanceID)
{
    Canvas* root = GetRootCanvas();
    if (root->m_Camera.GetInstanceID() != cameraInstanceID)
        root->m_Camera.SetInstanceID(cameraInstanceID);
}

// The result is the position in the manager's list, so it is current only as of the last sort or
// change of that list. A canvas that is not in the list, such as a nested one without an override,
// gets the list's size.
int32_t Canvas::GetRenderOrder() const
{
    CanvasManager* manager = GetCanvasManager();
    if (manager == nullptr)
        return 0;
    const dynamic_array<Canvas*>& list = manager->GetCanvases();
    const auto found = std::find(list.begin(), list.end(), this);
    return int32_t(found - list.begin());
}

// Uses the root's transform even for a nested canvas, so the matrices of one tree all lead into
// the root's local space. It must be called again whenever the parent chain or a transform
// changes.
void Canvas::UpdateCanvasMatrix()
{
    Transform* rootTransform = GetRootCanvas()->GetCanvasTransform();
    if (rootTransform != nullptr)
        m_RenderData.canvasMatrix = rootTransform->GetWorldToLocalMatrix();
}

void Canvas::SetFlagsHereAndOnParent()
{
    m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
    if (m_Parent != nullptr)
        m_Parent->m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
}

// The canvas is first listed like a root. The broadcast then lets OnCanvasHierarchyChanged search
// for parents, and FindParentCanvas moves a canvas from the list into m_Nested when it finds one
// above.
void Canvas::AddToManager()
{
    if (CanvasManager* manager = GetCanvasManager())
        manager->AddCanvas(this);
    BroadcastToHierarchy(kOnCanvasHierarchyChanged);
    UpdateCanvasMatrix();
    SetFlagsHereAndOnParent();
}

void Canvas::RemoveFromManager()
{
    CanvasManager* manager = GetCanvasManager();
    if (m_Parent == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->RemoveCanvas(this);
    }
    // Has to run while m_Parent is still set, because LeavePlace needs the parent to erase this
    // canvas from its nested list and to flag its element order.
    if (m_Parent != nullptr)
        LeavePlace(m_Parent);
    BroadcastToHierarchy(kOnCanvasHierarchyChanged);
    m_Parent = nullptr;
    DetachAllElements();
    // The arrays are replaced after DetachAllElements, so that no handle or element from the
    // enabled period is carried over to the next AddToManager.
    m_RenderData.handles = dynamic_array<CanvasElementHandle*>(MemoryLabel::Renderer);
    m_RenderData.elements = dynamic_array<CanvasElement>(MemoryLabel::Renderer);
}

// Goes all the way to the root, because each ancestor caches a box that includes the ones below
// it. GetCanvasBounds does not look below a canvas that is not dirty.
void Canvas::MarkBoundsDirtyUpwards()
{
    for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_Parent)
        canvas->m_BoundsDirty = true;
}

void Canvas::MarkElementOrderDirtyUpToFirstWithElements()
{
    for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_Parent)
    {
        canvas->m_RenderData.SetFlags(kCanvasRebuildElementOrder);
        if (!canvas->m_RenderData.elements.empty())
            break;
    }
}

// Decides by the current m_OverrideSorting where the canvas stands, so the flag must not have
// changed since it joined. For a parent's nested list the manager's dirty set is cleared of this
// canvas as well.
void Canvas::LeavePlace(Canvas* parent)
{
    CanvasManager* manager = GetCanvasManager();
    if (parent == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->RemoveCanvas(this);
        return;
    }
    EraseCanvas(parent->m_Nested, this);
    parent->m_RenderData.SetFlags(kCanvasRebuildElementOrder);
    if (manager != nullptr)
        manager->EraseDirtySet(this);
}

void Canvas::JoinPlace(Canvas* parent)
{
    CanvasManager* manager = GetCanvasManager();
    if (parent == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->AddCanvas(this);
        return;
    }
    // The duplicate check keeps a canvas from appearing twice in m_Nested, where it would be
    // visited twice and survive a single EraseCanvas.
    if (std::find(parent->m_Nested.begin(), parent->m_Nested.end(), this) == parent->m_Nested.end())
        parent->m_Nested.push_back(this);
    parent->m_RenderData.SetFlags(kCanvasRebuildElementOrder);
}

void Canvas::FindParentCanvas()
{
    Transform* transform = GetCanvasTransform();
    Canvas* found = nullptr;
    // The search begins one level up, as starting at this canvas's own object could return the
    // canvas itself.
    if (transform != nullptr && transform->GetParent() != nullptr)
        found = FindCanvasAbove(transform->GetParent()->GetGameObjectPtr());
    if (found == m_Parent)
        return;
    // The bounds of both chains change, the old one losing this canvas and the new one gaining it,
    // so both are marked.
    if (m_Parent != nullptr)
        m_Parent->MarkBoundsDirtyUpwards();
    if (found != nullptr)
        found->MarkBoundsDirtyUpwards();
    // Leaving comes before joining. With a sorting override both steps act on the manager's list,
    // and the reverse order would remove the canvas that had just been added.
    LeavePlace(m_Parent);
    JoinPlace(found);
    m_Parent = found;
    UpdateCanvasMatrix();
    m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
}

// Moves the canvas between the parent's nested list and the manager's list after the flag has
// changed. LeavePlace cannot do this, since it reads the new flag: when the override is turned on
// it would go to the manager's list while the canvas is still in m_Nested.
void Canvas::ApplyOverrideSorting()
{
    // Recorded before the early return, so that AwakeFromLoad does not see the same change again
    // on a root.
    m_LastOverrideSorting = m_OverrideSorting != 0;
    if (m_Parent == nullptr)
        return;
    CanvasManager* manager = GetCanvasManager();
    if (m_OverrideSorting)
    {
        EraseCanvas(m_Parent->m_Nested, this);
        m_Parent->m_RenderData.SetFlags(kCanvasRebuildElementOrder);
        if (manager != nullptr)
            manager->AddCanvas(this);
    }
    else
    {
        if (std::find(m_Parent->m_Nested.begin(), m_Parent->m_Nested.end(), this) == m_Parent->m_Nested.end())
            m_Parent->m_Nested.push_back(this);
        m_Parent->m_RenderData.SetFlags(kCanvasRebuildElementOrder);
        if (manager != nullptr)
            manager->RemoveCanvas(this);
    }
    BroadcastToHierarchy(kOnCanvasHierarchyChanged);
    UpdateCanvasMatrix();
    m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
}

void Canvas::OnCanvasHierarchyChanged()
{
    if (CanvasManager* manager = GetCanvasManager())
    {
        // A copy of the manager's list serves as a stack: the last canvas is taken off, flagged,
        // and its nested canvases are pushed. This reaches nested canvases at any depth without
        // recursion and leaves the manager's own list alone.
        dynamic_array<Canvas*> pending(MemoryLabel::TempAlloc);
        pending.assign(manager->GetCanvases().begin(), manager->GetCanvases().end());
        while (!pending.empty())
        {
            Canvas* canvas = pending.back();
            pending.resize_uninitialized(pending.size() - 1);
            canvas->m_RenderData.SetFlags(kCanvasRebuildElementOrder);
            for (Canvas* nested : canvas->m_Nested)
                pending.push_back(nested);
        }
    }
    if (IsInManager())
        FindParentCanvas();
}

void Canvas::OnTransformChanged(int32_t mask)
{
    if (!IsInManager())
        return;
    if (mask & kCanvasTransformParentChanged)
        FindParentCanvas();
    // The position among siblings decides where this canvas falls in the parent's element order,
    // so it is the parent that has to rebuild it.
    if ((mask & kCanvasTransformSiblingOrderChanged) && m_Parent != nullptr)
        m_Parent->m_RenderData.SetFlags(kCanvasRebuildElementOrder);
    // Renderers in this canvas's part of the hierarchy refresh their matrices themselves.
    if (Transform* transform = GetCanvasTransform())
    {
        WalkHierarchy<bool>(
            *transform,
            [this](Transform& current, const bool*, bool&) {
                Kestrum::GameObject* gameObject = current.GetGameObjectPtr();
                if (gameObject == nullptr)
                    return false;
                Canvas* other = gameObject->QueryComponent<Canvas>();
                // Another canvas ends the branch, even a disabled one, since the query does not
                // look at its state.
                if (other != nullptr && other != this)
                    return false;
                if (CanvasRenderer* renderer = gameObject->QueryComponent<CanvasRenderer>())
                    renderer->SetParentMoved();
                return true;
            },
            [](Transform&, bool&) {});
    }
    UpdateCanvasMatrix();
    m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
}

const CanvasBounds& Canvas::GetCanvasBounds()
{
    // The cache is refilled from the canvas's own batch box and, recursively, from the nested
    // ones. Nested canvases that override sorting are not in m_Nested and so do not widen the box.
    if (m_BoundsDirty)
    {
        m_Bounds = m_BatchData.bounds;
        for (Canvas* nested : m_Nested)
            m_Bounds.Encapsulate(nested->GetCanvasBounds());
        m_BoundsDirty = false;
    }
    return m_Bounds;
}
}
