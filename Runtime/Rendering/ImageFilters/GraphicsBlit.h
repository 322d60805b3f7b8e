#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"

#include <cstdint>

class Material;
class RenderTexture;
class Texture;
struct RenderSurfaceBase;

// What the running filter chain shares with the blits its filters make: whether a filter is
// running, and the chain's source and destination. Every chain saves it on entry and restores it
// on exit, so a filter that renders another camera leaves the outer chain undisturbed.
struct ImageFilterBlitState
{
    bool insideFilter = false;
    RenderTexture* chainSource = nullptr;
    RenderTexture* chainDestination = nullptr;
};
ImageFilterBlitState& GetImageFilterBlitState();

namespace Graphics
{
// Copies the source, any texture, into the destination (null: the back buffer) with the copy
// material; without a source, copies the screen (the current camera's rectangle) into the
// destination.
void Blit(Texture* source, RenderTexture* destination);
// Draws a full-screen quad into the destination with every pass of the material (pass -1) or one
// pass, the source (any texture) as "_MainTex". A pass out of range is an error and draws nothing;
// false then.
bool BlitMaterial(Texture* source, RenderTexture* destination, Material& material, int32_t pass, bool setTarget,
                  int32_t face, const Vector2f& scale, const Vector2f& offset);
}

// The cached material of "Hidden/BlitCopy"; null, with an error, while that shader is missing.
Material* GetBlitCopyMaterial();
// Forgets the cached copy material (engine clean-up).
void ForgetBlitCopyMaterial();

// The surfaces a blit into the texture draws into: the back buffer's for null; the chain source's
// depth with the chain destination's colour while a filter draws into a destination of the
// source's size; false when the texture cannot be created.
bool GetRenderTargetSurfaces(RenderTexture* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth);
// Activates those surfaces as the single target (mip 0, the face, the flags).
void SetBlitRenderTarget(RenderTexture* texture, uint32_t flags, int32_t face);
