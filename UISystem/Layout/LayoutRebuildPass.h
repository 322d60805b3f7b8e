#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

namespace KestrumEngine
{
class Component;
class RectTransform;
}

using LayoutComponentList = System::Collections::Generic::List<KestrumEngine::Component*>;

// The layout work of one layout root, queued with the rebuild registry: in the layout stage the
// controllers of the root and everything below it set the horizontal layout top-down, then the
// vertical one. Elements are pooled; one leaves the pool per queued root.
class LayoutRebuildPass : public corvane::Object, public CanvasRebuildElement
{
    CORVANE_CLASS(LayoutRebuildPass, corvane::Object)

    static LayoutRebuildPass* New();

    // The rect is live and has an active layout group (the list is scratch space).
    static bool HasActiveContainer(KestrumEngine::RectTransform* rect, LayoutComponentList* components);
    // The rect is live and has an active layout controller.
    static bool HasActiveDriver(KestrumEngine::RectTransform* rect, LayoutComponentList* components);
    // Queues the layout of the rect; a rect already queued is not queued twice.
    static void QueueLayoutRoot(KestrumEngine::RectTransform* rect);

    void RunStage(CanvasRebuildStage stage) override;
    KestrumEngine::Transform* get_transform() override;
    void LayoutFinished() override;
    void GraphicsFinished() override {}
    bool IsGone() override;

    // Two elements for one rect are equal, so the queue holds a root once.
    bool Equals(corvane::Object* other) override;
    int32_t GetHashCode() override;

    KestrumEngine::RectTransform* m_ToRebuild = nullptr;
    int32_t m_CachedHashFromTransform = 0;
};
