#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The integer id of the object it sits on, set in the scene, for the handlers that open a screen
// about that object.
class IntIdHolder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IntIdHolder, KestrumEngine::CorvaneBehaviour)

    int32_t get_Id() { return id; }

    int32_t id = 0;
};
