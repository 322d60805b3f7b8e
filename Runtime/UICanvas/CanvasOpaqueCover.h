#pragma once

#include <cstdint>

namespace UI
{
class Canvas;

// The last screen-space overlay canvas of the display, in drawing order, whose own elements include
// one that hides every pixel of the screen: one quad of the default UI material that is opaque
// (alpha 1 at every vertex, in its colour, its groups and its canvas), samples nothing but the
// white texture, is not clipped and spans the whole screen. Null when none does. Whatever draws
// before that canvas (the display's cameras, the overlay canvases listed before it) is never seen.
// The elements must be up to date for the frame (the canvases updated).
Canvas* FindOpaqueOverlayCover(int32_t display);

// Whether every element the canvas draws is opaque as a cover is (anywhere on the screen, any
// mesh): blending it changes no pixel. A canvas with nested canvases is not asked about.
bool CanvasDrawsOnlyOpaque(Canvas& canvas);

// Whether the display's cameras are hidden this frame by an overlay canvas (the query the camera
// manager is given).
bool IsDisplayCoveredByOverlay(int32_t display);
}
