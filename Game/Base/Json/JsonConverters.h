#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/BaseTypes.h"

namespace System
{
class Type;
}

// A value that writes itself: ToJsonDocument answers a JsonDocument or JsonArrayDocument whose
// node stands for it.
struct IJsonWritable
{
    CORVANE_INTERFACE(IJsonWritable)
};

// Writes values of a type as nodes and reads them back: ToNode (Object) -> JsonTreeNode and
// FromNode (JsonTreeNode) -> Object.
struct IJsonNodeConverter
{
    CORVANE_INTERFACE(IJsonNodeConverter)
};

// Turns a value into the one stored in JSON and back: ToStorage (Object) -> Object on writing,
// FromStorage (Object) -> Object on reading.
struct IJsonValueConverter
{
    CORVANE_INTERFACE(IJsonValueConverter)
};

// On a field or a type: its values pass through a new converter of the converter type, and in
// JSON they have the storage type. A converter type that is no IJsonValueConverter makes the
// marker raise NodeMapError when it is made.
class JsonValueConverterAttribute : public System::Attribute
{
    CORVANE_CLASS(JsonValueConverterAttribute, System::Attribute)

    void Construct(System::Type* converterType, System::Type* storageType);
    System::Type* get_StorageType() { return m_StorageType; }
    System::Type* get_ConverterType() { return m_ConverterType; }

    System::Type* m_StorageType = nullptr;
    System::Type* m_ConverterType = nullptr;
};

// On a type: its values are written and read by a new node converter of the converter type. A
// converter type that is no IJsonNodeConverter makes the marker raise NodeMapError when it is
// made.
class JsonNodeConverterAttribute : public System::Attribute
{
    CORVANE_CLASS(JsonNodeConverterAttribute, System::Attribute)

    void Construct(System::Type* converterType);
    System::Type* get_ConverterType() { return m_ConverterType; }

    System::Type* m_ConverterType = nullptr;
};
