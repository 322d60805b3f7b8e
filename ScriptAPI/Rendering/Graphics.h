#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace KestrumEngine
{
class Material;
class RenderTexture;
class Texture;

// Full-target copies between textures; a null destination draws to the screen.
class Graphics : public corvane::Object
{
    CORVANE_CLASS(Graphics, corvane::Object)
    static constexpr int32_t kAllPasses = -1;

    // Through the engine's plain copy shader.
    static void Blit(Texture* source, RenderTexture* destination);
    // Every pass of the material in order, or the one pass; a null material raises the argument
    // exception, a pass outside the material's is logged and draws nothing.
    static void Blit(Texture* source, RenderTexture* destination, Material* material, int32_t pass = kAllPasses);
    static void Internal_BlitMaterial(Texture* source, RenderTexture* destination, Material* material, int32_t pass,
                                      bool setRenderTarget);
};
}
