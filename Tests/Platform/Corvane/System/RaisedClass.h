#pragma once

#include "Platform/Corvane/Exceptions.h"

#include <functional>
#include <string>

namespace kestrum::test
{
// The class name of the script exception the body raises, or "" when it raises none.
inline std::string RaisedClass(const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        return thrown.GetException()->GetClass().GetName();
    }
    return "";
}
}
