// The input field's focus: selected or submitted, it takes the focus in the next late update,
// editing in place or through the on-screen keyboard, whose text it takes in every frame; the
// edit ends with a finishing key, the keyboard closing, a deselect or disabling.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/InputField/InputField.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::TouchScreenKeyboard;
using ui_graphics::Exists;

namespace
{
// The platform whose selection never opens an edit by itself.
constexpr int32_t kNoActivationOnSelectPlatform = 31;
}

// Only asks for the focus: LateUpdate sees the flag and calls ActivateNow. The request is dropped
// if the label is missing or has no font, or if the field is inactive or not interactable.
void InputField::ActivateInputField()
{
    if (!Exists(m_TextComponent) || m_TextComponent->get_font() == nullptr || !IsActive() || !IsInteractable())
        return;
    // A field that kept the focus while its keyboard went inactive gets the same keyboard back
    // with the current text. LateUpdate will not call ActivateNow for it, because it is already
    // focused.
    if (get_isFocused() && m_Keyboard != nullptr && !m_Keyboard->get_active())
    {
        m_Keyboard->set_active(true);
        m_Keyboard->set_text(m_Text);
    }
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateNow()
{
    EventSystem* events = EventSystem::get_current();
    // Without an event system the field cannot become the selected object, so the edit does not
    // start.
    if (!Exists(events))
        return;
    if (events->get_selectedObject() != get_gameObject())
        events->SetSelectedObject(get_gameObject());
    if (TouchScreenKeyboard::get_isSupported())
    {
        TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
        // A password opens the keyboard with autocorrection off and with a final argument the
        // other kinds leave at its default.
        const auto type = static_cast<KestrumEngine::TouchScreenKeyboardType>(m_KeyboardType);
        m_Keyboard =
            m_InputType == InputKind::Password
                ? TouchScreenKeyboard::Open(m_Text, type, false, get_multiLine(), true)
                : TouchScreenKeyboard::Open(m_Text, type, m_InputType == InputKind::AutoCorrect, get_multiLine());
        // The caret starts at the end, where TakeKeyboardText also puts it after each change.
        MoveTextEnd(false);
    }
    else
    {
        // The input method is switched on for editing in place; DeactivateInputField sets it back
        // to Auto.
        KestrumEngine::Input::set_imeCompositionMode(KestrumEngine::IMECompositionMode::On);
        OnFocus();
    }
    // Has to be set before UpdateLabel, which otherwise resets the shown range to the whole text.
    m_AllowInput = true;
    // Kept so that a cancelled edit can be undone. Holding the reference is enough, because edits
    // replace m_Text and do not change the string itself.
    m_TextBeforeEdit = m_Text;
    m_WasCanceled = false;
    ShowCaret();
    UpdateLabel();
}

void InputField::DeactivateInputField()
{
    // Several paths end an edit, such as a finishing key followed by a deselect. Without the focus
    // this returns before a submit is sent.
    if (!get_isFocused())
        return;
    // Lets DoStateTransition pass real states through again instead of forcing Highlighted.
    m_HasDoneFocusTransition = false;
    m_AllowInput = false;
    if (Exists(m_Placeholder))
        m_Placeholder->set_enabled(m_Text->GetLength() == 0);
    if (Exists(m_TextComponent) && IsInteractable())
    {
        // The old text is put back before SendOnSubmit, so submit listeners find the restored
        // text. The submit is sent after a cancel too.
        if (m_WasCanceled)
            set_text(m_TextBeforeEdit);
        if (m_Keyboard != nullptr)
        {
            m_Keyboard->set_active(false);
            // MayDrag refuses presses while a keyboard is held, so the reference has to go for the
            // pointer to work again.
            m_Keyboard = nullptr;
        }
        SetBothCaretPositions(0);
        SendOnSubmit();
        KestrumEngine::Input::set_imeCompositionMode(KestrumEngine::IMECompositionMode::Auto);
    }
    MarkCaretGeometryDirty();
}

// Rebuilds the field's text from everything the keyboard holds, not just from the newest
// character. Returns false if a line break ended the edit, in which case the caller must not go on
// using m_Keyboard.
bool InputField::TakeKeyboardText(corvane::String* typed)
{
    std::u16string text;
    const char16_t* chars = typed->GetChars();
    for (int32_t i = 0; i < typed->GetLength(); ++i)
    {
        char16_t ch = chars[i];
        if (ch == u'\r' || ch == 3)
            ch = u'\n';
        // Validation sees the characters accepted so far, not m_Text. With a rule that takes
        // digits, "1a2" is checked as '1' after "", 'a' after "1" and '2' after "1", which gives
        // "12".
        corvane::String* sofar = corvane::String::NewUtf16(text.data(), text.size());
        if (m_OnValidateInput != nullptr)
            ch = m_OnValidateInput->Invoke(sofar, static_cast<int32_t>(text.size()), ch);
        else if (m_CharacterValidation != InputCharacterValidation::None)
            ch = Validate(sofar, static_cast<int32_t>(text.size()), ch);
        // A line break on a field where Return submits ends the edit, the break left out.
        if (ch == u'\n' && m_LineType == InputLineType::MultiLineSubmit)
        {
            // m_Text still holds the text from before this call. It has to be handed back before
            // HandleDeselect, which can clear m_Keyboard.
            m_Keyboard->set_text(m_Text);
            HandleDeselect(nullptr);
            return false;
        }
        if (ch != 0)
            text.push_back(ch);
    }
    // The limit cuts the text after validation, so refused characters do not use up room.
    if (m_CharacterLimit > 0 && static_cast<int32_t>(text.size()) > m_CharacterLimit)
        text.resize(static_cast<size_t>(m_CharacterLimit));
    m_Text = corvane::String::NewUtf16(text.data(), text.size());
    SetBothCaretPositions(m_Text->GetLength());
    // Written back only if validation or the limit changed something, so that the keyboard shows
    // what the field accepted.
    if (!corvane::String::op_Equality(m_Text, typed))
        m_Keyboard->set_text(m_Text);
    SendValueChangedAndUpdateLabel();
    return true;
}

void InputField::LateUpdate()
{
    if (m_ShouldActivateNextUpdate)
    {
        // Cleared before ActivateNow, so a request made while it runs is kept for the next late
        // update.
        m_ShouldActivateNextUpdate = false;
        if (!get_isFocused())
        {
            ActivateNow();
            return;
        }
    }
    // Without an on-screen keyboard the edit is driven by the key events in ReceiveSelectedUpdate,
    // and nothing is left to poll here.
    if (!TouchScreenKeyboard::get_isSupported() || !get_isFocused())
        return;
    MatchCaretRectToLabel();
    if (m_Keyboard == nullptr || !m_Keyboard->get_active())
    {
        // A keyboard that has closed may hold text not yet taken in, so it is read one last time.
        // The cancel flag is set before HandleDeselect because DeactivateInputField uses it to
        // restore the earlier text.
        if (m_Keyboard != nullptr)
        {
            if (!m_ReadOnly)
                set_text(m_Keyboard->get_text());
            if (m_Keyboard->get_wasCanceled())
                m_WasCanceled = true;
        }
        HandleDeselect(nullptr);
        return;
    }
    corvane::String* typed = m_Keyboard->get_text();
    if (!corvane::String::op_Equality(m_Text, typed))
    {
        // A read-only field pushes its own text back over whatever was typed.
        if (m_ReadOnly)
            m_Keyboard->set_text(m_Text);
        else if (!TakeKeyboardText(typed))
            return;
    }
    // Checked after the text is taken in, so the last characters typed before the keyboard was
    // finished are part of the submitted text.
    if (m_Keyboard->get_done())
    {
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        HandleDeselect(nullptr);
    }
}

void InputField::HandleSelect(BaseEventRecord* eventData)
{
    Selectable::HandleSelect(eventData);
    // On the excluded platform a click or a submit still opens the edit.
    if (KestrumEngine::Application::get_platform() != kNoActivationOnSelectPlatform)
        ActivateInputField();
}

void InputField::HandleDeselect(BaseEventRecord* eventData)
{
    // Runs before the base class, so a state change made there is no longer forced to Highlighted.
    DeactivateInputField();
    Selectable::HandleDeselect(eventData);
}

void InputField::ReceivePointerClick(PointerEventRecord* eventData)
{
    if (corvane::Required(eventData).get_button() == PointerButton::Left)
        ActivateInputField();
}

void InputField::ReceiveSubmit(BaseEventRecord*)
{
    // A submit on a field already being edited is ignored here; Return is handled by KeyPressed.
    if (IsActive() && IsInteractable() && !get_isFocused())
        m_ShouldActivateNextUpdate = true;
}

// The first Pressed is shown as it is and sets the flag; from then on every state becomes
// Highlighted until DeactivateInputField clears it. Pressed followed by Normal thus shows Pressed
// and then Highlighted, and the field looks active during the edit.
void InputField::DoStateTransition(SelectionState state, bool instant)
{
    if (m_HasDoneFocusTransition)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::DoStateTransition(state, instant);
}

void InputField::OnDisable()
{
    // Deactivating the object stops its coroutines: a reference kept would block their next start.
    m_BlinkCoroutine = nullptr;
    m_DragCoroutine = nullptr;
    m_UpdateDrag = false;
    DeactivateInputField();
    if (Exists(m_TextComponent))
        ListenToLabel(false);
    // Comes after DeactivateInputField, which marks the caret geometry dirty, so that no rebuild
    // stays queued for a disabled field.
    CanvasRebuildRegistry::Dequeue(this);
    if (Exists(m_CachedInputRenderer))
        m_CachedInputRenderer->Clear();
    if (Exists(m_Mesh))
        KestrumEngine::Object::DestroyImmediate(m_Mesh);
    // The mesh has just been destroyed, so the reference must not outlive it.
    m_Mesh = nullptr;
    Selectable::OnDisable();
}
