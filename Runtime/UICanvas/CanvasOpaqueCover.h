#pragma once

#include "Runtime/CoreServices/Math/Color.h"

#include <cstdint>

namespace UI
{
class Canvas;

// A canvas and the position, in its element list, of the element that hides the whole screen.
struct OverlayCover
{
    Canvas* canvas = nullptr;
    int32_t element = -1;
};

// The last screen-space overlay canvas of the display, in drawing order, whose own elements include
// one that hides every pixel of the screen: one quad of the default UI material that is opaque
// (alpha 1 at every vertex, in its colour, its groups and its canvas), samples nothing but the
// white texture, is not clipped and spans the whole screen; its last such element. No canvas when
// none does. Whatever draws before that element (the display's cameras, the overlay canvases listed
// before it, its canvas's elements sorted before it) is never seen. The elements must be up to date
// for the frame (the canvases updated).
OverlayCover FindOpaqueOverlayCover(int32_t display);

// The one colour a clear of the screen must have to write the bytes the cover's draw writes: true
// when every vertex of the cover has the same colour, the default material's tint is white and its
// stencil keeps what it finds (the draw then writes that vertex colour to every pixel and nothing
// else).
bool FindCoverClearColour(const OverlayCover& cover, ColorRGBA32& colour);

// Whether every element the canvas draws is opaque as a cover is (anywhere on the screen, any
// mesh): blending it changes no pixel. A canvas with nested canvases is not asked about.
bool CanvasDrawsOnlyOpaque(Canvas& canvas);

// Whether the display's cameras are hidden this frame by an overlay canvas (the query the camera
// manager is given).
bool IsDisplayCoveredByOverlay(int32_t display);
}
