#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "UISystem/EventSystem/IndexedUniqueList.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

namespace KestrumEngine
{
class RectTransform;
}

using RebuildQueue = IndexedUniqueList<corvane::Object*>;

// Collects every UI element whose look or layout changed and applies all of it once per frame,
// just before the canvases render: the layout stages top-down, the clipping pass, then the render
// stages. Registering twice is harmless; the queues hold an element once.
class CanvasRebuildRegistry : public corvane::Object
{
    CORVANE_CLASS(CanvasRebuildRegistry, corvane::Object)

    static CanvasRebuildRegistry* get_instance();

    static void QueueLayoutRebuild(CanvasRebuildElement* element) { get_instance()->AddToLayoutQueue(element); }
    static bool TryRegisterForLayout(CanvasRebuildElement* element)
    {
        return get_instance()->AddToLayoutQueue(element);
    }
    static void QueueGraphicRebuild(CanvasRebuildElement* element) { get_instance()->AddToGraphicQueue(element); }
    static bool TryQueueGraphicRebuild(CanvasRebuildElement* element)
    {
        return get_instance()->AddToGraphicQueue(element);
    }
    // Out of both queues (each removal refused while its own stages run).
    static void Dequeue(CanvasRebuildElement* element);
    static bool IsLayoutPassRunning() { return get_instance()->m_LayoutPassRunning; }
    static bool IsGraphicPassRunning() { return get_instance()->m_GraphicPassRunning; }
    // Hands the layout root above the rectangle to the layout rebuild pass.
    static void MarkLayoutDirty(KestrumEngine::RectTransform* rect);

    // The passes of the layers above the registry install themselves before main: the layout
    // rebuild pass takes the rectangles MarkLayoutDirty is handed (Layout/LayoutRebuildPass.cpp),
    // and the clipping pass runs between the layout and the render stages
    // (Masking/ClipMaskRegistry.cpp). A pass that is not installed is skipped.
    using LayoutRequestHandler = void (*)(KestrumEngine::RectTransform* rect);
    using ClippingPass = void (*)();
    static void SetLayoutRequestHandler(LayoutRequestHandler handler) { s_RequestLayout = handler; }
    static void SetClippingPass(ClippingPass pass) { s_RunClipping = pass; }

    // An element added during the layout stages joins the walk in progress.
    bool AddToLayoutQueue(CanvasRebuildElement* element);
    // Refused, with a logged error, while the render stages run.
    bool AddToGraphicQueue(CanvasRebuildElement* element);
    void RemoveFromLayoutQueue(CanvasRebuildElement* element);
    void RemoveFromGraphicQueue(CanvasRebuildElement* element);

    // The handler of the canvases' before-render event.
    void RunRebuildPass();

    // The number of ancestors of the transform; 0 for a null or destroyed one.
    static int32_t AncestorCount(KestrumEngine::Transform* transform);
    // Nearer the root first.
    static int32_t CompareByDepth(corvane::Object* a, corvane::Object* b);
    // False for null and for an engine object that is gone.
    static bool IsLiveElement(corvane::Object* element);

    bool m_LayoutPassRunning = false;
    bool m_GraphicPassRunning = false;
    RebuildQueue* m_LayoutQueue = nullptr;
    RebuildQueue* m_GraphicQueue = nullptr;

    static void InitializeClass();
    static inline CanvasRebuildRegistry* s_Instance = nullptr;
    static inline System::Comparison<corvane::Object*>* s_SortLayoutQueue = nullptr;
    static inline LayoutRequestHandler s_RequestLayout = nullptr;
    static inline ClippingPass s_RunClipping = nullptr;

private:
    void PurgeDeadElements();
    void RunStages(RebuildQueue* queue, CanvasRebuildStage first, CanvasRebuildStage last);
};
