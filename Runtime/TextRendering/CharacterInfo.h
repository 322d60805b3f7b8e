#pragma once

#include "Runtime/CoreServices/Math/Rect.h"

#include <cstddef>
#include <cstdint>

// One glyph of a font: its character index, texture rectangle, vertex rectangle, advance and
// whether the texture rectangle is flipped. The pixel size, style and last-used frame exist only
// at run time: stored glyphs are those of the font's own size and plain style.
struct CharacterInfo
{
    static constexpr uint32_t kUnsetIndex = 0xFFFFFFFFu;

    uint32_t index = kUnsetIndex;
    Rectf uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Rectf vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    float advance = 0.0f;
    bool flipped = false;
    // 0 is the font's own size.
    int32_t size = 0;
    // Bit 0 bold, bit 1 italic.
    int32_t style = 0;
    int32_t lastUsedFrame = 0;

    static const char* GetTypeString() { return "CharacterInfo"; }
    static constexpr bool kMightContainReferences = false;
    // u32, 4 floats, 4 floats, a float and a byte, aligned to 44.
    static constexpr size_t kMinimumStreamedSize = 44;

    // Version 2: "index", "uv", "vert", "advance" (stored as "width" by older layouts),
    // "flipped", then alignment. Data stored before version 2 has no advance: it becomes the
    // vertex rectangle's width.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
