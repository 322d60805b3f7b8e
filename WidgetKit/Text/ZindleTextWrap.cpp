/*
 * Works out how text fits the wrap area: its size, the longest ending that fits one line, and a
 * copy with line feeds put in. The methods call RequestGlyphs before they measure, then add up
 * advances from the shared print metrics, which must be set first. Wrap breaks at spaces until it
 * meets an East Asian character and from then on between characters. It keeps tags in its output
 * without counting their width, while MeasureText strips them beforehand.
 */
#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Math/Mathf.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Text/KitSymbol.h"
#include "WidgetKit/Text/ZindleText.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector2;

namespace zindle_text_wrap
{
constexpr int32_t kEastAsianStart = 0x3000;

// A count of zero or less adds nothing, so callers may pass an empty run without checking.
void CopyRun(System::Text::StringBuilder* builder, corvane::String* text, int32_t start, int32_t count)
{
    if (count > 0)
        builder->Append(text->Substring(start, count));
}
}

using zindle_text_wrap::CopyRun;

Vector2 ZindleText::MeasureText(corvane::String* text)
{
    if (corvane::String::IsNullOrEmpty(text))
        return Vector2(0.0f, 0.0f);
    if (parseMarkup)
        text = StripSymbols(text);
    RequestGlyphs(text);
    float x = 0.0f;
    float y = 0.0f;
    float maxX = 0.0f;
    int32_t previous = 0;
    const int32_t n = text->GetLength();
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t ch = text->GetChars()[i];
        if (ch == '\n')
        {
            maxX = Mathf::Max(maxX, x);
            x = 0.0f;
            y += printLineHeight;
            continue;
        }
        if (ch < 32)
            continue;
        KitSymbol* symbol = nullptr;
        const float w = AdvanceAt(text, i, previous, symbol);
        // Characters with no advance are passed over and do not become previous, unless they begin
        // a symbol.
        if (w == 0.0f && symbol == nullptr)
            continue;
        // Breaks before any character, not only between words: with wrapWidth 100, an x of 95 and
        // an advance of 10, a new line starts at x = 10.
        if (KitMath::RoundHalfEven(x + w) > wrapWidth)
        {
            if (x > maxX)
                maxX = x - printCharSpacing;
            y += printLineHeight;
            x = w;
        }
        else
            x += w;
        if (symbol != nullptr)
        {
            i += symbol->get_length() - 1;
            previous = 0;
        }
        else
            previous = ch;
    }
    // y counts finished lines, so the last one is added here: three lines give three times
    // printLineHeight.
    return Vector2(x > maxX ? x - printCharSpacing : maxX, y + printLineHeight);
}

// Returns the index where the longest fitting ending starts, or 0 when the text is empty or there
// is no width to fit.
int32_t ZindleText::FitTailOffset(corvane::String* text)
{
    if (corvane::String::IsNullOrEmpty(text) || wrapWidth < 1)
        return 0;
    EnsureLists();
    RequestGlyphs(text);
    int32_t previous = 0;
    const int32_t n = text->GetLength();
    for (int32_t i = 0; i < n; ++i)
    {
        KitSymbol* symbol = symbolsActive ? MatchSymbolAt(text, i, n) : nullptr;
        if (symbol != nullptr)
        {
            advanceScratch->Add(printCharSpacing + static_cast<float>(symbol->advance) * glyphScale);
            // The whole advance sits on the symbol's first character; zeros for the others give
            // the symbol as many entries as it has characters.
            for (int32_t extra = 1; extra < symbol->get_length(); ++extra)
                advanceScratch->Add(0.0f);
            i += symbol->get_length() - 1;
            previous = 0;
            continue;
        }
        const int32_t ch = text->GetChars()[i];
        const float w = MeasureGlyph(ch, previous);
        if (w != 0.0f)
            advanceScratch->Add(w + printCharSpacing);
        previous = ch;
    }
    float remaining = static_cast<float>(wrapWidth);
    int32_t k = advanceScratch->count;
    // Walks back from the end until the width is used up. With wrapWidth 25 and five advances of
    // 10, remaining goes 15, 5, -5 and k stops at 2.
    while (k > 0 && remaining > 0.0f)
        remaining -= advanceScratch->GetAt(--k);
    advanceScratch->Clear();
    // A negative rest means the last entry taken did not fit, so it is given back: k becomes 3 and
    // two characters remain. A rest of exactly zero keeps it.
    if (remaining < 0.0f)
        ++k;
    return k;
}

corvane::String* ZindleText::FittingTail(corvane::String* text)
{
    const int32_t offset = FitTailOffset(text);
    return text == nullptr ? nullptr : text->Substring(offset);
}

void ZindleText::BreakLine(System::Text::StringBuilder* builder)
{
    const int32_t length = builder->get_Length();
    if (length > 1 && IsSpaceChar(builder->get_Chars(length - 1)))
    {
        // The trailing space is replaced by the line feed, so the line does not end in an unseen
        // space.
        builder->set_Length(length - 1);
        builder->Append(u'\n');
        return;
    }
    builder->Append(u'\n');
}

void ZindleText::BreakLineInPlace(System::Text::StringBuilder* builder)
{
    const int32_t length = builder->get_Length();
    // Without a trailing space nothing is added, which keeps the number of characters the same.
    if (length >= 2 && IsSpaceChar(builder->get_Chars(length - 1)))
    {
        builder->set_Length(length - 1);
        builder->Append(u'\n');
    }
}

// Sets result on every path, to the empty string when not even one line has room. The return value
// is false whenever a word had to be split.
bool ZindleText::Wrap(corvane::String* text, corvane::String*& result, bool keepCharCount)
{
    if (wrapWidth < 1 || wrapHeight < 1 || printLineHeight < 1.0f)
    {
        result = corvane::String::Empty();
        return false;
    }
    const float height = lineLimit > 0 ? Mathf::Min(static_cast<float>(wrapHeight), printLineHeight * lineLimit)
                                       : static_cast<float>(wrapHeight);
    const float lines = lineLimit > 0 ? static_cast<float>(lineLimit) : 1000000.0f;
    // The added 0.01 absorbs rounding: a quotient of 2.9999 still counts as three lines.
    const int32_t maxLines = Mathf::FloorToInt(Mathf::Min(lines, height / printLineHeight) + 0.01f);
    if (maxLines == 0)
    {
        result = corvane::String::Empty();
        return false;
    }
    if (corvane::String::IsNullOrEmpty(text))
        text = corvane::String::NewUtf16(kPlaceholder, sizeof(kPlaceholder) / sizeof(char16_t) - 1);
    RequestGlyphs(text);
    const auto endLine = [keepCharCount](System::Text::StringBuilder* builder) {
        if (keepCharCount)
            BreakLineInPlace(builder);
        else
            BreakLine(builder);
    };
    System::Text::StringBuilder* builder = System::Text::StringBuilder::New(text->GetLength() + 8);
    const int32_t n = text->GetLength();
    const char16_t* t = text->GetChars();
    float remaining = static_cast<float>(wrapWidth);
    // Text before start has been dealt with; start up to offset is the pending word, which can
    // still move to the next line.
    int32_t start = 0;
    int32_t line = 1;
    int32_t previous = 0;
    bool lineIsEmpty = true;
    bool fits = true;
    // Once set, this stays on for the rest of the text, so later spaces no longer end a word.
    bool eastern = false;
    int32_t offset = 0;
    for (; offset < n; ++offset)
    {
        const int32_t ch = t[offset];
        if (ch >= zindle_text_wrap::kEastAsianStart)
            eastern = true;
        if (ch == '\n')
        {
            if (line == maxLines)
                break;
            remaining = static_cast<float>(wrapWidth);
            // The count takes in the line feed itself, so it is copied along with the pending
            // word.
            if (start < offset)
                CopyRun(builder, text, start, offset - start + 1);
            else
                builder->Append(u'\n');
            lineIsEmpty = true;
            ++line;
            start = offset + 1;
            previous = 0;
            continue;
        }
        if (parseMarkup)
        {
            int32_t after = offset;
            if (ConsumeTag(text, after))
            {
                // start stays put, so the tag is copied later as part of the pending run, and its
                // width is never charged.
                offset = after - 1;
                continue;
            }
        }
        KitSymbol* symbol = nullptr;
        const float w = AdvanceAt(text, offset, previous, symbol);
        if (w == 0.0f && symbol == nullptr)
            continue;
        remaining -= w;
        const bool space = IsSpaceChar(ch);
        if (space && !eastern && start < offset)
        {
            // k covers the word and the space after it; on the last line, when no room is left,
            // the space is dropped.
            int32_t k = offset - start + 1;
            if (line == maxLines && remaining <= 0.0f && (ch < 32 || space))
                --k;
            CopyRun(builder, text, start, k);
            lineIsEmpty = false;
            start = offset + 1;
        }
        if (KitMath::RoundHalfEven(remaining) < 0)
        {
            // With wrapWidth 60 and 10 per character, "Hello world" has copied "Hello " when "w"
            // overflows. The line is ended and "world" is measured again with the full 60.
            if (!lineIsEmpty && line != maxLines)
            {
                lineIsEmpty = true;
                remaining = static_cast<float>(wrapWidth);
                previous = 0;
                endLine(builder);
                ++line;
                // The pending word moves to the new line: scan it again from its start.
                offset = start - 1;
                continue;
            }
            CopyRun(builder, text, start, offset - start);
            // A word is being cut in the middle, which counts as not fitting; breaks between East
            // Asian characters do not.
            if (!space && !eastern)
                fits = false;
            if (line == maxLines)
            {
                ++line;
                break;
            }
            endLine(builder);
            lineIsEmpty = true;
            // A space at the break is swallowed. Any other character opens the new line and its
            // width is charged at once: with wrapWidth 50 and an advance of 10, 40 is left.
            if (space)
            {
                start = offset + 1;
                remaining = static_cast<float>(wrapWidth);
            }
            else
            {
                start = offset;
                remaining = static_cast<float>(wrapWidth) - w;
            }
            previous = 0;
            ++line;
        }
        if (symbol != nullptr)
        {
            offset += symbol->get_length() - 1;
            previous = 0;
        }
        else
            previous = ch;
    }
    if (start < offset)
        CopyRun(builder, text, start, offset - start);
    result = builder->ToString();
    return fits && (offset == n || line <= Mathf::Min(lineLimit, maxLines));
}
