#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

// A route command kept to run later (from a button, after a dialog), as a link would run it.
class RouteCall : public corvane::Object
{
    CORVANE_CLASS(RouteCall, corvane::Object)

public:
    static RouteCall* New(corvane::String* command, corvane::Array<corvane::String*>* arguments);
    // Runs the command through the route registry, with its checks and logged errors.
    void Run();

    corvane::String* command = nullptr;
    corvane::Array<corvane::String*>* arguments = nullptr;
};
