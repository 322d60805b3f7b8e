/*
 * Writes a tree of boxed values as compact JSON text and registers the StoreJson class. WriteValue
 * picks the form by the value's class, and the container writers call it again for their contents,
 * all appending to one buffer. A value of an unsupported type returns false through all levels,
 * and Serialize then drops the unfinished text. The output is plain ASCII as far as texts and keys
 * go, since WriteString escapes the rest.
 */
#include "Game/GameAssembly.h"
#include "Game/Purchasing/Core/StoreJson.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <string>

namespace
{
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using TextMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
using ValueList = System::Collections::Generic::List<corvane::Object*>;

class Writer
{
public:
    // Reserves room up front so that ordinary documents seldom make the buffer grow.
    Writer() { m_Text.reserve(2000); }

    // False when the value (or one inside it) is of a type the format does not write.
    bool WriteValue(corvane::Object* value)
    {
        // Comes first because the lines below ask the value for its class.
        if (value == nullptr)
        {
            m_Text += u"null";
            return true;
        }
        const corvane::Class& kind = value->GetClass();
        // The depth is 0 for the top value and 1 for an item directly inside a top-level list.
        if (m_Depth > StoreJson::kMaxDepth)
            return false;
        if (kind.IsArray())
            return WriteArray(value);
        if (auto* text = KestrumEngine::SoftCast<corvane::String>(value))
        {
            WriteString(text->GetChars(), static_cast<size_t>(text->GetLength()));
            return true;
        }
        // A boxed char is written as a text of one unit.
        if (&kind == &corvane::ClassOf<char16_t>())
        {
            WriteString(static_cast<const char16_t*>(corvane::Unbox(value)), 1);
            return true;
        }
        // Whole numbers are written in quotes, so 5 becomes "5" and Deserialize gives it back as
        // text. Decimals are treated alike, while doubles are written bare.
        if (&kind == &corvane::ClassOf<int32_t>())
            return WriteQuoted(System::Int32::ToString(*static_cast<int32_t*>(corvane::Unbox(value))));
        if (&kind == &corvane::ClassOf<double>())
        {
            Append(System::Double::ToString(*static_cast<double*>(corvane::Unbox(value))));
            return true;
        }
        if (&kind == &corvane::ClassOf<System::Decimal>())
            return WriteQuoted(static_cast<System::Decimal*>(corvane::Unbox(value))->ToString());
        // The two map types are tried separately because their value types differ; WriteObject
        // handles both.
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
        // Other classes, such as a boxed 64-bit integer, make the whole write fail.
        return false;
    }

    // Meant to be read after WriteValue has returned true; after a failure the buffer ends in the
    // middle of a value.
    corvane::String* Result() const { return corvane::String::NewUtf16(m_Text.data(), m_Text.size()); }

private:
    // Copies the text without escaping, which suits the number texts it is given; other texts go
    // through WriteString.
    void Append(corvane::String* text) { m_Text.append(text->GetChars(), static_cast<size_t>(text->GetLength())); }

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
        // The elements are read below as object pointers, which holds for reference types alone.
        // An array of int32_t therefore raises an invalid cast instead of returning false, while
        // an array of strings is written.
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
        // The destructor lowers the depth again on the early return as well as at the end.
        const DepthStep step(m_Depth);
        m_Text.push_back(u'[');
        for (size_t index = 0; index < count; ++index)
        {
            // The comma goes before each item but the first, so none trails: a list of the
            // integers 1 and 2 gives ["1","2"].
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
        const DepthStep step(m_Depth);
        m_Text.push_back(u'{');
        bool first = true;
        // Members come out in the map's own enumeration order; they are not sorted.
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
        WriteString(key->GetChars(), static_cast<size_t>(key->GetLength()));
        m_Text.push_back(u':');
    }

    void WriteString(const char16_t* units, size_t count)
    {
        static constexpr char16_t kDigits[] = u"0123456789abcdef";
        m_Text.push_back(u'"');
        for (size_t i = 0; i < count; ++i)
        {
            const char16_t unit = units[i];
            switch (unit)
            {
            // Here continue moves the for loop on to the next unit, skipping the code after the
            // switch.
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
        // A reference, so the step changes the writer's own m_Depth and not a copy.
        int32_t& m_Depth;
    };

    std::u16string m_Text;
    int32_t m_Depth = 0;
};
}

corvane::String* StoreJson::Serialize(corvane::Object* value)
{
    Writer writer;
    // A null value gives the text null, whereas a null result means that something could not be
    // written.
    return writer.WriteValue(value) ? writer.Result() : nullptr;
}

CORVANE_DEFINE_CLASS(StoreJson, GameAssembly, "", "StoreJson", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(Deserialize), CORVANE_METHOD(Serialize))
