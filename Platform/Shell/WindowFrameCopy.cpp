#include "Platform/Shell/WindowFrameCopy.h"

#include <cstring>
#include <emmintrin.h>

namespace shell
{
namespace
{
// Bytes R, G, B, A read as one little-endian word are 0xAABBGGRR: red and blue trade places.
uint32_t SwapRedAndBlue(uint32_t word)
{
    return (word & 0xFF00FF00u) | ((word & 0xFFu) << 16) | ((word >> 16) & 0xFFu);
}

template<DrawablePixelOrder kOrder>
void CopyPixel(const uint8_t* source, uint8_t* target)
{
    uint32_t word;
    memcpy(&word, source, 4);
    if constexpr (kOrder == DrawablePixelOrder::kRGBA)
        word = SwapRedAndBlue(word);
    memcpy(target, &word, 4);
}

// Four pixels at a time, stored past the cache: the window system reads them from another
// process, and a store that first reads its line in costs as much again. The word-at-a-time loop
// took a windowed 1024 x 768 frame over a millisecond. B, G, R, A rows are the window's words
// already; RGBA rows have red and blue swapped on the way.
template<DrawablePixelOrder kOrder>
void CopyRow(const uint8_t* source, uint8_t* target, int32_t width)
{
    int32_t x = 0;
    for (; x < width && reinterpret_cast<uintptr_t>(target + 4 * x) % 16 != 0; ++x)
        CopyPixel<kOrder>(source + 4 * x, target + 4 * x);
    const __m128i alphaAndGreen = _mm_set1_epi32(static_cast<int32_t>(0xFF00FF00u));
    for (; x + 4 <= width; x += 4)
    {
        __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * x));
        if constexpr (kOrder == DrawablePixelOrder::kRGBA)
        {
            // Red and blue are the low bytes of a pixel's two 16-bit halves: swapping the halves swaps them.
            const __m128i redAndBlue = _mm_andnot_si128(alphaAndGreen, words);
            const __m128i swapped = _mm_shufflehi_epi16(_mm_shufflelo_epi16(redAndBlue, 0xB1), 0xB1);
            words = _mm_or_si128(_mm_and_si128(words, alphaAndGreen), swapped);
        }
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + 4 * x), words);
    }
    for (; x < width; ++x)
        CopyPixel<kOrder>(source + 4 * x, target + 4 * x);
}

template<DrawablePixelOrder kOrder>
void CopyRows(const uint8_t* rows, int32_t firstRow, int32_t rowCount, SDL_Surface* surface)
{
    const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
    for (int32_t row = 0; row < rowCount; ++row)
    {
        const int32_t targetRow = surface->h - 1 - firstRow - row;
        CopyRow<kOrder>(rows + rowBytes * static_cast<size_t>(row),
                        static_cast<uint8_t*>(surface->pixels) +
                            static_cast<size_t>(surface->pitch) * static_cast<size_t>(targetRow),
                        surface->w);
    }
}
}

bool CanCopyFrameIntoWindowSurface(int32_t width, int32_t height, const SDL_Surface* surface)
{
    const uint32_t format = surface->format->format;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN && surface->w == width && surface->h == height &&
           (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888);
}

void CopyFrameRowsIntoWindowSurface(const uint8_t* rows, DrawablePixelOrder order, int32_t firstRow, int32_t rowCount,
                                    SDL_Surface* surface)
{
    if (order == DrawablePixelOrder::kBGRA)
        CopyRows<DrawablePixelOrder::kBGRA>(rows, firstRow, rowCount, surface);
    else
        CopyRows<DrawablePixelOrder::kRGBA>(rows, firstRow, rowCount, surface);
    // The streamed stores reach memory before the window system is told to read it.
    _mm_sfence();
}
}
