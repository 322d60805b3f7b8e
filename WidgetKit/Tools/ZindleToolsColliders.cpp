/*
 * Fits box colliders to widgets, so that the area that can be picked follows the widget's
 * rectangle. EnsureWidgetCollider starts from an object: it refits a box the object already has,
 * or adds one of the kind that the layer's UICamera picks with, and hands it to the matching
 * FitWidgetCollider overload. The overloads for boxes read the rectangle from the object's own
 * widget, or from BoundsBelow when it has none, and write centre and size to the box. Nothing is
 * remembered here between calls.
 */
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitWidget.h"

using KestrumEngine::BoxCollider;
using KestrumEngine::BoxCollider2D;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
// Without a widget of its own, a collider covers the widgets below its object.
KestrumEngine::Bounds BoundsBelow(KestrumEngine::Component* collider, bool includeInactive)
{
    KestrumEngine::Transform* transform = collider->get_transform();
    return KitMath::LocalWidgetBounds(transform, transform, includeInactive);
}
}

void ZindleTools::EnsureWidgetCollider(GameObject* object, bool includeInactive)
{
    if (!KitAlive(object))
        return;
    if (auto* collider = object->GetComponent<KestrumEngine::Collider>(); KitAlive(collider))
    {
        // A collider of another shape keeps its form, and the return below still applies, so no
        // box is added beside it.
        if (auto* box = dynamic_cast<BoxCollider*>(collider))
            FitWidgetCollider(box, includeInactive);
        return;
    }
    if (auto* box2D = object->GetComponent<BoxCollider2D>(); KitAlive(box2D))
    {
        FitWidgetCollider(box2D, includeInactive);
        return;
    }
    // The 3D box is the default: without a live camera for the layer, picks2D is false.
    UICamera* camera = UICamera::CameraForLayer(object->get_layer());
    const bool picks2D = KitAlive(camera) && (camera->raycastMode == UICamera::RaycastMode::Scene2D ||
                                              camera->raycastMode == UICamera::RaycastMode::Widgets2D);
    // Set before the branches part, so the widget is marked whichever kind of box it gets.
    if (KitWidget* widget = object->GetComponent<KitWidget>(); KitAlive(widget))
        widget->fitCollider = true;
    if (picks2D)
    {
        auto* box = object->AddComponent<BoxCollider2D>();
        if (!KitAlive(box))
            return;
        box->set_isTrigger(true);
        FitWidgetCollider(box, includeInactive);
        return;
    }
    auto* box = object->AddComponent<BoxCollider>();
    if (!KitAlive(box))
        return;
    box->set_isTrigger(true);
    FitWidgetCollider(box, includeInactive);
}

void ZindleTools::FitWidgetCollider(BoxCollider* box, bool includeInactive)
{
    if (!KitAlive(box))
        return;
    KitWidget* widget = box->GetComponent<KitWidget>();
    if (!KitAlive(widget))
    {
        const KestrumEngine::Bounds bounds = BoundsBelow(box, includeInactive);
        const Vector3 size = bounds.get_size();
        box->set_center(bounds.get_center());
        // Depth is dropped: bounds of 200 by 80 by 5 give a box of 200 by 80 by 0.
        box->set_size(Vector3(size.x, size.y, 0.0f));
        return;
    }
    const Vector4 region = widget->get_drawFraction();
    // A fraction from (0, 0) to (1, 1) is the whole rectangle, so the opposite corners 0 and 2
    // describe the box: (-50, -20) and (50, 20) give centre (0, 0) and size (100, 40).
    if (region.x == 0.0f && region.y == 0.0f && region.z == 1.0f && region.w == 1.0f)
    {
        corvane::Array<Vector3>* corners = widget->LocalCornerPoints();
        const Vector3 low = (*corners)[0];
        const Vector3 high = (*corners)[2];
        box->set_center(Vector3::Lerp(low, high, 0.5f));
        box->set_size(high - low);
        return;
    }
    // Only part of the rectangle is drawn: only that part is picked.
    const Vector4 drawn = widget->DrawRect();
    // x and z are the two horizontal edges, y and w the two vertical ones: a drawn rectangle of
    // (-50, -20, 0, 20) gives centre (-25, 0) and size (50, 40).
    box->set_center(Vector3((drawn.x + drawn.z) * 0.5f, (drawn.y + drawn.w) * 0.5f, 0.0f));
    box->set_size(Vector3(drawn.z - drawn.x, drawn.w - drawn.y, 0.0f));
}

void ZindleTools::FitWidgetCollider(BoxCollider2D* box, bool includeInactive)
{
    if (!KitAlive(box))
        return;
    KitWidget* widget = box->GetComponent<KitWidget>();
    if (!KitAlive(widget))
    {
        const KestrumEngine::Bounds bounds = BoundsBelow(box, includeInactive);
        const Vector3 centre = bounds.get_center();
        const Vector3 size = bounds.get_size();
        box->set_offset(Vector2(centre.x, centre.y));
        box->set_size(Vector2(size.x, size.y));
        return;
    }
    // The full rectangle is used: unlike the 3D overload, this one does not read the draw
    // fraction.
    corvane::Array<Vector3>* corners = widget->LocalCornerPoints();
    const Vector3 low = (*corners)[0];
    const Vector3 high = (*corners)[2];
    box->set_offset(Vector2((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f));
    box->set_size(Vector2(high.x - low.x, high.y - low.y));
}

// Refits a box that is present but adds none. If the object has both kinds, the 3D box is the one
// fitted.
void ZindleTools::FitWidgetCollider(GameObject* object, bool includeInactive)
{
    if (!KitAlive(object))
        return;
    if (auto* box = object->GetComponent<BoxCollider>(); KitAlive(box))
        FitWidgetCollider(box, includeInactive);
    else if (auto* box2D = object->GetComponent<BoxCollider2D>(); KitAlive(box2D))
        FitWidgetCollider(box2D, includeInactive);
}
