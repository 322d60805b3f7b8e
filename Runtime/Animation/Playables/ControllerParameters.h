#pragma once

#include <cstdint>

struct ControllerInstance;
namespace halvorn
{
struct ValueArray;
}

// How one parameter request of a controller ended. The animator combines the codes of several
// controllers bitwise.
enum class ControllerParameterStatus : uint32_t
{
    kDone = 1,
    kTypeMismatch = 2,
    kMissing = 4,
    // The controller has no memory: no controller, or its constant could not be used.
    kNotValid = 8,
    // Setters only: a clip curve writes the parameter every evaluation.
    kDrivenByCurve = 16,
};

// Reads and writes of the parameter values of a running controller, by parameter ID. A getter that
// fails writes 0 (false); a setter that fails changes nothing.
ControllerParameterStatus GetControllerFloat(const ControllerInstance& instance, uint32_t id, float& value);
ControllerParameterStatus SetControllerFloat(ControllerInstance& instance, uint32_t id, float value);
ControllerParameterStatus GetControllerInteger(const ControllerInstance& instance, uint32_t id, int32_t& value);
ControllerParameterStatus SetControllerInteger(ControllerInstance& instance, uint32_t id, int32_t value);
// Bools and triggers alike: a trigger is a bool that its transition clears.
ControllerParameterStatus GetControllerBool(const ControllerInstance& instance, uint32_t id, bool& value);
ControllerParameterStatus SetControllerBool(ControllerInstance& instance, uint32_t id, bool value);

// Copies into the controller's parameters the values that clip curves drove them to this
// evaluation, from the animator's evaluated values.
void CopyParameterCurveValues(const halvorn::ValueArray& evaluated, ControllerInstance& instance);
