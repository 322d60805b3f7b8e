#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace System
{
// System.Environment: what the process was started with.
class Environment : public corvane::Object
{
    CORVANE_CLASS(Environment, corvane::Object)

public:
    // The variable's value; null when it is not set. A null name raises ArgumentNullException.
    static corvane::String* GetEnvironmentVariable(corvane::String* name);
    // The program's command line, the program's own name first.
    static corvane::Array<corvane::String*>* GetCommandLineArgs();
};
}
