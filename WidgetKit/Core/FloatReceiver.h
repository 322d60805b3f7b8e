#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The base of the kit's components that take one number from outside: widgets and panels take it
// as their alpha.
class FloatReceiver : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FloatReceiver, KestrumEngine::CorvaneBehaviour)

    virtual void set_alpha(float value) = 0;
};
