#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/Object.h"

// The setters of UI components store a value only when it changes and report whether it did.
namespace SetIfChanged
{
// Any channel differing exactly counts.
inline bool SetColor(KestrumEngine::Color& current, KestrumEngine::Color value)
{
    if (current.r == value.r && current.g == value.g && current.b == value.b && current.a == value.a)
        return false;
    current = value;
    return true;
}

template<class T>
bool SetStruct(T& current, T value)
{
    if (current == value)
        return false;
    current = value;
    return true;
}

// Two nulls, or the same object, are no change.
template<class T>
bool SetClass(T*& current, T* value)
{
    if ((current == nullptr && value == nullptr) || (current != nullptr && current == value))
        return false;
    current = value;
    return true;
}
}
