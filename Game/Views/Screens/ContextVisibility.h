#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A part of a list entry that the list hands a shared context: the entry's object shows while the
// context is alive.
class ContextVisibility : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ContextVisibility, KestrumEngine::CorvaneBehaviour)

    void SetContext(KestrumEngine::Object* value);
    KestrumEngine::Object* get_Context() { return context; }

    KestrumEngine::Object* context = nullptr;
};
