/*
 * Measures the box around the widgets below a transform, either in another transform's local space
 * or in world space. The local variant walks the hierarchy itself, so that panels can clip or hide
 * what lies below them, and merges corners into one running box. The world variant takes a flat
 * list of widgets and pays no heed to panels.
 */
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"

using KestrumEngine::Bounds;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

namespace
{
// Running box in the local space of relativeTo. Its min and max mean nothing until found is set.
struct KitCornerBox
{
    Transform* relativeTo;
    Vector3 min{0.0f, 0.0f, 0.0f};
    Vector3 max{0.0f, 0.0f, 0.0f};
    bool found = false;

    void Add(corvane::Array<Vector3>* corners)
    {
        for (const Vector3& corner : *corners)
        {
            const Vector3 local = relativeTo->InverseTransformPoint(corner);
            // The first corner replaces the zero start value instead of merging with it; otherwise
            // corners at 5 and 8 would give 0 to 8 rather than 5 to 8.
            min = found ? Vector3::Min(min, local) : local;
            max = found ? Vector3::Max(max, local) : local;
            found = true;
        }
    }
};

void GatherWidgetCorners(Transform* node, bool includeInactive, bool isRoot, KitCornerBox& box, bool includeChildren)
{
    // Returning here skips the whole branch below an inactive node, not just the node.
    if (!KitAlive(node) || (!includeInactive && !ZindleTools::GetActive(node->get_gameObject())))
        return;
    // A panel on the starting node is ignored, so asking for a panel's content measures all of it
    // rather than the clipped area.
    if (!isRoot)
    {
        // A panel below stands for its content: clipped to its area, or hidden when switched off.
        if (KitPanel* panel = node->GetComponent<KitPanel>(); KitAlive(panel))
        {
            if (!panel->get_enabled())
                return;
            if (panel->get_hasClipping())
            {
                // The panel's corners replace everything below it, and also a widget on the same
                // node.
                box.Add(panel->get_cornersWorld());
                return;
            }
        }
    }
    // A disabled widget adds no corners, but its children are still visited.
    if (KitWidget* widget = node->GetComponent<KitWidget>(); KitAlive(widget) && widget->get_enabled())
        box.Add(widget->get_cornersWorld());
    if (!includeChildren)
        return;
    for (int32_t i = 0; i < node->get_childCount(); ++i)
        GatherWidgetCorners(node->GetChild(i), includeInactive, false, box, true);
}
}

Bounds KitMath::LocalWidgetBounds(Transform* relativeTo, Transform* content, bool includeInactive, bool includeChildren)
{
    if (!KitAlive(relativeTo) || !KitAlive(content))
        return Bounds(Vector3::get_zero(), Vector3::get_zero());
    KitCornerBox box{relativeTo};
    GatherWidgetCorners(content, includeInactive, true, box, includeChildren);
    // With no widget found the result is a zero-sized box at the local origin, the same as for a
    // dead transform.
    if (!box.found)
        return Bounds(Vector3::get_zero(), Vector3::get_zero());
    Bounds bounds;
    bounds.SetCorners(box.min, box.max);
    return bounds;
}

Bounds KitMath::WorldWidgetBounds(Transform* transform)
{
    if (!KitAlive(transform))
        return Bounds(Vector3::get_zero(), Vector3::get_zero());
    corvane::Array<KitWidget*>* widgets = transform->GetComponentsInChildren<KitWidget>(false);
    // With no widgets the box has no size but sits at the transform's position, not at the world
    // origin.
    if (widgets->GetLength() == 0)
        return Bounds(transform->get_position(), Vector3::get_zero());
    constexpr float kFar = 3.4028235e38f;
    // The box starts inside out, so the first corner replaces both ends without needing a flag
    // like the one in KitCornerBox.
    Vector3 min(kFar, kFar, kFar);
    Vector3 max(-kFar, -kFar, -kFar);
    for (KitWidget* widget : *widgets)
    {
        if (!widget->get_enabled())
            continue;
        for (const Vector3& corner : *widget->get_cornersWorld())
        {
            min = Vector3::Min(min, corner);
            max = Vector3::Max(max, corner);
        }
    }
    Bounds bounds;
    bounds.SetCorners(min, max);
    return bounds;
}
