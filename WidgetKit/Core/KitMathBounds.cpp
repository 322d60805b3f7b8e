/*
 * Fits a box around the corners of the widgets under one transform, after converting each corner
 * into another transform's local space.
 */
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Widgets/KitWidget.h"

using KestrumEngine::Bounds;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

Bounds KitMath::LocalWidgetBounds(Transform* relativeTo, Transform* content, bool includeInactive)
{
    if (!KitAlive(relativeTo) || !KitAlive(content))
        return Bounds(Vector3::get_zero(), Vector3::get_zero());
    corvane::Array<KitWidget*>* widgets = content->GetComponentsInChildren<KitWidget>(includeInactive);
    bool any = false;
    Bounds box(Vector3::get_zero(), Vector3::get_zero());
    for (KitWidget* widget : *widgets)
    {
        // With includeInactive set, disabled widgets count as well.
        if (!KitAlive(widget) || (!includeInactive && !widget->get_enabled()))
            continue;
        for (const Vector3& corner : *widget->WorldCornerPoints())
        {
            const Vector3 local = relativeTo->InverseTransformPoint(corner);
            // The first corner replaces the zero box instead of growing it: corners from x 100 to
            // 200 must give 100 to 200, not 0 to 200.
            if (any)
                box.GrowToInclude(local);
            else
                box = Bounds(local, Vector3::get_zero());
            any = true;
        }
    }
    return box;
}
