#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"

#include <cstdint>

// Kinds of rich-text tag; a closing record adds kFormatClosing to the kind it closes.
enum TextFormatFlags : int32_t
{
    kFormatBold = 0x1,
    kFormatItalic = 0x2,
    kFormatColor = 0x4,
    kFormatSize = 0x8,
    kFormatMaterial = 0x10,
    kFormatQuad = 0x20,
    kFormatClosing = 0x8000,
};

// One parsed tag: the characters it covers (from its '<') and what it changes.
struct TextFormatChange
{
    int32_t position;
    int32_t length;
    ColorRGBA32 color;
    int32_t size;
    int32_t material;
    float quadX;
    float quadY;
    float quadWidth;
    float quadHeight;
    int32_t flags;

    bool IsOpeningQuad() const { return (flags & kFormatQuad) != 0 && (flags & kFormatClosing) == 0; }
};

// The tags of a UTF-16 text in order. Unbalanced tags (or a tag named "x", "y", "width" or
// "height" outside a quad) leave no records: the whole text is then plain.
void ParseTextFormatChanges(const uint16_t* text, int32_t length, dynamic_array<TextFormatChange>& changes);
