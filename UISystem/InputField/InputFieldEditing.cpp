/*
 * Keeps the committed text and the two ends of the selection, and changes them for caret moves,
 * typing, pasting and deleting. The ends are stored as indices into m_Text; the Set methods clamp
 * them to the text, while CaretPosition and CaretSelectPosition add the length of the input
 * method's unfinished text on reading. Typed and pasted characters pass through Append, where
 * validation can change or refuse them, and then through Insert. An edit swaps m_Text for a new
 * string before it moves the ends, since the clamp uses the length of the current text.
 */
#include "UISystem/InputField/InputField.h"

#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "UISystem/InputField/InputCharacterRules.h"

#include <algorithm>
#include <string>

namespace
{
// No composition string counts as length 0, so callers can add the result without a test.
int32_t CompositionLength()
{
    corvane::String* composition = KestrumEngine::Input::get_compositionString();
    return composition == nullptr ? 0 : composition->GetLength();
}

bool IsWordSeparator(char16_t ch)
{
    return input_rules::kWordSeparators.find(ch) != std::u16string_view::npos;
}
}

// Reading is shifted and writing is not: with a stored 3 and 2 unfinished characters this returns
// 5. The result can therefore lie past the end of m_Text, and code that indexes the text has to
// bound it first.
int32_t InputField::CaretPosition()
{
    return m_CaretPosition + CompositionLength();
}

// Accepts any value: -1 becomes 0, and anything past the end becomes the length, which is the
// place after the last character. The move methods rely on this and pass targets without checking
// them.
void InputField::SetCaretPosition(int32_t value)
{
    m_CaretPosition = std::clamp(value, 0, m_Text->GetLength());
}

int32_t InputField::CaretSelectPosition()
{
    return m_CaretSelectPosition + CompositionLength();
}

void InputField::SetCaretSelectPosition(int32_t value)
{
    m_CaretSelectPosition = std::clamp(value, 0, m_Text->GetLength());
}

// Equal ends give SelectedRange an empty range.
void InputField::SetBothCaretPositions(int32_t value)
{
    SetCaretSelectPosition(value);
    SetCaretPosition(value);
}

// Goes through the two guarded setters, so a call made during a composition leaves both ends where
// they are.
void InputField::set_caretPosition(int32_t value)
{
    set_selectionAnchorPosition(value);
    set_selectionFocusPosition(value);
}

void InputField::set_selectionAnchorPosition(int32_t value)
{
    // The anchor stays where the input method's uncommitted text is being written.
    if (CompositionLength() != 0)
        return;
    SetCaretPosition(value);
}

void InputField::set_selectionFocusPosition(int32_t value)
{
    // The moving end is held for as long as the anchor, so a composition cannot turn into a
    // selection halfway through.
    if (CompositionLength() != 0)
        return;
    SetCaretSelectPosition(value);
}

// With shift the anchor stays, which selects from it back to the start of the text.
void InputField::MoveTextStart(bool shift)
{
    if (shift)
    {
        SetCaretSelectPosition(0);
    }
    else
    {
        SetCaretPosition(0);
        SetCaretSelectPosition(CaretPosition());
    }
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift)
{
    const int32_t end = m_Text->GetLength();
    if (shift)
    {
        SetCaretSelectPosition(end);
    }
    else
    {
        SetCaretPosition(end);
        // The value read back may count unfinished text in, but the setter clamps it to the
        // length, so both ends meet at the end of the text.
        SetCaretSelectPosition(CaretPosition());
    }
    UpdateLabel();
}

// The anchor goes to the end and the moving end to 0. The label is not refreshed here;
// ReceiveSelectedUpdate does that once its events are handled.
void InputField::SelectAll()
{
    SetCaretPosition(m_Text->GetLength());
    SetCaretSelectPosition(0);
}

// Returns the index just after the next separator, or the length if there is none. The scan starts
// one past the caret, so a separator directly at the caret is not looked at. If a space is a
// separator, "ab cd" with the caret at 0 finds it at 2 and returns 3.
int32_t InputField::NextWordStart()
{
    const int32_t length = m_Text->GetLength();
    const int32_t from = CaretSelectPosition() + 1;
    if (from >= length)
        return length;
    const char16_t* chars = m_Text->GetChars();
    for (int32_t i = from; i < length; ++i)
        if (IsWordSeparator(chars[i]))
            return i + 1;
    return length;
}

// Starting two back skips the separator directly before the caret, so a caret at a word's start
// goes on to the word before. If a space is a separator, "ab cd" gives 3 from caret 5 and 0 from
// caret 3.
int32_t InputField::PreviousWordStart()
{
    const int32_t from = CaretSelectPosition() - 2;
    if (from < 0)
        return 0;
    const char16_t* chars = m_Text->GetChars();
    // The caret counts unfinished text in and may lie past the committed text, so the scan starts
    // no later than the last character. With an empty text it starts at -1 and the loop does not
    // run.
    for (int32_t i = std::min(from, m_Text->GetLength() - 1); i >= 0; --i)
        if (IsWordSeparator(chars[i]))
            return i + 1;
    return 0;
}

void InputField::MoveCaretTo(int32_t target, bool shift)
{
    // Shift moves only the moving end, growing or shrinking the selection.
    if (shift)
        SetCaretSelectPosition(target);
    else
        SetBothCaretPositions(target);
}

// Moves without shift first drop a selection onto its start (back) or end (forward).
bool InputField::CollapseSelection(bool shift, bool forward)
{
    // False tells the caller that nothing was collapsed and the move itself is still to be made.
    if (!get_hasSelection() || shift)
        return false;
    const int32_t anchor = CaretPosition();
    const int32_t moving = CaretSelectPosition();
    // The ends may stand in either order. With 2 and 5, a move back lands on 2 and a move forward
    // on 5.
    SetBothCaretPositions(forward ? std::max(anchor, moving) : std::min(anchor, moving));
    return true;
}

// Dropping a selection uses up the key press: the caret lands on the selection's start and goes no
// further.
void InputField::MoveLeft(bool shift, bool word)
{
    if (CollapseSelection(shift, false))
        return;
    // At the start of the text the target is -1, which the setters clamp to 0.
    MoveCaretTo(word ? PreviousWordStart() : CaretSelectPosition() - 1, shift);
}

void InputField::MoveRight(bool shift, bool word)
{
    if (CollapseSelection(shift, true))
        return;
    MoveCaretTo(word ? NextWordStart() : CaretSelectPosition() + 1, shift);
}

// Unlike MoveLeft, this ignores the result of CollapseSelection: the selection drops onto its
// start and the caret still goes up from there. A single line has no line above, so the caret goes
// to the start of the text.
void InputField::MoveUp(bool shift, bool toFirst)
{
    CollapseSelection(shift, false);
    MoveCaretTo(get_multiLine() ? LineUpPosition(CaretSelectPosition(), toFirst) : 0, shift);
}

// Starts from the selection's end and then still moves down; on a single line it goes to the end
// of the text.
void InputField::MoveDown(bool shift, bool toLast)
{
    CollapseSelection(shift, true);
    MoveCaretTo(get_multiLine() ? LineDownPosition(CaretSelectPosition(), toLast) : m_Text->GetLength(), shift);
}

std::pair<int32_t, int32_t> InputField::SelectedRange()
{
    // The positions count the composition in; the range stays inside the committed text.
    const int32_t length = m_Text->GetLength();
    const int32_t first = std::clamp(std::min(CaretPosition(), CaretSelectPosition()), 0, length);
    const int32_t last = std::clamp(std::max(CaretPosition(), CaretSelectPosition()), 0, length);
    // The range is half open: last is the index after the final selected character, so last -
    // first is its length.
    return {first, last};
}

// Puts a new string in place and leaves the old one unchanged, which is why m_TextBeforeEdit can
// keep the earlier text by reference. The caret ends are not touched here, so callers move them
// afterwards.
void InputField::ReplaceText(std::u16string_view text)
{
    m_Text = corvane::String::NewUtf16(text.data(), text.size());
}

// The index must lie inside the text. One UTF-16 unit is removed, so a character stored as a
// surrogate pair takes two calls.
void InputField::RemoveCharacterAt(int32_t index)
{
    std::u16string text(m_Text->GetChars(), static_cast<size_t>(m_Text->GetLength()));
    text.erase(static_cast<size_t>(index), 1);
    ReplaceText(text);
}

// Sends no change notice and leaves the label as it is; the callers do both where needed. With
// ends 2 and 5 it erases three characters and brings the end at 5 back to 2.
void InputField::DeleteSelection()
{
    if (m_ReadOnly || !get_hasSelection())
        return;
    // Read before the text is replaced, because the range is clamped to the length of the current
    // text.
    const auto [first, last] = SelectedRange();
    std::u16string text(m_Text->GetChars(), static_cast<size_t>(m_Text->GetLength()));
    text.erase(static_cast<size_t>(first), static_cast<size_t>(last - first));
    ReplaceText(text);
    // The end that was further on moves back onto the other, read as the caret shows it: with the
    // input method's unfinished text counted in.
    if (CaretPosition() < CaretSelectPosition())
        SetCaretSelectPosition(CaretPosition());
    else
        SetCaretPosition(CaretSelectPosition());
}

void InputField::Backspace()
{
    if (m_ReadOnly)
        return;
    if (get_hasSelection())
    {
        DeleteSelection();
    }
    else
    {
        const int32_t caret = CaretPosition();
        // At the start there is nothing to remove, and leaving here also avoids a change notice
        // for an unchanged text.
        if (caret <= 0)
            return;
        RemoveCharacterAt(caret - 1);
        SetBothCaretPositions(caret - 1);
    }
    SendValueChangedAndUpdateLabel();
}

void InputField::ForwardDelete()
{
    if (m_ReadOnly)
        return;
    if (get_hasSelection())
    {
        DeleteSelection();
    }
    else
    {
        const int32_t caret = CaretPosition();
        if (caret >= m_Text->GetLength())
            return;
        // The caret keeps its index, since the following text slides back onto it.
        RemoveCharacterAt(caret);
    }
    SendValueChangedAndUpdateLabel();
}

void InputField::Insert(char16_t ch)
{
    if (m_ReadOnly)
        return;
    // A typed character replaces the selection. Deleting first also frees room under the character
    // limit, so a full field can still take a character over a selection.
    DeleteSelection();
    // A limit of 0 or less means no limit.
    if (m_CharacterLimit > 0 && m_Text->GetLength() >= m_CharacterLimit)
        return;
    std::u16string text(m_Text->GetChars(), static_cast<size_t>(m_Text->GetLength()));
    // Uses the stored position, not CaretPosition(), because the unfinished text counted by the
    // latter is not part of m_Text.
    text.insert(static_cast<size_t>(std::clamp(m_CaretPosition, 0, m_Text->GetLength())), 1, ch);
    ReplaceText(text);
    SetBothCaretPositions(CaretPosition() + 1);
    SendValueChanged();
}

void InputField::Append(char16_t input)
{
    // Where an on-screen keyboard is supported, text comes in through TakeKeyboardText instead.
    if (m_ReadOnly || KestrumEngine::TouchScreenKeyboard::get_isSupported())
        return;
    // A validation callback takes the place of the built-in rule; the two are not combined. Either
    // may swap the character for another or return 0 to refuse it.
    if (m_OnValidateInput != nullptr)
        input = m_OnValidateInput->Invoke(m_Text, CaretPosition(), input);
    else if (m_CharacterValidation != InputCharacterValidation::None)
        input = Validate(m_Text, CaretPosition(), input);
    if (input == 0)
        return;
    Insert(input);
}

// Pasted text goes in one character at a time, so validation and the limit apply to each, and
// listeners get a notice for each character inserted. A selection is replaced by the first one
// accepted.
void InputField::Append(corvane::String* input)
{
    if (m_ReadOnly || KestrumEngine::TouchScreenKeyboard::get_isSupported() || input == nullptr)
        return;
    const char16_t* chars = input->GetChars();
    for (int32_t i = 0; i < input->GetLength(); ++i)
    {
        const char16_t ch = chars[i];
        // Control characters below the space are dropped, except tab and the two line break
        // characters.
        if (ch >= u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r')
            Append(ch);
    }
}

corvane::String* InputField::GetSelectedString()
{
    if (!get_hasSelection())
        return corvane::String::Empty();
    const auto [first, last] = SelectedRange();
    // Substring takes a start and a length: ends 1 and 4 give Substring(1, 3).
    return m_Text->Substring(first, last - first);
}
