// The windowed present's one-pass copy of a read-back frame into the window's pixels.

#include "Platform/Shell/WindowFrameCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using shell::CopyFrameIntoWindowSurface;

// A 3 x 2 frame as OpenGL ES reads it back: the bottom row first, RGBA bytes.
std::vector<uint8_t> FrameReadBack()
{
    return {
        // bottom row: red, green, blue
        0xFF,
        0x00,
        0x00,
        0xFF,
        0x00,
        0xFF,
        0x00,
        0xFF,
        0x00,
        0x00,
        0xFF,
        0xFF,
        // top row: white, a grey-violet, a half-transparent orange
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0x40,
        0x20,
        0x60,
        0xFF,
        0xF0,
        0x80,
        0x10,
        0x80,
    };
}

uint32_t WordAt(const SDL_Surface* surface, int x, int y)
{
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(surface->pixels) + surface->pitch * y + 4 * x, 4);
    return word;
}

TEST(WindowFrameCopy, WritesTheFrameTopDownAsNativeARGBWords)
{
    for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, format);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        const std::vector<uint8_t> frame = FrameReadBack();
        ASSERT_TRUE(CopyFrameIntoWindowSurface(frame.data(), 3, 2, surface));
        const uint32_t expected[2][3] = {{0xFFFFFFFFu, 0xFF402060u, 0x80F08010u},
                                         {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(WordAt(surface, x, y), expected[y][x]) << x << ", " << y;
        // SDL's own conversion of the top row's middle pixel agrees: the window shows what the blit showed.
        uint32_t viaSDL = 0;
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.data()) + 16, 1, 1, 32, 4,
                                                                 SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(source, nullptr);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(&viaSDL, 1, 1, 32, 4, format);
        ASSERT_EQ(SDL_BlitSurface(source, nullptr, target, nullptr), 0) << SDL_GetError();
        EXPECT_EQ(viaSDL & 0x00FFFFFFu, WordAt(surface, 1, 0) & 0x00FFFFFFu);
        SDL_FreeSurface(target);
        SDL_FreeSurface(source);
        SDL_FreeSurface(surface);
    }
}

TEST(WindowFrameCopy, LeavesSurfacesOfAnotherSizeOrFormatToTheGeneralBlit)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        uint32_t format;
    };
    const Case cases[] = {
        {"wider", 4, 2, SDL_PIXELFORMAT_ARGB8888},
        {"taller", 3, 3, SDL_PIXELFORMAT_ARGB8888},
        {"byte-ordered RGBA", 3, 2, SDL_PIXELFORMAT_RGBA32},
        {"16-bit", 3, 2, SDL_PIXELFORMAT_RGB565},
    };
    const std::vector<uint8_t> frame = FrameReadBack();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface, nullptr, 0x12345678u);
        const std::vector<uint8_t> before(static_cast<uint8_t*>(surface->pixels),
                                          static_cast<uint8_t*>(surface->pixels) + surface->pitch * surface->h);
        EXPECT_FALSE(CopyFrameIntoWindowSurface(frame.data(), 3, 2, surface));
        EXPECT_EQ(memcmp(before.data(), surface->pixels, before.size()), 0) << "written to";
        SDL_FreeSurface(surface);
    }
}
}
