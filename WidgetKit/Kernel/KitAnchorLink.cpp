/*
 * Ties one edge of a rectangle to a point on a target, kept as a fraction across it plus whole
 * pixels. Assign and PickNearest store a known offset, while the Snap methods work it out from a
 * wanted coordinate by subtracting where the target's point lies. SidesRelativeTo hands out the
 * target's sides, taken from its rectangle or else from a camera on its object.
 */
#include "WidgetKit/Kernel/KitAnchorLink.h"

#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitRect.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

KitAnchorLink* KitAnchorLink::New()
{
    return static_cast<KitAnchorLink*>(corvane::NewObject(CorvaneStaticClass()));
}

KitAnchorLink* KitAnchorLink::New(float fraction)
{
    KitAnchorLink* link = New();
    link->fraction = fraction;
    return link;
}

bool KitAnchorLink::HasLiveTarget()
{
    return KestrumEngine::Object::op_Implicit(targetTransform);
}

void KitAnchorLink::Assign(float newFraction, float offset)
{
    fraction = newFraction;
    // The offset is whole pixels, so a fraction of a pixel is lost here: 12.4 is stored as 12.
    pixelOffset = KitMath::RoundHalfUp(offset);
}

void KitAnchorLink::Assign(Transform* target, float newFraction, float offset)
{
    targetTransform = target;
    Assign(newFraction, offset);
}

// The arguments are signed offsets from the left, middle and right points: -30, 4 and 38 choose
// fraction 0.5 with offset 4.
void KitAnchorLink::PickNearest(float a0, float a1, float a2)
{
    PickNearest(0.0f, 0.5f, 1.0f, a0, a1, a2);
}

void KitAnchorLink::PickNearest(float f0, float f1, float f2, float a0, float a1, float a2)
{
    // Sizes are compared without sign, but the signed offset is what gets stored, so the edge
    // stays on its own side of the point.
    const float d0 = Mathf::Abs(a0);
    const float d1 = Mathf::Abs(a1);
    const float d2 = Mathf::Abs(a2);
    if (d0 < d1 && d0 < d2)
        Assign(f0, a0);
    else if (d0 > d1 && d1 < d2)
        Assign(f1, a1);
    else
        Assign(f2, a2);
}

// Needs a live target when there is no rectangle, which both Snap methods check first. A plain
// transform has no extent, so its position is used and the fraction plays no part. Without a
// parent the result is in world space.
float KitAnchorLink::TargetCoordinate(Transform* parent, bool horizontal)
{
    if (KestrumEngine::Object::op_Implicit(targetRect))
    {
        corvane::Array<Vector3>* sides = targetRect->SidesRelativeTo(parent);
        // Sides come as left, top, right, bottom, hence 0 and 2 across, 3 and 1 upwards. From -50
        // to 150, fraction 0.25 gives 0.
        return horizontal ? Mathf::Lerp((*sides)[0].x, (*sides)[2].x, fraction)
                          : Mathf::Lerp((*sides)[3].y, (*sides)[1].y, fraction);
    }
    Vector3 position = targetTransform->get_position();
    if (KestrumEngine::Object::op_Implicit(parent))
        position = parent->InverseTransformPoint(position);
    return horizontal ? position.x : position.y;
}

void KitAnchorLink::SnapHorizontal(Transform* parent, float x)
{
    // With the target's point at 88, an x of 100 leaves an offset of 12. Without a target, x
    // itself becomes the offset.
    if (HasLiveTarget())
        x -= TargetCoordinate(parent, true);
    pixelOffset = KitMath::RoundHalfUp(x);
}

void KitAnchorLink::SnapVertical(Transform* parent, float y)
{
    if (HasLiveTarget())
        y -= TargetCoordinate(parent, false);
    pixelOffset = KitMath::RoundHalfUp(y);
}

corvane::Array<Vector3>* KitAnchorLink::SidesRelativeTo(Transform* relativeTo)
{
    if (!HasLiveTarget())
        return nullptr;
    if (KestrumEngine::Object::op_Implicit(targetRect))
        return targetRect->SidesRelativeTo(relativeTo);
    auto* camera = targetTransform->get_gameObject()->GetComponent<KestrumEngine::Camera>();
    // The view is measured halfway between the clip planes: near 1 and far 9 give a depth of 5.
    if (KestrumEngine::Object::op_Implicit(camera))
        return ZindleTools::CameraEdgePoints(camera, (camera->get_nearClipPlane() + camera->get_farClipPlane()) * 0.5f,
                                             relativeTo);
    return nullptr;
}

// The casts choose among the overloads, whose bare names would be ambiguous here.
CORVANE_DEFINE_CLASS(
    KitAnchorLink, WidgetKitAssembly, "", "KitAnchorLink", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(targetTransform, corvane::kFieldPublic), CORVANE_FIELD(fraction, corvane::kFieldPublic),
    CORVANE_FIELD(pixelOffset, corvane::kFieldPublic), CORVANE_FIELD(targetRect, corvane::kFieldPublic),
    CORVANE_FIELD(targetCamera, corvane::kFieldPublic),
    CORVANE_METHOD_NAMED("Assign", static_cast<void (KitAnchorLink::*)(float, float)>(&KitAnchorLink::Assign)),
    CORVANE_METHOD_NAMED("Assign", static_cast<void (KitAnchorLink::*)(KestrumEngine::Transform*, float, float)>(
                                       &KitAnchorLink::Assign)),
    CORVANE_METHOD_NAMED("PickNearest",
                         static_cast<void (KitAnchorLink::*)(float, float, float)>(&KitAnchorLink::PickNearest)),
    CORVANE_METHOD_NAMED("PickNearest", static_cast<void (KitAnchorLink::*)(float, float, float, float, float, float)>(
                                            &KitAnchorLink::PickNearest)),
    CORVANE_METHOD(SidesRelativeTo), CORVANE_METHOD(SnapHorizontal), CORVANE_METHOD(SnapVertical))
