#pragma once

#include "ScriptAPI/Textures/Texture.h"

#include <cstdint>

namespace KestrumEngine
{
// The twin of a two-dimensional texture.
class Texture2D : public Texture
{
    CORVANE_CLASS(Texture2D, Texture)
    // The engine's format code of 32-bit ARGB, what textures are made with unless told otherwise.
    static constexpr int32_t kDefaultFormat = 5;

    // A new texture with a mip chain in the default format.
    static Texture2D* New(int32_t width, int32_t height);
    // A new texture of the engine format code; invalid parameters raise the engine exception.
    static Texture2D* New(int32_t width, int32_t height, int32_t format, bool mipChain);

    // The constructors' engine half: makes the engine texture (sRGB unless linear) and binds it.
    void Internal_Create(int32_t width, int32_t height, int32_t format, bool mipChain, bool linear,
                         void* nativeTexture);
};
}
