#pragma once

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class JsonTreeNode;

// Reading the backend's JSON answers: the plain value trees of DictListJson, taken apart with the
// casts and checks every reader needs.
class BackendJson : public corvane::Object
{
    CORVANE_CLASS(BackendJson, corvane::Object)

    using JsonObject = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
    using JsonList = System::Collections::Generic::List<corvane::Object*>;

    // The text's object; anything else (no text, an array, a number) raises InvalidCastException.
    static JsonObject* ReadObject(corvane::String* text);
    static JsonObject* AsObject(corvane::Object* value);
    static JsonList* AsList(corvane::Object* value);
    // Whether the object's status member says done.
    static bool HasDoneStatus(JsonObject* body);
    // A member's own text: a text as it is, a number as its decimal text. A missing key raises
    // KeyNotFoundException, a null member NullReferenceException.
    static corvane::String* MemberText(JsonObject* element, const char* key);

    // The text read as the backend set's node tree and mapped onto the type field by field
    // (NodeMapper): a record class gets its fields from the members of the same names, a list or
    // dictionary its elements. A null text, or one that holds no object or array, gives null;
    // text that does not parse and nodes that cannot be mapped raise their own failures.
    static corvane::Object* Deserialize(corvane::String* text, const corvane::Class& type);
    // The same for a node already parsed: a null node raises NullReferenceException, a JSON null
    // node gives null.
    static corvane::Object* ToObject(JsonTreeNode* node, const corvane::Class& type);
    // The typed faces: what comes back must be a T (or null), else InvalidCastException naming
    // both types.
    template<class T>
    static T* Deserialize(corvane::String* text)
    {
        return static_cast<T*>(RequireType(Deserialize(text, corvane::ClassOf<T>()), corvane::ClassOf<T>()));
    }
    template<class T>
    static T* ToObject(JsonTreeNode* node)
    {
        return static_cast<T*>(RequireType(ToObject(node, corvane::ClassOf<T>()), corvane::ClassOf<T>()));
    }

    static corvane::Object* ParseValue(corvane::String* text);
    // The value when it is null or of the class (or a subclass); else InvalidCastException.
    static corvane::Object* RequireType(corvane::Object* value, const corvane::Class& type);

    // Whether the value is not null and of the class or a subclass.
    static bool IsInstance(corvane::Object* value, const corvane::Class& type);
    // The value as a T when it is one, else null.
    template<class T>
    static T* AsOrNull(corvane::Object* value)
    {
        return IsInstance(value, corvane::ClassOf<T>()) ? static_cast<T*>(value) : nullptr;
    }
};
