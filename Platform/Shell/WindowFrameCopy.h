#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace shell
{
// Writes a frame read back from OpenGL ES (RGBA bytes, rows bottom-up) into a window surface of its
// size whose pixels are native 0xAARRGGBB words, the window systems' usual format, in one pass that
// flips and swizzles together. False, with nothing written, for any other surface: the general
// blit serves those. The blit's own conversion after a separate flip took a windowed frame a few ms.
bool CopyFrameIntoWindowSurface(const uint8_t* pixels, int32_t width, int32_t height, SDL_Surface* surface);
}
