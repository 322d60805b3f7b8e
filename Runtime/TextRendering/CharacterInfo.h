#pragma once

#include "Runtime/CoreServices/Math/Rect.h"

#include <cstddef>
#include <cstdint>

// One glyph of a font: its character index, texture rectangle, vertex rectangle, advance and
// whether the texture rectangle is flipped.
struct CharacterInfo
{
    uint32_t index = 0xFFFFFFFFu;
    Rectf uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Rectf vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    float advance = 0.0f;
    bool flipped = false;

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
