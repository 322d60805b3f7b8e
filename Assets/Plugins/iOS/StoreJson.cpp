/*
 * Converts between JSON text and the script runtime's objects. Deserialize runs a Reader, a
 * recursive descent in which PeekToken picks the branch and the Parse methods move one shared
 * position forward. Serialize runs a Writer, which picks a branch by the value's class and appends
 * to one growing text. Both limit nesting by StoreJson::kMaxDepth, and one value that cannot be
 * handled fails the whole conversion. The two are not exact mirrors: 32-bit integers and decimals
 * are written in quotes and so read back as texts.
 */
#include "Assets/Plugins/iOS/StoreJson.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <optional>
#include <string>

namespace
{
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using ValueList = System::Collections::Generic::List<corvane::Object*>;

// What NextToken recognises. None stands both for the end of the text and for a unit that starts
// no token. String and Number are told by their first unit alone, so they say nothing about
// whether the rest is well formed.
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

// Accepts the units a number may contain, in whatever order; making sense of the run is left to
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
    // Reads the text's length at once, so json must not be null; Deserialize checks that first.
    explicit Reader(corvane::String* json) : m_Json(json), m_Units(json->GetChars()), m_Length(json->GetLength()) {}

    std::optional<corvane::Object*> ParseValue(int32_t depth)
    {
        // Peeks instead of consuming, because each parser below starts before its own first token.
        // ParseNumber, for one, needs the first digit or minus sign still in place.
        switch (PeekToken())
        {
        case Token::String: return Boxed(ParseString());
        case Token::Number: return ParseNumber();
        // The depth counts the containers around this value. The outermost one is met at 0, so
        // kMaxDepth nested containers are read and one more fails the read before recursion can go
        // deeper.
        case Token::ObjectOpen: return depth < StoreJson::kMaxDepth ? ParseObject(depth + 1) : std::nullopt;
        case Token::ArrayOpen: return depth < StoreJson::kMaxDepth ? ParseArray(depth + 1) : std::nullopt;
        case Token::True:
        case Token::False:
        {
            // This call both steps over the word and tells which of the two it was.
            const bool value = NextToken() == Token::True;
            return corvane::Box(corvane::ClassOf<bool>(), &value);
        }
        // The optional returned here holds a null pointer, which is a value that was read; only an
        // empty optional means failure.
        case Token::Null: NextToken(); return nullptr;
        default: return std::nullopt;
        }
    }

private:
    static std::optional<corvane::Object*> Boxed(std::optional<corvane::String*> text)
    {
        // An empty optional must stay empty: turned into a null object, a failed text would pass
        // for a JSON null.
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
        // The length is compared first, so the loop below cannot read past the end of the text.
        if (m_Length - m_At < count)
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            if (m_Units[m_At + i] != word[i])
                return false;
        }
        return true;
    }

    // Skips blanks and consumes one token. For a text or a number that is just the first unit, the
    // quote or the leading digit or sign, which is why ParseValue peeks.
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
        // The switch has already stepped over this unit; going back lets the words be compared
        // from their first letter. It also leaves the position on an unknown unit when None is
        // returned.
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

    Token PeekToken()
    {
        // Restoring the position also brings back the blanks that were skipped, so the parsers
        // skip them again themselves.
        const int32_t saved = m_At;
        const Token token = NextToken();
        m_At = saved;
        return token;
    }

    // Members need no commas between them: commas are skipped wherever they stand.
    std::optional<corvane::Object*> ParseObject(int32_t depth)
    {
        ValueMap* members = ValueMap::New();
        const bool read = ParseItems(Token::ObjectClose, [&] {
            std::optional<corvane::String*> key = ParseString();
            if (!key || NextToken() != Token::Colon)
                return false;
            std::optional<corvane::Object*> value = ParseValue(depth);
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
        // The opening token was only peeked at, so it is dropped here. For [1,,2] the loop then
        // reads 1, skips both commas, reads 2 and meets the closing bracket, giving two items.
        NextToken();
        for (;;)
        {
            const Token token = PeekToken();
            if (token == Token::Comma)
            {
                NextToken();
                continue;
            }
            if (token == Token::None)
                return false;
            if (token == close)
            {
                NextToken();
                return true;
            }
            // The token was peeked, not taken, so the item reader still finds its first unit.
            if (!readItem())
                return false;
        }
    }

    // The first unit after the blanks is taken as the opening quote, whatever it is.
    std::optional<corvane::String*> ParseString()
    {
        SkipWhite();
        // Steps over the quote; a text that ends there has no closing quote and fails.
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
            // A backslash as the last unit has nothing to escape, so the text counts as
            // unfinished.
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
                // Four digits must remain, because the next line hands four units over without
                // looking for the end.
                if (m_Length - m_At < 4)
                    return std::nullopt;
                corvane::String* digits = corvane::String::NewUtf16(m_Units + m_At, 4);
                // The digits 0041 give 65, the letter A. One escape adds one UTF-16 unit, so a
                // character outside the basic plane takes two escapes in a row, which join up in
                // the result as a surrogate pair.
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
        // Reached only when the text ran out before a closing quote.
        return std::nullopt;
    }

    // Takes the longest run of number units and boxes it as a double: from "12]" it takes 12 and
    // leaves the bracket for ParseItems. Whole numbers become doubles as well, so integers above 2
    // to the power of 53 may lose their last digits; long identifiers should travel as texts.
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
    int32_t m_At = 0;
};
}

corvane::Object* StoreJson::Deserialize(corvane::String* json)
{
    if (json == nullptr)
        return nullptr;
    Reader reader(json);
    // A failed read and a JSON null both come back as null, so the caller cannot tell them apart.
    // Reading stops after the first complete value, and what follows it is not looked at.
    return reader.ParseValue(0).value_or(nullptr);
}

namespace
{
using TextMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

// Builds the JSON text in m_Text while m_Depth follows the nesting. After a failure m_Text holds
// an unfinished text, so Result is meant for use only when WriteValue returned true.
class Writer
{
public:
    Writer() { m_Text.reserve(2000); }

    // False when the value (or one inside it) is of a type the format does not write.
    bool WriteValue(corvane::Object* value)
    {
        // Must come before the class is asked for, since a null value has none.
        if (value == nullptr)
        {
            m_Text += u"null";
            return true;
        }
        const corvane::Class& kind = value->GetClass();
        if (m_Depth > StoreJson::kMaxDepth)
            return false;
        if (kind.IsArray())
            return WriteArray(value);
        if (auto* text = KestrumEngine::SoftCast<corvane::String>(value))
        {
            WriteString(text->GetChars(), static_cast<size_t>(text->GetLength()));
            return true;
        }
        // Boxed values are matched by their exact class. A type not named in this method, such as
        // a 64-bit integer, falls through to the final false and fails the whole text.
        if (&kind == &corvane::ClassOf<char16_t>())
        {
            WriteString(static_cast<const char16_t*>(corvane::Unbox(value)), 1);
            return true;
        }
        if (&kind == &corvane::ClassOf<int32_t>())
            return WriteQuoted(System::Int32::ToString(*static_cast<int32_t*>(corvane::Unbox(value))));
        if (&kind == &corvane::ClassOf<double>())
        {
            Append(System::Double::ToString(*static_cast<double*>(corvane::Unbox(value))));
            return true;
        }
        if (&kind == &corvane::ClassOf<System::Decimal>())
            return WriteQuoted(static_cast<System::Decimal*>(corvane::Unbox(value))->ToString());
        // The two map types are unrelated classes to the runtime, so each needs its own cast,
        // though one template writes both. Lists are recognised only with object elements.
        if (auto* members = KestrumEngine::SoftCast<ValueMap>(value))
            return WriteObject(members);
        if (auto* members = KestrumEngine::SoftCast<TextMap>(value))
            return WriteObject(members);
        if (auto* items = KestrumEngine::SoftCast<ValueList>(value))
            return WriteList(items);
        if (&kind == &corvane::ClassOf<bool>())
        {
            m_Text += *static_cast<bool*>(corvane::Unbox(value)) ? u"true" : u"false";
            return true;
        }
        return false;
    }

    corvane::String* Result() const { return corvane::String::NewUtf16(m_Text.data(), m_Text.size()); }

private:
    void Append(corvane::String* text) { m_Text.append(text->GetChars(), static_cast<size_t>(text->GetLength())); }

    // Does no escaping, because just the texts of integers and decimals come this way. Other texts
    // must go through WriteString.
    bool WriteQuoted(corvane::String* text)
    {
        m_Text.push_back(u'"');
        Append(text);
        m_Text.push_back(u'"');
        return true;
    }

    bool WriteArray(corvane::Object* value)
    {
        const corvane::Class* element = value->GetClass().GetElementClass();
        // The elements are read below as object pointers, which an array of a value type such as
        // int does not hold. Such an array raises a cast error instead of making WriteValue return
        // false.
        if (element == nullptr || element->IsValueType())
            KestrumEngine::detail::RaiseInvalidCast(value->GetClass(),
                                                    corvane::ClassOf<corvane::Array<corvane::Object*>>());
        auto* array = static_cast<corvane::ArrayBase*>(value);
        return WriteItems(array->GetLength(), [&](size_t index) {
            return *static_cast<corvane::Object**>(array->GetElementAddress(index));
        });
    }

    bool WriteList(ValueList* items)
    {
        return WriteItems(static_cast<size_t>(items->get_Count()),
                          [&](size_t index) { return items->get_Item(static_cast<int32_t>(index)); });
    }

    template<class ItemAt>
    bool WriteItems(size_t count, ItemAt itemAt)
    {
        // The destructor lowers the depth again on each way out, the early return below included.
        const DepthStep step(m_Depth);
        m_Text.push_back(u'[');
        for (size_t index = 0; index < count; ++index)
        {
            if (index > 0)
                m_Text.push_back(u',');
            if (!WriteValue(itemAt(index)))
                return false;
        }
        m_Text.push_back(u']');
        return true;
    }

    // Text-to-value and text-to-text maps alike; a null text value is written as null.
    template<class Map>
    bool WriteObject(Map* members)
    {
        // Counts on the same depth as WriteItems, so maps and lists nested in each other share one
        // limit.
        const DepthStep step(m_Depth);
        m_Text.push_back(u'{');
        bool first = true;
        for (auto member : *members)
        {
            if (!first)
                m_Text.push_back(u',');
            first = false;
            WriteKey(member.key);
            if (!WriteValue(member.value))
                return false;
        }
        m_Text.push_back(u'}');
        return true;
    }

    void WriteKey(corvane::String* key)
    {
        // Keys go through the same escaping as values. A dictionary takes no null key, so the key
        // needs no check here.
        WriteString(key->GetChars(), static_cast<size_t>(key->GetLength()));
        m_Text.push_back(u':');
    }

    // Writes printable ASCII only and escapes the rest, so the output does not depend on a later
    // text encoding.
    void WriteString(const char16_t* units, size_t count)
    {
        static constexpr char16_t kDigits[] = u"0123456789abcdef";
        m_Text.push_back(u'"');
        for (size_t i = 0; i < count; ++i)
        {
            const char16_t unit = units[i];
            switch (unit)
            {
            // Within these cases continue moves on to the next unit of the loop, while the break
            // in the default case leaves just the switch and leads to the range test.
            case u'"': m_Text += u"\\\""; continue;
            case u'\\': m_Text += u"\\\\"; continue;
            case u'\b': m_Text += u"\\b"; continue;
            case u'\f': m_Text += u"\\f"; continue;
            case u'\n': m_Text += u"\\n"; continue;
            case u'\r': m_Text += u"\\r"; continue;
            case u'\t': m_Text += u"\\t"; continue;
            default: break;
            }
            if (unit >= 32 && unit <= 126)
            {
                m_Text.push_back(unit);
                continue;
            }
            m_Text += u"\\u";
            // Shifts of 12, 8, 4 and 0 take the hex digits from the highest down: the unit 0x00E9
            // gives 00e9. A surrogate pair becomes two such escapes, which ParseString reads back
            // as the same two units.
            for (int shift = 12; shift >= 0; shift -= 4)
                m_Text.push_back(kDigits[(unit >> shift) & 0xF]);
        }
        m_Text.push_back(u'"');
    }

    // Containers nested past the limit (a list that holds itself too) are not written.
    struct DepthStep
    {
        explicit DepthStep(int32_t& depth) : m_Depth(depth) { ++m_Depth; }
        ~DepthStep() { --m_Depth; }
        int32_t& m_Depth;
    };

    std::u16string m_Text;
    int32_t m_Depth = 0;
};
}

corvane::String* StoreJson::Serialize(corvane::Object* value)
{
    Writer writer;
    // The text is handed out only after a full success, so a caller gets complete JSON or null,
    // not a part of it.
    return writer.WriteValue(value) ? writer.Result() : nullptr;
}
