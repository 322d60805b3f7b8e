/*
 * Turns backend JSON text into objects by two separate routes. ParseValue and ReadObject use
 * DictListJson and give plain dictionaries and lists, which AsObject, AsList, HasDoneStatus and
 * MemberText then take apart. Deserialize parses a JsonTreeNode instead, and ToObject maps that
 * node onto a given class. Type mismatches on both routes end in InvalidCastException.
 */
#include "Game/Model/Backend/BackendJson.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/Json/JsonTreeNode.h"
#include "Game/Base/Json/NodeMapper.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"

#include <string>

namespace
{
// Reads the value's class at once, so callers must rule out null first.
bool IsOfType(corvane::Object* value, const corvane::Class& type)
{
    return &value->GetClass() == &type || value->GetClass().IsSubclassOf(type, false);
}

// Null is refused here, unlike in RequireType, which lets it through. RaiseException does not
// return, so the cast below is reached only by a value of the right class.
template<class T>
T* CastJsonValue(corvane::Object* value, const char* message)
{
    if (value == nullptr || !IsOfType(value, corvane::ClassOf<T>()))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", message);
    return static_cast<T*>(value);
}
}

corvane::Object* BackendJson::ParseValue(corvane::String* text)
{
    return DictListJson::Deserialize(text);
}

corvane::Object* BackendJson::Deserialize(corvane::String* text, const corvane::Class& type)
{
    // A text without an object or array (a bare null among them) reads as no tree.
    JsonTreeNode* node = text != nullptr ? JsonTreeNode::Parse(text, JsonTreeSet::Backend) : nullptr;
    return node != nullptr ? ToObject(node, type) : nullptr;
}

corvane::Object* BackendJson::ToObject(JsonTreeNode* node, const corvane::Class& type)
{
    // A JSON null is a node of its own class, not a null pointer, so it is answered here and never
    // reaches NodeMapper.
    if (&corvane::Required(node).GetClass() == &corvane::ClassOf<JsonTreeNull>())
        return nullptr;
    return NodeMapper::FromNode(node, type);
}

corvane::Object* BackendJson::RequireType(corvane::Object* value, const corvane::Class& type)
{
    if (value == nullptr || IsOfType(value, type))
        return value;
    const std::string message = std::string("Unable to cast object of type '") + value->GetClass().GetName() +
                                "' to type '" + type.GetName() + "'.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", message.c_str());
}

bool BackendJson::IsInstance(corvane::Object* value, const corvane::Class& type)
{
    return value != nullptr && IsOfType(value, type);
}

BackendJson::JsonObject* BackendJson::ReadObject(corvane::String* text)
{
    return AsObject(DictListJson::Deserialize(text));
}

BackendJson::JsonObject* BackendJson::AsObject(corvane::Object* value)
{
    return CastJsonValue<JsonObject>(value, "The backend's JSON value is not an object");
}

BackendJson::JsonList* BackendJson::AsList(corvane::Object* value)
{
    return CastJsonValue<JsonList>(value, "The backend's JSON value is not a list");
}

bool BackendJson::HasDoneStatus(JsonObject* body)
{
    corvane::Object* status = nullptr;
    // A missing status gives false without raising, because the conversion runs only after the key
    // was found. A status that cannot be converted still raises.
    return body->TryGetValue(corvane::String::New(BackendProtocol::kStatusKey), &status) &&
           System::Convert::ToInt32(status) == BackendProtocol::kStatusDone;
}

corvane::String* BackendJson::MemberText(JsonObject* element, const char* key)
{
    corvane::Object* value = element->get_Item(corvane::String::New(key));
    // Required stops a null member before the conversion, so ToString is never handed null.
    return System::Convert::ToString(&corvane::Required(value));
}

CORVANE_DEFINE_CLASS(BackendJson, GameAssembly, "", "BackendJson", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(ReadObject), CORVANE_METHOD(AsObject), CORVANE_METHOD(AsList),
                     CORVANE_METHOD(HasDoneStatus))
