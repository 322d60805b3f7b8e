/*
 * Maps boxed values to JSON tree nodes and back by walking class metadata at run time. Writing
 * starts at ToNode, which tries a value's own writer or converter, then enumerations, then a
 * switch on the value's kind; objects, lists and dictionaries call back into ToNode for what they
 * hold. Reading starts at FromNode for whole documents and at ValueFromNode for members and
 * elements, and the two call each other on the way down the tree. No mapping state is kept between
 * calls.
 */
#include "Game/Base/Json/NodeMapper.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonArrayDocument.h"
#include "Game/Base/Json/JsonConverters.h"
#include "Game/Base/Json/JsonDocument.h"
#include "Game/Base/Json/JsonMarkers.h"
#include "Game/Base/Json/NodeMapError.h"
#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/MemberLookup.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"

#include <cstring>
#include <vector>

namespace
{
// The kinds a value is mapped by (the class library's type codes the mapper tells apart).
enum class MappedKind
{
    kObject,
    kBoolean,
    kChar,
    kSByte,
    kByte,
    kInt16,
    kUInt16,
    kInt32,
    kUInt32,
    kInt64,
    kUInt64,
    kSingle,
    kDouble,
    kString,
    kDateTime,
    // Primitives missing from the ClassKinds table; reading and writing both end in a NodeMapError
    // for them.
    kOther,
};

// Date-times are written in the round-trip form, which the reader takes back exactly.
constexpr const char* kDateTimeFormat = "o";

// One row of the table KindOf searches. The class is matched by address, so a row stands for
// exactly that class and not for classes derived from it.
struct ClassKind
{
    const corvane::Class* klass;
    MappedKind kind;
};

const std::vector<ClassKind>& ClassKinds()
{
    // Built on the first call and then shared; the language makes this initialization happen once
    // even when threads race for it.
    static const std::vector<ClassKind> kinds = {
        {&corvane::ClassOf<bool>(), MappedKind::kBoolean},
        {&corvane::ClassOf<char16_t>(), MappedKind::kChar},
        {&corvane::ClassOf<int8_t>(), MappedKind::kSByte},
        {&corvane::ClassOf<uint8_t>(), MappedKind::kByte},
        {&corvane::ClassOf<int16_t>(), MappedKind::kInt16},
        {&corvane::ClassOf<uint16_t>(), MappedKind::kUInt16},
        {&corvane::ClassOf<int32_t>(), MappedKind::kInt32},
        {&corvane::ClassOf<uint32_t>(), MappedKind::kUInt32},
        {&corvane::ClassOf<int64_t>(), MappedKind::kInt64},
        {&corvane::ClassOf<uint64_t>(), MappedKind::kUInt64},
        {&corvane::ClassOf<float>(), MappedKind::kSingle},
        {&corvane::ClassOf<double>(), MappedKind::kDouble},
        {&corvane::ClassOf<corvane::String>(), MappedKind::kString},
        {&corvane::ClassOf<System::DateTime>(), MappedKind::kDateTime},
    };
    return kinds;
}

// Classes that are neither primitive, text, date-time nor enumeration map as objects
// (structures included); the class library's remaining primitives are not mapped.
MappedKind KindOf(const corvane::Class& type)
{
    // Enumerations have no row here, so ToNode and ValueFromNode test IsEnum before they ask for a
    // kind.
    for (const ClassKind& entry : ClassKinds())
    {
        if (entry.klass == &type)
            return entry.kind;
    }
    return type.IsPrimitive() ? MappedKind::kOther : MappedKind::kObject;
}

corvane::String* TypeText(const corvane::Class& type)
{
    return corvane::String::New(type.GetFullName());
}

bool IsList(const corvane::Class& type)
{
    // The generic definition is compared, not the closed class, so lists of different element
    // types all match.
    return type.GetGenericDefinition() == &corvane::ClassOf<System::Collections::Generic::ListDefinition>();
}

bool IsDictionary(const corvane::Class& type)
{
    return type.GetGenericDefinition() == &corvane::ClassOf<System::Collections::Generic::DictionaryDefinition>();
}

// A field of the class library's own collections, which keep their entries in fields.
corvane::Object* CollectionField(corvane::Object* collection, const char* name)
{
    // Looks only at the fields of the object's own class. Value-type fields come back boxed, so a
    // caller has to unbox a count, for example; an unknown name gives null.
    for (const corvane::Field& field : collection->GetClass().GetFields())
    {
        if (std::strcmp(field.name, name) == 0)
            return corvane::GetFieldValueBoxed(field, collection);
    }
    return nullptr;
}

// Calls a method of a list's or dictionary's class by name (the class registers them for script code).
corvane::Object* CallCollectionMethod(corvane::Object* list, const char* name,
                                      corvane::Array<corvane::Object*>* arguments)
{
    // The method is found at run time from its name and arguments, so the names passed in must
    // stay those of the collection's public instance methods. A null argument array stands for a
    // call without arguments.
    return System::Type::From(list->GetClass())
        ->InvokeMember(corvane::String::New(name),
                       corvane::kBindingInvokeMethod | corvane::kBindingInstance | corvane::kBindingPublic, nullptr,
                       list, arguments);
}

bool Implements(corvane::Object* value, const corvane::Class& contract)
{
    // Null implements nothing. ConvertForWrite and ConvertForRead rely on this to let a value
    // through when there is no converter.
    return value != nullptr && value->GetClass().IsSubclassOf(contract, true);
}

// Calls a method of the interface on the target with no argument or one reference argument.
corvane::Object* CallInterface(const corvane::Class& contract, const char* name, corvane::Object* target,
                               corvane::Object* argument, int argumentCount)
{
    void* arguments[] = {argument};
    corvane::Object* result = nullptr;
    // The lookup result is dereferenced directly, so the contract must declare a method with this
    // name and argument count. With a count of 0 the one slot in the array is simply not used.
    corvane::InvokeMethod(*contract.FindMethod(name, argumentCount), target, arguments, &result);
    return result;
}

corvane::Array<corvane::Object*>* MarkersOf(const corvane::Class& type, const corvane::Class& marker, bool inherit)
{
    return System::Type::From(type)->GetCustomAttributes(System::Type::From(marker), inherit);
}

JsonNodeConverterAttribute* NodeConverterMarkerOf(const corvane::Class& type)
{
    corvane::Array<corvane::Object*>* markers = MarkersOf(type, corvane::ClassOf<JsonNodeConverterAttribute>(), true);
    // Markers are looked up with inheritance, so a converter on a base class also serves the
    // classes derived from it. When several are found the first one counts.
    return markers->GetLength() > 0 ? static_cast<JsonNodeConverterAttribute*>((*markers)[0]) : nullptr;
}

// The box's class follows from T alone. That is why ValueFromNode casts to the exact width first:
// boxing a plain GetInt result would give an Int32 box whatever the field's type is.
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

corvane::Array<corvane::Object*>* Arguments(corvane::Object* argument)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = argument;
    return arguments;
}

corvane::Object* ElementOf(corvane::ArrayBase* array, size_t index)
{
    const corvane::Class& element = array->GetElementClass();
    void* address = array->GetElementAddress(index);
    // A value-type element lies in the array itself and is boxed as a copy, so changing the box
    // leaves the array alone. A reference element's slot holds the pointer, which is returned as
    // it is.
    return element.IsValueType() ? corvane::Box(element, address) : *static_cast<corvane::Object**>(address);
}

void StoreElement(corvane::ArrayBase* array, size_t index, corvane::Object* value)
{
    const corvane::Class& element = array->GetElementClass();
    void* address = array->GetElementAddress(index);
    if (!element.IsValueType())
    {
        *static_cast<corvane::Object**>(address) = value;
        return;
    }
    corvane::Object* holder = nullptr;
    // The boxed value is first brought to the element's own class, so that the bytes copied below
    // have the size and layout of one array slot.
    const void* source = corvane::ConvertBoxedValue(value, corvane::Type(element, false), &holder);
    memcpy(address, source, array->GetElementSize());
}

// The instance fields of the class and then of its bases, each class's in declaration order.
std::vector<const corvane::Field*> InstanceFieldsOf(const corvane::Class& type)
{
    std::vector<const corvane::Field*> fields;
    // Each class lists only its own fields, hence the walk up the parents. For a class with field
    // b whose base has field a, the result is b, a, and members are written in that order.
    for (const corvane::Class* at = &type; at != nullptr; at = at->GetParent())
    {
        for (const corvane::Field& field : at->GetFields())
        {
            // Static fields belong to the class and not to the value being mapped.
            if (!field.IsStatic())
                fields.push_back(&field);
        }
    }
    return fields;
}

corvane::String* MemberNameOf(const corvane::Field& field)
{
    auto* named = static_cast<JsonNameAttribute*>(
        corvane::GetCustomAttribute(field.attributes, corvane::ClassOf<JsonNameAttribute>()));
    // A marker without a name counts as no marker. Writing and reading both take the name from
    // here, which keeps the two directions on the same member.
    return named != nullptr && named->get_Name() != nullptr ? named->get_Name() : corvane::String::New(field.name);
}

// The marker on the field itself. It is separate from a marker on the field's type, which
// FindValueConverterMarker looks for.
JsonValueConverterAttribute* ValueConverterMarkerOf(const corvane::Field& field)
{
    return static_cast<JsonValueConverterAttribute*>(
        corvane::GetCustomAttribute(field.attributes, corvane::ClassOf<JsonValueConverterAttribute>()));
}

// For an enumeration stored in one byte, the value 3 is laid out as 03 00 00 00 00 00 00 00 and
// the box takes just the leading 03.
corvane::Object* BoxedEnum(const corvane::Class& type, int64_t value)
{
    // The box takes the low bytes of the value: little-endian, as the enum's own size.
    return corvane::Box(type, &value);
}

int64_t EnumValueOf(corvane::Object* boxed)
{
    // An enumeration's element class is its underlying integer class. The value is boxed again as
    // that class so that the number reader meets a plain integer.
    const corvane::Class& underlying = *boxed->GetClass().GetElementClass();
    corvane::NumberValue number;
    corvane::NumberValueFromBoxed(corvane::Box(underlying, corvane::Unbox(boxed)), number);
    // Unsigned values keep their bits in the signed result: the largest UInt64 comes out as -1.
    return number.kind == corvane::NumberValue::Kind::kUnsigned ? static_cast<int64_t>(number.unsignedValue)
                                                                : number.signedValue;
}
}

JsonTreeNode* NodeMapper::ToNode(corvane::Object* value)
{
    return ToNode(value, nullptr, &corvane::ClassOf<JsonSkipAttribute>());
}

JsonTreeNode* NodeMapper::ToNode(corvane::Object* value, const corvane::Class* includeMarker,
                                 const corvane::Class* excludeMarker)
{
    // Has to come first, since the steps below ask the value for its class.
    if (value == nullptr)
        return JsonTreeNull::New();
    // Asked before the standard mapping, so a converter can replace the form of an enumeration or
    // any other kind. Null means that nothing custom applied, and the standard mapping goes on.
    if (JsonTreeNode* custom = CustomToNode(value))
        return custom;
    const corvane::Class& type = value->GetClass();
    if (type.IsEnum())
        return JsonTreeValue::New(System::EnumServices::ToString(type, EnumValueOf(value)));
    corvane::NumberValue number;
    switch (KindOf(type))
    {
    case MappedKind::kObject: return ObjectToNode(value, includeMarker, excludeMarker);
    case MappedKind::kBoolean: return JsonTreeValue::FromBool(*static_cast<bool*>(corvane::Unbox(value)));
    case MappedKind::kByte:
    case MappedKind::kInt16:
    case MappedKind::kInt32:
    case MappedKind::kInt64:
        // Written as a 32-bit integer, as it is read: an Int64 beyond that range keeps its low bits.
        corvane::NumberValueFromBoxed(value, number);
        // The Int64 4294967301, which is 2^32 + 5, is written as 5. The step through uint32_t cuts
        // off the high half before the sign is read again.
        return JsonTreeValue::FromInt(static_cast<int32_t>(static_cast<uint32_t>(number.signedValue)));
    case MappedKind::kSingle: return JsonTreeValue::FromFloat(*static_cast<float*>(corvane::Unbox(value)));
    case MappedKind::kDouble: return JsonTreeValue::FromDouble(*static_cast<double*>(corvane::Unbox(value)));
    case MappedKind::kString: return JsonTreeValue::New(static_cast<corvane::String*>(value));
    case MappedKind::kDateTime:
        return JsonTreeValue::New(
            static_cast<System::DateTime*>(corvane::Unbox(value))->ToString(corvane::String::New(kDateTimeFormat)));
    // Kinds without a case above end here, so giving a further kind a JSON form means adding a
    // case.
    default: NodeMapError::Raise("A value of this kind cannot be written as JSON: ", TypeText(type));
    }
}

JsonTreeNode* NodeMapper::CustomToNode(corvane::Object* value)
{
    // A value that writes itself comes before a converter marker on its class; the marker is not
    // looked at in this branch.
    if (Implements(value, corvane::ClassOf<IJsonWritable>()))
    {
        corvane::Object* written =
            CallInterface(corvane::ClassOf<IJsonWritable>(), "ToJsonDocument", value, nullptr, 0);
        // The document's own node is handed on, not a copy, so the tree being built shares it with
        // the document the writer returned.
        if (Implements(written, corvane::ClassOf<JsonDocument>()))
            return static_cast<JsonDocument*>(written)->m_Node;
        if (Implements(written, corvane::ClassOf<JsonArrayDocument>()))
            return static_cast<JsonArrayDocument*>(written)->m_Node;
        // The writer gave null or something that is no JSON document. ToNode then maps the value
        // in the standard way.
        return nullptr;
    }
    JsonNodeConverterAttribute* marker = NodeConverterMarkerOf(value->GetClass());
    if (marker == nullptr)
        return nullptr;
    corvane::Object* converter = NewConverter(marker->get_ConverterType());
    // The result is taken as a node without conversion, so a converter's ToNode must return a tree
    // node or null; null leaves the value to the standard mapping.
    return static_cast<JsonTreeNode*>(
        CallInterface(corvane::ClassOf<IJsonNodeConverter>(), "ToNode", converter, value, 1));
}

corvane::Object* NodeMapper::FromNodeCustom(JsonTreeNode* node, const corvane::Class& type)
{
    JsonNodeConverterAttribute* marker = NodeConverterMarkerOf(type);
    // Null stands both for a type without a converter and for a converter that returned null.
    // Callers cannot tell the two apart and go on with the standard reading in either case.
    if (marker == nullptr)
        return nullptr;
    corvane::Object* converter = NewConverter(marker->get_ConverterType());
    return CallInterface(corvane::ClassOf<IJsonNodeConverter>(), "FromNode", converter, node, 1);
}

corvane::Object* NodeMapper::NewConverter(System::Type* converterType)
{
    // Each use gets a fresh converter, so a converter cannot carry state from one value to the
    // next. Its class needs a public parameterless constructor, as CreateInstance demands.
    return CreateInstance(*corvane::Required(converterType).GetDescribedClass());
}

JsonValueConverterAttribute* NodeMapper::FindValueConverterMarker(const corvane::Class& type)
{
    // Fetches the attributes of all classes set on the type itself, without inherited ones. The
    // limit of one below therefore counts attributes that have nothing to do with JSON too.
    corvane::Array<corvane::Object*>* markers = System::Type::From(type)->GetCustomAttributes(false);
    if (markers->GetLength() > 1)
        NodeMapError::Raise("A type may carry one marker at the most to be mapped to JSON: ", TypeText(type));
    if (markers->GetLength() == 0 || !Implements((*markers)[0], corvane::ClassOf<JsonValueConverterAttribute>()))
        return nullptr;
    return static_cast<JsonValueConverterAttribute*>((*markers)[0]);
}

const corvane::Class& NodeMapper::StorageType(const corvane::Class& type)
{
    JsonValueConverterAttribute* marker = FindValueConverterMarker(type);
    return marker != nullptr && marker->get_StorageType() != nullptr ? *marker->get_StorageType()->GetDescribedClass()
                                                                     : type;
}

corvane::Object* NodeMapper::ConvertForWrite(corvane::Object* converter, corvane::Object* value)
{
    if (!Implements(converter, corvane::ClassOf<IJsonValueConverter>()))
        return value;
    return CallInterface(corvane::ClassOf<IJsonValueConverter>(), "ToStorage", converter, value, 1);
}

corvane::Object* NodeMapper::ConvertForRead(corvane::Object* converter, corvane::Object* value)
{
    if (!Implements(converter, corvane::ClassOf<IJsonValueConverter>()))
        return value;
    return CallInterface(corvane::ClassOf<IJsonValueConverter>(), "FromStorage", converter, value, 1);
}

corvane::Object* NodeMapper::ConvertForReadByType(const corvane::Class& type, corvane::Object* value)
{
    JsonValueConverterAttribute* marker = FindValueConverterMarker(type);
    // The marker is looked up on the original type, not on its storage type, because the original
    // type is the one that names the converter.
    return marker != nullptr ? ConvertForRead(NewConverter(marker->get_ConverterType()), value) : value;
}

JsonTreeNode* NodeMapper::ListToNode(corvane::Object* list)
{
    // The document serves only to build the array; its node is what goes into the tree.
    JsonArrayDocument* array = JsonArrayDocument::New();
    if (list->GetClass().IsArray())
    {
        auto* elements = static_cast<corvane::ArrayBase*>(list);
        for (size_t i = 0; i < elements->GetLength(); ++i)
            array->Add(ToNode(ElementOf(elements, i)));
        return array->m_Node;
    }
    // The count is taken once, before the elements are written. Writing an element can run a
    // converter or the element's own writer, and items these add to the list are not picked up.
    const int32_t count = *static_cast<int32_t*>(corvane::Unbox(CallCollectionMethod(list, "get_Count", nullptr)));
    // Reflection takes arguments as objects, so the index is boxed for each get_Item call.
    for (int32_t i = 0; i < count; ++i)
        array->Add(ToNode(CallCollectionMethod(list, "get_Item", Arguments(Boxed(i)))));
    return array->m_Node;
}

JsonTreeNode* NodeMapper::DictionaryToNode(corvane::Object* dictionary)
{
    JsonDocument* document = JsonDocument::New();
    // Entries in their slots' order; a removed entry's hash is negative.
    auto* hashes = static_cast<corvane::Array<int32_t>*>(CollectionField(dictionary, "_hashes"));
    auto* keys = static_cast<corvane::ArrayBase*>(CollectionField(dictionary, "_keys"));
    auto* values = static_cast<corvane::ArrayBase*>(CollectionField(dictionary, "_values"));
    const int32_t count = *static_cast<int32_t*>(corvane::Unbox(CollectionField(dictionary, "_count")));
    // The count covers the slots in use, removed ones included. With hashes 12, -1, 40 and a count
    // of 3, slots 0 and 2 are written. A dictionary without a hash array has no entries and gives
    // an empty object node.
    for (int32_t i = 0; hashes != nullptr && i < count; ++i)
    {
        const auto at = static_cast<size_t>(i);
        if ((*hashes)[at] < 0)
            continue;
        corvane::Object* key = ElementOf(keys, at);
        // The key's runtime class is tested, not the dictionary's declared key type, so the error
        // comes up at the first key that is no text and an empty dictionary of any key type
        // passes.
        if (key == nullptr || &key->GetClass() != &corvane::ClassOf<corvane::String>())
            NodeMapError::Raise("Only dictionaries with text keys can be written as JSON: ",
                                TypeText(dictionary->GetClass()));
        document->SetNode(static_cast<corvane::String*>(key), ToNode(ElementOf(values, at)));
    }
    return document->m_Node;
}

JsonTreeNode* NodeMapper::ObjectToNode(corvane::Object* value, const corvane::Class* includeMarker,
                                       const corvane::Class* excludeMarker)
{
    const corvane::Class& type = corvane::Required(value).GetClass();
    // Lists and dictionaries are objects with fields as well. They must be sorted out before the
    // field loop, or their internal storage would be written instead of their entries.
    if (type.IsArray() || IsList(type))
        return ListToNode(value);
    if (IsDictionary(type))
        return DictionaryToNode(value);
    JsonDocument* document = JsonDocument::New();
    for (const corvane::Field* field : InstanceFieldsOf(type))
    {
        // The two tests work together: a field that carries both markers is left out.
        if (includeMarker != nullptr && !field->HasAttribute(*includeMarker))
            continue;
        if (excludeMarker != nullptr && field->HasAttribute(*excludeMarker))
            continue;
        corvane::Object* fieldValue = corvane::GetFieldValueBoxed(*field, value);
        // The converter runs before the mapping, and ToNode then goes by the runtime class of what
        // it returned. A field whose converter gives a string is written as text, whatever the
        // field's own type is.
        if (auto* marker = ValueConverterMarkerOf(*field))
            fieldValue = ConvertForWrite(NewConverter(marker->get_ConverterType()), fieldValue);
        // Nested objects are filtered by the same two markers. Elements of lists and dictionaries
        // go through the one-argument ToNode and so return to the default markers.
        document->SetNode(MemberNameOf(*field), ToNode(fieldValue, includeMarker, excludeMarker));
    }
    return document->m_Node;
}

corvane::Object* NodeMapper::CreateInstance(const corvane::Class& type)
{
    // The empty type array asks for the constructor that takes no parameters.
    System::Reflection::ConstructorInfo* constructor =
        System::Type::From(type)->GetConstructor(corvane::Array<System::Type*>::New(0));
    if (constructor == nullptr)
        NodeMapError::Raise("A type without a public parameterless constructor cannot be read from JSON: ",
                            TypeText(type));
    // Running the constructor gives fields their initial values, which ReadObject then overwrites
    // only where the JSON has a member.
    return constructor->Invoke(corvane::Array<corvane::Object*>::New(0));
}

corvane::Object* NodeMapper::FromText(corvane::String* text, const corvane::Class& type)
{
    return FromNode(JsonTreeNode::Parse(text, JsonTreeSet::Backend), type);
}

corvane::Object* NodeMapper::FromNode(JsonTreeNode* node, const corvane::Class& type)
{
    JsonTreeNode& from = corvane::Required(node);
    // A node converter gets the untouched node and settles the result alone; storage types and
    // value converters play no part after it.
    if (corvane::Object* custom = FromNodeCustom(node, type))
        return custom;
    // From here on the node is read as the storage type, while ConvertForReadByType gets the
    // original type to turn the result back. Without a value converter the two are the same class.
    const corvane::Class& working = StorageType(type);
    // Tested before the node's shape, so an array node read as a dictionary gives an empty
    // dictionary and not the error below.
    if (IsDictionary(working))
        return ConvertForReadByType(type, ReadDictionary(node, working));
    JsonTreeArray* array = from.AsArrayNode();
    if (array == nullptr)
        return ConvertForReadByType(type, ReadObject(node, working));
    // The array [1, 2, 3] read as a list of Int32 goes through ReadList to ReadArray, which fills
    // an array of three, and then makes three Add calls.
    if (IsList(working))
        return ConvertForReadByType(type, ReadList(array, working));
    if (working.IsArray())
        return ConvertForReadByType(type, ReadArray(array, *working.GetElementClass()));
    NodeMapError::Raise("A JSON array cannot be read as ", TypeText(working), ", which is no list or array.");
}

corvane::ArrayBase* NodeMapper::ReadArray(JsonTreeArray* node, const corvane::Class& elementType)
{
    const int32_t count = node->Count();
    corvane::ArrayBase* array = corvane::NewArray(elementType, count);
    // Each element is read as the declared element class, then stored in order. An empty node
    // gives an array of length zero.
    for (int32_t i = 0; i < count; ++i)
        StoreElement(array, static_cast<size_t>(i), ValueFromNode(node->GetAt(i), elementType));
    return array;
}

corvane::Object* NodeMapper::ReadList(JsonTreeArray* node, const corvane::Class& listType)
{
    // The list's elements are read into a plain array first. That way they have been converted to
    // the element class before Add sees them.
    corvane::ArrayBase* elements = ReadArray(node, listType.GetGenericArgument(0));
    // A list starts empty and grows on its first add.
    corvane::Object* list = corvane::NewObject(listType);
    for (size_t i = 0; i < elements->GetLength(); ++i)
        CallCollectionMethod(list, "Add", Arguments(ElementOf(elements, i)));
    return list;
}

corvane::Object* NodeMapper::ReadDictionary(JsonTreeNode* node, const corvane::Class& dictionaryType)
{
    // The class library's dictionary starts empty and sets itself up on its first add.
    corvane::Object* dictionary = corvane::NewObject(dictionaryType);
    // Argument 0 is the key type, which is not consulted: keys are passed to Add as the member
    // names, so the dictionary must accept text keys.
    const corvane::Class& valueType = dictionaryType.GetGenericArgument(1);
    JsonTreeObject* object = node->AsObjectNode();
    if (object == nullptr)
        return dictionary;
    for (auto member : *object->Entries())
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(2);
        (*arguments)[0] = member.get_Key();
        (*arguments)[1] = ValueFromNode(member.get_Value(), valueType);
        CallCollectionMethod(dictionary, "Add", arguments);
    }
    return dictionary;
}

corvane::Object* NodeMapper::ReadObject(JsonTreeNode* node, const corvane::Class& type)
{
    corvane::Object* instance = CreateInstance(type);
    for (const corvane::Field* field : InstanceFieldsOf(type))
    {
        // Reading has no marker parameters and heeds just this one. A field that was written
        // without because of another exclude marker has no member in the JSON and is passed over
        // below.
        if (field->HasAttribute(corvane::ClassOf<JsonSkipAttribute>()))
            continue;
        // An exact key: dotted names are not followed as paths when reading.
        JsonTreeNode* member = node->Get(MemberNameOf(*field));
        if (member == nullptr)
            continue;
        JsonValueConverterAttribute* marker = ValueConverterMarkerOf(*field);
        // A null converter is fine here, since ConvertForRead then returns the value unchanged.
        corvane::Object* converter = marker != nullptr ? NewConverter(marker->get_ConverterType()) : nullptr;
        const corvane::Class& memberType = marker != nullptr && marker->get_StorageType() != nullptr
                                               ? *marker->get_StorageType()->GetDescribedClass()
                                               : field->GetType().GetClass();
        // The order mirrors writing in reverse: the member is read as the storage type, the
        // converter turns that into the field's value, and only then is the field set.
        corvane::SetFieldValueBoxed(*field, instance, ConvertForRead(converter, ValueFromNode(member, memberType)));
    }
    return instance;
}

corvane::Object* NodeMapper::ValueFromNode(JsonTreeNode* node, const corvane::Class& type)
{
    JsonTreeNode& from = corvane::Required(node);
    if (corvane::Object* custom = FromNodeCustom(node, type))
        return custom;
    // Enumerations are written by name, so they are read from the node's text and not from its
    // number.
    if (type.IsEnum())
        return BoxedEnum(type, System::EnumServices::Parse(type, from.GetText(), true));
    switch (KindOf(type))
    {
    case MappedKind::kObject:
        // A null node gives null for classes mapped as objects; the other kinds ask the node
        // itself for a value.
        if (&from.GetClass() == &corvane::ClassOf<JsonTreeNull>())
            return nullptr;
        // Numbers, text and booleans have no members to read, so they are refused here before
        // FromNode would treat them as an object.
        if (from.AsObjectNode() == nullptr && from.AsArrayNode() == nullptr)
            NodeMapError::Raise("A JSON value cannot be read as ",
                                corvane::String::Concat(TypeText(type), corvane::String::New(": "), from.ToText()));
        return FromNode(node, type);
    case MappedKind::kBoolean: return Boxed(from.GetBool());
    // One character is taken: the text "AB" gives 'A'.
    case MappedKind::kChar: return Boxed(corvane::Required(from.GetText()).get_Chars(0));
    // The integer kinds start from GetInt and are cut to their width without a range check, so 300
    // read as a Byte gives 44.
    case MappedKind::kByte: return Boxed(static_cast<uint8_t>(from.GetInt()));
    case MappedKind::kInt16: return Boxed(static_cast<int16_t>(from.GetInt()));
    case MappedKind::kUInt16: return Boxed(static_cast<uint16_t>(from.GetInt()));
    case MappedKind::kInt32: return Boxed(from.GetInt());
    // Negative numbers wrap around: -1 gives 4294967295.
    case MappedKind::kUInt32: return Boxed(static_cast<uint32_t>(from.GetInt()));
    case MappedKind::kInt64: return Boxed(static_cast<int64_t>(from.GetInt()));
    case MappedKind::kUInt64: return Boxed(static_cast<uint64_t>(static_cast<int64_t>(from.GetInt())));
    case MappedKind::kSingle: return Boxed(from.GetFloat());
    case MappedKind::kDouble: return Boxed(from.GetDouble());
    case MappedKind::kString: return from.GetText();
    case MappedKind::kDateTime:
    {
        System::DateTime time = System::DateTime::Parse(from.GetText(), System::Globalization::AllowWhiteSpaces);
        // The box holds its own copy, so the local date-time may go out of scope.
        return corvane::Box(corvane::ClassOf<System::DateTime>(), &time);
    }
    default: NodeMapError::Raise("A value of this kind cannot be read from JSON: ", TypeText(type));
    }
}

// Abstract and sealed together mean that the class is neither instantiated nor derived from; its
// methods are static.
CORVANE_DEFINE_CLASS(NodeMapper, GameAssembly, "", "NodeMapper",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed)
