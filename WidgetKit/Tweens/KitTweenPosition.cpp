/*
 * Moves an object between two positions, in local or world space. Begin reads the start through
 * get_value and ApplyProgress writes each blend through set_value; both consult inWorldSpace, so
 * the flag has to be settled before an end is captured. A local write to a rect with anchor
 * targets becomes a shift of that rect; other writes set the transform.
 */
#include "WidgetKit/Tweens/KitTweenPosition.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitRect.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

KitTweenPosition* KitTweenPosition::Begin(GameObject* target, float duration, Vector3 position)
{
    // Leaves inWorldSpace alone, so a reused tween takes the position in the space it was last
    // given.
    return BeginTowards<KitTweenPosition>(target, duration, position);
}

KitTweenPosition* KitTweenPosition::Begin(GameObject* target, float duration, Vector3 position, bool worldSpace)
{
    // BeginTowards does not fit here: it would read the start before the space is set.
    KitTweenPosition* tween = KitTweener::Begin<KitTweenPosition>(target, duration);
    if (tween == nullptr)
        return nullptr;
    tween->inWorldSpace = worldSpace;
    tween->startValue = tween->get_value();
    tween->endValue = position;
    FinishIfInstant(tween, duration);
    return tween;
}

void KitTweenPosition::Awake()
{
    if (cacheTransformOnAwake)
        tweenedTransform = get_transform();
    // Unlike the transform, the rect is not looked up again later, so one added after Awake is not
    // seen.
    tweenedRect = GetComponent<KitRect>();
}

Transform* KitTweenPosition::Target()
{
    if (!KitAlive(tweenedTransform))
        tweenedTransform = get_transform();
    return tweenedTransform;
}

Vector3 KitTweenPosition::get_value()
{
    return inWorldSpace ? Target()->get_position() : Target()->get_localPosition();
}

void KitTweenPosition::set_value(Vector3 position)
{
    if (KitAlive(tweenedRect) && tweenedRect->get_hasAnchorTargets() && !inWorldSpace)
    {
        // ShiftRect is given a distance, not a position: from local (10, 20) to (25, 15) it gets
        // 15 and -5. The z of the position is not passed on.
        const Vector3 now = Target()->get_localPosition();
        KitMath::ShiftRect(tweenedRect, position.x - now.x, position.y - now.y);
    }
    else if (inWorldSpace)
        Target()->set_position(position);
    else
        Target()->set_localPosition(position);
}

void KitTweenPosition::ApplyProgress(float factor, bool)
{
    set_value(BlendUnclamped(startValue, endValue, factor));
}

// Begin is overloaded, so each entry needs a cast to pick one function's address.
CORVANE_DEFINE_CLASS(
    KitTweenPosition, WidgetKitAssembly, "", "KitTweenPosition", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Position")),
    CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
    CORVANE_FIELD(inWorldSpace, corvane::kFieldPublic), CORVANE_FIELD(tweenedTransform, corvane::kFieldPrivate),
    CORVANE_FIELD(tweenedRect, corvane::kFieldPrivate), CORVANE_FIELD(cacheTransformOnAwake, corvane::kFieldPublic),
    CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(CaptureStart), CORVANE_METHOD(CaptureEnd),
    CORVANE_METHOD(ApplyStart), CORVANE_METHOD(ApplyEnd),
    CORVANE_METHOD_NAMED("Begin",
                         static_cast<KitTweenPosition* (*)(KestrumEngine::GameObject*, float, KestrumEngine::Vector3)>(
                             &KitTweenPosition::Begin)),
    CORVANE_METHOD_NAMED(
        "Begin", static_cast<KitTweenPosition* (*)(KestrumEngine::GameObject*, float, KestrumEngine::Vector3, bool)>(
                     &KitTweenPosition::Begin)),
    CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
