#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The twin of a light.
class Light : public Behaviour
{
    CORVANE_CLASS(Light, Behaviour)
    // Filled in by the engine from the light's settings.
    Color get_color();
    void set_color(Color color);
};
}
