#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "UISystem/EventSystem/PointerButton.h"

#include <cstdint>

class PointerEventRecord;

// What a mouse button did this frame.
enum class ButtonFrameState : int32_t
{
    Pressed = 0,
    Released = 1,
    PressedAndReleased = 2,
    NotChanged = 3,
};
CORVANE_DECLARE_ENUM(ButtonFrameState)

// One mouse button this frame: what it did and the pointer record it acts through.
class ButtonFrameRecord : public corvane::Object
{
    CORVANE_CLASS(ButtonFrameRecord, corvane::Object)

    static ButtonFrameRecord* New();
    bool PressedThisFrame();
    bool ReleasedThisFrame();

    ButtonFrameState buttonState = ButtonFrameState::NotChanged;
    PointerEventRecord* buttonData = nullptr;
};

class MouseButtonEntry : public corvane::Object
{
    CORVANE_CLASS(MouseButtonEntry, corvane::Object)

    static MouseButtonEntry* New(PointerButton button);

    PointerButton button = PointerButton::Left;
    ButtonFrameRecord* eventData = nullptr;
};

// The mouse buttons' frame records, at most one entry per button, reused from frame to frame.
class MouseButtonStates : public corvane::Object
{
    CORVANE_CLASS(MouseButtonStates, corvane::Object)
    using EntryList = System::Collections::Generic::List<MouseButtonEntry*>;

    static MouseButtonStates* New();
    void Construct() { m_TrackedButtons = EntryList::New(); }

    // The button's entry, appended when the button has none yet.
    MouseButtonEntry* EntryFor(PointerButton button);
    void SetEntry(PointerButton button, ButtonFrameState stateForMouseButton, PointerEventRecord* data);
    bool AnyPressThisFrame();
    bool AnyReleaseThisFrame();

    EntryList* m_TrackedButtons = nullptr;

private:
    bool AnyEntry(bool (ButtonFrameRecord::*happened)());
};
