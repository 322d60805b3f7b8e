// The input field's keys: each queued key event of a frame edits the text, moves the caret or
// selection, or reaches the clipboard; Return on a single line and Escape end the edit.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/Input/Input.h"
#include "UISystem/EventSystem/BaseEventRecord.h"
#include "UISystem/InputField/InputField.h"

namespace
{
using KestrumEngine::Event;

// Key codes.
constexpr int32_t kBackspace = 8;
constexpr int32_t kReturn = 13;
constexpr int32_t kEscape = 27;
constexpr int32_t kDelete = 127;
constexpr int32_t kKeypadEnter = 271;
constexpr int32_t kUp = 273;
constexpr int32_t kDown = 274;
constexpr int32_t kRight = 275;
constexpr int32_t kLeft = 276;
constexpr int32_t kHome = 278;
constexpr int32_t kEnd = 279;

// The one command the field answers.
constexpr char kSelectAllCommand[] = "SelectAll";

bool UsesCommandKey(int32_t platform)
{
    return platform == 0 || platform == 1 || platform == 3;
}
}

// Exactly one modifier counts on a given platform: where Command is used, holding Control has no
// effect on shortcuts or word moves.
bool InputField::ControlHeld(int32_t modifiers)
{
    const int32_t control =
        UsesCommandKey(KestrumEngine::Application::get_platform()) ? Event::kCommand : Event::kControl;
    return (modifiers & control) != 0;
}

// The engine function is found by this signature text, so the string and the function type beside
// it have to agree.
corvane::String* InputField::get_clipboard()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::get_systemCopyBuffer()", corvane::String * ())();
}

void InputField::set_clipboard(corvane::String* value)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIUtility::set_systemCopyBuffer(System.String)", void(corvane::String*))(value);
}

// Cases that return have dealt with the key. Cases that break go on to the character part below,
// where the key is treated as typed text. Finish tells ReceiveSelectedUpdate to end the edit.
InputEditResult InputField::KeyPressed(Event* evt)
{
    const int32_t modifiers = evt->get_modifiers();
    const bool ctrl = ControlHeld(modifiers);
    const bool shift = (modifiers & Event::kShift) != 0;
    const bool alt = (modifiers & Event::kAlt) != 0;
    // Shortcuts need the control key alone; with Shift or Alt added, the key goes on to the
    // character part.
    const bool ctrlOnly = ctrl && !alt && !shift;
    // A password's text never reaches the clipboard.
    const auto copySelection = [&] {
        set_clipboard(m_InputType == InputKind::Password ? corvane::String::Empty() : GetSelectedString());
    };

    switch (evt->get_keyCode())
    {
    case kBackspace: Backspace(); return InputEditResult::Continue;
    case kDelete: ForwardDelete(); return InputEditResult::Continue;
    case kHome: MoveTextStart(shift); return InputEditResult::Continue;
    case kEnd: MoveTextEnd(shift); return InputEditResult::Continue;
    // Without the control key this is an ordinary letter, and the break lets it be typed.
    case 'a':
        if (!ctrlOnly)
            break;
        SelectAll();
        return InputEditResult::Continue;
    case 'c':
        if (!ctrlOnly)
            break;
        copySelection();
        return InputEditResult::Continue;
    case 'v':
        if (!ctrlOnly)
            break;
        // A paste takes the same path as typing, so validation and the character limit hold for
        // it. A null clipboard string is ignored by Append.
        Append(get_clipboard());
        return InputEditResult::Continue;
    case 'x':
        if (!ctrlOnly)
            break;
        // The copy has to come first, since the deletion removes the text it reads.
        copySelection();
        DeleteSelection();
        // DeleteSelection sends no notice of its own, so it is sent here.
        SendValueChangedAndUpdateLabel();
        return InputEditResult::Continue;
    // Control turns a one-character step into a word step, and Shift extends the selection.
    case kLeft: MoveLeft(shift, ctrl); return InputEditResult::Continue;
    case kRight: MoveRight(shift, ctrl); return InputEditResult::Continue;
    // The second argument lets the caret leave the first line for the very start of the text;
    // kDown does the same towards the end.
    case kUp: MoveUp(shift, true); return InputEditResult::Continue;
    case kDown: MoveDown(shift, true); return InputEditResult::Continue;
    case kReturn:
    case kKeypadEnter:
        // With MultiLineNewline the key's character is typed as a line break; the other line types
        // finish the edit.
        if (m_LineType != InputLineType::MultiLineNewline)
            return InputEditResult::Finish;
        break;
    // The flag makes DeactivateInputField restore the text from before the edit.
    case kEscape: m_WasCanceled = true; return InputEditResult::Finish;
    default: break;
    }

    char16_t ch = evt->get_character();
    // A single line takes no tabs or line breaks from the keyboard; the key is used up without an
    // effect.
    if (!get_multiLine() && (ch == u'\t' || ch == u'\r' || ch == u'\n'))
        return InputEditResult::Continue;
    // Typed line breaks are stored in one form, u'\n'.
    if (ch == u'\r' || ch == 3)
        ch = u'\n';
    if (IsValidChar(ch))
        Append(ch);
    // A key that yields no character can still have changed the input method's unfinished text,
    // which UpdateLabel draws at the caret.
    if (ch == 0 && !corvane::String::IsNullOrEmpty(KestrumEngine::Input::get_compositionString()))
        UpdateLabel();
    return InputEditResult::Continue;
}

void InputField::ReceiveSelectedUpdate(BaseEventRecord* eventData)
{
    if (!get_isFocused())
        return;
    // One event object is made on first use and refilled by each PopEvent.
    if (m_ProcessingEvent == nullptr)
        m_ProcessingEvent = Event::New();
    bool consumed = false;
    while (Event::PopEvent(m_ProcessingEvent))
    {
        const int32_t type = m_ProcessingEvent->get_rawType();
        if (type == Event::kKeyDown)
        {
            consumed = true;
            if (KeyPressed(m_ProcessingEvent) == InputEditResult::Finish)
            {
                // Ending the edit clears m_AllowInput, so the UpdateLabel after it shows the text
                // from its start. The loop then stops and leaves later events in the queue;
                // consumed is reset because the label is already up to date.
                DeactivateInputField();
                UpdateLabel();
                consumed = false;
                break;
            }
        }
        else if ((type == Event::kValidateCommand || type == Event::kExecuteCommand) &&
                 m_ProcessingEvent->get_commandName()->ToUtf8() == kSelectAllCommand)
        {
            // Runs for the validate and the execute event alike; a second run sets the same two
            // positions again.
            SelectAll();
            consumed = true;
        }
    }
    // One refresh serves the whole batch of events, since Insert, SelectAll and the character
    // moves do not update the label themselves.
    if (consumed)
        UpdateLabel();
    // The event is marked used even if no key arrived, as long as the field has the focus.
    if (eventData != nullptr)
        eventData->Use();
}
