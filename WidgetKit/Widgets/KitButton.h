#pragma once

#include "Platform/Corvane/String.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Widgets/KitButtonColor.h"

class KitSprite;

// The kit's push button: a colour-state button that runs its click callbacks, and whose
// interactive flag is its collider's; a sprite target also shows one sprite name per state. While
// its callbacks run, current names it; a click that arrives meanwhile (a callback clicking another
// button) is ignored.
class KitButton : public KitButtonColor
{
    CORVANE_CLASS(KitButton, KitButtonColor)

    // False while disabled; else whether its 3D collider, or failing that its 2D collider, is on.
    bool get_interactive() override;
    // Switches the collider and moves to Idle or Blocked; without a collider only the component.
    void set_interactive(bool value) override;

    void InitTint() override;
    void EnterState(KitButtonState next, bool instant) override;
    corvane::String* get_normalSpriteName();
    // Shown at once while the sprite shows the old resting name or the button rests.
    void set_normalSpriteName(corvane::String* value);
    // Shows the name on the sprite target when it is not empty and not shown already.
    void SwapSpriteName(corvane::String* name);

    void OnEnable() override;
    void OnDragOver(KestrumEngine::GameObject* dragged) override;
    void OnDragOut(KestrumEngine::GameObject* dragged) override;
    void OnPointerClick();

    bool highlightOnDrag = false;
    corvane::String* hoverSpriteName = nullptr;
    corvane::String* pressSpriteName = nullptr;
    corvane::String* disabledSpriteName = nullptr;
    // Makes the sprite pixel-perfect after each swap.
    bool snapAfterSwap = false;
    EventDelegate::List* onClick = EventDelegate::List::New();
    KitSprite* cachedAtlasSprite = nullptr;
    // The resting sprite, taken from the sprite target when the button is set up.
    corvane::String* normalSpriteName = nullptr;

    // The button whose click callbacks are running; none at every other time.
    static inline KitButton* current = nullptr;

private:
    bool DragConcernsSelf();
};
