#pragma once

#include "ScriptAPI/Math/Vector2.h"

namespace KestrumEngine
{
// One finger on the screen in the current frame, as the engine copies it.
struct Touch
{
    CORVANE_VALUE_TYPE(Touch)
    // The slot (0 to 127) the touch occupies; reused once the touch ends.
    int32_t touchId;
    // Screen pixels, origin at the bottom left.
    Vector2 position;
    // The platform view's own coordinates, origin at the top left.
    Vector2 rawPosition;
    Vector2 positionDelta;
    float timeDelta;
    int32_t tapCount;
    // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
    int32_t phase;
    // 0 direct, 1 indirect, 2 stylus.
    int32_t kind;
    float pressure;
    float maxPressure;
    float radius;
    float radiusTolerance;
    float altitudeAngle;
    float azimuthAngle;

    int32_t get_touchId() { return touchId; }
    int32_t get_fingerId() { return touchId; }
    Vector2 get_position() { return position; }
    Vector2 get_positionDelta() { return positionDelta; }
    int32_t get_tapCount() { return tapCount; }
    int32_t get_phase() { return phase; }
    int32_t get_kind() { return kind; }
};
static_assert(sizeof(Touch) == 68, "the engine copies touches as 68-byte records");
}
