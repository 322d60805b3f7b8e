/*
 * Reduces a render target setup to a key of texture ids and renderbuffer names, and answers which
 * objects a setup or key uses. Make copies the names out of the surfaces, so a key stays usable
 * for comparison after a surface is gone, but does not follow later changes to it. The setup's
 * flags are left out of the key.
 */
#include "Runtime/GraphicsDevice/GLES/RenderTargetSetupGLES.h"

#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"

#include <tuple>

bool IsPlaceholderSurface(const RenderSurfaceGLES* surface)
{
    return surface == nullptr || (surface->flags & kSurfaceFlagNoStorage) != 0;
}

bool RenderTargetSetupGLES::Names(const RenderSurfaceGLES* surface) const
{
    for (int i = 0; i < colorCount && i < kMaxColors; ++i)
    {
        if (color[i] == surface)
            return true;
    }
    // A null argument therefore matches a setup that has no depth surface.
    return depth == surface;
}

RenderTargetKeyGLES RenderTargetKeyGLES::Make(const RenderTargetSetupGLES& setup)
{
    RenderTargetKeyGLES key;
    // A single placeholder colour counts as no colour, so such a setup gets the same key as a
    // depth-only one. Among several colours a placeholder keeps its slot, which preserves the
    // attachment indices.
    const bool onlyPlaceholder = setup.colorCount == 1 && IsPlaceholderSurface(setup.color[0]);
    key.colorCount = onlyPlaceholder ? 0 : setup.colorCount;
    for (int i = 0; i < key.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
    {
        if (const RenderSurfaceGLES* surface = setup.color[i])
        {
            key.colorTextures[i] = surface->textureID.value;
            key.colorRenderbuffers[i] = surface->renderbuffer;
        }
    }
    if (!IsPlaceholderSurface(setup.depth))
    {
        key.hasDepth = 1;
        key.depthTexture = setup.depth->textureID.value;
        key.depthRenderbuffer = setup.depth->renderbuffer;
        key.depthStencilRenderbuffer = setup.depth->stencilRenderbuffer;
    }
    key.mipLevel = setup.mipLevel;
    key.cubeFace = setup.cubeFace;
    return key;
}

namespace
{
// Unused slots and an absent depth are zero in every key, so the whole record compares.
auto Fields(const RenderTargetKeyGLES& key)
{
    // Equality and ordering both use this list, so they agree on which keys are the same; a new
    // key field has to be added here too.
    return std::tie(key.colorCount, key.colorTextures, key.colorRenderbuffers, key.hasDepth, key.depthTexture,
                    key.depthRenderbuffer, key.depthStencilRenderbuffer, key.mipLevel, key.cubeFace);
}
}

bool RenderTargetKeyGLES::operator==(const RenderTargetKeyGLES& other) const
{
    return Fields(*this) == Fields(other);
}

bool RenderTargetKeyGLES::operator<(const RenderTargetKeyGLES& other) const
{
    return Fields(*this) < Fields(other);
}

bool RenderTargetKeyGLES::UsesTexture(uint32_t textureId) const
{
    // Zero marks an empty slot, so it would otherwise match unused attachments.
    if (textureId == 0)
        return false;
    for (int i = 0; i < colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
    {
        if (colorTextures[i] == textureId)
            return true;
    }
    return hasDepth != 0 && depthTexture == textureId;
}

bool RenderTargetKeyGLES::UsesRenderbuffer(uint32_t renderbuffer) const
{
    if (renderbuffer == 0)
        return false;
    for (int i = 0; i < colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
    {
        if (colorRenderbuffers[i] == renderbuffer)
            return true;
    }
    return hasDepth != 0 && (depthRenderbuffer == renderbuffer || depthStencilRenderbuffer == renderbuffer);
}
