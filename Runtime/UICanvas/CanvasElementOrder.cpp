/*
 * Updates a canvas and its nested canvases: drives the rect, rebuilds the element list if flagged,
 * syncs dirty renderers and then builds batches. The list comes from a hierarchy walk that
 * attaches this canvas's own renderers and adds one placeholder for each nested canvas it meets.
 * Nested canvases are then sorted, and draw orders are numbered from the sorting canvas down.
 * Handles point back into the element list by index, so the list and the handles are cleared and
 * refilled together.
 */
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/HierarchyWalk.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "Runtime/UICanvas/CanvasManager.h"
#include "Runtime/UICanvas/CanvasRenderer.h"

#include <algorithm>

namespace
{
constexpr int32_t kCanvasWithoutRectCellSize = 120;

// True when a sorts before b among a canvas's nested canvases.
bool CompareNestedCanvases(UI::Canvas* a, UI::Canvas* b)
{
    if (a->GetRenderMode() != UI::kScreenSpaceOverlay && a->GetSortingLayerValue() != b->GetSortingLayerValue())
        return a->GetSortingLayerValue() < b->GetSortingLayerValue();
    const int16_t orderA = a->GetSortingOrder();
    const int16_t orderB = b->GetSortingOrder();
    if (orderA != orderB)
        return orderA < orderB;
    // An encounter order of -1 means the walk did not meet the canvas; such canvases sort after
    // the ones it met.
    if (a->GetEncounterOrder() == -1.0f)
        return false;
    return a->GetEncounterOrder() < b->GetEncounterOrder() || b->GetEncounterOrder() == -1.0f;
}
}

namespace UI
{
void Canvas::DetachAllElements()
{
    WaitForBatches();
    // Handles are reset through their pointers, so no renderer keeps an index into the cleared
    // list.
    for (CanvasElementHandle* handle : m_RenderData.handles)
        if (handle != nullptr)
            *handle = CanvasElementHandle();
    // CanvasElement has no destructor that gives back its mesh data, so clearing the list alone
    // would leak the references.
    for (CanvasElement& element : m_RenderData.elements)
        element.SetMeshData(nullptr);
    m_RenderData.handles.clear();
    m_RenderData.elements.clear();
    m_RenderData.vertexTotal = 0;
    m_RenderData.indexTotal = 0;
}

void Canvas::AttachElement(CanvasRenderer& renderer, CanvasElementHandle& handle)
{
    renderer.OnAttached(this);
    handle.renderData = &m_RenderData;
    // Both indices are read before the pushes that fill those slots. They drift apart because
    // placeholders have no handle: for renderer, placeholder, renderer, the last one gets
    // elementIndex 2 and handleSlot 1.
    handle.elementIndex = int32_t(m_RenderData.elements.size());
    handle.handleSlot = int32_t(m_RenderData.handles.size());
    handle.drawOrder = -1;
    m_RenderData.elements.push_back(CanvasElement());
    m_RenderData.handles.push_back(&handle);
    m_RenderData.SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
}

void Canvas::AppendPlaceholder(Canvas& nested)
{
    CanvasElement& element = m_RenderData.elements.push_back();
    element = CanvasElement();
    element.nestedCanvas = 1;
    Transform* transform = nested.GetCanvasTransform();
    Kestrum::GameObject* gameObject = nested.GetGameObjectPtr();
    RectTransform* rect = gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
    // Takes the nested canvas's local space through world space into this canvas's space.
    if (transform != nullptr)
        MultiplyMatrices4x4(m_RenderData.canvasMatrix, transform->GetLocalToWorldMatrix(), element.matrix);
    if (rect != nullptr)
    {
        const Rectf r = rect->GetRect();
        // A negative width or height still gives ordered edges: x 10 with width -4 spans 6 to 10.
        element.meshBounds = CanvasBounds{Vector3f(std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), 0),
                                          Vector3f(std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0)};
    }
    element.UpdateCanvasBounds();
}

void Canvas::RebuildElementOrder()
{
    DetachAllElements();
    // Marks each nested canvas as not met, which lets the walk add its placeholder just once.
    for (Canvas* nested : m_Nested)
        nested->m_EncounterOrder = -1.0f;
    int32_t counter = 0;
    Transform* top = GetCanvasTransform();
    if (top != nullptr)
    {
        // The state of a visited object: its renderer when it belongs to this canvas.
        WalkHierarchy<CanvasRenderer*>(
            *top,
            [&](Transform& transform, CanvasRenderer* const*, CanvasRenderer*& own) {
                // Cleared before the early returns, because the second callback tests it.
                own = nullptr;
                Kestrum::GameObject* gameObject = transform.GetGameObjectPtr();
                if (gameObject == nullptr)
                    return false;
                CanvasRenderer* renderer = gameObject->QueryComponent<CanvasRenderer>();
                if (renderer == nullptr || !gameObject->IsActive())
                    return true;
                Canvas* owner = FindCanvasAbove(gameObject);
                if (owner == this)
                {
                    AttachElement(*renderer, renderer->GetMainHandle());
                    own = renderer;
                    return true;
                }
                // The renderer belongs to a nested canvas: one placeholder for the child of this
                // canvas on the way up.
                Canvas* child = owner;
                // Climbs to the direct child of this canvas. If the renderer's canvas lies inside
                // C, and C is nested here, the placeholder is made for C.
                while (child != nullptr && child->m_Parent != this)
                    child = child->m_Parent;
                if (child != nullptr && child->m_EncounterOrder == -1.0f)
                {
                    AppendPlaceholder(*child);
                    child->m_EncounterOrder = float(counter++);
                }
                return false;
            },
            [&](Transform&, CanvasRenderer*& own) {
                // Non-null just for this canvas's own renderers, so pop handles of nested canvases
                // are not attached here.
                if (own != nullptr && own->GetHasPopInstruction())
                    AttachElement(*own, own->GetPopHandle());
            });
    }
    // Has to follow the walk, which sets the encounter orders being compared; AssignDrawOrders
    // then relies on the sorted list.
    std::stable_sort(m_Nested.begin(), m_Nested.end(), &CompareNestedCanvases);
    // Numbering restarts at the sorting canvas because one counter runs through nested canvases,
    // so a change here shifts the numbers that follow.
    GetSortingCanvas()->AssignDrawOrders(0);
    // A plain assignment, because AttachElement has set the element-order flag again during the
    // walk; keeping it would cause another rebuild on the next update.
    m_RenderData.flags = kCanvasRebuildBatches;
}

int32_t Canvas::AssignDrawOrders(int32_t counter)
{
    // A jump in elementIndex reveals placeholders, and each one is filled by the next canvas in
    // sorted order. With handles at elements 0 and 2 and a nested canvas of two handles, the first
    // handle gets 0, the nested ones 1 and 2, and the last 3; the method returns 4.
    size_t elementPosition = 0;
    size_t nextNested = 0;
    for (CanvasElementHandle* handle : m_RenderData.handles)
    {
        while (handle != nullptr && size_t(handle->elementIndex) > elementPosition && nextNested < m_Nested.size())
        {
            counter = m_Nested[nextNested++]->AssignDrawOrders(counter);
            ++elementPosition;
        }
        if (handle != nullptr)
            handle->drawOrder = counter++;
        ++elementPosition;
    }
    // Numbers the nested canvases left over, such as those after the last handle.
    for (; nextNested < m_Nested.size(); ++nextNested)
        counter = m_Nested[nextNested]->AssignDrawOrders(counter);
    return counter;
}

float Canvas::GetCanvasAlpha()
{
    if (m_Parent == nullptr)
        return GetGroupAlpha(GetCanvasTransform(), nullptr, 1.0f);
    return GetGroupAlpha(GetCanvasTransform(), m_Parent->GetCanvasTransform(), m_Parent->GetCanvasAlpha());
}

int32_t Canvas::ComputeMinimumCellSize()
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    RectTransform* rect = gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
    if (rect == nullptr)
        return kCanvasWithoutRectCellSize;
    const Vector2f& size = rect->GetSizeDelta();
    // The larger side times the bucket: 800 by 600 with a bucket of 0.5 gives 400.
    const float cells = std::max(size.x, size.y) * GetSortingBucket();
    // The cap is the largest float below 2^31, which keeps the cast in range; NaN fails the
    // comparison and gives 1.
    return cells >= 1.0f ? int32_t(std::min(cells, 2147483520.0f)) : 1;
}

void Canvas::UpdateCanvas(bool parentDrove)
{
    WaitForBatches();
    bool drove = false;
    if (parentDrove || m_RectDrivePending)
    {
        DriveRectTransform(true);
        m_RectDrivePending = false;
        drove = true;
    }
    const float alpha = GetCanvasAlpha();
    // Comes before the batch step because it replaces the element array read there and sets the
    // flag tested there.
    if (m_RenderData.flags & kCanvasRebuildElementOrder)
        RebuildElementOrder();
    if (CanvasManager* manager = GetCanvasManager())
        manager->SyncDirtyRenderers(this);
    if (m_RenderData.flags & kCanvasRebuildBatches)
    {
        CanvasBatchSettings settings;
        settings.screenSpace = GetRenderMode() != kWorldSpace;
        settings.sortingBucket = GetSortingBucket();
        settings.minimumCellSize = ComputeMinimumCellSize();
        // At zero alpha the build still runs, but with no elements.
        const int32_t count = alpha > 0.0f ? int32_t(m_RenderData.elements.size()) : 0;
        BuildCanvasBatches(m_BatchData, count, m_RenderData.elements.data(), m_RenderData.vertexTotal,
                           m_RenderData.indexTotal, settings, alpha);
        m_RenderData.flags = uint16_t(m_RenderData.flags & ~kCanvasRebuildBatches);
        MarkBoundsDirtyUpwards();
    }
    // Passing drove on makes nested canvases drive their rects whenever this one did.
    for (Canvas* nested : m_Nested)
        nested->UpdateCanvas(drove);
}
}
