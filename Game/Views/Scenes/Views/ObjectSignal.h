#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Takes (the signal's text).
class ObjectSignalRaised : public System::MulticastDelegate
{
    CORVANE_CLASS(ObjectSignalRaised, System::MulticastDelegate)
    void Invoke(corvane::String* text);
};

// Lets an event set up in a scene or an animation raise a game-wide event that carries a text.
class ObjectSignal : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ObjectSignal, KestrumEngine::CorvaneBehaviour)

public:
    // Raises Raised with the text when it has handlers.
    void Raise(corvane::String* text);

    static inline ObjectSignalRaised* Raised = nullptr;
};
