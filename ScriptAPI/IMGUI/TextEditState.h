#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The immediate-mode text editing state, as far as the script API's support routines need it: a
// text with focus, pasted from and copied to the engine's copy buffer.
class TextEditState : public corvane::Object
{
    CORVANE_CLASS(TextEditState, corvane::Object)

    static TextEditState* New();
    corvane::String* get_text() { return text; }
    // None becomes the empty text.
    void set_text(corvane::String* value);
    void OnFocus() { hasFocus = true; }
    // The text becomes the copy buffer's.
    void Paste();
    // The copy buffer becomes the text.
    void Copy();

    corvane::String* text = nullptr;
    bool hasFocus = false;

    // What a carriage return and line feed pair becomes in a single-line text.
    static constexpr char16_t kLineBreakPairReplacement[] = u" ";

    // The text on one line: each "\r\n" pair becomes the pair replacement, then each remaining line
    // feed or carriage return a blank. A null text raises System.NullReferenceException.
    static corvane::String* ReplaceNewlines(corvane::String* text);
};
}
