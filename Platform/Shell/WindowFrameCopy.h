#pragma once

#include "Platform/Shell/DrawableStorage.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace shell
{
// Whether a frame of the size can be written straight into the window surface: one of its size
// whose pixels are native 0xAARRGGBB words, the window systems' usual format. Other surfaces go
// through the general blit, whose own conversion after a separate flip took a frame a few ms.
bool CanCopyFrameIntoWindowSurface(int32_t width, int32_t height, const SDL_Surface* surface);

// Writes rows read back from OpenGL ES (bytes in the order given, bottom-up, the first of them the
// frame's row firstRow counted from the bottom) to their places in such a surface (top-down),
// flipping and, for RGBA bytes, swizzling in one pass. The caller has locked the surface where it
// must be.
void CopyFrameRowsIntoWindowSurface(const uint8_t* rows, DrawablePixelOrder order, int32_t firstRow, int32_t rowCount,
                                    SDL_Surface* surface);
}
