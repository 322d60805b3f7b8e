#pragma once

#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdint>

class GfxDevice;
class Material;
class RenderTexture;
class Texture;
struct ShaderChannelAssignments;

// What CubemapFilter::FilterMips reports.
enum class CubemapFilterResult : int32_t
{
    // Work done, the chain is not complete yet (or face 5 was not among the faces).
    kIncomplete = 0,
    kComplete = 1,
    // A texture is null or a filter shader is missing; nothing changed.
    kFailed = -1,
};

// The state of one filter call: the material whose pass 0 is applied, its channels, and the
// per-quad values applied to the device before each quad.
struct CubemapFilterPass
{
    Material* material = nullptr;
    const ShaderChannelAssignments* channels = nullptr;
    ShaderPropertySheet sheet{MemoryLabel::Renderer};
};

// GPU work on cube render textures for reflection probes: blending two cubemaps into every mip
// level of a target, and building blurred mip levels from level 0 with two textures used in turn
// (possibly spread over frames by faces and level ranges). One full-screen quad per level and
// face, with "Hidden/CubeBlend", "Hidden/CubeCopy" and "Hidden/CubeBlur".
class CubemapFilter
{
public:
    // False, drawing nothing, while "Hidden/CubeBlend" is missing.
    static bool Blend(Texture* a, Texture* b, RenderTexture& target, float t);
    // Face mask bit f selects face f (0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z); flags bit 0 skips the
    // preparatory copy.
    static CubemapFilterResult FilterMips(RenderTexture* a, RenderTexture* b, uint32_t flags, uint32_t faceMask,
                                          int32_t first, int32_t last, bool finish);
    // One quad into one face of one mip level of the target; the quad's texture coordinates are
    // the cube directions of the face's corners.
    static void DrawFace(GfxDevice& device, CubemapFilterPass& pass, RenderTexture& target, int32_t mip, int32_t face,
                         float depth);
    // Applies pass 0 of the material when it is not the pass's current one.
    static void SetMaterial(CubemapFilterPass& pass, Material* material);
};
