#pragma once

#include "Platform/Corvane/System/BaseTypes.h"

namespace corvane
{
class String;
}

namespace System
{
// System.ObsoleteAttribute: marks a member that should no longer be used, with the text that
// says what to use instead; as an error, using it does not compile.
class ObsoleteAttribute final : public Attribute
{
    CORVANE_CLASS(ObsoleteAttribute, Attribute)
    void Construct(corvane::String* message) { _message = message; }
    void Construct(corvane::String* message, bool error)
    {
        _message = message;
        _error = error;
    }
    corvane::String* get_Message() { return _message; }
    bool get_IsError() { return _error; }

private:
    corvane::String* _message = nullptr;
    bool _error = false;
};
}
