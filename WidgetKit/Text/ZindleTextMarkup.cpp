/*
 * Reads bracketed markup in label text, and converts colours to and from the hex digits that
 * markup uses. The longer ConsumeTag is the one parser: it looks for a tag at the given index and,
 * on success, moves the index past it while updating the style, the colour stack and the shared
 * markupAlpha. The shorter ConsumeTag runs it with a throwaway style and no stack, and
 * StripSymbols uses that to cut tags out. Colour tags are checked by encoding the colour just read
 * and comparing digits, so reading and encoding must stay inverses of each other.
 */
#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Math/Mathf.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Text/ZindleText.h"

#include <string_view>

using KestrumEngine::Color;

namespace zindle_text_markup
{
// Style tags by value: bold, italic, underline, strike-through, ignore-colour.
constexpr std::u16string_view kStyleOn[] = {u"[b]", u"[i]", u"[u]", u"[s]", u"[c]"};
// Kept in the order of kStyleOn, since a position found in either table picks the flag in
// StyleFlag.
constexpr std::u16string_view kStyleOff[] = {u"[/b]", u"[/i]", u"[/u]", u"[/s]", u"[/c]"};
constexpr std::u16string_view kScriptOn[] = {u"[sub]", u"[sup]"};
// ConsumeTag tells the two script endings from the link ending by position, so those two must stay
// in front.
constexpr std::u16string_view kClosing[] = {u"[/sub]", u"[/sup]", u"[/url]"};
constexpr std::u16string_view kLinkOpening = u"url=";
constexpr float kByte = 0.003921569f;

template<size_t N>
int32_t Lookup(const std::u16string_view (&table)[N], std::u16string_view piece)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == piece)
            return static_cast<int32_t>(i);
    return -1;
}

// The order of the pointers must match both style tables, and value must lie in 0 to 4; ConsumeTag
// calls this only after Lookup has found an entry.
bool* StyleFlag(KitTextStyle& style, int32_t value)
{
    bool* flags[] = {&style.bold, &style.italic, &style.underline, &style.strikethrough, &style.ignoreColor};
    return flags[value];
}

// The first digit is the high half: "7F" gives 7 << 4 | 15, which is 127. The caller must make
// sure both characters exist.
int32_t HexPair(const char16_t* chars)
{
    return (KitMath::HexDigitValue(chars[0]) << 4) | KitMath::HexDigitValue(chars[1]);
}

// The characters upper-cased, as ASCII hex digits compare.
bool SameUpperCased(const char16_t* chars, corvane::String* expected)
{
    // The length comes from expected, so the caller must have at least that many characters left
    // in chars.
    for (int32_t i = 0; i < expected->GetLength(); ++i)
    {
        char16_t c = chars[i];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != expected->GetChars()[i])
            return false;
    }
    return true;
}

Color Premultiplied(Color c, float alpha)
{
    // Alpha 0 gives clearColor and alpha 1 gives c unchanged; all four channels are blended in a
    // straight line between them.
    const Color clear = ZindleText::clearColor;
    return Color(clear.r + (c.r - clear.r) * alpha, clear.g + (c.g - clear.g) * alpha,
                 clear.b + (c.b - clear.b) * alpha, clear.a + (c.a - clear.a) * alpha);
}
}

using zindle_text_markup::HexPair;
using zindle_text_markup::Lookup;

bool ZindleText::IsHexDigit(int32_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

Color ZindleText::ReadHexColor24(corvane::String* text, int32_t offset)
{
    const char16_t* c = text->GetChars() + offset;
    using zindle_text_markup::kByte;
    return Color(static_cast<float>(HexPair(c)) * kByte, static_cast<float>(HexPair(c + 2)) * kByte,
                 static_cast<float>(HexPair(c + 4)) * kByte, 1.0f);
}

Color ZindleText::ParseColor(corvane::String* text, int32_t offset)
{
    return ReadHexColor24(text, offset);
}

Color ZindleText::ReadHexColor32(corvane::String* text, int32_t offset)
{
    Color colour = ReadHexColor24(text, offset);
    // Alpha is the seventh and eighth digit, so eight characters must follow offset.
    colour.a = static_cast<float>(HexPair(text->GetChars() + offset + 6)) * zindle_text_markup::kByte;
    return colour;
}

float ZindleText::ReadHexAlpha(corvane::String* text, int32_t index)
{
    // index is the place of the opening bracket, so the digits start one further on: "80" gives
    // 128 / 255, about 0.502.
    return KestrumEngine::Mathf::Saturate(static_cast<float>(HexPair(text->GetChars() + index + 1)) / 255.0f);
}

corvane::String* ZindleText::EncodeColorHex6(Color color)
{
    // The shift drops the alpha byte, so 0xFF8040FF becomes 0xFF8040. It is done unsigned because
    // a red of 128 or more sets the top bit, which a signed shift would spread downwards.
    return KitMath::ToHex6(static_cast<int32_t>(static_cast<uint32_t>(KitMath::ColorToRgba(color)) >> 8));
}

corvane::String* ZindleText::EncodeColor(Color color)
{
    return EncodeColorHex6(color);
}

corvane::String* ZindleText::EncodeColorHex8(Color color)
{
    return KitMath::ToHex8(KitMath::ColorToRgba(color));
}

corvane::String* ZindleText::EncodeAlphaHex(float alpha)
{
    // Clamping after rounding keeps the value within two digits: 0.5 gives 127.5, rounded to the
    // even 128, and 1.2 gives 306, cut to 255.
    return KitMath::ToHex2(KestrumEngine::Mathf::Clamp(KitMath::RoundHalfEven(alpha * 255.0f), 0, 255));
}

corvane::String* ZindleText::EncodeColor(corvane::String* text, Color color)
{
    corvane::String* parts[] = {corvane::String::New("["), EncodeColorHex6(color), corvane::String::New("]"), text,
                                corvane::String::New("[-]")};
    auto* array = corvane::Array<corvane::String*>::New(5);
    for (int32_t i = 0; i < 5; ++i)
        (*array)[i] = parts[i];
    return corvane::String::Concat(array);
}

bool ZindleText::ConsumeTag(corvane::String* text, int32_t& index)
{
    KitTextStyle ignored;
    return ConsumeTag(text, index, nullptr, false, ignored);
}

bool ZindleText::ConsumeTag(corvane::String* text, int32_t& index, KitGrowableList<Color>* stack, bool premultiply,
                            KitTextStyle& style)
{
    if (text == nullptr)
        return false;
    const int32_t n = text->GetLength();
    const int32_t i = index;
    const char16_t* t = text->GetChars();
    // Every look-ahead is bounded by the text's length.
    if (i < 0 || n < i + 3 || t[i] != u'[')
        return false;
    const std::u16string_view view(t, static_cast<size_t>(n));
    if (t[i + 2] == u']')
    {
        if (t[i + 1] == u'-')
        {
            // The bottom entry is never popped, so BuildTextMesh can still read the top of the
            // stack after this tag.
            if (stack != nullptr && stack->count > 1)
                stack->RemoveAt(stack->count - 1);
            index = i + 3;
            return true;
        }
        const int32_t on = Lookup(zindle_text_markup::kStyleOn, view.substr(i, 3));
        if (on >= 0)
        {
            *zindle_text_markup::StyleFlag(style, on) = true;
            index = i + 3;
            return true;
        }
    }
    // Tags are tried from short to long, so running out of text at one length rules out the longer
    // ones too.
    if (n < i + 4)
        return false;
    if (t[i + 3] == u']')
    {
        const int32_t off = Lookup(zindle_text_markup::kStyleOff, view.substr(i, 4));
        if (off >= 0)
        {
            *zindle_text_markup::StyleFlag(style, off) = false;
            index = i + 4;
            return true;
        }
        if (IsHexDigit(t[i + 1]) && IsHexDigit(t[i + 2]))
        {
            // This member is not part of the colour stack, so a later [-] does not bring the
            // former alpha back.
            markupAlpha = static_cast<float>(HexPair(t + i + 1)) / 255.0f;
            index = i + 4;
            return true;
        }
    }
    if (n < i + 5)
        return false;
    if (t[i + 4] == u']')
    {
        const int32_t script = Lookup(zindle_text_markup::kScriptOn, view.substr(i, 5));
        if (script >= 0)
        {
            // Position 0 becomes mode 1, subscript, and position 1 becomes mode 2, superscript; 0
            // is left for normal text.
            style.subscriptMode = script + 1;
            index = i + 5;
            return true;
        }
    }
    if (n < i + 6)
        return false;
    if (t[i + 5] == u']')
    {
        const int32_t closing = Lookup(zindle_text_markup::kClosing, view.substr(i, 6));
        if (closing >= 0)
        {
            if (closing < 2)
                style.subscriptMode = 0;
            index = i + 6;
            return true;
        }
    }
    if (view.substr(i + 1, 4) == zindle_text_markup::kLinkOpening)
    {
        // The address runs up to the closing bracket; when there is none, the rest of the text is
        // consumed with it.
        const size_t close = view.find(u']', static_cast<size_t>(i + 4));
        index = close == std::u16string_view::npos ? n : static_cast<int32_t>(close) + 1;
        return true;
    }
    if (n < i + 8)
        return false;
    if (t[i + 7] == u']')
    {
        Color c = ReadHexColor24(text, i + 1);
        // Any six characters in brackets get this far. A word such as [Button] is turned down
        // because the encoded text holds hex digits only and so cannot equal it.
        if (!zindle_text_markup::SameUpperCased(t + i + 1, EncodeColorHex6(c)))
            return false;
        if (stack != nullptr)
        {
            // Six digits carry no alpha, so the colour takes that of the current top entry: red
            // inside a half-transparent colour is half-transparent too.
            const float alpha = stack->count > 0 ? stack->GetAt(stack->count - 1).a : 1.0f;
            c.a = alpha;
            if (premultiply && alpha != 1.0f)
                c = zindle_text_markup::Premultiplied(c, alpha);
            stack->Add(c);
        }
        index = i + 8;
        return true;
    }
    if (n < i + 10 || t[i + 9] != u']')
        return false;
    Color c = ReadHexColor32(text, i + 1);
    if (!zindle_text_markup::SameUpperCased(t + i + 1, EncodeColorHex8(c)))
        return false;
    if (stack != nullptr)
    {
        if (premultiply && c.a != 1.0f)
            c = zindle_text_markup::Premultiplied(c, c.a);
        stack->Add(c);
    }
    index = i + 10;
    return true;
}

corvane::String* ZindleText::StripSymbols(corvane::String* text)
{
    if (text == nullptr)
        return nullptr;
    System::Text::StringBuilder* kept = nullptr;
    int32_t copied = 0;
    for (int32_t i = 0; i < text->GetLength();)
    {
        int32_t j = i;
        if (text->GetChars()[i] == u'[' && ConsumeTag(text, j))
        {
            // The builder is made at the first tag, so text without tags comes back as the same
            // object.
            if (kept == nullptr)
                kept = System::Text::StringBuilder::New(text->GetLength());
            // copied marks the end of the last tag. For "ab[b]cd" this appends "ab" and moves
            // copied to 5, and the final append adds "cd".
            kept->Append(text->Substring(copied, i - copied));
            copied = j;
            i = j;
            continue;
        }
        ++i;
    }
    if (kept == nullptr)
        return text;
    kept->Append(text->Substring(copied));
    return kept->ToString();
}
