#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Events/ScriptEvent.h"
#include "UISystem/Controls/Selectable.h"

// The listeners of a button's clicks.
class ButtonClickEvent : public KestrumEngine::ScriptEvent<>
{
    CORVANE_CLASS(ButtonClickEvent, KestrumEngine::ScriptEvent<>)
    static ButtonClickEvent* New();
};

// The clickable control: a left-button click or a tap fires its click event, and so does a
// submit, which also shows the pressed look for the colour fade's duration.
class Button : public Selectable
{
    CORVANE_CLASS(Button, Selectable)

    Button();

    ButtonClickEvent* get_onClick() { return m_OnClick; }
    void set_onClick(ButtonClickEvent* value) { m_OnClick = value; }

    void ReceivePointerClick(PointerEventRecord* eventData);
    void ReceiveSubmit(BaseEventRecord* eventData);

    ButtonClickEvent* m_OnClick = nullptr;

private:
    void Press();
    // The pressed look after a submit, for the fade duration in unscaled time, then the current look.
    static corvane::Enumerator OnFinishSubmit(Button* button);
};
