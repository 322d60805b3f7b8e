#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <type_traits>

namespace KestrumEngine
{
// The serialized fields of script objects as JSON text, and new objects read from such text.
class JsonUtility : public corvane::Object
{
    CORVANE_CLASS(JsonUtility, corvane::Object)
    // "" for null; engine objects other than behaviours and scriptable objects raise.
    static corvane::String* ToJson(corvane::Object* object, bool prettyPrint);
    static corvane::String* ToJson(corvane::Object* object) { return ToJson(object, false); }
    // A new object of the type, or null for null or empty text; bad text raises ArgumentException.
    static corvane::Object* FromJson(corvane::String* json, System::Type* type);

    // A class T as its object (null for empty text); a struct T as its value (default for empty text).
    template<class T>
    static auto FromJson(corvane::String* json)
    {
        if constexpr (std::is_class_v<T> && std::is_base_of_v<corvane::Object, T>)
        {
            return StrictCast<T>(FromJson(json, TypeOf<T>()));
        }
        else
        {
            corvane::Object* boxed = FromJson(json, TypeOf<T>());
            return boxed != nullptr ? *static_cast<T*>(corvane::Unbox(boxed)) : T{};
        }
    }
};
}
