#pragma once

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/JsonSerialization/JsonReadRules.h"
#include "Runtime/JsonSerialization/JsonReader.h"
#include "Runtime/JsonSerialization/JsonWriter.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// The JSON value transfers. A form is a struct with the value type it transfers (Value), the type
// name current while its members are read (TypeName), Read, which converts the reader's current
// node into the value, and Write, which builds the value's node. Object forms read and write their
// members through ReadNamed and WriteNamed, so missing members leave their part of the value as it was.

template<class Form>
bool ReadNamed(JsonReader& reader, const char* name, typename Form::Value& value, uint32_t metaFlags = 0)
{
    JsonReadScope saved;
    if (!reader.BeginRead(name, Form::TypeName(), metaFlags, saved))
        return false;
    Form::Read(reader, value);
    reader.EndRead(saved);
    return true;
}

template<class Form>
void WriteNamed(JsonWriter& writer, const char* name, const typename Form::Value& value, uint32_t metaFlags = 0)
{
    writer.PushMetaFlags(metaFlags);
    JsonNode node = Form::Write(writer, value);
    writer.PopMetaFlags();
    writer.AddNode(writer.CurrentNode(), name, node);
}

// An object (or array) node that is the writer's current node while the scope lives.
class JsonObjectScope
{
public:
    explicit JsonObjectScope(JsonWriter& writer, rapidjson::Type type = rapidjson::kObjectType)
        : m_Node(type),
          m_Writer(writer),
          m_Previous(writer.SetCurrentNode(&m_Node))
    {
    }
    ~JsonObjectScope() { m_Writer.SetCurrentNode(m_Previous); }
    JsonObjectScope(const JsonObjectScope&) = delete;
    JsonObjectScope& operator=(const JsonObjectScope&) = delete;

    // Hands the finished node over; the writer's current node is restored first.
    JsonNode Take()
    {
        m_Writer.SetCurrentNode(m_Previous);
        return JsonNode(std::move(m_Node));
    }

private:
    JsonNode m_Node;
    JsonWriter& m_Writer;
    JsonNode* m_Previous;
};

template<class T>
constexpr const char* IntegerTypeName()
{
    if constexpr (std::is_same_v<T, int8_t>)
        return "SInt8";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "UInt8";
    else if constexpr (std::is_same_v<T, int16_t>)
        return "SInt16";
    else if constexpr (std::is_same_v<T, uint16_t>)
        return "UInt16";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "unsigned int";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "SInt64";
    else
        return "UInt64";
}

// Integers of every width: read by the signed or unsigned rule and cut to the width, or as 64 bits.
template<class T>
struct IntegerForm
{
    typedef T Value;
    static const char* TypeName() { return IntegerTypeName<T>(); }
    static void Read(JsonReader& reader, T& value)
    {
        if constexpr (sizeof(T) == 8)
            value = static_cast<T>(Read64BitIntegerRule(reader.CurrentNode()));
        else if constexpr (std::is_signed_v<T>)
            value = static_cast<T>(ReadSignedIntegerRule(reader.CurrentNode()));
        else
            value = static_cast<T>(ReadUnsignedIntegerRule(reader.CurrentNode()));
    }
    static JsonNode Write(JsonWriter&, const T& value)
    {
        if constexpr (sizeof(T) == 8)
            return JsonNode(value);
        else if constexpr (std::is_signed_v<T>)
            return JsonNode(static_cast<int32_t>(value));
        else
            return JsonNode(static_cast<uint32_t>(value));
    }
};

// A number that is not finite has no JSON form: it is written as null (which reads back as 0).
inline JsonNode FiniteNumberNode(double value)
{
    return std::isfinite(value) ? JsonNode(value) : JsonNode();
}

struct FloatForm
{
    typedef float Value;
    static const char* TypeName() { return "float"; }
    static void Read(JsonReader& reader, float& value) { value = ReadFloatRule(reader.CurrentNode()); }
    static JsonNode Write(JsonWriter&, const float& value) { return FiniteNumberNode(static_cast<double>(value)); }
};

struct DoubleForm
{
    typedef double Value;
    static const char* TypeName() { return "double"; }
    static void Read(JsonReader& reader, double& value) { value = ReadDoubleRule(reader.CurrentNode()); }
    static JsonNode Write(JsonWriter&, const double& value) { return FiniteNumberNode(value); }
};

// A single bool field; the bool read from a node other than true or false follows the bool rule.
struct BoolForm
{
    typedef bool Value;
    static const char* TypeName() { return "bool"; }
    static void Read(JsonReader& reader, bool& value) { value = ReadBoolRule(reader.CurrentNode()); }
    static JsonNode Write(JsonWriter&, const bool& value) { return JsonNode(value); }
};

// Text as UTF-8, written up to its first NUL.
struct StringForm
{
    typedef std::string Value;
    static const char* TypeName() { return "string"; }
    static void Read(JsonReader& reader, std::string& value) { value = ReadStringRule(reader.CurrentNode()); }
    static JsonNode Write(JsonWriter& writer, const std::string& value)
    {
        return JsonNode(value.c_str(), writer.GetAllocator());
    }
};

// Reads an array member into a vector: null leaves it empty, another non-array node logs an error
// and leaves it empty, an array gives one element per node (new elements start value-initialised)
// converted by the element form with its type name current. False when the member is absent.
template<class Form>
bool ReadElements(JsonReader& reader, const char* name, const char* containerTypeName,
                  std::vector<typename Form::Value>& elements, uint32_t metaFlags = 0)
{
    JsonReadScope saved;
    if (!reader.BeginRead(name, containerTypeName, metaFlags, saved))
        return false;
    const JsonNode& node = reader.CurrentNode();
    elements.clear();
    if (node.IsArray())
    {
        elements.resize(node.Size());
        for (rapidjson::SizeType i = 0; i < node.Size(); ++i)
        {
            const JsonReadScope element = reader.EnterElement(node[i], Form::TypeName());
            Form::Read(reader, elements[i]);
            reader.Restore(element);
        }
    }
    else if (!node.IsNull())
    {
        ErrorString("Unexpected node type.");
    }
    reader.EndRead(saved);
    return true;
}

template<class Form>
void WriteElements(JsonWriter& writer, const char* name, const std::vector<typename Form::Value>& elements,
                   uint32_t metaFlags = 0)
{
    writer.PushMetaFlags(metaFlags);
    JsonObjectScope array(writer, rapidjson::kArrayType);
    for (const typename Form::Value& element : elements)
        WriteNamed<Form>(writer, "data", element);
    JsonNode node = array.Take();
    writer.PopMetaFlags();
    writer.AddNode(writer.CurrentNode(), name, node);
}
