#include "WidgetKit/Interaction/KitButtonMotion.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Tweens/KitTweenRotation.h"
#include "WidgetKit/Tweens/KitTweenScale.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

namespace
{
constexpr int32_t kMotionEaseInOut = 3;

template<class Tween>
void EaseInOut(Tween* tween)
{
    if (tween != nullptr)
        tween->easing = kMotionEaseInOut;
}

// Selection reaches the hover handler when it ends, or when it comes from the controller.
bool SelectionHovers(bool selected)
{
    return !selected || UICamera::activeScheme == InputScheme::ControllerScheme;
}
}

// KitButtonOffset

void KitButtonOffset::CaptureRest()
{
    if (motionStarted)
        return;
    motionStarted = true;
    if (!KitAlive(motionTarget))
        motionTarget = get_transform();
    restPosition = motionTarget->get_localPosition();
}

void KitButtonOffset::OnEnable()
{
    if (motionStarted)
        OnPointerHover(UICamera::IsHighlightTarget(get_gameObject()));
}

void KitButtonOffset::MoveTo(Vector3 goal)
{
    EaseInOut(KitTweenPosition::Begin(motionTarget->get_gameObject(), motionDuration, goal));
}

void KitButtonOffset::OnPointerHover(bool over)
{
    if (!get_enabled())
        return;
    CaptureRest();
    MoveTo(over ? restPosition + hoverOffset : restPosition);
}

void KitButtonOffset::OnPointerPress(bool pressed)
{
    if (!get_enabled())
        return;
    CaptureRest();
    if (pressed)
        MoveTo(restPosition + pressOffset);
    else
        MoveTo(UICamera::IsHighlightTarget(get_gameObject()) ? restPosition + hoverOffset : restPosition);
}

void KitButtonOffset::OnSelectionChange(bool selected)
{
    if (get_enabled() && SelectionHovers(selected))
        OnPointerHover(selected);
}

void KitButtonOffset::OnDisable()
{
    if (!motionStarted || !KitAlive(motionTarget))
        return;
    if (auto* tween = motionTarget->get_gameObject()->GetComponent<KitTweenPosition>(); KitAlive(tween))
    {
        tween->set_value(restPosition);
        tween->set_enabled(false);
    }
}

// KitButtonRotation

void KitButtonRotation::CaptureRest()
{
    if (motionStarted)
        return;
    motionStarted = true;
    if (!KitAlive(motionTarget))
        motionTarget = get_transform();
    restRotation = motionTarget->get_localRotation();
}

void KitButtonRotation::OnEnable()
{
    if (motionStarted)
        OnPointerHover(UICamera::IsHighlightTarget(get_gameObject()));
}

void KitButtonRotation::TurnTo(Quaternion goal)
{
    EaseInOut(KitTweenRotation::Begin(motionTarget->get_gameObject(), motionDuration, goal));
}

void KitButtonRotation::OnPointerHover(bool over)
{
    if (!get_enabled())
        return;
    CaptureRest();
    TurnTo(over ? restRotation * Quaternion::Euler(hoverAngles) : restRotation);
}

void KitButtonRotation::OnPointerPress(bool pressed)
{
    if (!get_enabled())
        return;
    CaptureRest();
    if (pressed)
        TurnTo(restRotation * Quaternion::Euler(pressAngles));
    else
        TurnTo(UICamera::IsHighlightTarget(get_gameObject()) ? restRotation * Quaternion::Euler(hoverAngles)
                                                             : restRotation);
}

void KitButtonRotation::OnSelectionChange(bool selected)
{
    if (get_enabled() && SelectionHovers(selected))
        OnPointerHover(selected);
}

void KitButtonRotation::OnDisable()
{
    if (!motionStarted || !KitAlive(motionTarget))
        return;
    if (auto* tween = motionTarget->get_gameObject()->GetComponent<KitTweenRotation>(); KitAlive(tween))
    {
        tween->set_value(restRotation);
        tween->set_enabled(false);
    }
}

// KitButtonScale

void KitButtonScale::CaptureRest()
{
    if (motionStarted)
        return;
    motionStarted = true;
    if (!KitAlive(motionTarget))
        motionTarget = get_transform();
    restScale = motionTarget->get_localScale();
}

void KitButtonScale::OnEnable()
{
    if (motionStarted)
        OnPointerHover(UICamera::IsHighlightTarget(get_gameObject()));
}

void KitButtonScale::ScaleTo(Vector3 goal)
{
    EaseInOut(KitTweenScale::Begin(motionTarget->get_gameObject(), motionDuration, goal));
}

void KitButtonScale::OnPointerHover(bool over)
{
    if (!get_enabled())
        return;
    CaptureRest();
    ScaleTo(over ? Vector3::Scale(restScale, hoverScale) : restScale);
}

void KitButtonScale::OnPointerPress(bool pressed)
{
    if (!get_enabled())
        return;
    CaptureRest();
    if (pressed)
        ScaleTo(Vector3::Scale(restScale, pressScale));
    else
        ScaleTo(UICamera::IsHighlightTarget(get_gameObject()) ? Vector3::Scale(restScale, hoverScale) : restScale);
}

void KitButtonScale::OnSelectionChange(bool selected)
{
    if (get_enabled() && SelectionHovers(selected))
        OnPointerHover(selected);
}

void KitButtonScale::OnDisable()
{
    if (!motionStarted || !KitAlive(motionTarget))
        return;
    if (auto* tween = motionTarget->get_gameObject()->GetComponent<KitTweenScale>(); KitAlive(tween))
    {
        tween->set_value(restScale);
        tween->set_enabled(false);
    }
}

#define KIT_BUTTON_MOTION_METHODS                                                                                      \
    CORVANE_METHOD(CaptureRest), CORVANE_METHOD(Start, corvane::kMethodPrivate),                                       \
        CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate),    \
        CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),                                                       \
        CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate)

CORVANE_DEFINE_CLASS(KitButtonOffset, WidgetKitAssembly, "", "KitButtonOffset", corvane::kClassPublic,
                     CORVANE_FIELD(motionTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(hoverOffset, corvane::kFieldPublic),
                     CORVANE_FIELD(pressOffset, corvane::kFieldPublic),
                     CORVANE_FIELD(motionDuration, corvane::kFieldPublic),
                     CORVANE_FIELD(restPosition, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(motionStarted, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     KIT_BUTTON_MOTION_METHODS)
CORVANE_DEFINE_CLASS(KitButtonRotation, WidgetKitAssembly, "", "KitButtonRotation", corvane::kClassPublic,
                     CORVANE_FIELD(motionTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(hoverAngles, corvane::kFieldPublic),
                     CORVANE_FIELD(pressAngles, corvane::kFieldPublic),
                     CORVANE_FIELD(motionDuration, corvane::kFieldPublic),
                     CORVANE_FIELD(restRotation, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(motionStarted, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     KIT_BUTTON_MOTION_METHODS)
CORVANE_DEFINE_CLASS(KitButtonScale, WidgetKitAssembly, "", "KitButtonScale", corvane::kClassPublic,
                     CORVANE_FIELD(motionTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(hoverScale, corvane::kFieldPublic), CORVANE_FIELD(pressScale, corvane::kFieldPublic),
                     CORVANE_FIELD(motionDuration, corvane::kFieldPublic),
                     CORVANE_FIELD(restScale, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(motionStarted, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     KIT_BUTTON_MOTION_METHODS)
