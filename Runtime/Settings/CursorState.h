#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"

#include <cstdint>

// One cursor image: a texture by instance ID (0 for the system cursor) and its hotspot in pixels.
struct CursorImage
{
    int32_t textureInstanceID = 0;
    Vector2f hotspot = Vector2f(0.0f, 0.0f);
};

// The cursor the GUI draws: the project's default and the one in force, and whether the one in
// force changed since it was last applied.
struct CursorState
{
    CursorImage defaultCursor;
    CursorImage currentCursor;
    bool dirty = false;
};

// The process-wide state, created on first use.
CursorState& GetCursorState();
// Makes the image both the default and the current cursor and marks it for update.
void SetDefaultCursor(int32_t textureInstanceID, const Vector2f& hotspot);
// Frees the state at engine clean-up; the next use starts afresh.
void CleanupCursorState();
