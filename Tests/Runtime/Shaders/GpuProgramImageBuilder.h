#pragma once

// Writes compiled GPU program images for tests.

#include "Runtime/Shaders/GpuProgramImage.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kestrum::test
{
typedef std::vector<uint8_t> Bytes;

// Writes an image field by field, as the shader compiler lays it out.
class ImageBuilder
{
public:
    ImageBuilder& Word(uint32_t word)
    {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + 4);
        std::memcpy(m_Bytes.data() + at, &word, 4);
        return *this;
    }
    // Length, bytes, zero padding to a multiple of 4.
    ImageBuilder& String(std::string_view text)
    {
        Word(static_cast<uint32_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.resize((m_Bytes.size() + 3) & ~size_t(3), 0);
        return *this;
    }
    ImageBuilder& Header(uint32_t type)
    {
        return Word(kGpuProgramImageMagic).Word(type).Word(0xAAAAAAAA).Word(0xBBBBBBBB).Word(0xCCCCCCCC);
    }
    // name, index, rows, columns, matrix flag, reserved, value type.
    ImageBuilder& Parameter(std::string_view name, uint32_t index, uint32_t rows, uint32_t columns, bool matrix,
                            uint32_t valueType)
    {
        return String(name).Word(index).Word(rows).Word(columns).Word(matrix ? 1 : 0).Word(0xDDDDDDDD).Word(valueType);
    }
    // name, kind, index, extra.
    ImageBuilder& Resource(std::string_view name, uint32_t kind, uint32_t index, uint32_t extra)
    {
        return String(name).Word(kind).Word(index).Word(extra);
    }
    const Bytes& Image() const { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    Bytes m_Bytes;
};
}
