/*
 * Boxes plain values and copies them out again; Unbox must be given the T that was boxed, since
 * bytes are copied unconverted.
 */
#pragma once

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Object.h"

#include <cstring>

// The boxed primitives the back ends keep.
namespace BoxedValue
{
template<class T>
corvane::Object* Box(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

template<class T>
T Unbox(corvane::Object* boxed)
{
    T value;
    memcpy(&value, corvane::Unbox(boxed), sizeof(T));
    return value;
}
}
