#pragma once

#include "ScriptAPI/Objects/Object.h"

// True for an engine object that exists and has not been destroyed (a destroyed one reads as
// none); every kit check of a reference goes through it.
inline bool KitAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}
