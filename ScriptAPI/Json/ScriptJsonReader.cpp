/*
 * Parses JSON text into script values by recursive descent, and turns code points into UTF-16
 * strings. TryParse puts a JsonTextReader over the text; ReadValue peeks at the next token and
 * hands over to the reader for that kind, and objects and arrays call ReadValue again for their
 * entries. All steps share one cursor and one success flag. Since null is also a valid value, a
 * caller must test the flag, not the result, after each nested read.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/CollectionErrors.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "ScriptAPI/Json/ScriptJsonList.h"
#include "ScriptAPI/Json/ScriptJsonMap.h"

#include <string_view>

namespace KestrumEngine
{
namespace
{
// Every builder of the reader and writer starts with room for this many characters.
constexpr int32_t kJsonReaderBuilderCapacity = 2000;

// kNone stands both for the end of the text and for a character that starts no token; ReadValue
// and ReadContainer treat either as a failure.
enum class JsonToken
{
    kNone = 0,
    kCurlyOpen = 1,
    kCurlyClose = 2,
    kSquareOpen = 3,
    kSquareClose = 4,
    kColon = 5,
    kComma = 6,
    kString = 7,
    kNumber = 8,
    kTrue = 9,
    kFalse = 10,
    kNull = 11,
};

// Only JSON's own four white characters count; any other space outside a string, such as a
// no-break space, gives kNone.
bool IsJsonWhitespace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsHighSurrogate(int32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(int32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Accepts the characters in any order; whether the run is a number is left to the parse in
// ReadNumber.
bool IsNumberCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E';
}

// The box's class follows from T, so the argument's exact C++ type decides what script code sees.
template<class T>
corvane::Object* BoxValue(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

// One parse: the text, the cursor, the success flag and the nesting depth.
class JsonTextReader
{
public:
    explicit JsonTextReader(std::u16string_view text) : m_Text(text) {}

    bool Succeeded() const { return m_Success; }

    corvane::Object* ReadValue()
    {
        // The token is only peeked at, so the object, array, string and number readers still find
        // their first character; the three words have no reader and are taken here.
        switch (PeekToken())
        {
        case JsonToken::kCurlyOpen: return ReadObject();
        case JsonToken::kSquareOpen: return ReadArray();
        case JsonToken::kString: return ReadString();
        case JsonToken::kNumber: return ReadNumber();
        case JsonToken::kTrue: TakeToken(); return BoxValue(true);
        case JsonToken::kFalse: TakeToken(); return BoxValue(false);
        case JsonToken::kNull: TakeToken(); return nullptr;
        default: return Fail();
        }
    }

private:
    corvane::Object* Fail()
    {
        m_Success = false;
        return nullptr;
    }

    // Objects and arrays count their depth; past the limit the parse fails.
    bool EnterNested()
    {
        // The 512th open container is still read and the 513th fails. A failure leaves the count
        // raised, which does no harm because it ends the whole parse.
        if (++m_Depth > ScriptJson::kMaxNestingDepth)
        {
            m_Success = false;
            return false;
        }
        return true;
    }

    // An object or array: entries up to the closing token, commas skipped wherever they stand.
    // readEntry reads one entry and answers false when it failed.
    template<class ReadEntry>
    corvane::Object* ReadContainer(corvane::Object* container, JsonToken closing, ReadEntry readEntry)
    {
        if (!EnterNested())
            return nullptr;
        // Takes the opening bracket that ReadValue only peeked at.
        TakeToken();
        for (;;)
        {
            const JsonToken next = PeekToken();
            if (next == JsonToken::kNone)
                return Fail();
            if (next == JsonToken::kComma)
            {
                TakeToken();
                continue;
            }
            if (next == closing)
            {
                TakeToken();
                --m_Depth;
                return container;
            }
            // The wrong closing bracket also ends here: in "[1}" the brace is read as an entry and
            // fails. Fail drops the partly filled container, so the result is null.
            if (!readEntry())
                return Fail();
        }
    }

    corvane::Object* ReadObject()
    {
        ScriptJsonMap* map = ScriptJsonMap::New();
        return ReadContainer(map, JsonToken::kCurlyClose, [&] {
            corvane::String* name = ReadString();
            if (!m_Success || TakeToken() != JsonToken::kColon)
                return false;
            corvane::Object* value = ReadValue();
            if (!m_Success)
                return false;
            // set_Item rather than Add, so a repeated name does not raise and the last value
            // stays: {"a":1,"a":2} gives 2.
            map->set_Item(name, value);
            return true;
        });
    }

    corvane::Object* ReadArray()
    {
        ScriptJsonList* list = ScriptJsonList::New();
        return ReadContainer(list, JsonToken::kSquareClose, [&] {
            corvane::Object* value = ReadValue();
            if (!m_Success)
                return false;
            list->Add(value);
            return true;
        });
    }

    // Four hexadecimal digits at the index (white around them allowed); false when they do not parse.
    bool ParseHexUnit(size_t at, int32_t& code) const
    {
        int64_t parsed = 0;
        // substr raises when the start lies past the end of the text, so both calls check the
        // remaining length first.
        if (corvane::ParseIntegerText(m_Text.substr(at, 4), System::Globalization::HexNumber, 4, true, parsed) !=
            corvane::NumberParseResult::kParsed)
            return false;
        code = static_cast<int32_t>(parsed);
        return true;
    }

    // The "\u" escape whose digits start at m_Index. False (with the failure recorded by the
    // caller) when the digits or a surrogate pair are malformed.
    bool AppendUnicodeEscape(System::Text::StringBuilder* builder, bool& unterminatedDigits)
    {
        // The subtraction is unsigned and cannot wrap, because the cursor never passes the end of
        // the text.
        unterminatedDigits = m_Text.size() - m_Index < 4;
        int32_t code = 0;
        if (unterminatedDigits || !ParseHexUnit(m_Index, code))
            return false;
        m_Index += 4;
        if (IsHighSurrogate(code))
        {
            int32_t low = 0;
            if (m_Text.size() - m_Index < 6 || m_Text[m_Index] != u'\\' || m_Text[m_Index + 1] != u'u' ||
                !ParseHexUnit(m_Index + 2, low) || !IsLowSurrogate(low))
                return false;
            builder->Append(static_cast<char16_t>(code));
            builder->Append(static_cast<char16_t>(low));
            m_Index += 6;
            return true;
        }
        // A low surrogate with no high one before it is no character: a Try reader answers false
        // rather than letting the conversion raise.
        if (IsLowSurrogate(code))
            return false;
        builder->Append(ScriptJson::CodePointToText(code));
        return true;
    }

    corvane::String* ReadString()
    {
        System::Text::StringBuilder* builder = System::Text::StringBuilder::New(kJsonReaderBuilderCapacity);
        // PeekToken puts the cursor back before any white space, so it is skipped again before
        // stepping over the opening quote.
        SkipWhitespace();
        ++m_Index;
        while (m_Index < m_Text.size())
        {
            const char16_t c = m_Text[m_Index++];
            if (c == u'"')
                return builder->ToString();
            if (c != u'\\')
            {
                builder->Append(c);
                continue;
            }
            // A backslash as the last character has nothing to escape; this break leaves the loop
            // for the failure below.
            if (m_Index == m_Text.size())
                break;
            switch (m_Text[m_Index++])
            {
            case u'"': builder->Append(u'"'); break;
            case u'\\': builder->Append(u'\\'); break;
            case u'/': builder->Append(u'/'); break;
            case u'b': builder->Append(u'\b'); break;
            case u'f': builder->Append(u'\f'); break;
            case u'n': builder->Append(u'\n'); break;
            case u'r': builder->Append(u'\r'); break;
            case u't': builder->Append(u'\t'); break;
            case u'u':
            {
                bool tooShort = false;
                if (!AppendUnicodeEscape(builder, tooShort))
                {
                    m_Success = false;
                    return tooShort ? nullptr : corvane::String::New("");
                }
                break;
            }
            default:
                // Unknown escapes are dropped with their letter; a letter outside the basic plane is
                // two units, and both go, so that no half of a pair stays in the text.
                if (IsHighSurrogate(m_Text[m_Index - 1]) && m_Index < m_Text.size() && IsLowSurrogate(m_Text[m_Index]))
                    ++m_Index;
                break;
            }
        }
        m_Success = false;
        return nullptr;
    }

    corvane::Object* ReadNumber()
    {
        SkipWhitespace();
        size_t end = m_Index;
        while (end < m_Text.size() && IsNumberCharacter(m_Text[end]))
            ++end;
        const std::u16string_view number = m_Text.substr(m_Index, end - m_Index);
        m_Index = end;
        // A point or exponent selects a double: "5" gives a boxed 64-bit integer, "5.0" and "5e0"
        // a boxed double. A run without them that fails as an integer is not tried again as a
        // double.
        const bool isReal = number.find_first_of(u".eE") != std::u16string_view::npos;
        if (isReal)
        {
            double real = 0.0;
            m_Success = corvane::ParseRealText(number, System::Globalization::Any, false, real) ==
                        corvane::NumberParseResult::kParsed;
            return BoxValue(m_Success ? real : 0.0);
        }
        int64_t integer = 0;
        m_Success = corvane::ParseIntegerText(number, System::Globalization::Any, 8, true, integer) ==
                    corvane::NumberParseResult::kParsed;
        // A failed number still gives a boxed zero, not null; the int64_t literal keeps both arms,
        // and so the box, 64-bit.
        return BoxValue(m_Success ? integer : int64_t{0});
    }

    void SkipWhitespace()
    {
        while (m_Index < m_Text.size() && IsJsonWhitespace(m_Text[m_Index]))
            ++m_Index;
    }

    // Tests a prefix only, so "[truefalse]" reads as two entries.
    bool WordAt(std::u16string_view word) const { return m_Text.substr(m_Index).starts_with(word); }

    // Skips white space and takes one token. For a string or number it steps over the first
    // character only, so ReadString and ReadNumber must start from a peeked token, not a taken
    // one.
    JsonToken TakeToken()
    {
        SkipWhitespace();
        if (m_Index == m_Text.size())
            return JsonToken::kNone;
        switch (m_Text[m_Index++])
        {
        case u'{': return JsonToken::kCurlyOpen;
        case u'}': return JsonToken::kCurlyClose;
        case u'[': return JsonToken::kSquareOpen;
        case u']': return JsonToken::kSquareClose;
        case u':': return JsonToken::kColon;
        case u',': return JsonToken::kComma;
        case u'"': return JsonToken::kString;
        case u'-':
        case u'0':
        case u'1':
        case u'2':
        case u'3':
        case u'4':
        case u'5':
        case u'6':
        case u'7':
        case u'8':
        case u'9': return JsonToken::kNumber;
        default: break;
        }
        // Steps back so that the words are compared from their first letter, and so that an
        // unknown character is not consumed.
        --m_Index;
        struct Word
        {
            std::u16string_view text;
            JsonToken token;
        };
        for (const Word& word :
             {Word{u"false", JsonToken::kFalse}, Word{u"true", JsonToken::kTrue}, Word{u"null", JsonToken::kNull}})
        {
            if (WordAt(word.text))
            {
                m_Index += word.text.size();
                return word.token;
            }
        }
        return JsonToken::kNone;
    }

    JsonToken PeekToken()
    {
        // Restoring the cursor also undoes the white space skip, so peeking changes nothing.
        const size_t saved = m_Index;
        const JsonToken token = TakeToken();
        m_Index = saved;
        return token;
    }

    // A view, not a copy: the characters must outlive the reader.
    std::u16string_view m_Text;
    // Stays at or below the text's length; the end tests by equality and the unsigned subtractions
    // depend on it.
    size_t m_Index = 0;
    bool m_Success = true;
    // Counts the containers now open, not all those read: ReadContainer lowers it at each closing
    // bracket, so a long flat array of arrays stays within the limit.
    int32_t m_Depth = 0;
};
}

bool ScriptJson::TryParse(corvane::String* text, corvane::Object*& value)
{
    value = nullptr;
    if (text == nullptr)
        return true;
    // The string is immutable and stays reachable from this frame while the reader walks it.
    JsonTextReader reader(std::u16string_view(text->GetChars(), static_cast<size_t>(text->get_Length())));
    // One value is read and the rest of the text is not looked at. Empty text has no token and
    // fails, unlike a null text.
    value = reader.ReadValue();
    return reader.Succeeded();
}

corvane::String* ScriptJson::CodePointToText(int32_t codePoint)
{
    if (codePoint > 0x10FFFF || codePoint < 0)
        System::Collections::Generic::detail::RaiseArgumentOutOfRange("codePoint",
                                                                      "A valid code point is between 0 and 0x10FFFF.");
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        System::Collections::Generic::detail::RaiseArgumentOutOfRange(
            "codePoint", "A code point in the surrogate range is not a character.");
    // The reader's escapes end here, as four hexadecimal digits stay below 0x10000.
    if (codePoint < 0x10000)
    {
        const char16_t unit = static_cast<char16_t>(codePoint);
        return corvane::String::NewUtf16(&unit, 1);
    }
    // The 20-bit offset is split into two halves of ten bits. For 0x1F600 the offset is 0xF600, or
    // 62976: divided by 1024 it gives 61 and remainder 512, so the pair is 0xD83D and 0xDE00. The
    // range check above keeps both halves at 1023 or less, inside their surrogate ranges.
    const int32_t offset = codePoint - 0x10000;
    const char16_t pair[2] = {static_cast<char16_t>(offset / 1024 + 0xD800),
                              static_cast<char16_t>(offset % 1024 + 0xDC00)};
    return corvane::String::NewUtf16(pair, 2);
}
}
