/*
 * Checks the converter types named by the two marker attributes and registers the converter
 * interfaces with the runtime. Both Construct methods run RequireConverter before they store
 * anything, so a marker that was constructed without an error holds a type that implements the
 * matching interface. The storage type is stored unchecked, even when it is null.
 */
#include "Game/Base/Json/JsonConverters.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonTreeNode.h"
#include "Game/Base/Json/NodeMapError.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"

namespace
{
void RequireConverter(System::Type* converterType, const corvane::Class& converterInterface)
{
    // The null test must come first, as the message below also relies on it to print "null" for a
    // missing type. The interface is the one asked, because IsAssignableFrom is true when its
    // argument implements the type it is called on.
    if (converterType == nullptr || !System::Type::From(converterInterface)->IsAssignableFrom(converterType))
        NodeMapError::Raise("The converter type does not implement the converter interface it must: ",
                            converterType != nullptr ? converterType->get_FullName() : corvane::String::New("null"));
}
}

void JsonValueConverterAttribute::Construct(System::Type* converterType, System::Type* storageType)
{
    RequireConverter(converterType, corvane::ClassOf<IJsonValueConverter>());
    m_ConverterType = converterType;
    m_StorageType = storageType;
}

void JsonNodeConverterAttribute::Construct(System::Type* converterType)
{
    RequireConverter(converterType, corvane::ClassOf<IJsonNodeConverter>());
    m_ConverterType = converterType;
}

// The structs spell out no methods in C++, so the names and signatures given here are the contract
// that converters have to match. ToJsonDocument returns a plain Object because its answer may be
// either kind of document.
CORVANE_DEFINE_INTERFACE(IJsonWritable, GameAssembly, "", "IJsonWritable", corvane::kClassPublic,
                         corvane::AbstractMethod<corvane::Object*()>("ToJsonDocument"))
CORVANE_DEFINE_INTERFACE(IJsonNodeConverter, GameAssembly, "", "IJsonNodeConverter", corvane::kClassPublic,
                         corvane::AbstractMethod<JsonTreeNode*(corvane::Object*)>("ToNode"),
                         corvane::AbstractMethod<corvane::Object*(JsonTreeNode*)>("FromNode"))
CORVANE_DEFINE_INTERFACE(IJsonValueConverter, GameAssembly, "", "IJsonValueConverter", corvane::kClassPublic,
                         corvane::AbstractMethod<corvane::Object*(corvane::Object*)>("ToStorage"),
                         corvane::AbstractMethod<corvane::Object*(corvane::Object*)>("FromStorage"))
CORVANE_DEFINE_CLASS(JsonValueConverterAttribute, GameAssembly, "", "JsonValueConverterAttribute",
                     corvane::kClassPublic, CORVANE_FIELD(m_StorageType, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_ConverterType, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &JsonValueConverterAttribute::Construct),
                     CORVANE_METHOD(get_StorageType), CORVANE_METHOD(get_ConverterType))
CORVANE_DEFINE_CLASS(JsonNodeConverterAttribute, GameAssembly, "", "JsonNodeConverterAttribute", corvane::kClassPublic,
                     CORVANE_FIELD(m_ConverterType, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &JsonNodeConverterAttribute::Construct),
                     CORVANE_METHOD(get_ConverterType))
