#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The immediate-mode text editing state, as far as the script API's support routines need it.
class TextEditState : public corvane::Object
{
    CORVANE_CLASS(TextEditState, corvane::Object)

    // What a carriage return and line feed pair becomes in a single-line text.
    static constexpr char16_t kLineBreakPairReplacement[] = u" ";

    // The text on one line: each "\r\n" pair becomes the pair replacement, then each remaining line
    // feed or carriage return a blank. A null text raises System.NullReferenceException.
    static corvane::String* ReplaceNewlines(corvane::String* text);
};
}
