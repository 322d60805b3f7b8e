#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassOf.h"

// Conversions of engine answers to the type script code asked for.

namespace System
{
class Type;
}

namespace KestrumEngine
{
// The type object of T, as the engine's searches take it.
System::Type* TypeOfClass(const corvane::Class& klass);
template<class T>
System::Type* TypeOf()
{
    return TypeOfClass(corvane::ClassOf<T>());
}

namespace detail
{
bool IsInstanceOf(const corvane::Object* object, const corvane::Class& klass);
// Raises System.InvalidCastException naming the object's type and the wanted one.
[[noreturn]] void RaiseInvalidCast(const corvane::Class& actual, const corvane::Class& wanted);
}

// Null stays null; an instance of T is returned; anything else raises the invalid-cast exception.
template<class T>
T* StrictCast(corvane::Object* object)
{
    if (object != nullptr && !detail::IsInstanceOf(object, corvane::ClassOf<T>()))
        detail::RaiseInvalidCast(object->GetClass(), corvane::ClassOf<T>());
    return static_cast<T*>(object);
}

// The object when it is an instance of T, else null; never raises.
template<class T>
T* SoftCast(corvane::Object* object)
{
    return object != nullptr && detail::IsInstanceOf(object, corvane::ClassOf<T>()) ? static_cast<T*>(object) : nullptr;
}

// An array the engine made with T elements, as a T array; null stays null, any other array raises.
template<class T>
corvane::Array<T*>* StrictArrayCast(corvane::Object* array)
{
    const corvane::Class& wanted = corvane::ClassOf<corvane::Array<T*>>();
    if (array != nullptr && &array->GetClass() != &wanted)
        detail::RaiseInvalidCast(array->GetClass(), wanted);
    return static_cast<corvane::Array<T*>*>(array);
}
}

namespace KestrumEngine
{
// A new T array of the same length, each element converted strictly; null stays null.
template<class T>
corvane::Array<T*>* CastObjectArray(corvane::ArrayBase* objects)
{
    if (objects == nullptr)
        return nullptr;
    auto* converted = corvane::Array<T*>::New(static_cast<int64_t>(objects->GetLength()));
    for (size_t i = 0; i < objects->GetLength(); ++i)
        (*converted)[i] = StrictCast<T>(*static_cast<corvane::Object**>(objects->GetElementAddress(i)));
    return converted;
}
}
