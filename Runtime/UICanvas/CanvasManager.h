#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <map>

namespace UI
{
class Canvas;
class CanvasRenderer;

// The canvases drawn on their own (roots and nested canvases that override sorting), and the
// canvas renderers with pending changes per canvas. Runs the per-frame canvas update.
class CanvasManager
{
public:
    const dynamic_array<Canvas*>& GetCanvases() const { return m_Canvases; }
    bool IsListed(const Canvas* canvas) const;
    // Overlay canvases go before the first listed canvas whose sorting order is greater; others
    // are appended. Nothing when listed already.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Camera canvases by plane distance (greater first), overlays by sorting order (smaller first).
    void SortCanvases();
    void MarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer);
    void UnmarkRendererDirty(Canvas* canvas, CanvasRenderer* renderer);
    void EraseDirtySet(Canvas* canvas);
    void SyncDirtyRenderers(Canvas* canvas);
    // Raises the script will-render event, then updates every listed canvas in order.
    void UpdateCanvases();

private:
    dynamic_array<Canvas*> m_Canvases{MemoryLabel::Renderer};
    // Marked renderers in the order marked, a renderer possibly more than once: a mark costs no
    // allocation once the list has grown. A sync takes them in address order, each once.
    std::map<Canvas*, dynamic_array<CanvasRenderer*>> m_Dirty;
};

// The manager, created at class initialisation; null before and after.
CanvasManager* GetCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();

// Called once per frame before the canvases update (the script will-render-canvases event). The
// script bridge installs it.
typedef void (*WillRenderCanvasesCallback)();
void SetWillRenderCanvasesCallback(WillRenderCanvasesCallback callback);
}
