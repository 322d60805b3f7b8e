/*
 * Blends an object's world position, world rotation and local scale between two poses. Both Begin
 * forms start a tween through the shared KitTweener start and store the two transforms. KitTweener
 * then drives ApplyProgress, which reads the poses again on each step, so the blend follows
 * endpoints that move. The home pose stands in for a start transform that is null or destroyed.
 */
#include "WidgetKit/Tweens/KitTweenTransform.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Quaternion;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

KitTweenTransform* KitTweenTransform::Begin(GameObject* target, float duration, Transform* endAt)
{
    return Begin(target, duration, nullptr, endAt);
}

KitTweenTransform* KitTweenTransform::Begin(GameObject* target, float duration, Transform* startAt, Transform* endAt)
{
    KitTweenTransform* tween = KitTweener::Begin<KitTweenTransform>(target, duration);
    if (tween == nullptr)
        return nullptr;
    // Both endpoints are stored before FinishIfInstant receives the tween, and overwrite those of
    // a reused one.
    tween->startTransform = startAt;
    tween->endTransform = endAt;
    FinishIfInstant(tween, duration);
    return tween;
}

void KitTweenTransform::ApplyProgress(float factor, bool finished)
{
    // Without a living end transform the object is left as it is, and no home pose is taken.
    if (!KitAlive(endTransform))
        return;
    // Taken once, before the first write. Reading it on later steps would start the blend from a
    // pose the tween had already moved.
    if (!KitAlive(tweenedTransform))
    {
        tweenedTransform = get_transform();
        homePosition = tweenedTransform->get_position();
        homeRotation = tweenedTransform->get_rotation();
        homeScale = tweenedTransform->get_localScale();
    }
    const bool fromTransform = KitAlive(startTransform);
    const Vector3 fromPosition = fromTransform ? startTransform->get_position() : homePosition;
    const Vector3 fromScale = fromTransform ? startTransform->get_localScale() : homeScale;
    const Quaternion fromRotation = fromTransform ? startTransform->get_rotation() : homeRotation;
    tweenedTransform->set_position(BlendUnclamped(fromPosition, endTransform->get_position(), factor));
    tweenedTransform->set_localScale(BlendUnclamped(fromScale, endTransform->get_localScale(), factor));
    tweenedTransform->set_rotation(Quaternion::Slerp(fromRotation, endTransform->get_rotation(), factor));
    // Update passes finished as false for loops and ping-pong, so it re-parents nothing in those
    // modes.
    if (reparentOnFinish && finished)
        tweenedTransform->set_parent(endTransform);
}

// Begin is overloaded, so the casts pick which one each entry registers.
CORVANE_DEFINE_CLASS(
    KitTweenTransform, WidgetKitAssembly, "", "KitTweenTransform", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Transform")),
    CORVANE_FIELD(startTransform, corvane::kFieldPublic), CORVANE_FIELD(endTransform, corvane::kFieldPublic),
    CORVANE_FIELD(reparentOnFinish, corvane::kFieldPublic), CORVANE_FIELD(tweenedTransform, corvane::kFieldPrivate),
    CORVANE_FIELD(homePosition, corvane::kFieldPrivate), CORVANE_FIELD(homeRotation, corvane::kFieldPrivate),
    CORVANE_FIELD(homeScale, corvane::kFieldPrivate),
    CORVANE_METHOD_NAMED(
        "Begin", static_cast<KitTweenTransform* (*)(KestrumEngine::GameObject*, float, KestrumEngine::Transform*)>(
                     &KitTweenTransform::Begin)),
    CORVANE_METHOD_NAMED(
        "Begin", static_cast<KitTweenTransform* (*)(KestrumEngine::GameObject*, float, KestrumEngine::Transform*,
                                                    KestrumEngine::Transform*)>(&KitTweenTransform::Begin)))
