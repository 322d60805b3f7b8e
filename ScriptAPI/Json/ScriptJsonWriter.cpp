#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Json/IScriptJsonStrategy.h"
#include "ScriptAPI/Json/JsonShortEscapes.h"
#include "ScriptAPI/Json/ObjectJsonStrategy.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "ScriptAPI/Json/ScriptJsonMap.h"

#include <cstring>
#include <string>

namespace KestrumEngine
{
namespace
{
constexpr int32_t kJsonWriterBuilderCapacity = 2000;
// Numbers the writer takes through double are written in the round-trip form.
constexpr const char* kJsonDoubleFormat = "R";

using StringObjectDictionary = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using StringStringDictionary = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
using System::Text::StringBuilder;

bool IsKindOf(corvane::Object* value, const corvane::Class& klass)
{
    const corvane::Class& own = value->GetClass();
    return &own == &klass || own.IsSubclassOf(klass, false);
}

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

// The element at the index of an array of any element type, boxed when it is a value.
corvane::Object* ArrayElementAsObject(corvane::ArrayBase* array, size_t index)
{
    const corvane::Class& element = array->GetElementClass();
    void* address = array->GetElementAddress(index);
    if (element.IsValueType())
        return corvane::Box(element, address);
    return *static_cast<corvane::Object**>(address);
}

class JsonTextWriter
{
public:
    JsonTextWriter(corvane::Object* strategy, StringBuilder* builder) : m_Strategy(strategy), m_Builder(builder) {}

    bool WriteValue(corvane::Object* value)
    {
        if (value == nullptr)
        {
            m_Builder->Append(corvane::String::New("null"));
            return true;
        }
        if (&value->GetClass() == &corvane::ClassOf<corvane::String>())
        {
            WriteString(static_cast<corvane::String*>(value));
            return true;
        }
        // Containers count their depth, so a value that holds itself fails instead of recursing
        // without end.
        if (m_Depth >= ScriptJson::kMaxNestingDepth)
            return false;
        ++m_Depth;
        bool written = false;
        if (WriteContainer(value, written))
        {
            --m_Depth;
            return written;
        }
        --m_Depth;
        corvane::NumberValue number;
        if (corvane::NumberValueFromBoxed(value, number))
        {
            WriteNumber(number);
            return true;
        }
        if (&value->GetClass() == &corvane::ClassOf<System::Decimal>())
        {
            const std::string text = static_cast<System::Decimal*>(corvane::Unbox(value))->ToUtf8();
            m_Builder->Append(corvane::String::New(text.c_str(), text.size()));
            return true;
        }
        if (&value->GetClass() == &corvane::ClassOf<bool>())
        {
            m_Builder->Append(corvane::String::New(*static_cast<bool*>(corvane::Unbox(value)) ? "true" : "false"));
            return true;
        }
        corvane::Object* converted = nullptr;
        if (m_Strategy == nullptr || !CallTryConvertForWriting(m_Strategy, value, converted))
            return false;
        // The converted value's own outcome is not consulted, as callers of the writer expect.
        ++m_Depth;
        if (m_Depth <= ScriptJson::kMaxNestingDepth)
            WriteValue(converted);
        --m_Depth;
        return true;
    }

private:
    // Maps and enumerables; false when the value is neither.
    bool WriteContainer(corvane::Object* value, bool& written)
    {
        if (IsKindOf(value, corvane::ClassOf<ScriptJsonMap>()))
        {
            auto* map = static_cast<ScriptJsonMap*>(value);
            written = WriteMap(map->get_Keys(), map->get_Values());
            return true;
        }
        if (IsKindOf(value, corvane::ClassOf<StringObjectDictionary>()))
        {
            auto* dictionary = static_cast<StringObjectDictionary*>(value);
            written = WriteMap(dictionary->get_Keys(), dictionary->get_Values());
            return true;
        }
        if (IsKindOf(value, corvane::ClassOf<StringStringDictionary>()))
        {
            auto* dictionary = static_cast<StringStringDictionary*>(value);
            written = WriteMap(dictionary->get_Keys(), dictionary->get_Values());
            return true;
        }
        if (value->GetClass().IsArray())
        {
            auto* array = static_cast<corvane::ArrayBase*>(value);
            written = WriteList(array, static_cast<size_t>(array->get_Length()));
            return true;
        }
        if (GenericBaseOf(value->GetClass(), corvane::ClassOf<System::Collections::Generic::ListDefinition>()))
        {
            // Every list instance keeps its element array first and its count after it, whatever
            // its element type.
            corvane::ArrayBase* items = nullptr;
            int32_t count = 0;
            const char* data = static_cast<const char*>(corvane::ObjectData(value));
            memcpy(&items, data, sizeof(items));
            memcpy(&count, data + sizeof(items), sizeof(count));
            written = WriteList(items, items != nullptr ? static_cast<size_t>(count) : 0);
            return true;
        }
        if (value->GetClass().IsSubclassOf(corvane::ClassOf<System::Collections::IEnumerable>(), true))
        {
            written = WriteEnumerated(value);
            return true;
        }
        return false;
    }

    // Any other enumerable, through its own enumerator (a non-generic dictionary gives its entries).
    bool WriteEnumerated(corvane::Object* enumerable)
    {
        static const corvane::Method& getEnumerator =
            *corvane::ClassOf<System::Collections::IEnumerable>().FindMethod("GetEnumerator", 0);
        static const corvane::Method& moveNext =
            *corvane::ClassOf<System::Collections::IEnumerator>().FindMethod("MoveNext", 0);
        static const corvane::Method& current =
            *corvane::ClassOf<System::Collections::IEnumerator>().FindMethod("get_Current", 0);
        corvane::Object* enumerator = nullptr;
        corvane::InvokeMethod(getEnumerator, enumerable, nullptr, &enumerator);
        m_Builder->Append(u'[');
        bool moved = false;
        for (bool first = true;; first = false)
        {
            corvane::InvokeMethod(moveNext, enumerator, nullptr, &moved);
            if (!moved)
                break;
            if (!first)
                m_Builder->Append(u',');
            corvane::Object* element = nullptr;
            corvane::InvokeMethod(current, enumerator, nullptr, &element);
            if (!WriteValue(element))
                return false;
        }
        m_Builder->Append(u']');
        return true;
    }

    template<class Keys, class Values>
    bool WriteMap(Keys keys, Values values)
    {
        m_Builder->Append(u'{');
        auto key = keys.begin();
        auto value = values.begin();
        bool first = true;
        for (; key != keys.end() && value != values.end(); ++key, ++value)
        {
            if (!first)
                m_Builder->Append(u',');
            first = false;
            WriteString(*key);
            m_Builder->Append(u':');
            if (!WriteValue(*value))
                return false;
        }
        m_Builder->Append(u'}');
        return true;
    }

    bool WriteList(corvane::ArrayBase* items, size_t count)
    {
        m_Builder->Append(u'[');
        for (size_t i = 0; i < count; ++i)
        {
            if (i > 0)
                m_Builder->Append(u',');
            if (!WriteValue(ArrayElementAsObject(items, i)))
                return false;
        }
        m_Builder->Append(u']');
        return true;
    }

    void WriteString(corvane::String* text)
    {
        m_Builder->Append(u'"');
        const char16_t* chars = text != nullptr ? text->GetChars() : nullptr;
        const int32_t length = text != nullptr ? text->get_Length() : 0;
        for (int32_t i = 0; i < length; ++i)
        {
            const char16_t c = chars[i];
            const char16_t escape = JsonShortEscapeOf(c);
            if (escape != u'\0')
                m_Builder->Append(u'\\');
            m_Builder->Append(escape != u'\0' ? escape : c);
        }
        m_Builder->Append(u'"');
    }

    // 64- and 32-bit integers and singles keep their own text (decimals too, above); the smaller
    // integers and doubles go through double with the fixed format.
    void WriteNumber(const corvane::NumberValue& number)
    {
        const bool ownText = number.kind == corvane::NumberValue::Kind::kSingle ||
                             (number.kind != corvane::NumberValue::Kind::kDouble && number.byteSize >= 4);
        std::string text;
        if (ownText)
            text = corvane::FormatNumber(number, "");
        else
        {
            const double real = number.kind == corvane::NumberValue::Kind::kDouble ? number.realValue
                                : number.kind == corvane::NumberValue::Kind::kSigned
                                    ? static_cast<double>(number.signedValue)
                                    : static_cast<double>(number.unsignedValue);
            text = corvane::FormatNumber(corvane::NumberValue::Of(real), kJsonDoubleFormat);
        }
        m_Builder->Append(corvane::String::New(text.c_str(), text.size()));
    }

    corvane::Object* m_Strategy;
    StringBuilder* m_Builder;
    int32_t m_Depth = 0;
};

// The strategy ToJsonText(value) uses, kept alive for as long as it is set.
corvane::Handle<corvane::Object>& CurrentStrategyHandle()
{
    // Never destroyed: the handle must outlive every script call, including those at exit.
    static auto* current = new corvane::Handle<corvane::Object>();
    return *current;
}
}

corvane::String* ScriptJson::ToJsonText(corvane::Object* value)
{
    return ToJsonText(value, get_CurrentStrategy());
}

corvane::String* ScriptJson::ToJsonText(corvane::Object* value, corvane::Object* strategy)
{
    StringBuilder* builder = StringBuilder::New(kJsonWriterBuilderCapacity);
    JsonTextWriter writer(strategy, builder);
    return writer.WriteValue(value) ? builder->ToString() : nullptr;
}

corvane::Object* ScriptJson::get_CurrentStrategy()
{
    if (CurrentStrategyHandle().Get() == nullptr)
        set_CurrentStrategy(get_DefaultObjectStrategy());
    return CurrentStrategyHandle().Get();
}

ObjectJsonStrategy* ScriptJson::get_DefaultObjectStrategy()
{
    static auto* kept = new corvane::Handle<ObjectJsonStrategy>(ObjectJsonStrategy::New());
    return kept->Get();
}

void ScriptJson::set_CurrentStrategy(corvane::Object* strategy)
{
    CurrentStrategyHandle().Reset(strategy);
}
}
