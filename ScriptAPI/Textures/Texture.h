#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/Object.h"

#include <cstdint>

namespace KestrumEngine
{
// How a texture is sampled between its texels.
enum class FilterMode : int32_t
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
};
CORVANE_DECLARE_ENUM(FilterMode)

// The twin of any texture.
class Texture : public Object
{
    CORVANE_CLASS(Texture, Object)

    int32_t get_width() { return Internal_GetWidth(this); }
    int32_t get_height() { return Internal_GetHeight(this); }
    void set_filterMode(FilterMode mode);
    // One texel's size in texture coordinates: (1 / width, 1 / height).
    Vector2 get_texelSize();

    static int32_t Internal_GetWidth(Texture* texture);
    static int32_t Internal_GetHeight(Texture* texture);
};
}
