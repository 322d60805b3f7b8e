#pragma once

#include "ScriptAPI/Objects/Object.h"

namespace ui_graphics
{
// Set and not destroyed: the engine's null-aware test of an object reference.
inline bool Exists(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Inequality(object, nullptr);
}
}
