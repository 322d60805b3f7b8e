#pragma once

#include "ScriptAPI/Objects/Component.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The twin of a screen text: a text drawn over the screen at its object's viewport position.
class GUIText : public Behaviour
{
    CORVANE_CLASS(GUIText, Behaviour)
    corvane::String* get_text();
    void set_text(corvane::String* text);
    // Left 0, centre 1, right 2.
    void set_alignment(int32_t alignment);
    // Row-major from the upper left, 0 to 8.
    void set_anchor(int32_t anchor);
};
}
