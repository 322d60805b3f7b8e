/*
 * Turns an object between two rotations held as Euler angles in degrees. Begin converts the live
 * quaternion to angles; ApplyProgress builds a quaternion from the stored angles, either after
 * blending them or by blending two quaternions, and set_value writes it as the local rotation.
 * Target() supplies the transform to both accessors.
 */
#include "WidgetKit/Tweens/KitTweenRotation.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Quaternion;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

KitTweenRotation* KitTweenRotation::Begin(GameObject* target, float duration, Quaternion rotation)
{
    // BeginTowards does not fit: get_value returns a quaternion, while the ends are angle vectors.
    KitTweenRotation* tween = KitTweener::Begin<KitTweenRotation>(target, duration);
    if (tween == nullptr)
        return nullptr;
    tween->startValue = tween->get_value().get_eulerDegrees();
    tween->endValue = rotation.get_eulerDegrees();
    // Both ends must be stored by now, since this may apply the end at once.
    FinishIfInstant(tween, duration);
    return tween;
}

void KitTweenRotation::Awake()
{
    if (cacheTransformOnAwake)
        tweenedTransform = get_transform();
}

Transform* KitTweenRotation::Target()
{
    // cacheTransformOnAwake only makes the first lookup earlier; without it, or once the transform
    // is gone, the lookup happens here.
    if (!KitAlive(tweenedTransform))
        tweenedTransform = get_transform();
    return tweenedTransform;
}

Quaternion KitTweenRotation::get_value()
{
    return Target()->get_localRotation();
}

void KitTweenRotation::set_value(Quaternion rotation)
{
    Target()->set_localRotation(rotation);
}

void KitTweenRotation::ApplyProgress(float factor, bool)
{
    // From 350 to 10 degrees on one axis, the angle blend passes 180 at factor 0.5, the long way
    // round; the spherical blend works on the orientations themselves, which lie 20 degrees apart.
    if (sphericalBlend)
        set_value(Quaternion::Slerp(Quaternion::Euler(startValue), Quaternion::Euler(endValue), factor));
    else
        set_value(Quaternion::Euler(Vector3::Lerp(startValue, endValue, factor)));
}

CORVANE_DEFINE_CLASS(KitTweenRotation, WidgetKitAssembly, "", "KitTweenRotation", corvane::kClassPublic,
                     corvane::ClassAttributes(
                         corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Rotation")),
                     CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
                     CORVANE_FIELD(sphericalBlend, corvane::kFieldPublic),
                     CORVANE_FIELD(tweenedTransform, corvane::kFieldPrivate),
                     CORVANE_FIELD(cacheTransformOnAwake, corvane::kFieldPublic),
                     CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(CaptureStart),
                     CORVANE_METHOD(CaptureEnd), CORVANE_METHOD(ApplyStart), CORVANE_METHOD(ApplyEnd),
                     CORVANE_METHOD(Begin), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
