#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A world object that announces itself to whoever listens to OnceSignals::Signalled, from its
// animation or scene events, once in its life: a second call does nothing.
class OnceSignal : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OnceSignal, KestrumEngine::CorvaneBehaviour)

public:
    void SignalOnce();

    bool signalled = false;
};
