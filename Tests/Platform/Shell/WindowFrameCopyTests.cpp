// The windowed present's one-pass copy of read-back rows into the window's pixels.

#include "Platform/Shell/WindowFrameCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
using shell::CanCopyFrameIntoWindowSurface;
using shell::CopyFrameRowsIntoWindowSurface;
using shell::DrawablePixelOrder;

// The frame's bytes as a B, G, R, A drawable reads them back: red and blue of every pixel traded.
std::vector<uint8_t> InBGRAOrder(std::vector<uint8_t> rgba)
{
    for (size_t pixel = 0; pixel + 4 <= rgba.size(); pixel += 4)
        std::swap(rgba[pixel], rgba[pixel + 2]);
    return rgba;
}

// The frame in the order asked for, given in RGBA.
std::vector<uint8_t> ReadBackIn(DrawablePixelOrder order, std::vector<uint8_t> rgba)
{
    return order == DrawablePixelOrder::kBGRA ? InBGRAOrder(std::move(rgba)) : rgba;
}

const char* OrderName(DrawablePixelOrder order)
{
    return order == DrawablePixelOrder::kBGRA ? "B, G, R, A rows" : "RGBA rows";
}

constexpr DrawablePixelOrder kBothOrders[] = {DrawablePixelOrder::kRGBA, DrawablePixelOrder::kBGRA};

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
    for (const DrawablePixelOrder order : kBothOrders)
        for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        {
            SCOPED_TRACE(std::string(OrderName(order)) + " into " + SDL_GetPixelFormatName(format));
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, format);
            ASSERT_NE(surface, nullptr) << SDL_GetError();
            const std::vector<uint8_t> frame = ReadBackIn(order, FrameReadBack());
            ASSERT_TRUE(CanCopyFrameIntoWindowSurface(3, 2, surface));
            CopyFrameRowsIntoWindowSurface(frame.data(), order, 0, 2, surface);
            const uint32_t expected[2][3] = {{0xFFFFFFFFu, 0xFF402060u, 0x80F08010u},
                                             {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}};
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(WordAt(surface, x, y), expected[y][x]) << x << ", " << y;
            // SDL's own conversion of the top row's middle pixel agrees: the window shows what the blit showed.
            uint32_t viaSDL = 0;
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint8_t*>(frame.data()) + 16, 1, 1, 32, 4,
                order == DrawablePixelOrder::kBGRA ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
            ASSERT_NE(source, nullptr);
            SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(&viaSDL, 1, 1, 32, 4, format);
            ASSERT_EQ(SDL_BlitSurface(source, nullptr, target, nullptr), 0) << SDL_GetError();
            EXPECT_EQ(viaSDL & 0x00FFFFFFu, WordAt(surface, 1, 0) & 0x00FFFFFFu);
            SDL_FreeSurface(target);
            SDL_FreeSurface(source);
            SDL_FreeSurface(surface);
        }
}

// Rows of 13 pixels (three vector stores and a pixel), in a surface whose rows start off the
// vector alignment, copied in bands of 2, 2 and 1 rows as the present reads them back.
TEST(WindowFrameCopy, CopiesBandsOfLongRowsToTheirPlaces)
{
    constexpr int32_t kWidth = 13;
    constexpr int32_t kHeight = 5;
    // Every pixel's bytes differ from every other's: R = 16 y + x, G = 100 + R, B = 200 - R, A = 255 - R.
    std::vector<uint8_t> frame;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
        {
            const auto red = static_cast<uint8_t>(16 * y + x);
            frame.insert(frame.end(), {red, static_cast<uint8_t>(100 + red), static_cast<uint8_t>(200 - red),
                                       static_cast<uint8_t>(255 - red)});
        }
    for (const DrawablePixelOrder order : kBothOrders)
    {
        SCOPED_TRACE(OrderName(order));
        const std::vector<uint8_t> rows = ReadBackIn(order, frame);
        // A pitch of 13 words: only every fourth row starts on a 16-byte boundary.
        std::vector<uint32_t> pixels(kWidth * kHeight + 1, 0xDEADBEEFu);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data() + 1, kWidth, kHeight, 32, kWidth * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        ASSERT_TRUE(CanCopyFrameIntoWindowSurface(kWidth, kHeight, surface));
        const size_t rowBytes = kWidth * 4;
        for (const auto& [firstRow, rowCount] : {std::pair{0, 2}, std::pair{2, 2}, std::pair{4, 1}})
            CopyFrameRowsIntoWindowSurface(rows.data() + rowBytes * firstRow, order, firstRow, rowCount, surface);
        EXPECT_EQ(pixels[0], 0xDEADBEEFu) << "written before the surface";
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
            {
                const uint32_t red = 16u * static_cast<uint32_t>(kHeight - 1 - y) + static_cast<uint32_t>(x);
                const uint32_t expected = ((255u - red) << 24) | (red << 16) | ((100u + red) << 8) | (200u - red);
                EXPECT_EQ(WordAt(surface, x, y), expected) << x << ", " << y;
            }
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
        bool copiedStraight;
    };
    const Case cases[] = {
        {"the frame's size, ARGB", 3, 2, SDL_PIXELFORMAT_ARGB8888, true},
        {"the frame's size, RGB", 3, 2, SDL_PIXELFORMAT_RGB888, true},
        {"wider", 4, 2, SDL_PIXELFORMAT_ARGB8888, false},
        {"taller", 3, 3, SDL_PIXELFORMAT_ARGB8888, false},
        {"byte-ordered RGBA", 3, 2, SDL_PIXELFORMAT_RGBA32, false},
        {"16-bit", 3, 2, SDL_PIXELFORMAT_RGB565, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        EXPECT_EQ(CanCopyFrameIntoWindowSurface(3, 2, surface), c.copiedStraight);
        SDL_FreeSurface(surface);
    }
}
}
