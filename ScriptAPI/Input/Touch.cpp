/*
 * Registers the Touch record with the script runtime, so that scripts see the layout the engine
 * copies.
 */
#include "ScriptAPI/Input/Touch.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

// The 68 bytes are three Vector2 values of 8 bytes (24) plus eleven 4-byte fields (44). The fields
// are listed in the order of the struct and are private, so scripts read a touch through the
// registered getters. A change to the struct must be repeated here.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Touch, 68, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Touch",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(touchId, corvane::kFieldPrivate),
    CORVANE_FIELD(position, corvane::kFieldPrivate), CORVANE_FIELD(rawPosition, corvane::kFieldPrivate),
    CORVANE_FIELD(positionDelta, corvane::kFieldPrivate), CORVANE_FIELD(timeDelta, corvane::kFieldPrivate),
    CORVANE_FIELD(tapCount, corvane::kFieldPrivate), CORVANE_FIELD(phase, corvane::kFieldPrivate),
    CORVANE_FIELD(kind, corvane::kFieldPrivate), CORVANE_FIELD(pressure, corvane::kFieldPrivate),
    CORVANE_FIELD(maxPressure, corvane::kFieldPrivate), CORVANE_FIELD(radius, corvane::kFieldPrivate),
    CORVANE_FIELD(radiusTolerance, corvane::kFieldPrivate), CORVANE_FIELD(altitudeAngle, corvane::kFieldPrivate),
    CORVANE_FIELD(azimuthAngle, corvane::kFieldPrivate), CORVANE_METHOD(get_touchId), CORVANE_METHOD(get_position),
    CORVANE_METHOD(get_positionDelta), CORVANE_METHOD(get_tapCount), CORVANE_METHOD(get_phase),
    CORVANE_METHOD(get_kind))
