#include "Runtime/UICanvas/CanvasManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasRenderer.h"

#include <algorithm>

namespace UI
{
namespace
{
CanvasManager* gCanvasManager = nullptr;
WillRenderCanvasesCallback gWillRenderCanvases = nullptr;

// Sorting key of the list: camera canvases by plane distance, greater first; overlays by the
// sorting canvas's order, smaller first; other modes keep no order among themselves.
bool ListsBefore(Canvas* a, Canvas* b)
{
    const CanvasRenderMode modeA = a->GetRenderMode();
    const CanvasRenderMode modeB = b->GetRenderMode();
    if (modeA != modeB)
        return modeA < modeB;
    if (modeA == kScreenSpaceCamera)
        return a->GetRootCanvas()->GetPlaneDistance() > b->GetRootCanvas()->GetPlaneDistance();
    if (modeA == kScreenSpaceOverlay)
        return a->GetSortingOrder() < b->GetSortingOrder();
    return false;
}

// In address order, each once.
void KeepEachOnce(dynamic_array<CanvasRenderer*>& renderers)
{
    std::sort(renderers.begin(), renderers.end());
    renderers.erase(std::unique(renderers.begin(), renderers.end()), renderers.end());
}
}

CanvasManager* GetCanvasManager()
{
    return gCanvasManager;
}

void CreateCanvasManager()
{
    if (gCanvasManager == nullptr)
        gCanvasManager = KS_NEW(CanvasManager, MemoryLabel::Renderer)();
}

void DestroyCanvasManager()
{
    KS_DELETE(gCanvasManager, MemoryLabel::Renderer);
    gCanvasManager = nullptr;
}

void SetWillRenderCanvasesCallback(WillRenderCanvasesCallback callback)
{
    gWillRenderCanvases = callback;
}

bool CanvasManager::IsListed(const Canvas* canvas) const
{
    return std::find(m_Canvases.begin(), m_Canvases.end(), canvas) != m_Canvases.end();
}

void CanvasManager::AddCanvas(Canvas* canvas)
{
    if (IsListed(canvas))
        return;
    if (canvas->GetRenderMode() == kScreenSpaceOverlay)
    {
        const int16_t order = canvas->GetSortingOrder();
        for (size_t i = 0; i < m_Canvases.size(); ++i)
        {
            if (m_Canvases[i]->GetSortingOrder() > order)
            {
                *m_Canvases.insert_uninitialized(i, 1) = canvas;
                return;
            }
        }
    }
    m_Canvases.push_back(canvas);
}

void CanvasManager::RemoveCanvas(Canvas* canvas)
{
    const auto found = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
    if (found != m_Canvases.end())
        m_Canvases.erase(found);
    m_Dirty.erase(canvas);
}

void CanvasManager::SortCanvases()
{
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), &ListsBefore);
}

void CanvasManager::MarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer)
{
    if (canvas == nullptr || canvas->GetGameObjectPtr() == nullptr || !canvas->GetGameObjectPtr()->IsActive())
        return;
    dynamic_array<CanvasRenderer*>& marked = m_Dirty.try_emplace(canvas, MemoryLabel::Renderer).first->second;
    // Repeated marks go before the list grows, so a canvas that is not synced for a while keeps at
    // most about twice its renderers.
    if (marked.size() == marked.capacity())
        KeepEachOnce(marked);
    marked.push_back(renderer);
}

void CanvasManager::UnmarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer)
{
    const auto found = m_Dirty.find(canvas);
    if (found != m_Dirty.end())
        found->second.erase(std::remove(found->second.begin(), found->second.end(), renderer), found->second.end());
}

void CanvasManager::EraseDirtySet(Canvas* canvas)
{
    m_Dirty.erase(canvas);
}

void CanvasManager::SyncDirtyRenderers(Canvas* canvas)
{
    const auto found = m_Dirty.find(canvas);
    if (found == m_Dirty.end())
        return;
    // A sync may mark renderers again; those wait for the next update.
    dynamic_array<CanvasRenderer*> renderers(std::move(found->second));
    KeepEachOnce(renderers);
    for (CanvasRenderer* renderer : renderers)
        renderer->SyncChanges();
    // The storage goes back for the next marks unless the sync marked some or dropped the canvas.
    const auto again = m_Dirty.find(canvas);
    if (again != m_Dirty.end() && again->second.empty())
    {
        renderers.clear();
        again->second = std::move(renderers);
    }
}

void CanvasManager::UpdateCanvases()
{
    if (gWillRenderCanvases != nullptr)
        gWillRenderCanvases();
    dynamic_array<Canvas*> canvases(MemoryLabel::TempAlloc);
    canvases.assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases)
        canvas->UpdateCanvas(false);
}
}
