/*
 * Runs a button that follows pointer and selection state by swapping the sprite of its widget on
 * top of the tint handled by its base class. State changes go through EnterState, which picks a
 * sprite name or a frame depending on the kind of widget found by InitTint. The sprite shown at
 * that moment is remembered as the resting one and is returned to when idle. Whether the button
 * reacts depends on the component and its collider, and a click runs the callbacks with the button
 * published in a shared static.
 */
#include "WidgetKit/Widgets/KitButton.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMainThread.h"
#include "WidgetKit/Input/KitKeyNavigation.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/Kit2DSprite.h"
#include "WidgetKit/Widgets/KitSprite.h"

using KestrumEngine::GameObject;

namespace
{
// Sets current for as long as the callbacks run, however they end.
class CurrentButton
{
public:
    explicit CurrentButton(KitButton* button) { KitButton::current = button; }
    ~CurrentButton() { KitButton::current = nullptr; }
    CurrentButton(const CurrentButton&) = delete;
    CurrentButton& operator=(const CurrentButton&) = delete;
};

// The key navigation passes over a button that is not interactive.
struct NavigationButtonHook
{
    // Building the static instance below installs the hook during static initialisation. An object
    // without a KitButton is not reported as unavailable.
    NavigationButtonHook()
    {
        KitKeyNavigation::isUnavailable = [](GameObject* object) {
            auto* button = object->GetComponent<KitButton>();
            return KitAlive(button) && !button->get_interactive();
        };
    }
} s_NavigationButtonHook;
}

// The component must be enabled and have an enabled collider. A live 3D collider decides alone,
// even when a 2D one is present, and a button with neither is not interactive.
bool KitButton::get_interactive()
{
    if (!get_enabled())
        return false;
    if (auto* collider = GetComponent<KestrumEngine::Collider>(); KitAlive(collider))
        return collider->get_enabled();
    auto* collider2D = GetComponent<KestrumEngine::Collider2D>();
    return KitAlive(collider2D) && collider2D->get_enabled();
}

void KitButton::set_interactive(bool value)
{
    if (value == get_interactive())
        return;
    // The collider is switched rather than the component, so a blocked button stays enabled and
    // can still show its blocked state. The lookup order must match that of get_interactive.
    if (auto* collider = GetComponent<KestrumEngine::Collider>(); KitAlive(collider))
        collider->set_enabled(value);
    else if (auto* collider2D = GetComponent<KestrumEngine::Collider2D>(); KitAlive(collider2D))
        collider2D->set_enabled(value);
    else
    {
        set_enabled(value);
        return;
    }
    EnterState(value ? KitButtonState::Idle : KitButtonState::Blocked, false);
}

// Chooses a starting state from the input in use: a controller hovers the button if it is
// selected, a mouse if the pointer is already over it, and other schemes leave it idle. A button
// that is not interactive goes straight to blocked, without a transition.
void KitButton::OnEnable()
{
    if (!get_interactive())
    {
        EnterState(KitButtonState::Blocked, true);
        return;
    }
    // Until the tint is ready no hover or idle state is chosen here.
    if (!tintReady)
        return;
    GameObject* self = get_gameObject();
    switch (UICamera::activeScheme)
    {
    case InputScheme::ControllerScheme: OnPointerHover(UICamera::get_selectionTarget() == self); break;
    case InputScheme::MouseScheme:
        OnPointerHover(KitAlive(UICamera::hoverTarget) && UICamera::hoverTarget == self);
        break;
    default: EnterState(KitButtonState::Idle, false); break;
    }
}

// A drag counts if it began with a press on this button, or from anywhere when highlightOnDrag is
// set.
bool KitButton::DragConcernsSelf()
{
    if (!get_interactive())
        return false;
    PointerState* pointer = UICamera::activePointer;
    return highlightOnDrag || (pointer != nullptr && pointer->pressTarget == get_gameObject());
}

void KitButton::OnDragOver(GameObject* dragged)
{
    if (DragConcernsSelf())
        KitButtonColor::OnDragOver(dragged);
}

void KitButton::OnDragOut(GameObject* dragged)
{
    if (DragConcernsSelf())
        KitButtonColor::OnDragOut(dragged);
}

// Records the sprite now on the widget as the resting one, so it has to run before a state change
// swaps that sprite; otherwise a hover or press sprite would be remembered instead.
void KitButton::InitTint()
{
    KitButtonColor::InitTint();
    // The cast gives null for another kind of widget. With both casts null, EnterState does
    // nothing beyond the base class's work.
    cachedAtlasSprite = KitAlive(tintWidget) ? dynamic_cast<KitSprite*>(tintWidget) : nullptr;
    cachedSprite2D = KitAlive(tintWidget) ? dynamic_cast<Kit2DSprite*>(tintWidget) : nullptr;
    if (KitAlive(cachedAtlasSprite))
        normalSpriteName = cachedAtlasSprite->get_shownSpriteName();
    if (KitAlive(cachedSprite2D))
        normalFrame = cachedSprite2D->get_frame();
}

void KitButton::EnterState(KitButtonState next, bool instant)
{
    KitButtonColor::EnterState(next, instant);
    if (KitAlive(cachedAtlasSprite))
    {
        switch (next)
        {
        case KitButtonState::Idle: SwapSpriteName(normalSpriteName); break;
        case KitButtonState::Hovered:
            // Hover falls back to the resting sprite when it has none of its own.
            SwapSpriteName(corvane::String::IsNullOrEmpty(hoverSpriteName) ? normalSpriteName : hoverSpriteName);
            break;
        // An empty name is ignored by SwapSpriteName, so a button without a press sprite keeps
        // what it showed before, for instance its hover sprite. The blocked state works the same
        // way.
        case KitButtonState::Held: SwapSpriteName(pressSpriteName); break;
        case KitButtonState::Blocked: SwapSpriteName(disabledSpriteName); break;
        }
        return;
    }
    if (!KitAlive(cachedSprite2D))
        return;
    switch (next)
    {
    case KitButtonState::Idle: SwapFrame(normalFrame); break;
    case KitButtonState::Hovered: SwapFrame(KitAlive(hoverFrame) ? hoverFrame : normalFrame); break;
    case KitButtonState::Held: SwapFrame(pressFrame); break;
    case KitButtonState::Blocked: SwapFrame(disabledFrame); break;
    }
}

corvane::String* KitButton::get_normalSpriteName()
{
    // The resting name is unknown until InitTint has read it from the widget, so an early caller
    // triggers that here.
    if (!tintReady)
        InitTint();
    return normalSpriteName;
}

void KitButton::set_normalSpriteName(corvane::String* value)
{
    if (!tintReady)
        InitTint();
    // This has to be worked out before the field is overwritten, since it compares the shown
    // sprite with the old resting name. It catches a hovered button without a hover sprite, which
    // is still showing the resting one and must follow the change.
    const bool showsResting = KitAlive(cachedAtlasSprite) && !corvane::String::IsNullOrEmpty(normalSpriteName) &&
                              corvane::String::op_Equality(cachedAtlasSprite->get_shownSpriteName(), normalSpriteName);
    normalSpriteName = value;
    if (showsResting || state == KitButtonState::Idle)
        SwapSpriteName(value);
}

void KitButton::SwapSpriteName(corvane::String* name)
{
    // Leaving early for an unchanged name also avoids snapping again, so a size set on the widget
    // is not disturbed by state changes that keep the sprite.
    if (!KitAlive(cachedAtlasSprite) || corvane::String::IsNullOrEmpty(name) ||
        corvane::String::op_Equality(name, cachedAtlasSprite->get_shownSpriteName()))
        return;
    cachedAtlasSprite->set_shownSpriteName(name);
    if (snapAfterSwap)
        cachedAtlasSprite->SnapToPixels();
}

KestrumEngine::Sprite* KitButton::get_normalFrame()
{
    if (!tintReady)
        InitTint();
    return normalFrame;
}

void KitButton::set_normalFrame(KestrumEngine::Sprite* value)
{
    if (!tintReady)
        InitTint();
    // Two absent sprites count as the same sprite.
    const bool showsResting =
        KitAlive(cachedSprite2D) && KitAlive(normalFrame) && cachedSprite2D->get_frame() == normalFrame;
    normalFrame = value;
    // As with names, the new frame is shown at once if the old one was on display or the button is
    // idle; otherwise it waits for the next return to idle.
    if (showsResting || state == KitButtonState::Idle)
        SwapFrame(value);
}

void KitButton::SwapFrame(KestrumEngine::Sprite* sprite)
{
    // An absent frame is ignored, so a state without its own frame leaves the shown one in place.
    if (!KitAlive(sprite) || !KitAlive(cachedSprite2D) || cachedSprite2D->get_frame() == sprite)
        return;
    cachedSprite2D->set_frame(sprite);
    if (snapAfterSwap)
        cachedSprite2D->SnapToPixels();
}

void KitButton::OnPointerClick()
{
    AssertKitMainThread();
    // The static is shared by all buttons, so a click raised from inside a running callback is
    // dropped, whichever button it is for.
    if (current != nullptr || !get_interactive())
        return;
    // Must be a named local: it has to live until the callbacks have returned, and its destructor
    // then clears current even if one of them throws.
    CurrentButton running(this);
    EventDelegate::CallAll(onClick);
}

// The two cached widget pointers are marked as not serialized because InitTint finds them again;
// the resting name and frame carry no such mark.
CORVANE_DEFINE_CLASS(KitButton, WidgetKitAssembly, "", "KitButton", corvane::kClassPublic,
                     corvane::ClassAttributes(
                         corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Button")),
                     CORVANE_FIELD(highlightOnDrag, corvane::kFieldPublic),
                     CORVANE_FIELD(hoverSpriteName, corvane::kFieldPublic),
                     CORVANE_FIELD(pressSpriteName, corvane::kFieldPublic),
                     CORVANE_FIELD(disabledSpriteName, corvane::kFieldPublic),
                     CORVANE_FIELD(hoverFrame, corvane::kFieldPublic), CORVANE_FIELD(pressFrame, corvane::kFieldPublic),
                     CORVANE_FIELD(disabledFrame, corvane::kFieldPublic),
                     CORVANE_FIELD(snapAfterSwap, corvane::kFieldPublic), CORVANE_FIELD(onClick, corvane::kFieldPublic),
                     CORVANE_FIELD(cachedAtlasSprite, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(cachedSprite2D, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(normalSpriteName, corvane::kFieldPrivate),
                     CORVANE_FIELD(normalFrame, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(OnPointerClick),
                     CORVANE_METHOD(EnterState), CORVANE_METHOD(InitTint), CORVANE_METHOD(SwapFrame),
                     CORVANE_METHOD(SwapSpriteName), CORVANE_METHOD(get_interactive), CORVANE_METHOD(set_interactive))
