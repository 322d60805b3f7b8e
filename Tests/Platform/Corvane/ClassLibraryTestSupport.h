#pragma once

#include "Platform/Corvane/Exceptions.h"

#include <string>

namespace kestrum::test
{
// The class name of the script exception the body raises, or "" when it raises none.
template<class Body>
std::string RaisedClass(Body&& body)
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

// A script string of the UTF-8 text: short, since the tables of cases are full of them.
inline corvane::String* S(const char* text)
{
    return corvane::String::New(text);
}

// The UTF-8 text of a script string ("<null>" for null).
inline std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "<null>";
}
}
