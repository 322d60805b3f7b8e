#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"

// The scripted sequences of the game's screens by name: each name is a factory of a coroutine
// that runs the sequence with the arguments it is given.
class ScriptedSequences : public corvane::Object
{
    CORVANE_CLASS(ScriptedSequences, corvane::Object)

public:
    using Factory = corvane::Enumerator (*)(corvane::Array<corvane::Object*>* arguments);

    // The coroutine of the named sequence (names match without regard to case); an unknown or
    // empty name logs an error and gives null.
    static corvane::IteratorBlock* Create(corvane::String* name, corvane::Array<corvane::Object*>* arguments);
    // Whether a sequence of the name is known.
    static bool Contains(corvane::String* name);
    // Adds a sequence; a null factory, an empty name or one taken already is refused with an error
    // and the first stays.
    static bool Register(const char* name, Factory factory);
    // Forgets a sequence (true when it was known).
    static bool Unregister(const char* name);

    static constexpr char kUnknownMessage[] = "No scripted sequence is called ";
    static constexpr char kRefusedMessage[] = "The scripted sequence cannot be added: ";
};
