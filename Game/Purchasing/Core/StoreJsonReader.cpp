/*
 * Reads JSON text into boxed values: objects become dictionaries, arrays become lists, and numbers
 * become doubles. ParseValue peeks at the next token and picks the parser for it; objects and
 * arrays go through ParseItems, which calls back into ParseValue for their contents. All of them
 * move one shared position, m_At, forward over the text. A failure travels up as an empty optional
 * and ends the read, so no partly filled container is returned.
 */
#include "Game/Purchasing/Core/StoreJson.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <optional>

namespace
{
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using ValueList = System::Collections::Generic::List<corvane::Object*>;

// None stands both for the end of the text and for a unit that starts no token.
enum class Token
{
    None,
    ObjectOpen,
    ObjectClose,
    ArrayOpen,
    ArrayClose,
    Colon,
    Comma,
    String,
    Number,
    True,
    False,
    Null,
};

bool IsWhite(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// Accepts the units a number may contain, not their order; judging the run as a whole is left to
// Double::Parse.
bool IsNumberUnit(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.' || unit == u'e' ||
           unit == u'E';
}

// One read over the text's units; a failed value is an empty optional, which ends the whole read.
class Reader
{
public:
    explicit Reader(corvane::String* json) : m_Json(json), m_Units(json->GetChars()), m_Length(json->GetLength()) {}

    std::optional<corvane::Object*> ParseValue(int32_t depth)
    {
        // Peeks instead of consuming, because ParseString, ParseNumber and ParseItems expect to
        // start at the first unit of their value.
        switch (PeekToken())
        {
        case Token::String: return Boxed(ParseString());
        case Token::Number: return ParseNumber();
        // The top value has depth 0, so kMaxDepth containers may be nested; one more fails the
        // whole read. This bounds the recursion on deeply nested text.
        case Token::ObjectOpen: return depth < StoreJson::kMaxDepth ? ParseObject(depth + 1) : std::nullopt;
        case Token::ArrayOpen: return depth < StoreJson::kMaxDepth ? ParseArray(depth + 1) : std::nullopt;
        case Token::True:
        case Token::False:
        {
            const bool value = NextToken() == Token::True;
            return corvane::Box(corvane::ClassOf<bool>(), &value);
        }
        // This is a filled optional holding a null pointer, so a JSON null is a successful value,
        // unlike the nullopt below.
        case Token::Null: NextToken(); return nullptr;
        default: return std::nullopt;
        }
    }

private:
    // Carries a text result over as a value result, keeping a failed read apart from an empty
    // text.
    static std::optional<corvane::Object*> Boxed(std::optional<corvane::String*> text)
    {
        if (!text)
            return std::nullopt;
        return *text;
    }

    void SkipWhite()
    {
        while (m_At < m_Length && IsWhite(m_Units[m_At]))
            ++m_At;
    }

    bool Remains(int32_t count, const char16_t* word) const
    {
        // Checked first so that the comparison below cannot run past the end of the text.
        if (m_Length - m_At < count)
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            if (m_Units[m_At + i] != word[i])
                return false;
        }
        return true;
    }

    // Consumes one token. For a text or number that is just its first unit, the quote, sign or
    // digit; the words false, true and null are consumed whole.
    Token NextToken()
    {
        SkipWhite();
        if (m_At == m_Length)
            return Token::None;
        switch (m_Units[m_At++])
        {
        case u'{': return Token::ObjectOpen;
        case u'}': return Token::ObjectClose;
        case u'[': return Token::ArrayOpen;
        case u']': return Token::ArrayClose;
        case u',': return Token::Comma;
        case u':': return Token::Colon;
        case u'"': return Token::String;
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
        case u'9': return Token::Number;
        default: break;
        }
        // The switch has already stepped past this unit, so step back to compare the words from
        // their first letter.
        --m_At;
        if (Remains(5, u"false"))
        {
            m_At += 5;
            return Token::False;
        }
        if (Remains(4, u"true"))
        {
            m_At += 4;
            return Token::True;
        }
        if (Remains(4, u"null"))
        {
            m_At += 4;
            return Token::Null;
        }
        return Token::None;
    }

    // Blanks are skipped again by the next real read, since the position from before them is
    // restored.
    Token PeekToken()
    {
        const int32_t saved = m_At;
        const Token token = NextToken();
        m_At = saved;
        return token;
    }

    // Members need no commas between them: commas are skipped wherever they stand.
    std::optional<corvane::Object*> ParseObject(int32_t depth)
    {
        ValueMap* members = ValueMap::New();
        // The lambda reads one key, colon and value. In {"a":1} it takes the key a, consumes the
        // colon, and reads 1 as a double.
        const bool read = ParseItems(Token::ObjectClose, [&] {
            std::optional<corvane::String*> key = ParseString();
            if (!key || NextToken() != Token::Colon)
                return false;
            std::optional<corvane::Object*> value = ParseValue(depth);
            // Setting rather than adding means a repeated key keeps its last value: {"a":1,"a":2}
            // gives 2 for a.
            if (value)
                members->set_Item(*key, *value);
            return value.has_value();
        });
        return read ? std::optional<corvane::Object*>(members) : std::nullopt;
    }

    std::optional<corvane::Object*> ParseArray(int32_t depth)
    {
        ValueList* items = ValueList::New();
        const bool read = ParseItems(Token::ArrayClose, [&] {
            std::optional<corvane::Object*> value = ParseValue(depth);
            if (value)
                items->Add(*value);
            return value.has_value();
        });
        return read ? std::optional<corvane::Object*>(items) : std::nullopt;
    }

    // From the opening token to the closing one, reading an item wherever no comma stands; false
    // when the text ends first or an item fails.
    template<class ReadItem>
    bool ParseItems(Token close, ReadItem readItem)
    {
        // Consumes the opening brace or bracket, which ParseValue has only peeked at.
        NextToken();
        for (;;)
        {
            const Token token = PeekToken();
            // Commas separate nothing here: [1,,2] and [1 2] both give two items, and [,] gives an
            // empty list.
            if (token == Token::Comma)
            {
                NextToken();
                continue;
            }
            if (token == Token::None)
                return false;
            // The wrong closing token is not accepted here; it goes on to readItem as if it began
            // an item.
            if (token == close)
            {
                NextToken();
                return true;
            }
            if (!readItem())
                return false;
        }
    }

    // The first unit after the blanks is taken as the opening quote, whatever it is.
    std::optional<corvane::String*> ParseString()
    {
        SkipWhite();
        // Steps over the opening quote and fails if nothing follows it.
        if (++m_At >= m_Length)
            return std::nullopt;
        std::u16string text;
        while (m_At < m_Length)
        {
            const char16_t unit = m_Units[m_At++];
            if (unit == u'"')
                return corvane::String::NewUtf16(text.data(), text.size());
            if (unit != u'\\')
            {
                text.push_back(unit);
                continue;
            }
            // A backslash as the last unit has nothing to escape.
            if (m_At == m_Length)
                return std::nullopt;
            const char16_t escaped = m_Units[m_At++];
            switch (escaped)
            {
            case u'"':
            case u'\\':
            case u'/': text.push_back(escaped); break;
            case u'b': text.push_back(u'\b'); break;
            case u'f': text.push_back(u'\f'); break;
            case u'n': text.push_back(u'\n'); break;
            case u'r': text.push_back(u'\r'); break;
            case u't': text.push_back(u'\t'); break;
            case u'u':
            {
                // Four units must remain before they are copied, or the copy would read beyond the
                // text.
                if (m_Length - m_At < 4)
                    return std::nullopt;
                corvane::String* digits = corvane::String::NewUtf16(m_Units + m_At, 4);
                text.push_back(static_cast<char16_t>(
                    System::Int32::Parse(digits, System::Globalization::NumberStyles::HexNumber)));
                m_At += 4;
                break;
            }
            default:
                // An escape the format does not know is dropped with its backslash.
                break;
            }
        }
        // The text ended before a closing quote.
        return std::nullopt;
    }

    // Takes the longest run of number units and parses it in one go: -12.5e3 followed by a comma
    // gives -12500. The result is a double even for whole numbers, so integers beyond 2^53 can
    // lose their last digits.
    corvane::Object* ParseNumber()
    {
        SkipWhite();
        const int32_t start = m_At;
        while (m_At < m_Length && IsNumberUnit(m_Units[m_At]))
            ++m_At;
        corvane::String* run = corvane::String::NewUtf16(m_Units + start, static_cast<size_t>(m_At - start));
        const double value = System::Double::Parse(
            run, static_cast<System::Globalization::NumberStyles>(System::Globalization::NumberStyles::Float |
                                                                  System::Globalization::NumberStyles::AllowThousands));
        return corvane::Box(corvane::ClassOf<double>(), &value);
    }

public:
    // Held so the collector keeps the text whose units are read.
    corvane::String* m_Json;

private:
    const char16_t* m_Units;
    int32_t m_Length;
    // Index of the next unit to read.
    int32_t m_At = 0;
};
}

corvane::Object* StoreJson::Deserialize(corvane::String* json)
{
    if (json == nullptr)
        return nullptr;
    Reader reader(json);
    // Null is returned both for a failed read and for the JSON text null, so callers cannot tell
    // them apart. Text after the first complete value is not looked at.
    return reader.ParseValue(0).value_or(nullptr);
}
