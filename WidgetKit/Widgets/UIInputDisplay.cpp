/*
 * Decides which characters the field accepts, draws its text with caret and selection, and keeps
 * its value in the preferences. Drawing runs through RefreshDisplay, which picks the string to
 * show, masks and scrolls it as needed, hands it to the label and then has the label build the
 * overlay geometry for that string. The scroll offset and the keyboard are static, so all fields
 * share them. The overlay texture belongs to one field: it is made on demand while drawing and
 * destroyed by HideOverlay, after which the next drawing must make it again.
 */
#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Core/ZindleToolsChildren.h"
#include "WidgetKit/Kernel/KitGeometry.h"
#include "WidgetKit/Text/KitBitmapFont.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitTexture.h"
#include "WidgetKit/Widgets/UIInput.h"

using corvane::String;
using KestrumEngine::Input;
using KestrumEngine::PlayerPrefs;
using KestrumEngine::Vector2;

namespace
{
constexpr char16_t kMinusSign = u'-';
constexpr char16_t kDecimalPoint = u'.';
constexpr char16_t kApostrophe = u'\'';
constexpr char16_t kAsterisk = u'*';
// Shown for each character of a secret when the label's bitmap font has no asterisk.
constexpr char16_t kFallbackMask = u'\u2022';
// Two characters, a backslash and an n, not a line break; RestoreValue turns the pair into a real
// one.
constexpr const char* kEscapedLineBreak = "\\n";
constexpr const char* kHighlightName = "Input Highlight";
constexpr const char* kCaretName = "Input Caret";
// The engine's 32-bit ARGB texture format.
constexpr int32_t kTextureFormatArgb32 = 5;
constexpr float kOverlayBlinkSeconds = 0.5f;

bool Contains(String* text, char16_t character)
{
    return text != nullptr && text->IndexOf(character) >= 0;
}

// An index outside the text reads the nearest end instead of failing: index 5 in "ab" gives 'b'.
// Only a null or empty text yields whenEmpty.
char16_t CharAtClamped(String* text, int32_t index, char16_t whenEmpty)
{
    const int32_t length = text != nullptr ? text->get_Length() : 0;
    if (length == 0)
        return whenEmpty;
    return text->get_Chars(index < 0 ? 0 : (index > length - 1 ? length - 1 : index));
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsLower(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

bool IsUpper(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

// Works from the characters at index and index + 1. When index equals the text length, both clamp
// to the last character, so appending looks at that one alone. Empty text counts as following a
// space, which capitalises the first letter: "mARY" appended letter by letter becomes "Mary".
// After an apostrophe a letter keeps the case it was typed in, and a second apostrophe is refused.
char16_t NameCharacter(String* text, int32_t index, char16_t c)
{
    const char16_t prev = CharAtClamped(text, index, u' ');
    const char16_t next = CharAtClamped(text, index + 1, u'\n');
    if (IsLower(c))
        return prev == u' ' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    if (IsUpper(c))
        return prev != u' ' && prev != kApostrophe ? static_cast<char16_t>(c - u'A' + u'a') : c;
    if (c == u' ')
        return prev != u' ' && prev != kApostrophe && next != kApostrophe && next != u' ' ? c : 0;
    if (c == kApostrophe)
        return prev != u' ' && prev != kApostrophe && next != kApostrophe && !Contains(text, kApostrophe) ? c : 0;
    return 0;
}

// The count must not be negative, as the cast to size_t would turn it into a huge length.
String* Repeated(char16_t character, int32_t count)
{
    std::u16string units(static_cast<size_t>(count), character);
    return String::NewUtf16(units.data(), units.size());
}
}

// The text is the one before insertion. The result may differ from the typed character, as
// LowerLogin turns 'K' into 'k', so callers must insert what is returned and treat 0 as a refusal.
// A disabled component lets everything through.
char16_t UIInput::FilterChar(String* text, int32_t index, char16_t c)
{
    const auto filter = static_cast<CharFilter>(charFilter);
    if (filter == CharFilter::NoFilter || !get_enabled())
        return c;
    switch (filter)
    {
    case CharFilter::Digits:
        if (IsDigit(c))
            return c;
        // A minus is taken only at the very start and only once; 5 then '-' is refused because
        // index is 1.
        return c == kMinusSign && index == 0 && !Contains(text, kMinusSign) ? c : 0;
    case CharFilter::DecimalNumber:
        if (IsDigit(c))
            return c;
        if (c == kMinusSign)
            return index == 0 && !Contains(text, kMinusSign) ? c : 0;
        return c == kDecimalPoint && !Contains(text, kDecimalPoint) ? c : 0;
    case CharFilter::LettersDigits: return IsDigit(c) || IsLower(c) || IsUpper(c) ? c : 0;
    case CharFilter::LowerLogin:
        if (IsUpper(c))
            return static_cast<char16_t>(c - u'A' + u'a');
        return IsLower(c) || IsDigit(c) ? c : 0;
    case CharFilter::PersonName: return NameCharacter(text, index, c);
    default: return c;
    }
}

String* UIInput::FilterText(String* text)
{
    if (String::IsNullOrEmpty(text))
        return String::Empty();
    const bool filtering = validator != nullptr || charFilter != static_cast<int32_t>(CharFilter::NoFilter);
    String* result = text;
    if (filtering)
    {
        result = String::Empty();
        // The result is passed by reference and grows as the loop runs, so rules that look at
        // earlier characters see the accepted text and not the raw input.
        for (int32_t i = 0; i < text->get_Length(); ++i)
            AppendFiltered(result, text->get_Chars(i));
    }
    // Cutting comes after filtering, so refused characters use up none of the limit. A limit of 0
    // or less means no limit.
    if (maxChars > 0 && result->get_Length() > maxChars)
        result = result->Substring(0, maxChars);
    return result;
}

void UIInput::RefreshDisplay()
{
    if (!KitAlive(targetLabel))
        return;
    EnsureInit();
    const bool isFocused = get_isSelected();
    String* composition = Input::get_compositionString();
    if (composition == nullptr)
        composition = String::Empty();
    String* value = get_value();
    const bool empty = String::IsNullOrEmpty(value) && composition->get_Length() == 0;
    targetLabel->set_color(empty && !isFocused ? placeholderColour : typingColour);
    String* shown;
    if (empty)
    {
        shown = isFocused ? String::Empty() : placeholderText;
        ResetLabelPivot();
    }
    else
    {
        shown = String::IsNullOrEmpty(value) ? String::Empty() : value;
        if (IsSecret())
        {
            char16_t mask = kAsterisk;
            if (UIFont* font = targetLabel->get_bitmapFont(); KitAlive(font))
                if (KitBitmapFont* glyphs = font->get_glyphData();
                    glyphs != nullptr && glyphs->GetGlyph(kAsterisk) == nullptr)
                    mask = kFallbackMask;
            // One mask character per real character keeps caret and selection indexes valid for
            // the masked string.
            shown = Repeated(mask, shown->get_Length());
        }
        int32_t caret = 0;
        if (isFocused)
        {
            // The caret index is capped at the text length so that both Substring calls stay in
            // range.
            caret = std::min(shown->get_Length(), get_caretIndex());
            shown = String::Concat(shown->Substring(0, caret), composition, shown->Substring(caret));
        }
        if (isFocused && targetLabel->overflowMethod == static_cast<int32_t>(LabelOverflow::CropContent) &&
            targetLabel->get_lineLimit() == 1)
        {
            // An offset of 0 is taken to mean that the whole string fits, so scrolling is undone.
            // Otherwise the view moves only when it has to: back to a caret left of it (start 5,
            // caret 3 gives 3), back when the text has become shorter, or forward when the caret
            // has passed the right edge. If none applies, offset and pivot stay as they were.
            const int32_t fit = targetLabel->FitOffset(shown);
            if (fit == 0)
            {
                scrollStart = 0;
                ResetLabelPivot();
            }
            else if (caret < scrollStart)
            {
                scrollStart = caret;
                PinLabelLeft();
            }
            else if (fit < scrollStart)
            {
                scrollStart = fit;
                PinLabelLeft();
            }
            else if (const int32_t fitToCaret = targetLabel->FitOffset(shown->Substring(0, caret));
                     fitToCaret > scrollStart)
            {
                scrollStart = fitToCaret;
                PinLabelRight();
            }
            if (scrollStart != 0)
                shown = shown->Substring(std::min(scrollStart, shown->get_Length()));
        }
        else
        {
            scrollStart = 0;
            ResetLabelPivot();
        }
    }
    targetLabel->set_text(shown);
    if (!isFocused || (keyboard != nullptr && !get_keyboardTextHidden()))
    {
        HideOverlay();
        return;
    }
    // Selection indexes count from the start of the value, while the label now holds the scrolled
    // string: with scrollStart 5, a selection from 7 to 9 becomes 2 to 4.
    const int32_t s = selStart - scrollStart;
    const int32_t e = selEnd - scrollStart;
    if (whiteTexture == nullptr || !KitAlive(whiteTexture))
    {
        whiteTexture = KestrumEngine::Texture2D::New(2, 2, kTextureFormatArgb32, false);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                whiteTexture->SetPixel(x, y, KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        whiteTexture->Apply();
    }
    // The highlight is first created when there is a selection, so its pointer can still be null
    // in the branch without one.
    if (s != e)
        highlightWidget = PrepareOverlay(highlightWidget, kHighlightName);
    caretWidget = PrepareOverlay(caretWidget, kCaretName);
    if (s != e)
    {
        targetLabel->BuildCaretAndSelection(s, e, caretWidget->get_geometry(), highlightWidget->get_geometry(),
                                            caretColour, selectionColour);
        highlightWidget->set_enabled(highlightWidget->get_geometry()->get_hasPositions());
    }
    else
    {
        targetLabel->BuildCaretAndSelection(s, s, caretWidget->get_geometry(), nullptr, caretColour, selectionColour);
        if (highlightWidget != nullptr && KitAlive(highlightWidget))
            highlightWidget->set_enabled(false);
    }
    // Every redraw restarts the blink interval: at clock time 10.0 the next blink is due at 10.5.
    nextBlinkTime = UnscaledClock::get_Time() + kOverlayBlinkSeconds;
    lastLabelAlpha = targetLabel->get_color().a;
}

// Reuses a living widget or adds a new child to the label, so the caller must store the returned
// pointer. whiteTexture has to exist before the call.
KitTexture* UIInput::PrepareOverlay(KitTexture* widget, const char* name)
{
    if (widget == nullptr || !KitAlive(widget))
    {
        widget = ZindleTools::AddWidgetChild<KitTexture>(targetLabel->get_gameObject());
        widget->get_gameObject()->set_name(String::New(name));
        widget->set_mainTexture(whiteTexture);
        // The label fills the overlay's geometry.
        widget->fillsOwnGeometry = false;
        widget->SetPivotRaw(targetLabel->get_pivot());
        widget->SetAnchorTarget(targetLabel->get_transform());
        return widget;
    }
    // A reused widget needs all of this again: scrolling may have changed the label's pivot, and
    // HideOverlay destroys the texture and disables the widget.
    widget->SetPivotRaw(targetLabel->get_pivot());
    widget->set_mainTexture(whiteTexture);
    widget->FlagChanged(false);
    widget->set_enabled(true);
    return widget;
}

// Takes the vertical part from the saved labelPivot, not from the label's current pivot, so
// repeated pinning never loses the original alignment.
void UIInput::PinLabelLeft()
{
    const Vector2 fraction = KitMath::PivotToFraction(labelPivot);
    targetLabel->set_pivotIndex(KitMath::FractionToPivot(Vector2(0.0f, fraction.y)));
}

void UIInput::PinLabelRight()
{
    const Vector2 fraction = KitMath::PivotToFraction(labelPivot);
    targetLabel->set_pivotIndex(KitMath::FractionToPivot(Vector2(1.0f, fraction.y)));
}

void UIInput::ResetLabelPivot()
{
    if (KitAlive(targetLabel) && targetLabel->get_pivot() != labelPivot)
        targetLabel->set_pivotIndex(labelPivot);
}

// The widgets are only disabled, ready for reuse, but the texture is destroyed. Clearing its
// pointer is what makes RefreshDisplay build a new one.
void UIInput::HideOverlay()
{
    if (highlightWidget != nullptr && KitAlive(highlightWidget))
        highlightWidget->set_enabled(false);
    if (caretWidget != nullptr && KitAlive(caretWidget))
        caretWidget->set_enabled(false);
    if (whiteTexture != nullptr)
    {
        ZindleTools::DestroyObject(whiteTexture);
        whiteTexture = nullptr;
    }
}

void UIInput::StoreValue(String* text)
{
    if (String::IsNullOrEmpty(prefsKey))
        return;
    // A secret (a password) is never written to the preferences, which are kept in the clear.
    if (IsSecret())
        return;
    // Empty text removes the key, so a later RestoreValue finds nothing stored and falls back to
    // currentText.
    if (String::IsNullOrEmpty(text))
        PlayerPrefs::DeleteKey(prefsKey);
    else
        PlayerPrefs::SetString(prefsKey, text);
}

void UIInput::RestoreValue()
{
    if (String::IsNullOrEmpty(prefsKey))
        return;
    // The fallback must be taken before currentText is cleared below. Only this text has its
    // escaped line breaks converted; a stored value is used as it is.
    String* fallback = String::IsNullOrEmpty(currentText)
                           ? currentText
                           : currentText->Replace(String::New(kEscapedLineBreak), String::New("\n"));
    currentText = String::Empty();
    if (!PlayerPrefs::HasKey(prefsKey))
    {
        set_value(fallback);
        return;
    }
    String* stored = PlayerPrefs::GetString(prefsKey);
    // A secret stored by an older version is taken over once and then removed from the file.
    if (IsSecret())
        PlayerPrefs::DeleteKey(prefsKey);
    set_value(stored);
}
