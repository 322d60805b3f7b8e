#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

namespace KestrumEngine
{
// One glyph of a font as fonts report it: the character, its rectangle in the font texture, its
// rectangle in text space, its advance, and the size and style it was made for. The integer
// metrics truncate toward zero. A flipped glyph lies turned in the texture, so its lower-right
// and upper-left texture corners trade places.
struct CharacterInfo
{
    CORVANE_VALUE_TYPE(CharacterInfo)
    int32_t index;
    Rect uv;
    Rect vert;
    float width;
    int32_t size;
    int32_t style;
    bool flipped;

    int32_t get_advance() const;
    int32_t get_minX() const;
    int32_t get_maxX() const;
    // The vertex rectangle starts at the glyph's top edge (vert.y) and reaches down by a negative height.
    int32_t get_minY() const;
    int32_t get_maxY() const;

    Vector2 get_uvBottomLeft() const { return get_uvLowerLeftRaw(); }
    Vector2 get_uvBottomRight() const { return flipped ? get_uvUpperLeftRaw() : get_uvLowerRightRaw(); }
    Vector2 get_uvTopRight() const { return get_uvUpperRightRaw(); }
    Vector2 get_uvTopLeft() const { return flipped ? get_uvLowerRightRaw() : get_uvUpperLeftRaw(); }

    Vector2 get_uvLowerLeftRaw() const { return Vector2(uv.x, uv.y); }
    Vector2 get_uvLowerRightRaw() const { return Vector2(uv.x + uv.width, uv.y); }
    Vector2 get_uvUpperRightRaw() const { return Vector2(uv.x + uv.width, uv.y + uv.height); }
    Vector2 get_uvUpperLeftRaw() const { return Vector2(uv.x, uv.y + uv.height); }
};
}
