#include "Platform/Shell/WindowFrameCopy.h"

#include <cstring>

namespace shell
{
bool CopyFrameIntoWindowSurface(const uint8_t* pixels, int32_t width, int32_t height, SDL_Surface* surface)
{
    const uint32_t format = surface->format->format;
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || surface->w != width || surface->h != height ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888))
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* source = pixels + rowBytes * static_cast<size_t>(height - 1 - y);
        uint8_t* target = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(surface->pitch) * y;
        for (int32_t x = 0; x < width; ++x)
        {
            // Bytes R, G, B, A read as one little-endian word are 0xAABBGGRR: red and blue trade places.
            uint32_t word;
            memcpy(&word, source + 4 * x, 4);
            word = (word & 0xFF00FF00u) | ((word & 0xFFu) << 16) | ((word >> 16) & 0xFFu);
            memcpy(target + 4 * x, &word, 4);
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return true;
}
}
