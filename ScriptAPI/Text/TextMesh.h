#pragma once

#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The twin of a text mesh: text drawn as a mesh in the world.
class TextMesh : public Component
{
    CORVANE_CLASS(TextMesh, Component)
    void set_text(corvane::String* text);
};
}
