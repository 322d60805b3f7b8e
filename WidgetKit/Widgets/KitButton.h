#pragma once

#include "Platform/Corvane/String.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Widgets/KitButtonColor.h"

class Kit2DSprite;
class KitSprite;
namespace KestrumEngine
{
class Sprite;
}

// The kit's push button: a colour-state button that runs its click callbacks, and whose
// interactive flag is its collider's; a sprite target also shows one sprite per state (an atlas
// sprite by name, an engine-sprite widget by its sprite). While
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
    KestrumEngine::Sprite* get_normalFrame();
    // As set_normalSpriteName, for an engine-sprite target.
    void set_normalFrame(KestrumEngine::Sprite* value);
    // Shows the sprite on the engine-sprite target when it is set and not shown already.
    void SwapFrame(KestrumEngine::Sprite* sprite);

    void OnEnable() override;
    void OnDragOver(KestrumEngine::GameObject* dragged) override;
    void OnDragOut(KestrumEngine::GameObject* dragged) override;
    void OnPointerClick();

    bool highlightOnDrag = false;
    corvane::String* hoverSpriteName = nullptr;
    corvane::String* pressSpriteName = nullptr;
    corvane::String* disabledSpriteName = nullptr;
    KestrumEngine::Sprite* hoverFrame = nullptr;
    KestrumEngine::Sprite* pressFrame = nullptr;
    KestrumEngine::Sprite* disabledFrame = nullptr;
    // Makes the sprite pixel-perfect after each swap.
    bool snapAfterSwap = false;
    EventDelegate::List* onClick = EventDelegate::List::New();
    KitSprite* cachedAtlasSprite = nullptr;
    Kit2DSprite* cachedSprite2D = nullptr;
    // The resting sprite, taken from the sprite target when the button is set up.
    corvane::String* normalSpriteName = nullptr;
    KestrumEngine::Sprite* normalFrame = nullptr;

    // The button whose click callbacks are running; none at every other time.
    static inline KitButton* current = nullptr;

private:
    bool DragConcernsSelf();
};
