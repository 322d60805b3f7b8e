/*
 * Tints a target according to a button state: pointer events and enable messages choose a state,
 * EnterState records it, and TweenToStateTint starts the matching colour tween. InitTint has to
 * find the target and its resting colour first, so handlers that may run early call it while
 * tintReady is false. Entering the current state again does nothing, which is why set_restColor
 * steps through another state to force a repaint. EnterState and InitTint are virtual, so a
 * subclass can add its own visuals on the same path.
 */
#include "WidgetKit/Widgets/KitButtonColor.h"

#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Light.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tweens/KitTweenColor.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Color;
using KestrumEngine::GameObject;

void KitButtonColor::InitTint()
{
    tintReady = true;
    if (!KitAlive(tintTarget))
        tintTarget = get_gameObject();
    tintWidget = tintTarget->GetComponent<KitWidget>();
    Color found;
    if (KitAlive(tintWidget))
        found = tintWidget->get_color();
    else if (auto* renderer = tintTarget->GetComponent<KestrumEngine::Renderer>(); KitAlive(renderer))
    {
        // Outside play the shared material is read. A renderer without a material counts as white,
        // not as having nothing to colour.
        KestrumEngine::Material* material =
            KestrumEngine::Application::get_isPlaying() ? renderer->get_material() : renderer->get_sharedMaterial();
        found = KitAlive(material) ? material->get_color() : Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    else if (auto* light = tintTarget->GetComponent<KestrumEngine::Light>(); KitAlive(light))
        found = light->get_color();
    else
    {
        // Nothing to colour: every handler then does nothing visible.
        tintTarget = nullptr;
        // With the flag down, the next handler that needs the tint searches again, starting from
        // this object because the target is now null.
        tintReady = false;
        return;
    }
    // restTint may change later through set_restColor; startingTint keeps the found colour for
    // RestoreStartingTint.
    restTint = startingTint = found;
}

Color KitButtonColor::get_restColor()
{
    if (!tintReady)
        InitTint();
    return restTint;
}

void KitButtonColor::set_restColor(Color value)
{
    // The set-up must come before the assignment, since InitTint overwrites restTint with the
    // colour it finds.
    if (!tintReady)
        InitTint();
    restTint = value;
    // EnterState ignores the state that is already current, so Blocked is put in its place for a
    // moment: an Idle button then enters Idle anew and tweens to the new colour. A button that was
    // Blocked matches at once and keeps its disabled tint; the new colour shows when it next
    // returns to Idle.
    const KitButtonState remembered = state;
    state = KitButtonState::Blocked;
    EnterState(remembered, false);
}

void KitButtonColor::EnterState(KitButtonState next, bool instant)
{
    if (!tintReady)
    {
        tintReady = true;
        InitTint();
    }
    if (state == next)
        return;
    state = next;
    TweenToStateTint(instant);
}

void KitButtonColor::TweenToStateTint(bool instant)
{
    if (!KitAlive(tintTarget))
        return;
    Color target = restTint;
    switch (state)
    {
    case KitButtonState::Hovered: target = hoverTint; break;
    case KitButtonState::Held: target = pressTint; break;
    case KitButtonState::Blocked: target = disabledTint; break;
    default: break;
    }
    KitTweenColor* tween = KitTweenColor::Begin(tintTarget, tintDuration, target);
    // An instant change still goes through the tween, which is put on its end value and switched
    // off.
    if (instant && tween != nullptr)
    {
        tween->set_value(tween->endValue);
        tween->set_enabled(false);
    }
}

void KitButtonColor::Start()
{
    if (!tintReady)
        InitTint();
    if (!get_interactive())
        EnterState(KitButtonState::Blocked, true);
}

void KitButtonColor::OnEnable()
{
    // Before the set-up there is no look to restore. On a later enable this brings back the hover
    // that OnDisable cleared, if the object is the highlight target.
    if (tintReady)
        OnPointerHover(UICamera::IsHighlightTarget(get_gameObject()));
    PointerState* pointer = UICamera::activePointer;
    if (pointer == nullptr)
        return;
    if (pointer->pressTarget == get_gameObject())
        OnPointerPress(true);
    else if (pointer->currentTarget == get_gameObject())
        OnPointerHover(true);
}

void KitButtonColor::OnDisable()
{
    if (!tintReady || !KitAlive(tintTarget))
        return;
    // When the state is Idle already, this returns without touching a tween still fading back, so
    // the tween is settled separately below.
    EnterState(KitButtonState::Idle, true);
    // A tween still running would carry on towards the old colour.
    if (auto* tween = tintTarget->GetComponent<KitTweenColor>(); KitAlive(tween))
    {
        tween->set_value(restTint);
        tween->set_enabled(false);
    }
}

void KitButtonColor::HoverWhenReady(bool over)
{
    if (!tintReady)
        InitTint();
    if (KitAlive(tintTarget))
        EnterState(over ? KitButtonState::Hovered : KitButtonState::Idle, false);
}

void KitButtonColor::OnPointerHover(bool over)
{
    if (get_interactive())
        HoverWhenReady(over);
}

void KitButtonColor::OnPointerPress(bool pressed)
{
    PointerState* pointer = UICamera::activePointer;
    if (!get_interactive() || pointer == nullptr)
        return;
    if (!tintReady)
        InitTint();
    if (!KitAlive(tintTarget))
        return;
    if (pressed)
    {
        EnterState(KitButtonState::Held, false);
        return;
    }
    GameObject* self = get_gameObject();
    // After a release the look is Hovered only if this object is still the current target and,
    // with the mouse, the hover target too. A press that slides off before the release ends in
    // Idle, as does a release under any scheme other than mouse or controller.
    const bool overSelf = pointer->currentTarget == self &&
                          (UICamera::activeScheme == InputScheme::ControllerScheme ||
                           (UICamera::activeScheme == InputScheme::MouseScheme && UICamera::hoverTarget == self));
    EnterState(overSelf ? KitButtonState::Hovered : KitButtonState::Idle, false);
}

void KitButtonColor::OnDragOver(GameObject*)
{
    if (!get_interactive())
        return;
    if (!tintReady)
        InitTint();
    if (KitAlive(tintTarget))
        EnterState(KitButtonState::Held, false);
}

void KitButtonColor::OnDragOut(GameObject*)
{
    if (!get_interactive())
        return;
    if (!tintReady)
        InitTint();
    if (KitAlive(tintTarget))
        EnterState(KitButtonState::Idle, false);
}

void KitButtonColor::OnSelectionChange(bool selected)
{
    if (!get_interactive() || !KitAlive(tintTarget))
        return;
    // With a controller, selection takes the part of hovering. In other schemes gaining the
    // selection changes nothing, and losing it clears the hover only while at most one press is
    // active.
    if (UICamera::activeScheme == InputScheme::ControllerScheme)
        OnPointerHover(selected);
    else if (!selected && UICamera::get_activePressCount() <= 1)
        OnPointerHover(false);
}

CORVANE_DEFINE_CLASS(KitButtonColor, WidgetKitAssembly, "", "KitButtonColor", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Button Color")),
                     CORVANE_FIELD(tintTarget, corvane::kFieldPublic), CORVANE_FIELD(hoverTint, corvane::kFieldPublic),
                     CORVANE_FIELD(pressTint, corvane::kFieldPublic),
                     CORVANE_FIELD(disabledTint, corvane::kFieldPublic),
                     CORVANE_FIELD(tintDuration, corvane::kFieldPublic),
                     CORVANE_FIELD(startingTint, corvane::kFieldPrivate),
                     CORVANE_FIELD(restTint, corvane::kFieldPrivate), CORVANE_FIELD(tintReady, corvane::kFieldPrivate),
                     CORVANE_FIELD(tintWidget, corvane::kFieldPrivate), CORVANE_FIELD(state, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerHover),
                     CORVANE_METHOD(OnPointerPress), CORVANE_METHOD(OnDragOver), CORVANE_METHOD(OnDragOut),
                     CORVANE_METHOD(OnSelectionChange), CORVANE_METHOD(EnterState), CORVANE_METHOD(InitTint),
                     CORVANE_METHOD(RestoreStartingTint), CORVANE_METHOD(TweenToStateTint),
                     CORVANE_METHOD(get_interactive), CORVANE_METHOD(get_restColor), CORVANE_METHOD(set_interactive),
                     CORVANE_METHOD(set_restColor))
