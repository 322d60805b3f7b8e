#pragma once

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/IMGUI/Event.h"

#include <cstdint>

// Small pieces the script GUI's controls share: the current event, clamping and the focus kind of
// controls that never take the keyboard.
namespace KestrumEngine::gui_script
{
// Controls that take no keyboard focus.
constexpr int32_t kPassiveFocus = 2;
constexpr int32_t kMouseUpType = 1;
constexpr int32_t kScrollWheelType = 6;

// The pass's event; none raises System.NullReferenceException.
inline Event& CurrentEvent()
{
    return corvane::Required(Event::get_current());
}

// The low bound wins when the bounds cross.
inline float ClampValue(float value, float low, float high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
}
