#pragma once

#include "Runtime/GraphicsDevice/Formats/Image.h"

#include <cstdint>
#include <vector>

namespace kestrum::test
{
// Pixels in a heap buffer of exactly the image's bytes (no spare bytes after the last row), so
// that a read past a row is caught by the address sanitizer.
class ExactImage
{
public:
    // The bytes given, the rest 0xCD.
    ExactImage(int32_t width, int32_t height, TextureFormat format, const std::vector<uint8_t>& bytes = {});
    static ExactImage FromFloats(int32_t width, int32_t height, TextureFormat format, const std::vector<float>& values);

    ImageReference Ref() { return ImageReference(m_Width, m_Height, m_RowBytes, m_Format, m_Bytes.data()); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    std::vector<float> Floats() const;
    std::vector<uint16_t> Halves() const;

private:
    int32_t m_Width, m_Height, m_RowBytes;
    TextureFormat m_Format;
    std::vector<uint8_t> m_Bytes;
};
}
