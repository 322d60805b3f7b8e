/*
 * Keeps, for each mouse button, what it did this frame and the pointer record it acts through.
 * SetEntry finds or creates the button's entry and overwrites its frame record, and the two Any
 * queries then scan all entries. Nothing here resets a state at the end of a frame, so the owner
 * must set every button each frame before asking.
 */
#include "UISystem/EventSystem/MouseButtonStates.h"

#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

ButtonFrameRecord* ButtonFrameRecord::New()
{
    return static_cast<ButtonFrameRecord*>(corvane::NewObject(corvane::ClassOf<ButtonFrameRecord>()));
}

// A press and release within one frame counts here and in ReleasedThisFrame as well, so a quick
// click is missed by neither test.
bool ButtonFrameRecord::PressedThisFrame()
{
    return buttonState == ButtonFrameState::Pressed || buttonState == ButtonFrameState::PressedAndReleased;
}

bool ButtonFrameRecord::ReleasedThisFrame()
{
    return buttonState == ButtonFrameState::Released || buttonState == ButtonFrameState::PressedAndReleased;
}

// The frame record is created with the entry, so SetEntry and AnyEntry can use eventData without a
// null test.
MouseButtonEntry* MouseButtonEntry::New(PointerButton button)
{
    auto* made = static_cast<MouseButtonEntry*>(corvane::NewObject(corvane::ClassOf<MouseButtonEntry>()));
    made->button = button;
    made->eventData = ButtonFrameRecord::New();
    return made;
}

MouseButtonStates* MouseButtonStates::New()
{
    auto* made = static_cast<MouseButtonStates*>(corvane::NewObject(corvane::ClassOf<MouseButtonStates>()));
    // Creates the entry list, which the other methods use unchecked.
    made->Construct();
    return made;
}

// A linear search is enough for so few buttons. Adding only after a failed search is what keeps
// the entries unique.
MouseButtonEntry* MouseButtonStates::EntryFor(PointerButton button)
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
    {
        if (m_TrackedButtons->get_Item(i)->button == button)
            return m_TrackedButtons->get_Item(i);
    }
    MouseButtonEntry* added = MouseButtonEntry::New(button);
    m_TrackedButtons->Add(added);
    return added;
}

// Changes the existing record in place. If Right was Pressed last frame and NotChanged is set now,
// the same entry holds the new state and AnyPressThisFrame no longer counts it.
void MouseButtonStates::SetEntry(PointerButton button, ButtonFrameState stateForMouseButton, PointerEventRecord* data)
{
    ButtonFrameRecord* record = EntryFor(button)->eventData;
    record->buttonState = stateForMouseButton;
    record->buttonData = data;
}

bool MouseButtonStates::AnyPressThisFrame()
{
    return AnyEntry(&ButtonFrameRecord::PressedThisFrame);
}

bool MouseButtonStates::AnyReleaseThisFrame()
{
    return AnyEntry(&ButtonFrameRecord::ReleasedThisFrame);
}

// Takes the test as a member function pointer, so the press and release queries share one loop. It
// stops at the first match and gives false for an empty list.
bool MouseButtonStates::AnyEntry(bool (ButtonFrameRecord::*happened)())
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
    {
        if ((m_TrackedButtons->get_Item(i)->eventData->*happened)())
            return true;
    }
    return false;
}

CORVANE_DEFINE_ENUM(ButtonFrameState, UISystemAssembly, "KestrumEngine.EventSystems", "ButtonFrameState",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Pressed), CORVANE_ENUM_VALUE(Released),
                    CORVANE_ENUM_VALUE(PressedAndReleased), CORVANE_ENUM_VALUE(NotChanged))
CORVANE_DEFINE_CLASS(ButtonFrameRecord, UISystemAssembly, "KestrumEngine.EventSystems", "ButtonFrameRecord",
                     corvane::kClassPublic, CORVANE_FIELD(buttonState, corvane::kFieldPublic),
                     CORVANE_FIELD(buttonData, corvane::kFieldPublic), CORVANE_METHOD(PressedThisFrame),
                     CORVANE_METHOD(ReleasedThisFrame))
CORVANE_DEFINE_CLASS(MouseButtonEntry, UISystemAssembly, "KestrumEngine.EventSystems", "MouseButtonEntry",
                     corvane::kClassPublic, CORVANE_FIELD(button, corvane::kFieldPublic),
                     CORVANE_FIELD(eventData, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MouseButtonStates, UISystemAssembly, "KestrumEngine.EventSystems", "MouseButtonStates",
                     corvane::kClassPublic, CORVANE_FIELD(m_TrackedButtons, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &MouseButtonStates::Construct), CORVANE_METHOD(EntryFor),
                     CORVANE_METHOD(SetEntry), CORVANE_METHOD(AnyPressThisFrame), CORVANE_METHOD(AnyReleaseThisFrame))
