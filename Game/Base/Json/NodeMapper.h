#pragma once

#include "Game/Base/Json/JsonTreeNode.h"

namespace corvane
{
class Class;
struct Field;
}
namespace System
{
class Type;
}
class JsonValueConverterAttribute;

// Typed values to nodes of the backend set and back, through the classes' metadata: primitive
// values by their kind, enumerations by member name, lists and arrays element by element,
// dictionaries with text keys member by member, any other object field by field (public and non-public, as the class lists them). Field markers
// rename fields (JsonNameAttribute) or leave them out (JsonSkipAttribute). What cannot be mapped
// raises NodeMapError naming the type; nothing is ever resolved from the JSON text itself.
class NodeMapper : public corvane::Object
{
    CORVANE_CLASS(NodeMapper, corvane::Object)

    // With no include marker and JsonSkipAttribute as the exclude marker.
    static JsonTreeNode* ToNode(corvane::Object* value);
    // A field is written only when it carries the include marker (if one is given) and does not
    // carry the exclude marker (if one is given). Null writes a null node.
    static JsonTreeNode* ToNode(corvane::Object* value, const corvane::Class* includeMarker,
                                const corvane::Class* excludeMarker);
    // A list or array gives an array node and a dictionary an object node (entries with the
    // default markers; a key that is no text raises NodeMapError); any other object an object
    // node, its fields stored by dotted path.
    static JsonTreeNode* ObjectToNode(corvane::Object* value, const corvane::Class* includeMarker,
                                      const corvane::Class* excludeMarker);

    // The node as a value of the type: a dictionary from an object node's members (empty for any
    // other node), an array node as a list or array, any other node as an object read field by
    // field from members keyed exactly by the fields' names (a field whose
    // member is missing keeps its constructed value).
    static corvane::Object* FromNode(JsonTreeNode* node, const corvane::Class& type);
    // The node as a member or element of the type (boxed for value types).
    static corvane::Object* ValueFromNode(JsonTreeNode* node, const corvane::Class& type);
    // FromNode of the text's tree (backend set).
    static corvane::Object* FromText(corvane::String* text, const corvane::Class& type);
    // A new instance through the public parameterless constructor; none raises NodeMapError.
    static corvane::Object* CreateInstance(const corvane::Class& type);
    // The storage type of the type's own value converter marker, else the type.
    static const corvane::Class& StorageType(const corvane::Class& type);
    // The type's value converter marker: null when it carries no marker or one of another kind;
    // more than one marker raises NodeMapError.
    static JsonValueConverterAttribute* FindValueConverterMarker(const corvane::Class& type);
    // Through the converter's ToStorage or FromStorage; no converter, or an object that is no
    // IJsonValueConverter, leaves the value as it is.
    static corvane::Object* ConvertForWrite(corvane::Object* converter, corvane::Object* value);
    static corvane::Object* ConvertForRead(corvane::Object* converter, corvane::Object* value);
    // ConvertForRead with a new converter of the type's own marker.
    static corvane::Object* ConvertForReadByType(const corvane::Class& type, corvane::Object* value);

private:
    // What a value's own writer or its type's node converter makes of it, or null.
    static JsonTreeNode* CustomToNode(corvane::Object* value);
    // What the type's node converter makes of the node, or null.
    static corvane::Object* FromNodeCustom(JsonTreeNode* node, const corvane::Class& type);
    static corvane::Object* NewConverter(System::Type* converterType);
    static JsonTreeNode* ListToNode(corvane::Object* list);
    static JsonTreeNode* DictionaryToNode(corvane::Object* dictionary);
    static corvane::Object* ReadDictionary(JsonTreeNode* node, const corvane::Class& dictionaryType);
    static corvane::Object* ReadList(JsonTreeArray* node, const corvane::Class& listType);
    static corvane::ArrayBase* ReadArray(JsonTreeArray* node, const corvane::Class& elementType);
    static corvane::Object* ReadObject(JsonTreeNode* node, const corvane::Class& type);
};
