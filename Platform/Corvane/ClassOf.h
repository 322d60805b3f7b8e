#pragma once

#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"

#include <type_traits>

// The script class and type of a C++ type, as the declaration kit and the runtime name them.

namespace corvane
{
template<class T>
class Array;
// Places a new Array<T> (defined with Array, in Array.h).
template<class T>
Object* ConstructArray(void* memory);

// Classes of the built-in value types, by their C++ types.
const Class& CorvaneClassOf(bool*);
const Class& CorvaneClassOf(char16_t*);
const Class& CorvaneClassOf(int8_t*);
const Class& CorvaneClassOf(uint8_t*);
const Class& CorvaneClassOf(int16_t*);
const Class& CorvaneClassOf(uint16_t*);
const Class& CorvaneClassOf(int32_t*);
const Class& CorvaneClassOf(uint32_t*);
const Class& CorvaneClassOf(int64_t*);
const Class& CorvaneClassOf(uint64_t*);
const Class& CorvaneClassOf(float*);
const Class& CorvaneClassOf(double*);
const Class& CorvaneClassOf(void**);
// The class of void, for methods without a result.
const Class& CorvaneClassOf(void*);

template<class T>
concept ScriptReference = std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

// The script class of a C++ type: a declared class or value type, an enum declared with
// CORVANE_DECLARE_ENUM, a built-in value type, or a pointer to a script class (a reference).
template<class T>
const Class& ClassOf()
{
    using Plain = std::remove_cv_t<T>;
    if constexpr (ScriptReference<Plain>)
        return ClassOf<std::remove_cv_t<std::remove_pointer_t<Plain>>>();
    else if constexpr (requires { typename Plain::CorvaneSelf; })
    {
        static_assert(std::is_same_v<typename Plain::CorvaneSelf, Plain>,
                      "every script class names itself with CORVANE_CLASS or CORVANE_VALUE_TYPE");
        return Plain::CorvaneStaticClass();
    }
    else
        return CorvaneClassOf(static_cast<Plain*>(nullptr));
}

// The type of a field, parameter or result of C++ type T: a reference parameter (T&) is a
// by-reference type.
template<class T>
constexpr TypeReference TypeOf()
{
    if constexpr (std::is_lvalue_reference_v<T>)
        return TypeReference{&ClassOf<std::remove_reference_t<T>>, true};
    else
        return TypeReference{&ClassOf<T>, false};
}
}
