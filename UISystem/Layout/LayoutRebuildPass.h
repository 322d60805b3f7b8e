#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Component;
class RectTransform;
}

using LayoutComponentList = System::Collections::Generic::List<KestrumEngine::Component*>;

// The layout work of one layout root, queued with the rebuild registry: in the layout stage the
// sizes of the root's subtree are worked out bottom-up and applied top-down, all horizontal work
// before the vertical. Passes are pooled; one leaves the pool per queued root, and two for one
// root are equal, so the queue holds a root once however many changes it had.
class LayoutRebuildPass : public corvane::Object, public CanvasRebuildElement
{
    CORVANE_CLASS(LayoutRebuildPass, corvane::Object)

    static LayoutRebuildPass* New();

    // The layout of the rect must be redone: queues the topmost rect of the unbroken chain of
    // active layout groups above it, or the rect itself when it has an active layout driver.
    static void RequestLayout(KestrumEngine::RectTransform* rect);
    // Lays out the rect's subtree at once, whatever is queued.
    static void RebuildLayoutNow(KestrumEngine::RectTransform* rect);
    // The rect is live and has an active layout group (the list is scratch space).
    static bool HasActiveContainer(KestrumEngine::RectTransform* rect, LayoutComponentList* components);
    // The rect is live and has an active layout driver.
    static bool HasActiveDriver(KestrumEngine::RectTransform* rect, LayoutComponentList* components);
    // Queues the layout of the rect; a rect already queued is not queued twice.
    static void QueueLayoutRoot(KestrumEngine::RectTransform* rect);
    // The engine asks a driven rect to have its driven values applied again.
    static void OnDrivenRectChanged(KestrumEngine::RectTransform* rect);
    // The pool's release action.
    static void DetachPass(LayoutRebuildPass* pass) { pass->Detach(); }

    void Attach(KestrumEngine::RectTransform* root);
    void Detach();
    void RunStage(CanvasRebuildStage stage) override;
    KestrumEngine::Transform* get_transform() override;
    KestrumEngine::RectTransform* get_rootTransform() { return m_ToRebuild; }
    void LayoutFinished() override;
    void GraphicsFinished() override {}
    bool IsGone() override;
    corvane::String* Describe();

    // Two passes of one root are equal (the hash is the root's).
    bool Equals(corvane::Object* other) override;
    int32_t GetHashCode() override;

    KestrumEngine::RectTransform* m_ToRebuild = nullptr;
    int32_t m_CachedHashFromTransform = 0;
};
