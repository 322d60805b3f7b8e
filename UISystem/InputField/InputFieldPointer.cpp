// The input field under the pointer: a press on a focused field places the caret at the character
// nearest the pointer on the label's own layout.

#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/InputField/InputField.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::TextGenerator;
using KestrumEngine::Vector2;
using ui_graphics::Exists;

// An open on-screen keyboard rules the pointer out, since TakeKeyboardText keeps the caret at the
// end of the text.
bool InputField::MayDrag(PointerEventRecord* eventData)
{
    return IsActive() && IsInteractable() && corvane::Required(eventData).get_button() == PointerButton::Left &&
           Exists(m_TextComponent) && m_Keyboard == nullptr;
}

void InputField::HandlePointerDown(PointerEventRecord* eventData)
{
    if (!MayDrag(eventData))
        return;
    if (EventSystem* events = EventSystem::get_current(); Exists(events))
        events->SetSelectedObject(get_gameObject(), eventData);
    // Taken before the base class handles the press. A press that finds the field unfocused places
    // no caret.
    const bool wasFocused = get_isFocused();
    Selectable::HandlePointerDown(eventData);
    // With an on-screen keyboard a press only asks for the edit to open, through HandleSelect, and
    // places no caret.
    if (KestrumEngine::TouchScreenKeyboard::get_isSupported() && (m_Keyboard == nullptr || !m_Keyboard->get_active()))
    {
        HandleSelect(eventData);
        return;
    }
    if (wasFocused)
    {
        Vector2 local(0.0f, 0.0f);
        KestrumEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            m_TextComponent->get_rectTransform(), eventData->get_position(), eventData->get_pressCamera(), local);
        // The label holds just the visible slice, so its indices are moved by the slice's start:
        // character 3 of a slice that starts at 5 is index 8 of the text.
        SetBothCaretPositions(CharacterIndexAt(local) + m_DrawStart);
    }
    UpdateLabel();
    eventData->Use();
}

// Between two lines a point belongs to the nearer one; above the first it is line -1, below the
// last the line count.
int32_t InputField::LabelLineAt(float y, TextGenerator* layout, float pixelsPerUnit)
{
    if (!get_multiLine())
        return 0;
    // Line positions in the layout are in pixels, so the point is scaled to match them.
    const float scaled = y * pixelsPerUnit;
    float lastBottom = 0.0f;
    auto* lines = layout->get_lines();
    for (int32_t i = 0; i < lines->get_Count(); ++i)
    {
        const KestrumEngine::UILineInfo line = lines->get_Item(i);
        // The point lies above this line and was not inside the one before. With the previous
        // bottom at -10 and this top at -14 the middle is -12: a point at -11 belongs to the line
        // before, one at -13 to this line.
        if (scaled > line.topY)
            return scaled > line.topY - 0.5f * (line.topY - lastBottom) ? i - 1 : i;
        if (scaled > line.topY - static_cast<float>(line.height))
            return i;
        lastBottom = line.topY - static_cast<float>(line.height);
    }
    return lines->get_Count();
}

int32_t InputField::CharacterIndexAt(Vector2 localPoint)
{
    // Uses the label's own layout, because the pointer is over the slice that is drawn and not
    // over the full text.
    TextGenerator* layout = m_TextComponent->get_cachedTextGenerator();
    const int32_t lineCount = layout->get_lineCount();
    if (lineCount == 0)
        return 0;
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    const int32_t visible = layout->get_visibleCharacterCount();
    const int32_t line = LabelLineAt(localPoint.y, layout, pixelsPerUnit);
    // Above the first line the caret goes to the start of the slice, below the last line to its
    // end.
    if (line < 0)
        return 0;
    if (line >= lineCount)
        return visible;
    auto* lines = layout->get_lines();
    auto* characters = layout->get_characters();
    const int32_t start = lines->get_Item(line).startCharIdx;
    const int32_t end = LineEnd(layout, line);
    for (int32_t i = start; i < end && i < visible; ++i)
    {
        const KestrumEngine::UICharInfo character = characters->get_Item(i);
        // Layout positions are divided back into the units of the local point. For a character at
        // x 10 with width 8, a point at 13 is 3 from the left edge and 5 from the right, so the
        // caret goes before it; a point at 15 goes on to the next character.
        const float x = character.cursorPos.x / pixelsPerUnit;
        // Nearer the character's left edge than its right one.
        if (localPoint.x - x < x + character.charWidth / pixelsPerUnit - localPoint.x)
            return i;
    }
    // Right of every character's middle, the caret goes to the end of the line.
    return end;
}
