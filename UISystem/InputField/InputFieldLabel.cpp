/*
 * Turns the text, the unfinished input and the caret into the part of the text the label shows.
 * UpdateLabel lays out the full string in the field's own generator, AdjustVisibleRange uses that
 * layout to move m_DrawStart and m_DrawEnd so that the caret is in view, and the label receives
 * the slice between them. The moves up and down read the same layout, so they depend on the last
 * UpdateLabel. Indices in this layout count from the start of the full text, whereas those in the
 * label's own layout count from m_DrawStart.
 */
#include "UISystem/InputField/InputField.h"

#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

using KestrumEngine::TextGenerator;
using ui_graphics::Exists;

// Kept apart from the label's generator, which lays out just the visible slice and so cannot tell
// where hidden text would lie.
KestrumEngine::TextGenerator* InputField::get_cachedInputTextGenerator()
{
    if (m_InputTextCache == nullptr)
        m_InputTextCache = TextGenerator::New();
    return m_InputTextCache;
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    // The editing methods read m_Text without a null test, so it has to hold a string from here
    // on.
    if (m_Text == nullptr)
        m_Text = corvane::String::Empty();
    m_DrawStart = 0;
    m_DrawEnd = m_Text->GetLength();
    if (Exists(m_CachedInputRenderer))
        m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(),
                                           KestrumEngine::Texture2D::get_whiteTexture());
    if (Exists(m_TextComponent))
    {
        ListenToLabel(true);
        UpdateLabel();
    }
}

void InputField::ListenToLabel(bool listen)
{
    // A new label layout moves the caret, and a label changed from outside shows the field's text again.
    for (const char* method : {"MarkCaretGeometryDirty", "UpdateLabel"})
    {
        // The methods are looked up by name, so renaming either one means changing the list above.
        // Removal builds new delegates; these match the registered ones because delegates compare
        // by target and method.
        auto* listener = static_cast<Graphic::DirtyCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<Graphic::DirtyCallback>(), this, *corvane::ClassOf<InputField>().FindMethod(method, 0)));
        if (listen)
            m_TextComponent->RegisterDirtyVerticesCallback(listener);
        else
            m_TextComponent->UnregisterDirtyVerticesCallback(listener);
    }
}

void InputField::UpdateLabel()
{
    if (!Exists(m_TextComponent) || m_TextComponent->get_font() == nullptr || m_PreventFontCallback)
        return;
    // Laying the text out can make the font tell every text that uses it, which calls back here.
    m_PreventFontCallback = true;
    std::u16string full(m_Text->GetChars(), static_cast<size_t>(m_Text->GetLength()));
    // The unfinished text is drawn at the caret without entering m_Text. With "abcd", caret 2 and
    // composition "xy" the string is "abxycd", and CaretPosition() reads 4, just after the "xy".
    corvane::String* composition = KestrumEngine::Input::get_compositionString();
    if (!corvane::String::IsNullOrEmpty(composition))
        full.insert(static_cast<size_t>(std::clamp(m_CaretPosition, 0, m_Text->GetLength())), composition->GetChars(),
                    static_cast<size_t>(composition->GetLength()));
    // One mask character stands for each UTF-16 unit, so caret and range indices fit the masked
    // text as well.
    std::u16string display = m_InputType == InputKind::Password ? std::u16string(full.size(), m_AsteriskChar) : full;
    // Unfinished text counts too, so the placeholder goes as soon as a composition starts.
    const bool empty = full.empty();
    if (Exists(m_Placeholder))
        m_Placeholder->set_enabled(empty);
    // Outside an edit there is no caret to follow, so the range goes back to the whole text.
    if (!m_AllowInput)
    {
        m_DrawStart = 0;
        m_DrawEnd = m_Text->GetLength();
    }
    if (!empty)
    {
        const KestrumEngine::Rect rect = m_TextComponent->get_rectTransform()->get_rect();
        KestrumEngine::TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(rect.get_size());
        // The layout has to run on past the label's rectangle, because scrolling needs the
        // positions of characters that are not in view.
        settings.allowOutOfBounds = true;
        get_cachedInputTextGenerator()->Populate(corvane::String::NewUtf16(display.data(), display.size()), settings);
        // Must follow Populate, whose lines and character widths it measures.
        AdjustVisibleRange(CaretSelectPosition());
        // The range may date from a longer text, so both bounds are cut to the current string and
        // the end is kept at or after the start; substr would throw on a start past the end.
        const auto start = static_cast<size_t>(std::clamp(m_DrawStart, 0, static_cast<int32_t>(display.size())));
        const auto end = std::max(start, std::min(static_cast<size_t>(std::max(m_DrawEnd, 0)), display.size()));
        display = display.substr(start, end - start);
        ShowCaret();
    }
    m_TextComponent->set_text(corvane::String::NewUtf16(display.data(), display.size()));
    MarkCaretGeometryDirty();
    // Any return added between setting this flag and clearing it would block every later update of
    // the label.
    m_PreventFontCallback = false;
}

int32_t InputField::LineOf(TextGenerator* layout, int32_t index)
{
    auto* lines = layout->get_lines();
    const int32_t count = lines->get_Count();
    for (int32_t line = 0; line < count - 1; ++line)
        if (lines->get_Item(line + 1).startCharIdx > index)
            return line;
    return std::max(count - 1, 0);
}

// Reads the field's own layout and clamps the line number, so a line out of range gives the
// nearest line's start.
int32_t InputField::LineStart(int32_t line)
{
    auto* lines = get_cachedInputTextGenerator()->get_lines();
    if (lines->get_Count() == 0)
        return 0;
    return lines->get_Item(std::clamp(line, 0, lines->get_Count() - 1)).startCharIdx;
}

int32_t InputField::LineEnd(TextGenerator* layout, int32_t line)
{
    auto* lines = layout->get_lines();
    line = std::max(line, 0);
    if (line + 1 < lines->get_Count())
        return lines->get_Item(line + 1).startCharIdx - 1;
    return layout->get_visibleCharacterCount();
}

int32_t InputField::LineUpPosition(int32_t index, bool toFirst)
{
    TextGenerator* generator = get_cachedInputTextGenerator();
    auto* characters = generator->get_characters();
    // An index the layout does not cover has no position to start from, so the caret goes to the
    // start of the text.
    if (index > generator->get_visibleCharacterCount() || index >= characters->get_Count())
        return 0;
    const float x = characters->get_Item(index).cursorPos.x;
    const int32_t line = LineOf(generator, index);
    // There is no line above the first: the caret goes to the text's start if toFirst is set and
    // stays put otherwise.
    if (line <= 0)
        return toFirst ? 0 : index;
    const int32_t lineStart = LineStart(line);
    // Picks the first character at or right of the caret's x. If the line above is too short for
    // that, the caret goes to its last index, lineStart - 1.
    for (int32_t i = LineStart(line - 1); i < lineStart - 1; ++i)
        if (characters->get_Item(i).cursorPos.x >= x)
            return i;
    return lineStart - 1;
}

int32_t InputField::LineDownPosition(int32_t index, bool toLast)
{
    TextGenerator* generator = get_cachedInputTextGenerator();
    auto* characters = generator->get_characters();
    // At or past the last laid-out character there is nothing below, so the result is the end of
    // the text.
    if (index >= generator->get_visibleCharacterCount() || index >= characters->get_Count())
        return m_Text->GetLength();
    const float x = characters->get_Item(index).cursorPos.x;
    const int32_t line = LineOf(generator, index);
    if (line + 1 >= generator->get_lines()->get_Count())
        return toLast ? m_Text->GetLength() : index;
    const int32_t end = LineEnd(generator, line + 1);
    // The same search by x as in LineUpPosition, on the line below; a shorter line gives its end.
    for (int32_t i = LineStart(line + 1); i < end && i < characters->get_Count(); ++i)
        if (characters->get_Item(i).cursorPos.x >= x)
            return i;
    return end;
}

void InputField::AdjustVisibleRange(int32_t caret)
{
    TextGenerator* generator = get_cachedInputTextGenerator();
    auto* lines = generator->get_lines();
    const int32_t lineCount = lines->get_Count();
    // Without a layout there is nothing to measure, and the range stays as it was.
    if (lineCount == 0)
        return;
    const KestrumEngine::Vector2 extents = generator->get_rectExtents().get_size();
    auto top = [&](int32_t line) { return lines->get_Item(line).topY; };
    // Y falls towards the bottom, so a line's lower edge is its top minus its height, and top
    // minus bottom gives the height of a block of lines.
    auto bottomOf = [&](int32_t line) { return top(line) - static_cast<float>(lines->get_Item(line).height); };
    if (get_multiLine())
    {
        const int32_t caretLine = LineOf(generator, caret);
        if (caret > m_DrawEnd)
        {
            // Scrolled down: the caret's line is the last shown, with as many above as fit.
            m_DrawEnd = LineEnd(generator, caretLine);
            const float bottom = bottomOf(caretLine);
            int32_t first = caretLine;
            while (first > 0 && top(first - 1) - bottom <= extents.y)
                --first;
            m_DrawStart = LineStart(first);
            return;
        }
        // Scrolled up: the caret's line becomes the first one shown.
        if (caret < m_DrawStart)
            m_DrawStart = LineStart(caretLine);
        int32_t first = LineOf(generator, m_DrawStart);
        int32_t last = first;
        const float firstTop = top(first);
        float bottom = bottomOf(last);
        while (last < lineCount - 1)
        {
            // Measures the next line before taking it in. If it does not fit, bottom keeps that
            // line's edge, and the upward loop below then adds nothing.
            bottom = bottomOf(last + 1);
            if (firstTop - bottom > extents.y)
                break;
            ++last;
        }
        m_DrawEnd = LineEnd(generator, last);
        while (first > 0 && top(first - 1) - bottom <= extents.y)
            --first;
        m_DrawStart = LineStart(first);
        return;
    }
    auto* characters = generator->get_characters();
    const int32_t visible = std::min(generator->get_visibleCharacterCount(), characters->get_Count());
    auto widthOf = [&](int32_t i) { return characters->get_Item(i).charWidth; };
    m_DrawEnd = std::min(m_DrawEnd, visible);
    // The caret may lie past what was laid out, and the width lookups below need indices inside
    // the character list.
    caret = std::min(caret, visible);
    float width = 0.0f;
    if (caret > m_DrawEnd || (caret == m_DrawEnd && m_DrawStart > 0))
    {
        // Scrolled right: the caret ends the shown range, with as many before it as fit.
        m_DrawEnd = caret;
        m_DrawStart = caret;
        // With characters 10 wide and 35 available, a caret at 8 takes in 7, 6 and 5, so the range
        // starts at 5.
        for (int32_t i = caret - 1; i >= 0 && width + widthOf(i) <= extents.x; --i)
        {
            width += widthOf(i);
            m_DrawStart = i;
        }
    }
    else
    {
        // A caret left of the range pulls the start back to itself. The end is then counted anew
        // from the start by the loop below.
        m_DrawStart = std::min(m_DrawStart, caret);
        m_DrawEnd = m_DrawStart;
    }
    // Fills the remaining width to the right. After a scroll to the right, width already holds the
    // characters before the caret, so the sum covers the whole range.
    while (m_DrawEnd < visible)
    {
        width += widthOf(m_DrawEnd);
        if (width > extents.x)
            break;
        ++m_DrawEnd;
    }
}
