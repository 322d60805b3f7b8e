#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Events/ScriptEvent.h"

namespace corvane
{
class String;
}

// A preset of how an input field takes text: line type, input type, keyboard kind and validation.
enum class InputContentType : int32_t
{
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
};
CORVANE_DECLARE_ENUM(InputContentType)

// How the entered text is shown and corrected.
enum class InputKind : int32_t
{
    Standard = 0,
    AutoCorrect = 1,
    Password = 2,
};
CORVANE_DECLARE_ENUM(InputKind)

// Single line, or several lines where Return either submits or breaks the line.
enum class InputLineType : int32_t
{
    SingleLine = 0,
    MultiLineSubmit = 1,
    MultiLineNewline = 2,
};
CORVANE_DECLARE_ENUM(InputLineType)

// The built-in check every typed or assigned character goes through.
enum class InputCharacterValidation : int32_t
{
    None = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    Name = 4,
    EmailAddress = 5,
};
CORVANE_DECLARE_ENUM(InputCharacterValidation)

// What a key does to an edit: it goes on, or it ends.
enum class InputEditResult : int32_t
{
    Continue = 0,
    Finish = 1,
};
CORVANE_DECLARE_ENUM(InputEditResult)

// The listeners of an input field's text: every change, and the end of an edit.
class InputTextEvent : public KestrumEngine::ScriptEvent<corvane::String*>
{
    CORVANE_CLASS(InputTextEvent, KestrumEngine::ScriptEvent<corvane::String*>)
    static InputTextEvent* New();
};

// Replaces the built-in validation: given the text so far, the insertion index and the added
// character, the character to insert, 0 for none. Every target of a chain runs; the last result counts.
class ValidateInputCharacter : public System::MulticastDelegate
{
    CORVANE_CLASS(ValidateInputCharacter, System::MulticastDelegate)
    char16_t Invoke(corvane::String* text, int32_t charIndex, char16_t addedChar);
};
