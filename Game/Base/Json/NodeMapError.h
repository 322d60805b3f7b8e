#pragma once

#include "Platform/Corvane/Exceptions.h"

// What the JSON documents and the mapper raise for what they cannot do; it carries only its
// message.
class NodeMapError : public System::Exception
{
    CORVANE_CLASS(NodeMapError, System::Exception)

    static NodeMapError* New(corvane::String* message);
    // Raises a NodeMapError with the UTF-8 texts joined.
    [[noreturn]] static void Raise(const char* text, corvane::String* detail = nullptr, const char* after = "");
};
