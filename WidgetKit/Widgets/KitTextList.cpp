/*
 * Keeps a bounded list of paragraphs, wraps each to the label's width, and shows only the lines
 * that fit at the current scroll position. Adding a paragraph or resizing the label goes through
 * RewrapAll, which recounts the lines, sizes the scroll bar and then calls RefreshVisibleText.
 * Scrolling changes only the position, a fraction from 0 at the first line to 1 at the last, and
 * calls RefreshVisibleText alone. With a scroll bar, the position travels through the bar and
 * returns in its change callback.
 */
#include "WidgetKit/Widgets/KitTextList.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Text/Font.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Text/ZindleText.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitProgressBar.h"
#include "WidgetKit/Widgets/KitScrollBar.h"

#include <algorithm>

using KestrumEngine::Mathf;

namespace
{
// Stands in for the label's height while wrapping, so that lines beyond the visible part are kept
// for scrolling.
constexpr int32_t kTextListUnboundedHeight = 1000000;
constexpr int32_t kTextListCropOverflow = 1;
constexpr int32_t kTextListTopLeftPivot = 0;
constexpr int32_t kTextListBottomLeftPivot = 6;

// The text split at newline characters, empty lines kept.
corvane::Array<corvane::String*>* KitTextListSplitLines(corvane::String* text)
{
    const int32_t length = text->get_Length();
    // One more line than there are newlines, so an empty text gives one empty line.
    int32_t lines = 1;
    for (int32_t i = 0; i < length; ++i)
        if (text->get_Chars(i) == u'\n')
            ++lines;
    auto* result = corvane::Array<corvane::String*>::New(lines);
    int32_t start = 0;
    int32_t line = 0;
    for (int32_t i = 0; i <= length; ++i)
    {
        // The loop runs one step past the last character to emit the final line; testing the
        // length first avoids reading a character there.
        if (i == length || text->get_Chars(i) == u'\n')
        {
            (*result)[line++] = text->Substring(start, i - start);
            start = i + 1;
        }
    }
    return result;
}
}

KitTextListParagraph* KitTextListParagraph::New()
{
    return static_cast<KitTextListParagraph*>(corvane::NewObject(CorvaneStaticClass()));
}

// Nearly all the work stops without a living label that has either kind of font.
bool KitTextList::get_IsUsable()
{
    return KitAlive(textLabel) && (KitAlive(textLabel->get_bitmapFont()) || KitAlive(textLabel->get_engineFont()));
}

// The distance between lines: text size 20 with a gap of 4 gives 24.
float KitTextList::get_LineStep()
{
    if (!KitAlive(textLabel))
        return kDefaultLineStep;
    const float spacing = textLabel->fractionalGaps ? textLabel->lineGapF : static_cast<float>(textLabel->lineGap);
    return static_cast<float>(textLabel->get_textSize()) + spacing;
}

int32_t KitTextList::get_ScrollableLines()
{
    if (!get_IsUsable())
        return 0;
    // The lines that do not fit: a label 100 high with a step of 24 shows 4 whole lines, so 10
    // lines leave 6 to scroll.
    return std::max(0, lineCount - Mathf::FloorToInt(static_cast<float>(textLabel->get_height()) / get_LineStep()));
}

void KitTextList::set_scrollPosition(float value)
{
    value = Mathf::Clamp01(value);
    if (!get_IsUsable() || value == scrollPosition)
        return;
    if (KitAlive(scrollBar))
    {
        // The bar's change callback brings its value back; a bar already there, or one whose report
        // another bar's callbacks hold back, reports nothing, and the list takes its value itself.
        scrollBar->set_value(value);
        // Equality means the callback has already stored the value and redrawn the text.
        if (scrollBar->get_value() == scrollPosition)
            return;
        value = scrollBar->get_value();
    }
    scrollPosition = value;
    RefreshVisibleText();
}

void KitTextList::AddParagraph(corvane::String* paragraphText)
{
    KitTextListParagraph* paragraph = nullptr;
    if (paragraphs->count < maxParagraphs)
        paragraph = KitTextListParagraph::New();
    else
    {
        // At the limit the oldest record is taken from the front, given the new text and put at
        // the end. The scroll position stays, so a list at 1 goes on showing the newest lines.
        paragraph = paragraphs->GetAt(0);
        paragraphs->RemoveAt(0);
    }
    paragraph->text = paragraphText;
    paragraphs->Add(paragraph);
    RewrapAll();
}

void KitTextList::ClearParagraphs()
{
    paragraphs->Clear();
    RefreshVisibleText();
}

void KitTextList::HandleScrollNotice(float delta)
{
    const int32_t scrollable = get_ScrollableLines();
    // A positive delta moves towards the first line. With a step of 24 and 6 scrollable lines, a
    // delta of 0.1 moves the position by 0.4. The test for zero guards the division; the setter
    // clamps the result.
    if (scrollable != 0)
        set_scrollPosition(scrollPosition - get_LineStep() * delta / static_cast<float>(scrollable));
}

void KitTextList::HandleDragNotice(KestrumEngine::Vector2 delta)
{
    const int32_t scrollable = get_ScrollableLines();
    // The text follows the drag: with a step of 24 and 6 scrollable lines, dragging by 24 moves
    // the position by 1/6, exactly one line.
    if (scrollable != 0)
        set_scrollPosition(scrollPosition + delta.y / get_LineStep() / static_cast<float>(scrollable));
}

void KitTextList::OnScrollBarChanged()
{
    // Writes the field directly, as going through the setter would set the bar again from within
    // its own callback.
    if (KitProgressBar* bar = KitProgressBar::current; bar != nullptr)
        scrollPosition = bar->get_value();
    RefreshVisibleText();
}

void KitTextList::Start()
{
    if (textLabel == nullptr)
        textLabel = GetComponentInChildren<UILabel>();
    // Subscribed before the first position is set below, so that the bar's report of it reaches
    // the list. The handler is given by name and must match the method.
    if (KitAlive(scrollBar))
        EventDelegate::Add(scrollBar->onChange, EventDelegate::New(this, corvane::String::New("OnScrollBarChanged")));
    if (!KitAlive(textLabel))
        return;
    textLabel->set_overflowMethod(static_cast<LabelOverflow>(kTextListCropOverflow));
    // Chat starts at the newest line and fills from the bottom; the other layout starts at the
    // top.
    if (layoutMode == ChatLayout)
    {
        textLabel->set_pivotIndex(kTextListBottomLeftPivot);
        set_scrollPosition(1.0f);
    }
    else
    {
        textLabel->set_pivotIndex(kTextListTopLeftPivot);
        set_scrollPosition(0.0f);
    }
}

void KitTextList::Update()
{
    if (!get_IsUsable())
        return;
    // The stored size is updated only while the label is usable, so a change made before that is
    // still noticed afterwards.
    if (textLabel->get_width() != lastLabelWidth || textLabel->get_height() != lastLabelHeight)
    {
        lastLabelWidth = textLabel->get_width();
        lastLabelHeight = textLabel->get_height();
        RewrapAll();
    }
}

void KitTextList::RewrapAll()
{
    if (!get_IsUsable())
        return;
    textLabel->PushLayoutState();
    // Set after the label has pushed its state and before the first Wrap, because this is shared
    // static state.
    ZindleText::wrapHeight = kTextListUnboundedHeight;
    lineCount = 0;
    for (int32_t i = 0; i < paragraphs->count; ++i)
    {
        KitTextListParagraph* paragraph = paragraphs->GetAt(i);
        corvane::String* wrapped = nullptr;
        // A missing text is wrapped as an empty one and still takes up one line.
        ZindleText::Wrap(paragraph->text != nullptr ? paragraph->text : corvane::String::Empty(), wrapped);
        paragraph->wrappedLines = KitTextListSplitLines(wrapped != nullptr ? wrapped : corvane::String::Empty());
        lineCount += static_cast<int32_t>(paragraph->wrappedLines->GetLength());
    }
    // Only a KitScrollBar has a length to set. It shows the visible share: 10 lines with 6
    // scrollable give 0.4. This has to follow the loop, which recounts lineCount.
    if (auto* bar = dynamic_cast<KitScrollBar*>(scrollBar); bar != nullptr && KitAlive(bar))
        bar->set_barLength(
            lineCount == 0 ? 1.0f : 1.0f - static_cast<float>(get_ScrollableLines()) / static_cast<float>(lineCount));
    RefreshVisibleText();
}

void KitTextList::RefreshVisibleText()
{
    if (!get_IsUsable())
        return;
    if (lineCount == 0)
    {
        textLabel->set_text(corvane::String::Empty());
        return;
    }
    int32_t visible = Mathf::FloorToInt(static_cast<float>(textLabel->get_height()) / get_LineStep());
    // Turns the position into whole lines to leave out: 10 lines, 4 visible and position 0.5 give
    // 3, so the fourth to seventh lines are shown.
    int32_t skip = KitMath::RoundHalfEven(scrollPosition * static_cast<float>(std::max(0, lineCount - visible)));
    corvane::String* separator = corvane::String::New(kLineSeparator);
    corvane::String* output = corvane::String::Empty();
    for (int32_t i = 0; i < paragraphs->count && visible > 0; ++i)
    {
        corvane::Array<corvane::String*>* lines = paragraphs->GetAt(i)->wrappedLines;
        // A paragraph that has not been wrapped yet has no lines to show.
        if (lines == nullptr)
            continue;
        for (int32_t j = 0; j < static_cast<int32_t>(lines->GetLength()) && visible > 0; ++j)
        {
            // Skipped lines are counted across paragraph borders, so the view can begin in the
            // middle of a paragraph.
            if (skip > 0)
            {
                --skip;
                continue;
            }
            if (output->get_Length() > 0)
                output = corvane::String::Concat(output, separator);
            output = corvane::String::Concat(output, (*lines)[j]);
            --visible;
        }
    }
    textLabel->set_text(output);
}

// OnScrollBarChanged is listed in the second table below, matching the name Start gives to the
// event delegate.
CORVANE_DEFINE_CLASS(KitTextListParagraph, WidgetKitAssembly, "", "KitTextListParagraph", corvane::kClassPublic,
                     CORVANE_FIELD(text, corvane::kFieldPublic), CORVANE_FIELD(wrappedLines, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    KitTextList, WidgetKitAssembly, "", "KitTextList", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Text List")),
    CORVANE_FIELD(textLabel, corvane::kFieldPublic), CORVANE_FIELD(scrollBar, corvane::kFieldPublic),
    CORVANE_FIELD(layoutMode, corvane::kFieldPublic), CORVANE_FIELD(maxParagraphs, corvane::kFieldPublic),
    CORVANE_FIELD(paragraphs, corvane::kFieldPrivate), CORVANE_FIELD(scrollPosition, corvane::kFieldPrivate),
    CORVANE_FIELD(lineCount, corvane::kFieldPrivate), CORVANE_FIELD(lastLabelWidth, corvane::kFieldPrivate),
    CORVANE_FIELD(lastLabelHeight, corvane::kFieldPrivate), CORVANE_METHOD(get_IsUsable), CORVANE_METHOD(get_LineStep),
    CORVANE_METHOD(get_ScrollableLines), CORVANE_METHOD(get_scrollPosition), CORVANE_METHOD(set_scrollPosition),
    CORVANE_METHOD(AddParagraph), CORVANE_METHOD(ClearParagraphs), CORVANE_METHOD(HandleScrollNotice),
    CORVANE_METHOD(HandleDragNotice), CORVANE_METHOD(OnScrollBarChanged), CORVANE_METHOD(OnScrollBy),
    CORVANE_METHOD(OnDragMove), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(Update, corvane::kMethodPrivate), CORVANE_METHOD(RefreshVisibleText), CORVANE_METHOD(RewrapAll))
