/*
 * Lays a text out again to produce caret stops, character boxes or caret and selection quads, and
 * finds the character for a point. The three builders walk the text with a pen whose y grows
 * downward and is negated when stored, skip tags, and wrap at wrapWidth. Finished lines go through
 * AlignLine when the alignment is not Left. The builders read the derived metrics without
 * refreshing them, so RefreshMetrics must have run for the current settings. FindCharacterInBoxes
 * fits the output of BuildCharacterBoxes, and FindNearestCharacter that of BuildCaretStops.
 */
#include "ScriptAPI/Math/Mathf.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Text/KitSymbol.h"
#include "WidgetKit/Text/ZindleText.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector3;

namespace zindle_text_caret
{
// Gives null or empty text one character to lay out, so the builders' loops run at least once.
corvane::String* OrPlaceholder(corvane::String* text)
{
    if (!corvane::String::IsNullOrEmpty(text))
        return text;
    // The array size counts the terminator, so 1 is taken off: two char16_t elements give a length
    // of 1.
    return corvane::String::NewUtf16(ZindleText::kPlaceholder, sizeof(ZindleText::kPlaceholder) / sizeof(char16_t) - 1);
}

// Corners run lower left, upper left, upper right, lower right. The highlight code adds its
// corners by hand in this same order.
void AddQuad(ZindleText::Points* points, float x0, float y0, float x1, float y1)
{
    points->Add(Vector3(x0, y0, 0.0f));
    points->Add(Vector3(x0, y1, 0.0f));
    points->Add(Vector3(x1, y1, 0.0f));
    points->Add(Vector3(x1, y0, 0.0f));
}
}

using zindle_text_caret::OrPlaceholder;

// Adds one index per point, so the two lists must stay in step. A visible character gets a stop
// before it and one after it, so inner positions appear twice: "ab" on one line yields indices 0,
// 1, 1, 2.
void ZindleText::BuildCaretStops(corvane::String* text, Points* points, Indices* indices)
{
    text = OrPlaceholder(text);
    // Must come before the loop, since a character the engine font has no info for measures 0 and
    // is skipped.
    RequestGlyphs(text);
    float x = 0.0f;
    float y = 0.0f;
    int32_t previous = 0;
    int32_t lineStart = points->count;
    // Stops sit at mid-height of their row, so the nearest y picks the row: at size 20 and line
    // height 24 the first two rows lie at -10 and -34.
    const float half = static_cast<float>(textSize) * glyphScale * 0.5f;
    const int32_t n = text->GetLength();
    const auto alignLine = [&]() {
        // x already includes the spacing after the last character, which is not part of the line's
        // visible width. The lambda reads x by reference, so it has to run before x is reset.
        if (textAlignment != TextAlign::Left && points->count > lineStart)
            AlignLine(points, lineStart, x - printCharSpacing);
        lineStart = points->count;
    };
    for (int32_t i = 0; i < n; ++i)
    {
        points->Add(Vector3(x, -y - half, 0.0f));
        indices->Add(i);
        const int32_t ch = text->GetChars()[i];
        if (ch == '\n')
        {
            alignLine();
            x = 0.0f;
            y += printLineHeight;
            previous = 0;
            continue;
        }
        if (ch < 32)
        {
            previous = 0;
            continue;
        }
        if (parseMarkup)
        {
            int32_t after = i;
            if (ConsumeTag(text, after))
            {
                // The loop's own increment then lands on the first character after the tag.
                // previous is kept, so kerning works across a tag.
                i = after - 1;
                continue;
            }
        }
        KitSymbol* symbol = nullptr;
        const float width = AdvanceAt(text, i, previous, symbol);
        if (width == 0.0f && symbol == nullptr)
            continue;
        // The stop before this character is already on the old line; only the one after it goes to
        // the new line. With widths of 10 and wrapWidth 25, the third character ends at 30 and
        // wraps, and its end stop is at x 10 one row down.
        if (KitMath::RoundHalfEven(x + width) > wrapWidth)
        {
            if (x == 0.0f)
                return;
            alignLine();
            x = width;
            y += printLineHeight;
        }
        else
            x += width;
        points->Add(Vector3(x, -y - half, 0.0f));
        indices->Add(i + 1);
        if (symbol != nullptr)
        {
            i += symbol->get_length() - 1;
            previous = 0;
        }
        else
            previous = ch;
    }
    alignLine();
}

// Adds two points per index, the lower left and upper right corners, so box k uses points 2k and
// 2k + 1. Line breaks, control characters and tags get no box.
void ZindleText::BuildCharacterBoxes(corvane::String* text, Points* points, Indices* indices)
{
    text = OrPlaceholder(text);
    RequestGlyphs(text);
    float x = 0.0f;
    float y = 0.0f;
    int32_t previous = 0;
    int32_t lineStart = points->count;
    const float size = static_cast<float>(textSize) * glyphScale;
    const int32_t n = text->GetLength();
    const auto alignLine = [&]() {
        if (textAlignment != TextAlign::Left && points->count > lineStart)
            AlignLine(points, lineStart, x - printCharSpacing);
        lineStart = points->count;
    };
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t ch = text->GetChars()[i];
        if (ch == '\n')
        {
            alignLine();
            y += printLineHeight;
            x = 0.0f;
            previous = 0;
            continue;
        }
        if (ch < 32)
        {
            previous = 0;
            continue;
        }
        if (parseMarkup)
        {
            int32_t after = i;
            if (ConsumeTag(text, after))
            {
                i = after - 1;
                continue;
            }
        }
        KitSymbol* symbol = nullptr;
        const float width = AdvanceAt(text, i, previous, symbol);
        if (width == 0.0f && symbol == nullptr)
            continue;
        const float x2 = x + width;
        if (KitMath::RoundHalfEven(x2) > wrapWidth)
        {
            // A character that does not fit at the start of a line would never fit, so layout ends
            // here. This also stops the retry below from looping forever.
            if (x == 0.0f)
                return;
            alignLine();
            y += printLineHeight;
            x = 0.0f;
            previous = 0;
            // Steps back so that the loop's increment visits the same character again, now at x 0
            // and without kerning against the previous line.
            --i;
            continue;
        }
        indices->Add(i);
        points->Add(Vector3(x, -y - size, 0.0f));
        points->Add(Vector3(x2, -y, 0.0f));
        x = x2;
        if (symbol != nullptr)
        {
            i += symbol->get_length() - 1;
            previous = 0;
        }
        else
            previous = ch;
    }
    alignLine();
}

// Either output list may be null, and that part is then left out. The caret stands at end,
// whichever way the selection runs, while the highlight covers the half-open range from the
// smaller index up to the larger.
void ZindleText::BuildCaretAndSelection(corvane::String* text, int32_t start, int32_t end, Points* caret,
                                        Points* highlight)
{
    text = OrPlaceholder(text);
    RequestGlyphs(text);
    const int32_t caretAt = end;
    const int32_t selectionStart = Mathf::Min(start, end);
    const int32_t selectionEnd = Mathf::Max(start, end);
    float x = 0.0f;
    float y = 0.0f;
    const float size = static_cast<float>(textSize) * glyphScale;
    int32_t previous = 0;
    bool caretDone = false;
    bool caretLineOpen = false;
    int32_t caretFirst = caret != nullptr ? caret->count : 0;
    bool highlighting = false;
    int32_t highlightLine = highlight != nullptr ? highlight->count : 0;
    Vector3 lastLow(0.0f, 0.0f, 0.0f);
    Vector3 lastHigh(0.0f, 0.0f, 0.0f);
    const auto placeCaret = [&]() {
        caretFirst = caret->count;
        zindle_text_caret::AddQuad(caret, x - 1.0f, -y - size, x + 1.0f, -y);
        caretDone = true;
        caretLineOpen = true;
    };
    const auto closeCaretLine = [&]() {
        if (caret != nullptr && caretLineOpen)
        {
            if (textAlignment != TextAlign::Left)
                AlignLine(caret, caretFirst, x - printCharSpacing);
            caretLineOpen = false;
        }
    };
    // Must run while x and y still describe the line being closed. It completes an open quad from
    // the last character's right edge; if none is open but the line break is selected, it adds a
    // strip 2 units wide so the break is visible.
    const auto closeHighlightLine = [&](bool lineBreakSelected) {
        if (highlight == nullptr)
            return;
        if (highlighting)
        {
            highlight->Add(lastHigh);
            highlight->Add(lastLow);
        }
        else if (lineBreakSelected)
            zindle_text_caret::AddQuad(highlight, x, -y - size, x + 2.0f, -y);
        highlighting = false;
        if (textAlignment != TextAlign::Left && highlight->count > highlightLine)
            AlignLine(highlight, highlightLine, x - printCharSpacing);
        highlightLine = highlight->count;
    };
    const int32_t n = text->GetLength();
    for (int32_t i = 0; i < n; ++i)
    {
        // Testing for at or past the index, not equality, catches a caret inside a skipped tag:
        // with a tag at 0 to 2 and the caret at 1, it is placed when the loop reaches 3.
        if (caret != nullptr && !caretDone && caretAt <= i)
            placeCaret();
        const int32_t ch = text->GetChars()[i];
        if (ch == '\n')
        {
            closeCaretLine();
            closeHighlightLine(i >= selectionStart && i < selectionEnd);
            y += printLineHeight;
            x = 0.0f;
            previous = 0;
            continue;
        }
        if (ch < 32)
        {
            previous = 0;
            continue;
        }
        if (parseMarkup)
        {
            int32_t after = i;
            if (ConsumeTag(text, after))
            {
                i = after - 1;
                continue;
            }
        }
        KitSymbol* symbol = symbolsActive ? MatchSymbolAt(text, i, n) : nullptr;
        // Measured without spacing, unlike AdvanceAt, so that the highlight can end at the
        // character's own edge.
        const float width =
            symbol != nullptr ? static_cast<float>(symbol->advance) * glyphScale : MeasureGlyph(ch, previous);
        if (width == 0.0f)
            continue;
        float left = x;
        float right = x + width;
        float bottom = -y - size;
        float top = -y;
        if (KitMath::RoundHalfEven(right + printCharSpacing) > wrapWidth)
        {
            if (x == 0.0f)
                return;
            closeCaretLine();
            closeHighlightLine(false);
            // Moves the character to the next row before x is cleared, because right still
            // contains the old pen position: x 40 and width 10 give right 50, which becomes 10.
            left = 0.0f;
            right -= x;
            bottom -= printLineHeight;
            top -= printLineHeight;
            x = 0.0f;
            y += printLineHeight;
        }
        x = left + width + printCharSpacing;
        if (highlight != nullptr)
        {
            const bool inside = i >= selectionStart && i < selectionEnd;
            // A wrap has already closed the old row's quad and cleared highlighting, so a selected
            // character opens a new quad on its new row.
            if (!inside && highlighting)
            {
                highlight->Add(lastHigh);
                highlight->Add(lastLow);
                highlighting = false;
            }
            else if (inside && !highlighting)
            {
                highlight->Add(Vector3(left, bottom, 0.0f));
                highlight->Add(Vector3(left, top, 0.0f));
                highlighting = true;
            }
        }
        // Saved after the checks above, so a quad closed by a wrap or by the first unselected
        // character ends at the preceding character.
        lastLow = Vector3(right, bottom, 0.0f);
        lastHigh = Vector3(right, top, 0.0f);
        previous = ch;
    }
    if (caret != nullptr)
    {
        // Reached when the caret index lies at or beyond the end of the text; the caret then goes
        // to the final pen position.
        if (!caretDone)
            placeCaret();
        closeCaretLine();
    }
    if (highlight != nullptr)
    {
        if (highlighting)
        {
            highlight->Add(lastHigh);
            highlight->Add(lastLow);
        }
        else if (selectionEnd == n && selectionStart < n)
            zindle_text_caret::AddQuad(highlight, x, -y - size, x + 2.0f, -y);
        highlighting = false;
        if (textAlignment != TextAlign::Left && highlight->count > highlightLine)
            AlignLine(highlight, highlightLine, x - printCharSpacing);
    }
}

// Edges count as inside, and the earlier box wins where two touch. A miss returns 0, the same
// value as a hit on index 0.
int32_t ZindleText::FindCharacterInBoxes(Points* points, Indices* indices, float x, float y)
{
    for (int32_t box = 0; box * 2 + 1 < points->count && box < indices->count; ++box)
    {
        const Vector3 low = points->GetAt(box * 2);
        const Vector3 high = points->GetAt(box * 2 + 1);
        if (x >= low.x && x <= high.x && y >= low.y && y <= high.y)
            return indices->GetAt(box);
    }
    return 0;
}

// The vertical distance decides first, and the horizontal one only among points equally near in y.
// For stops (0, -8) and (5, -24), the point (5, -10) picks the first, although the second matches
// in x. On a full tie the earlier stop stays; empty lists give 0.
int32_t ZindleText::FindNearestCharacter(Points* points, Indices* indices, float x, float y)
{
    float bestY = 3.4e38f;
    float bestX = 3.4e38f;
    int32_t best = 0;
    for (int32_t i = 0; i < points->count && i < indices->count; ++i)
    {
        const Vector3 p = points->GetAt(i);
        const float dy = Mathf::Abs(y - p.y);
        if (dy > bestY)
            continue;
        const float dx = Mathf::Abs(x - p.x);
        if (dy < bestY || dx < bestX)
        {
            bestY = dy;
            bestX = dx;
            best = indices->GetAt(i);
        }
    }
    return best;
}
