/*
 * Tracks the renderers at and below the animator's transform and keeps m_Visible in step with
 * them. UpdateRendererTracking rebuilds m_Renderers and subscribes OnRendererEvent to each one;
 * the events then adjust m_Visible through SetVisible, which starts a catch-up when the animator
 * turns visible. Renderers are held by instance ID and looked up again at each use, so a destroyed
 * one is skipped rather than left dangling. A second ID list, m_MaterialAnimatedRenderers, comes
 * from the controller's bindings and is used to clear material overrides.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/Bindings/HierarchyBindings.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Renderer.h"

namespace
{
Renderer* TrackedRenderer(int32_t instanceID)
{
    // A stale ID resolves to null and is skipped.
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && ClassRegistry::IsDerivedFrom(object->GetClassID(), Renderer::kClassID)
               ? static_cast<Renderer*>(object)
               : nullptr;
}

void CollectRenderers(Transform& transform, dynamic_array<Renderer*>& out)
{
    if (Kestrum::GameObject* gameObject = transform.GetGameObjectPtr())
    {
        if (Kestrum::Component* renderer = gameObject->QueryComponentDerivedFrom(Renderer::kClassID))
            out.push_back(static_cast<Renderer*>(renderer));
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectRenderers(*transform.GetChild(i), out);
}
}

void Animator::UnregisterRenderers()
{
    for (int32_t instanceID : m_Renderers)
    {
        if (Renderer* renderer = TrackedRenderer(instanceID))
            renderer->RemoveEvent(&Animator::OnRendererEvent, this);
    }
    m_Renderers.clear();
}

void Animator::UpdateRendererTracking()
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Dropping the old subscriptions first keeps a renderer that is found again from being
    // subscribed twice. The return above comes earlier, so an inactive object keeps its previous
    // tracking.
    UnregisterRenderers();
    if (m_CullingMode == kCullAlwaysAnimate)
    {
        // No renderer is subscribed in this mode, so no renderer event changes the flag later. It
        // is written directly, which means CatchUpAfterBecomingVisible does not run.
        m_Visible = 1;
        return;
    }
    dynamic_array<Renderer*> renderers(MemoryLabel::TempAlloc);
    if (Transform* transform = gameObject->GetTransform())
        CollectRenderers(*transform, renderers);
    for (Renderer* renderer : renderers)
    {
        m_Renderers.push_back(renderer->GetInstanceID());
        renderer->AddEvent(&Animator::OnRendererEvent, this);
    }
    m_Visible = AnyTrackedRendererVisible() ? 1 : 0;
}

bool Animator::AnyTrackedRendererVisible() const
{
    for (int32_t instanceID : m_Renderers)
    {
        const Renderer* renderer = TrackedRenderer(instanceID);
        if (renderer != nullptr && renderer->IsVisibleInScene())
            return true;
    }
    return false;
}

void Animator::OnRendererEvent(void* userData, Object* sender, int32_t eventKind)
{
    Animator& animator = *static_cast<Animator*>(userData);
    switch (eventKind)
    {
    case kVisibleEvent: animator.SetVisible(true); break;
    // One renderer going out of sight does not settle it: with two tracked and the other still
    // visible, the scan keeps the animator visible.
    case kInvisibleEvent: animator.SetVisible(animator.AnyTrackedRendererVisible()); break;
    case kDidDeleteObjectEvent:
    {
        dynamic_array<int32_t>& renderers = animator.m_Renderers;
        const int32_t instanceID = sender != nullptr ? sender->GetInstanceID() : 0;
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            if (renderers[i] != instanceID)
                continue;
            // Order carries no meaning here, so the last ID fills the gap: removing 4 from [4, 7,
            // 9] leaves [9, 7]. This happens before the scan below, so the renderer being deleted
            // cannot count as visible.
            renderers[i] = renderers.back();
            renderers.resize_uninitialized(renderers.size() - 1);
            break;
        }
        animator.SetVisible(animator.AnyTrackedRendererVisible());
        break;
    }
    default: break;
    }
}

void Animator::SetVisible(bool visible)
{
    const bool wasVisible = m_Visible != 0;
    m_Visible = visible ? 1 : 0;
    // Only the change from hidden to visible goes on to the catch-up, and m_Visible already holds
    // the new value by then.
    if (wasVisible || !visible)
        return;
    CatchUpAfterBecomingVisible();
}

void Animator::CollectMaterialAnimatedRenderers()
{
    m_MaterialAnimatedRenderers.clear();
    if (m_ControllerBindings == nullptr)
        return;
    constexpr int32_t kRendererMaterialBinding = 22;
    bool any = false;
    int32_t previous = 0;
    for (uint64_t i = 0; i < m_ControllerBindings->m_FloatCount; ++i)
    {
        const BoundCurve& bound = m_ControllerBindings->m_FloatBindings[i];
        if (bound.kind != kRendererMaterialBinding)
            continue;
        const int32_t id = bound.targetObject != nullptr ? bound.targetObject->GetInstanceID() : 0;
        // Consecutive bindings to one target give one entry: IDs 5, 5, 8 become 5, 8. The any flag
        // lets a leading ID of 0 (a null target) through, which would otherwise equal the initial
        // previous.
        if (any && id == previous)
            continue;
        m_MaterialAnimatedRenderers.push_back(id);
        previous = id;
        any = true;
    }
}

void Animator::ReleaseMaterialAnimatedRenderers()
{
    for (int32_t id : m_MaterialAnimatedRenderers)
    {
        // The overrides the animation wrote go; the renderer shows its materials as they are.
        if (auto* renderer = dynamic_cast<Renderer*>(InstanceIDToObject(id)))
            renderer->ClearCustomProperties();
    }
    m_MaterialAnimatedRenderers.clear();
}
