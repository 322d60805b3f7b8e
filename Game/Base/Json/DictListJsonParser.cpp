#include "Game/Base/Json/DictListJsonParser.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/StringBuilder.h"

#include <string_view>

namespace
{
using ValueDictionary = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using ValueList = System::Collections::Generic::List<corvane::Object*>;

// Lies outside the 0 to 65535 range of a char16_t, so no unit of the text, not even U+FFFF, can be
// mistaken for the end.
constexpr int32_t kEndOfText = -1;
constexpr int32_t kHexDigitsOfEscape = 4;

// What may follow a number or a literal word in valid JSON, besides white space.
constexpr std::u16string_view kBreakUnits = u"{}[],:\"";

template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

[[noreturn]] void RaiseBadEscape(const char* name, const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", name, message);
}
}

DictListJson::Parser* DictListJson::Parser::New(corvane::String* json)
{
    auto* made = static_cast<Parser*>(corvane::NewObject(corvane::ClassOf<Parser>()));
    made->m_Json = json;
    return made;
}

bool DictListJson::Parser::IsWhiteSpace(int32_t unit)
{
    // The space, line and paragraph separators of Unicode, the controls U+0009-U+000D and U+0085.
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F ||
           unit == 0x3000;
}

bool DictListJson::Parser::IsWordBreak(int32_t unit)
{
    return IsWhiteSpace(unit) || (unit >= 0 && kBreakUnits.find(static_cast<char16_t>(unit)) != kBreakUnits.npos);
}

int32_t DictListJson::Parser::Peek()
{
    // A null text, which is also what Close leaves behind, reads as an empty one.
    return m_Json != nullptr && m_Position < m_Json->GetLength() ? m_Json->GetChars()[m_Position] : kEndOfText;
}

int32_t DictListJson::Parser::Read()
{
    const int32_t unit = Peek();
    // Staying put at the end lets further calls answer -1 again and keeps m_Position within the
    // length.
    if (unit != kEndOfText)
        ++m_Position;
    return unit;
}

JsonToken DictListJson::Parser::ReadToken()
{
    while (Peek() != kEndOfText && IsWhiteSpace(Peek()))
        Read();
    const int32_t next = Peek();
    // Openers and quotes stay unread because ReadObject, ReadArray and ReadText take their own
    // first unit; the colon is left for ReadObject to take.
    switch (next)
    {
    case kEndOfText: return JsonToken::End;
    case u'{': return JsonToken::ObjectOpen;
    case u'}': Read(); return JsonToken::ObjectClose;
    case u'[': return JsonToken::ArrayOpen;
    case u']': Read(); return JsonToken::ArrayClose;
    case u',': Read(); return JsonToken::Comma;
    case u':': return JsonToken::Colon;
    case u'"': return JsonToken::Text;
    default: break;
    }
    // The sign or digit stays unread too, since ReadNumber needs the whole word. Words such as +1
    // or .5 fall through to the literal lookup.
    if (next == u'-' || (next >= u'0' && next <= u'9'))
        return JsonToken::Number;
    int32_t literal = -1;
    // The word has at least one unit, as the loop and the switch have dealt with every break unit,
    // so even an unknown word moves the position on before it is reported as End.
    if (!LiteralWords()->TryGetValue(ReadWord(), &literal))
        return JsonToken::End;
    return literal == kLiteralFalse ? JsonToken::False : literal == kLiteralTrue ? JsonToken::True : JsonToken::Null;
}

corvane::Object* DictListJson::Parser::ReadValueFor(JsonToken token)
{
    switch (token)
    {
    case JsonToken::ObjectOpen: return ReadObject();
    case JsonToken::ArrayOpen: return ReadArray();
    case JsonToken::Text: return ReadText();
    case JsonToken::Number: return ReadNumber();
    case JsonToken::True: return Boxed(true);
    case JsonToken::False: return Boxed(false);
    // Null stands for the JSON literal and for failures alike, so the containers test m_TooDeep
    // instead of the value.
    default: return nullptr;
    }
}

bool DictListJson::Parser::EnterContainer()
{
    // A refused container is not counted, so its reader returns without lowering m_Depth.
    if (m_Depth >= kMaxDepth)
        m_TooDeep = true;
    if (m_TooDeep)
        return false;
    ++m_Depth;
    return true;
}

corvane::Object* DictListJson::Parser::ReadObject()
{
    if (!EnterContainer())
        return nullptr;
    ValueDictionary* members = ValueDictionary::New();
    Read();
    corvane::Object* result = nullptr;
    for (;;)
    {
        const JsonToken token = ReadToken();
        if (token == JsonToken::End)
            break;
        if (token == JsonToken::ObjectClose)
        {
            result = members;
            break;
        }
        // Commas are skipped wherever a key could start, so {"a":1,} reads the same as {"a":1}.
        if (token == JsonToken::Comma)
            continue;
        // The first unit is taken as the opening quote, whatever it is.
        corvane::String* key = ReadText();
        if (ReadToken() != JsonToken::Colon)
            break;
        Read();
        corvane::Object* value = ReadValueFor(ReadToken());
        // The null of a refused inner container must not be stored as a member; leaving here
        // unwinds the open levels one by one.
        if (m_TooDeep)
            break;
        // Setting rather than adding lets a repeated key overwrite: {"a":1,"a":2} keeps 2.
        members->set_Item(key, value);
    }
    // Every break of the loop ends up here, which balances the count made by EnterContainer.
    --m_Depth;
    return m_TooDeep ? nullptr : result;
}

corvane::Object* DictListJson::Parser::ReadArray()
{
    if (!EnterContainer())
        return nullptr;
    ValueList* items = ValueList::New();
    Read();
    corvane::Object* result = nullptr;
    for (;;)
    {
        const JsonToken token = ReadToken();
        if (token == JsonToken::Comma)
            continue;
        if (token == JsonToken::ArrayClose)
        {
            result = items;
            break;
        }
        // A colon is never consumed by ReadToken: an element that starts with one is malformed,
        // and reading on would meet it again and again.
        if (token == JsonToken::End || token == JsonToken::Colon)
            break;
        corvane::Object* value = ReadValueFor(token);
        if (m_TooDeep)
            break;
        items->Add(value);
    }
    --m_Depth;
    return m_TooDeep ? nullptr : result;
}

corvane::String* DictListJson::Parser::ReadText()
{
    System::Text::StringBuilder* text = System::Text::StringBuilder::New();
    Read();
    // The closing quote is consumed but not kept; a text that ends first gives what was read so
    // far.
    for (int32_t unit = Read(); unit != kEndOfText && unit != u'"'; unit = Read())
    {
        if (unit != u'\\')
        {
            text->Append(static_cast<char16_t>(unit));
            continue;
        }
        const int32_t escape = Read();
        switch (escape)
        {
        case kEndOfText: return text->ToString();
        case u'b': text->Append(u'\b'); break;
        case u'f': text->Append(u'\f'); break;
        case u'n': text->Append(u'\n'); break;
        case u'r': text->Append(u'\r'); break;
        case u't': text->Append(u'\t'); break;
        case u'"':
        case u'\\':
        case u'/': text->Append(static_cast<char16_t>(escape)); break;
        case u'u': text->Append(ReadHexUnit()); break;
        default:
            // An unknown escape drops both the backslash and its letter.
            break;
        }
    }
    return text->ToString();
}

char16_t DictListJson::Parser::ReadHexUnit()
{
    char16_t digits[kHexDigitsOfEscape];
    for (char16_t& digit : digits)
    {
        const int32_t unit = Read();
        if (unit == kEndOfText)
            RaiseBadEscape("OverflowException", "The text ends inside a \\u escape.");
        digit = static_cast<char16_t>(unit);
    }
    // Base-16 text as the class library converts it: an optional 0x or 0X prefix, then digits.
    const std::u16string_view text(digits, kHexDigitsOfEscape);
    const size_t prefix = text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') ? 2 : 0;
    int64_t value = 0;
    if (corvane::ParseIntegerText(text.substr(prefix), System::Globalization::AllowHexSpecifier, 4, false, value) !=
        corvane::NumberParseResult::kParsed)
        RaiseBadEscape("FormatException", "A \\u escape holds a character that is not a hexadecimal digit.");
    return static_cast<char16_t>(value & 0xFFFF);
}

corvane::Object* DictListJson::Parser::ReadNumber()
{
    corvane::String* word = ReadWord();
    const std::u16string_view units(word->GetChars(), static_cast<size_t>(word->GetLength()));
    // The point alone picks the type: 3 becomes an int64_t and 3.0 a double. 1E5 counts as an
    // integer, whose style takes no exponent, and so gives 0.
    if (units.find(u'.') == units.npos)
    {
        int64_t integer = 0;
        if (corvane::ParseIntegerText(units, System::Globalization::Integer, 8, true, integer) !=
            corvane::NumberParseResult::kParsed)
            integer = 0;
        return Boxed(integer);
    }
    double real = 0.0;
    if (corvane::ParseRealText(units, System::Globalization::Any, false, real) != corvane::NumberParseResult::kParsed)
        real = 0.0;
    return Boxed(real);
}

corvane::String* DictListJson::Parser::ReadWord()
{
    const int32_t start = m_Position;
    while (Peek() != kEndOfText && !IsWordBreak(Peek()))
        Read();
    // m_Json is used without a null test; ReadToken answers End on a null text before any word is
    // read.
    return corvane::String::NewUtf16(m_Json->GetChars() + start, static_cast<size_t>(m_Position - start));
}

CORVANE_DEFINE_CLASS(DictListJson::Parser, GameAssembly, "", "Parser", corvane::kClassNestedPrivate,
                     corvane::NestedIn<DictListJson>(), CORVANE_FIELD(m_Json, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Position, corvane::kFieldPrivate), CORVANE_FIELD(m_Depth, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_TooDeep, corvane::kFieldPrivate))
