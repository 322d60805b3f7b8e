#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/CanvasBatchIntermediateRenderer.h"
#include "Runtime/UICanvas/CanvasBatchData.h"
#include "Runtime/UICanvas/CanvasBatching.h"
#include "Runtime/UICanvas/CanvasRenderData.h"

class Transform;

namespace UI
{
class CanvasRenderer;

enum CanvasRenderMode : int32_t
{
    kScreenSpaceOverlay = 0,
    kScreenSpaceCamera = 1,
    kWorldSpace = 2,
};

// The component that owns a piece of retained-mode UI: keeps the ordered element list of the
// canvas renderers below it, schedules batch rebuilds and, for root canvases in screen space,
// drives its own RectTransform from the screen or the camera. A canvas with no enabled canvas
// above it is a root; one below another canvas is nested.
class Canvas : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 223;
    static constexpr char kClassName[] = "Canvas";

    Canvas(MemoryLabel label, ObjectCreationMode mode);
    ~Canvas() override;

    static void InitializeClass();
    static void CleanupClass();

    int32_t GetDynamicClassID() const override;
    void Reset() override;
    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    DECLARE_OBJECT_TRANSFER()
    // Drops the device resources (the batches are rebuilt at the next update).
    void ReleaseDeviceResources();

    // Effective values, from the parent chain.
    Canvas* GetRootCanvas();
    bool IsRootCanvas() const { return m_Parent == nullptr; }
    Canvas* GetParentCanvas() const { return m_Parent; }
    CanvasRenderMode GetRenderMode();
    int32_t GetCameraInstanceID() { return GetRootCanvas()->m_Camera.GetInstanceID(); }
    float GetScaleFactor() { return GetRootCanvas()->m_ScaleFactor; }
    float GetReferencePixelsPerUnit() { return GetRootCanvas()->m_ReferencePixelsPerUnit; }
    int32_t GetTargetDisplay() { return GetRootCanvas()->m_TargetDisplay; }
    bool GetPixelPerfect();
    Canvas* GetSortingCanvas();
    int32_t GetSortingLayerID() { return GetSortingCanvas()->m_SortingLayerID; }
    int16_t GetSortingOrder() { return GetSortingCanvas()->m_SortingOrder; }
    // The root's bucket size, 0.1 when it is 0.
    float GetSortingBucket();

    // Stored values.
    int32_t GetStoredRenderMode() const { return m_RenderMode; }
    void SetStoredRenderMode(int32_t mode) { m_RenderMode = mode; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    bool GetOverrideSorting() const { return m_OverrideSorting != 0; }
    int16_t GetOwnSortingOrder() const { return m_SortingOrder; }
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }
    float GetEncounterOrder() const { return m_EncounterOrder; }
    void SetEncounterOrder(float order) { m_EncounterOrder = order; }
    void SetPixelPerfect(bool pixelPerfect) { m_PixelPerfect = pixelPerfect ? 1 : 0; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value ? 1 : 0; }
    void SetTargetDisplay(int8_t display) { m_TargetDisplay = display; }
    void SetSortingBucketNormalizedSize(float size) { m_SortingBucketNormalizedSize = size; }

    // Setters of the script interface.
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    void SetOverrideSorting(bool overrideSorting);
    void SetSortingOrder(int16_t order);
    void SetSortingLayerID(int32_t id);
    void SetSortingLayerName(const char* name);
    CoreString GetSortingLayerName() const;
    void SetWorldCamera(int32_t cameraInstanceID);
    int32_t GetRenderOrder() const;

    CanvasRenderData& GetRenderData() { return m_RenderData; }
    CanvasBatchData& GetBatchData() { return m_BatchData; }
    // This frame's one-frame renderers of the batches; a destroyed canvas unlinks them all.
    CanvasBatchRendererList& GetBatchRenderers() { return m_BatchRenderers; }
    const dynamic_array<Canvas*>& GetNestedCanvases() const { return m_Nested; }
    Transform* GetCanvasTransform() const;
    // The group alpha the canvas's batches are built with: the groups up to the parent canvas
    // times the parent's alpha, or every group above for a root.
    float GetCanvasAlpha();
    // Box of the batches and of the nested canvases' bounds.
    const CanvasBounds& GetCanvasBounds();
    void MarkBoundsDirtyUpwards();
    // This canvas and each one above it, up to and including the first with elements, rebuild
    // their element order.
    void MarkElementOrderDirtyUpToFirstWithElements();
    void WaitForBatches() { WaitForCanvasBatches(m_BatchData); }
    // The batches, then the geometry job, whose buffer writes are ended so the batches can draw.
    void WaitForGeometry() { WaitForCanvasGeometry(m_BatchData); }

    // The per-frame update of this canvas and its nested canvases.
    void UpdateCanvas(bool parentDrove);
    void RebuildElementOrder();
    void DriveRectTransform(bool placeCamera);
    void PlaceInFrontOfCamera();
    // Sets the canvas matrix from the root's transform.
    void UpdateCanvasMatrix();
    void FindParentCanvas();
    void OnCanvasHierarchyChanged();
    void OnTransformChanged(int32_t mask);

    // The nearest active and enabled canvas on the game object or above it.
    static Canvas* FindCanvasAbove(Kestrum::GameObject* gameObject);

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void ApplyOverrideSorting();
    void JoinPlace(Canvas* parent);
    void LeavePlace(Canvas* parent);
    void DetachAllElements();
    void AttachElement(CanvasRenderer& renderer, CanvasElementHandle& handle);
    void AppendPlaceholder(Canvas& nested);
    void SetFlagsHereAndOnParent();
    void RefreshSortingLayerValue();
    void BroadcastToHierarchy(const MessageIdentifier& message);
    int32_t AssignDrawOrders(int32_t counter);
    int32_t ComputeMinimumCellSize();

    // Serialized.
    int32_t m_RenderMode = kWorldSpace;
    PPtr<Object> m_Camera;
    float m_PlaneDistance = 100.0f;
    uint8_t m_PixelPerfect = 0;
    uint8_t m_ReceivesEvents = 1;
    uint8_t m_OverrideSorting = 0;
    uint8_t m_OverridePixelPerfect = 0;
    float m_SortingBucketNormalizedSize = 0.0f;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int8_t m_TargetDisplay = 0;

    // Run time.
    Canvas* m_Parent = nullptr;
    dynamic_array<Canvas*> m_Nested{MemoryLabel::Renderer};
    float m_EncounterOrder = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    int16_t m_SortingLayerValue = 0;
    CanvasBounds m_Bounds = CanvasBounds::Empty();
    bool m_BoundsDirty = true;
    bool m_RectDrivePending = false;
    float m_LastPlaneDistance = 100.0f;
    bool m_LastPixelPerfect = false;
    bool m_LastOverrideSorting = false;
    float m_LastBucketSize = 0.0f;
    CanvasRenderData m_RenderData;
    CanvasBatchData m_BatchData;
    CanvasBatchRendererList m_BatchRenderers;
};
}
