/*
 * Holds test pixels in tightly packed rows and converts them to and from float and 16-bit values
 * by copying raw bytes, with no change of format or byte order.
 */
#include "Tests/Support/ImageFixtures.h"

#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace kestrum::test
{
ExactImage::ExactImage(int32_t width, int32_t height, TextureFormat format, const std::vector<uint8_t>& bytes)
    : m_Width(width),
      m_Height(height),
      m_RowBytes(width * GetConversionBytesPerPixel(format)),
      m_Format(format),
      m_Bytes(bytes)
{
    // Cuts input that is too long as well as padding short input: three bytes given for a 1x1
    // image of four bytes per pixel leave one 0xCD at the end.
    m_Bytes.resize(static_cast<size_t>(m_RowBytes) * height, 0xCD);
}

ExactImage ExactImage::FromFloats(int32_t width, int32_t height, TextureFormat format, const std::vector<float>& values)
{
    ExactImage image(width, height, format);
    // Copies no more than the image holds; values that run out early leave the 0xCD filling
    // behind.
    std::memcpy(image.m_Bytes.data(), values.data(), std::min(values.size() * 4, image.m_Bytes.size()));
    return image;
}

std::vector<float> ExactImage::Floats() const
{
    // Whole values only: bytes left over after the last group of four are dropped.
    std::vector<float> values(m_Bytes.size() / 4);
    std::memcpy(values.data(), m_Bytes.data(), values.size() * 4);
    return values;
}

std::vector<uint16_t> ExactImage::Halves() const
{
    std::vector<uint16_t> values(m_Bytes.size() / 2);
    std::memcpy(values.data(), m_Bytes.data(), values.size() * 2);
    return values;
}
}
