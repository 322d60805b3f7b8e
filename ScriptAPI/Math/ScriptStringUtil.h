#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// Composite formatting for the script API's own texts, with the runtime's string formatting.
class ScriptStringUtil : public corvane::Object
{
    CORVANE_CLASS(ScriptStringUtil, corvane::Object)
    // "{0}"-style placeholders filled from the arguments; a bad format raises System.FormatException.
    static corvane::String* Format(corvane::String* format, corvane::Array<corvane::Object*>* arguments);
};
}
