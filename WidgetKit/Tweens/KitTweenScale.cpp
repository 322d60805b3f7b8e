/*
 * Blends an object's local scale between two vectors. Begin fetches or adds the tween, reads the
 * current scale as its start and stores the end; ApplyProgress then blends the two and writes the
 * result. Reads and writes go through Target(), which finds the transform when needed.
 */
#include "WidgetKit/Tweens/KitTweenScale.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

KitTweenScale* KitTweenScale::Begin(GameObject* target, float duration, Vector3 scale)
{
    return BeginTowards<KitTweenScale>(target, duration, scale);
}

void KitTweenScale::Awake()
{
    if (cacheTransformOnAwake)
        tweenedTransform = get_transform();
}

Transform* KitTweenScale::Target()
{
    // Covers both an Awake that skipped the lookup and a cached transform that is no longer alive.
    if (!KitAlive(tweenedTransform))
        tweenedTransform = get_transform();
    return tweenedTransform;
}

Vector3 KitTweenScale::get_value()
{
    return Target()->get_localScale();
}

void KitTweenScale::set_value(Vector3 scale)
{
    Target()->set_localScale(scale);
}

void KitTweenScale::ApplyProgress(float factor, bool)
{
    // Each axis is blended alone: from 1 to 2 a factor of 1.1 gives 1 * -0.1 + 2 * 1.1 = 2.1.
    set_value(BlendUnclamped(startValue, endValue, factor));
}

CORVANE_DEFINE_CLASS(
    KitTweenScale, WidgetKitAssembly, "", "KitTweenScale", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Scale")),
    CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
    CORVANE_FIELD(tweenedTransform, corvane::kFieldPrivate),
    CORVANE_FIELD(cacheTransformOnAwake, corvane::kFieldPublic), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
    CORVANE_METHOD(CaptureStart), CORVANE_METHOD(CaptureEnd), CORVANE_METHOD(ApplyStart), CORVANE_METHOD(ApplyEnd),
    CORVANE_METHOD(Begin), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
