#pragma once

#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Widgets/KitButtonColor.h"

// The kit's push button: a colour-state button that runs its click callbacks, and whose
// interactive flag is its collider's. While its callbacks run, current names it; a click that
// arrives meanwhile (a callback clicking another button) is ignored.
class KitButton : public KitButtonColor
{
    CORVANE_CLASS(KitButton, KitButtonColor)

    // False while disabled; else whether its 3D collider, or failing that its 2D collider, is on.
    bool get_interactive() override;
    // Switches the collider and moves to Idle or Blocked; without a collider only the component.
    void set_interactive(bool value) override;

    void OnEnable() override;
    void OnDragOver(KestrumEngine::GameObject* dragged) override;
    void OnDragOut(KestrumEngine::GameObject* dragged) override;
    void OnPointerClick();

    bool highlightOnDrag = false;
    EventDelegate::List* onClick = EventDelegate::List::New();

    // The button whose click callbacks are running; none at every other time.
    static inline KitButton* current = nullptr;

private:
    bool DragConcernsSelf();
};
