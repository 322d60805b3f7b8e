#pragma once

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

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

    // The text's value as a T: null for null; a value of another type raises
    // InvalidCastException naming both types. The values are the plain trees of DictListJson.
    template<class T>
    static T* Deserialize(corvane::String* text)
    {
        return static_cast<T*>(RequireType(ParseValue(text), corvane::ClassOf<T>()));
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
