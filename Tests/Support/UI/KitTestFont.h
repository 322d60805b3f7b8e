#pragma once

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
class Material;
}
class KitAtlas;
class UIFont;

namespace kestrum::test
{
// The synthetic bitmap font of the kit's tests, on a 256 x 128 glyph texture with a character
// size of 16. Every printable ASCII code has a 16-pixel cell in rows of 16 from code 32: its glyph
// is 8 wide and 10 high, drawn 1 right of the pen and 2 below the top line, and advances 10. The
// space has an empty cell and advances 6; 'W' is 12 wide and advances 14; 'b' after 'a' is kerned
// by -2. Tests compute what they expect from these numbers.
struct SyntheticFont
{
    static constexpr int32_t kTextureWidth = 256;
    static constexpr int32_t kTextureHeight = 128;
    static constexpr int32_t kCharSize = 16;
    static constexpr int32_t kWidth = 8;
    static constexpr int32_t kHeight = 10;
    static constexpr int32_t kOffsetX = 1;
    static constexpr int32_t kOffsetY = 2;
    static constexpr int32_t kAdvance = 10;
    static constexpr int32_t kSpaceAdvance = 6;
    static constexpr int32_t kWideWidth = 12;
    static constexpr int32_t kWideAdvance = 14;
    static constexpr int32_t kKerningAB = -2;

    static int32_t CellX(int32_t code) { return (code - 32) % 16 * 16; }
    static int32_t CellY(int32_t code) { return (code - 32) / 16 * 16; }
    static int32_t AdvanceOf(int32_t code)
    {
        return code == ' ' ? kSpaceAdvance : (code == 'W' ? kWideAdvance : kAdvance);
    }

    // The font as a component of the host, drawn with the material when one is given.
    static UIFont* AddTo(KestrumEngine::GameObject* host, KestrumEngine::Material* material = nullptr);
};

// An atlas component on the host whose material is the given one (none: no material).
KitAtlas* AddAtlas(KestrumEngine::GameObject* host, KestrumEngine::Material* material);
}
