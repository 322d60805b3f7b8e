#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/BaseTypes.h"

namespace corvane
{
class String;
}

namespace System
{
// System.ObsoleteAttribute: a member kept for older callers, with what to use instead; an error
// mark makes its use an error rather than a warning.
class ObsoleteAttribute : public Attribute
{
    CORVANE_CLASS(ObsoleteAttribute, Attribute)
    void Construct(corvane::String* text) { Construct(text, false); }
    void Construct(corvane::String* text, bool error)
    {
        message = text;
        isError = error;
    }
    corvane::String* get_Message() { return message; }
    bool get_IsError() { return isError; }

    corvane::String* message = nullptr;
    bool isError = false;
};
}
