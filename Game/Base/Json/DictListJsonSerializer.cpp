#include "Game/Base/Json/DictListJsonSerializer.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/CollectionErrors.h"
#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "Platform/Corvane/System/ObjectText.h"
#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Json/JsonShortEscapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Invariant round-trip texts: the reader gives back the same number.
constexpr const char* kRealFormat = "R";
constexpr const char* kIntegerFormat = "D";
constexpr const char16_t kHexDigits[] = u"0123456789abcdef";

// The instance of the generic definition that the class is or derives from, or null.
const corvane::Class* GenericBaseOf(const corvane::Class& klass, const corvane::Class& definition)
{
    for (const corvane::Class* at = &klass; at != nullptr; at = at->GetParent())
    {
        if (at->GetGenericDefinition() == &definition)
            return at;
    }
    return nullptr;
}

bool IsKindOf(corvane::Object* value, const corvane::Class& klass)
{
    return &value->GetClass() == &klass || value->GetClass().IsSubclassOf(klass, false);
}

// A field of a collection class read through its metadata, so that every instance of a generic
// collection is read the same way whatever its type arguments.
template<class T>
T FieldValue(corvane::Object* owner, const corvane::Class& klass, const char* name)
{
    T value{};
    if (const corvane::Field* field = klass.FindField(name))
        memcpy(&value, reinterpret_cast<const char*>(owner) + field->offset, sizeof(T));
    return value;
}

// The element of an array of any element type, boxed when it is a value.
corvane::Object* ElementAsObject(corvane::ArrayBase* array, size_t index)
{
    const corvane::Class& element = array->GetElementClass();
    void* address = array->GetElementAddress(index);
    return element.IsValueType() ? corvane::Box(element, address) : *static_cast<corvane::Object**>(address);
}

// The text form of a key or a scalar: a text as it is, anything else as its text.
corvane::String* TextForm(corvane::Object* key)
{
    if (key != nullptr && &key->GetClass() == &corvane::ClassOf<corvane::String>())
        return static_cast<corvane::String*>(key);
    std::u16string text;
    corvane::AppendObjectText(text, key, u"");
    return corvane::String::NewUtf16(text.data(), text.size());
}
}

DictListJson::Serializer* DictListJson::Serializer::New()
{
    auto* made = static_cast<Serializer*>(corvane::NewObject(corvane::ClassOf<Serializer>()));
    made->m_Builder = System::Text::StringBuilder::New();
    return made;
}

corvane::String* DictListJson::Serializer::ToString()
{
    return m_Builder->ToString();
}

void DictListJson::Serializer::WriteWord(int32_t literal)
{
    m_Builder->Append(corvane::String::New(kLiteralWordTexts[literal]));
}

void DictListJson::Serializer::WriteValue(corvane::Object* value)
{
    if (value == nullptr)
    {
        WriteWord(kLiteralNull);
        return;
    }
    const corvane::Class& klass = value->GetClass();
    if (&klass == &corvane::ClassOf<corvane::String>())
        WriteText(static_cast<corvane::String*>(value));
    else if (&klass == &corvane::ClassOf<bool>())
        WriteWord(*static_cast<bool*>(corvane::Unbox(value)) ? kLiteralTrue : kLiteralFalse);
    else if (TryWriteArray(value) || TryWriteObject(value))
        return;
    else if (&klass == &corvane::ClassOf<char16_t>())
        WriteText(corvane::String::NewUtf16(static_cast<char16_t*>(corvane::Unbox(value)), 1));
    else
        WriteScalar(value);
}

void DictListJson::Serializer::EnterContainer()
{
    if (m_Depth >= kMaxDepth)
        System::Collections::Generic::detail::RaiseArgument(
            "The value nests deeper than 256 lists and dictionaries, or contains itself.");
    ++m_Depth;
}

bool DictListJson::Serializer::TryWriteArray(corvane::Object* value)
{
    const corvane::Class& klass = value->GetClass();
    if (klass.IsArray())
    {
        auto* array = static_cast<corvane::ArrayBase*>(value);
        WriteElements(array, array->get_Length());
        return true;
    }
    // Lists and array lists keep their elements in an array field and count them in another.
    const corvane::Class* list = GenericBaseOf(klass, corvane::ClassOf<System::Collections::Generic::ListDefinition>());
    if (list == nullptr && IsKindOf(value, corvane::ClassOf<System::Collections::ArrayList>()))
        list = &corvane::ClassOf<System::Collections::ArrayList>();
    if (list == nullptr)
        return false;
    auto* items = FieldValue<corvane::ArrayBase*>(value, *list, "_items");
    WriteElements(items, items != nullptr ? FieldValue<int32_t>(value, *list, "_size") : 0);
    return true;
}

void DictListJson::Serializer::WriteElements(corvane::ArrayBase* items, int32_t count)
{
    EnterContainer();
    m_Builder->Append(u'[');
    for (int32_t i = 0; i < count; ++i)
    {
        if (i > 0)
            m_Builder->Append(u',');
        WriteValue(ElementAsObject(items, static_cast<size_t>(i)));
    }
    m_Builder->Append(u']');
    --m_Depth;
}

bool DictListJson::Serializer::TryWriteObject(corvane::Object* value)
{
    const corvane::Class* dictionary =
        GenericBaseOf(value->GetClass(), corvane::ClassOf<System::Collections::Generic::DictionaryDefinition>());
    const bool isTable = dictionary == nullptr && IsKindOf(value, corvane::ClassOf<System::Collections::Hashtable>());
    if (dictionary == nullptr && !isTable)
        return false;
    EnterContainer();
    m_Builder->Append(u'{');
    bool first = true;
    if (isTable)
    {
        auto* walk = System::Collections::HashtableEnumerator::New(static_cast<System::Collections::Hashtable*>(value));
        while (walk->MoveNext())
        {
            WriteMember(first, walk->get_Key(), walk->get_Value());
            first = false;
        }
    }
    else
    {
        // Entries in their slots' order; a removed entry's hash is negative.
        auto* hashes = FieldValue<corvane::Array<int32_t>*>(value, *dictionary, "_hashes");
        auto* keys = FieldValue<corvane::ArrayBase*>(value, *dictionary, "_keys");
        auto* values = FieldValue<corvane::ArrayBase*>(value, *dictionary, "_values");
        const int32_t count = FieldValue<int32_t>(value, *dictionary, "_count");
        for (int32_t i = 0; hashes != nullptr && i < count; ++i)
        {
            const auto at = static_cast<size_t>(i);
            if ((*hashes)[at] < 0)
                continue;
            WriteMember(first, ElementAsObject(keys, at), ElementAsObject(values, at));
            first = false;
        }
    }
    m_Builder->Append(u'}');
    --m_Depth;
    return true;
}

void DictListJson::Serializer::WriteMember(bool first, corvane::Object* key, corvane::Object* value)
{
    if (!first)
        m_Builder->Append(u',');
    WriteText(TextForm(key));
    m_Builder->Append(u':');
    WriteValue(value);
}

void DictListJson::Serializer::WriteText(corvane::String* text)
{
    m_Builder->Append(u'"');
    for (int32_t i = 0; i < text->GetLength(); ++i)
    {
        const char16_t unit = text->GetChars()[i];
        const char16_t escape = JsonShortEscapeOf(unit);
        if (escape != u'\0')
        {
            m_Builder->Append(u'\\');
            m_Builder->Append(escape);
        }
        else if (unit >= 0x20 && unit <= 0x7E)
        {
            m_Builder->Append(unit);
        }
        else
        {
            // Every other unit, each half of a surrogate pair on its own, as \u and four digits.
            const char16_t units[] = {u'\\',
                                      u'u',
                                      kHexDigits[(unit >> 12) & 0xF],
                                      kHexDigits[(unit >> 8) & 0xF],
                                      kHexDigits[(unit >> 4) & 0xF],
                                      kHexDigits[unit & 0xF]};
            m_Builder->Append(corvane::String::NewUtf16(units, sizeof(units) / sizeof(units[0])));
        }
    }
    m_Builder->Append(u'"');
}

void DictListJson::Serializer::WriteScalar(corvane::Object* value)
{
    corvane::NumberValue number;
    if (!corvane::NumberValueFromBoxed(value, number))
    {
        WriteText(TextForm(value));
        return;
    }
    const bool real =
        number.kind == corvane::NumberValue::Kind::kSingle || number.kind == corvane::NumberValue::Kind::kDouble;
    // NaN and the infinities have no JSON form; null is also what the reader makes of their texts.
    if (real && !std::isfinite(number.realValue))
    {
        WriteWord(kLiteralNull);
        return;
    }
    std::string text = corvane::FormatNumber(number, real ? kRealFormat : kIntegerFormat);
    // The reader takes a number without a '.' for an integer (and "1E+300" for a bad one): a real
    // keeps its kind and value only with a fraction.
    if (real && text.find('.') == std::string::npos)
        text.insert(std::min(text.find('E'), text.size()), ".0");
    m_Builder->Append(corvane::String::New(text.c_str(), text.size()));
}

CORVANE_DEFINE_CLASS(DictListJson::Serializer, GameAssembly, "", "Serializer", corvane::kClassNestedPrivate,
                     corvane::NestedIn<DictListJson>(), CORVANE_FIELD(m_Builder, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Depth, corvane::kFieldPrivate))
