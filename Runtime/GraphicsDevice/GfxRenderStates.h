#pragma once

#include <cstdint>
#include <type_traits>

// What a pass asks of the blend, depth, raster and stencil stages; the device turns each into one
// of its state objects. Codes: blend factors 0-10, blend operations 0-35, compare functions 0-8
// (8 always), stencil operations 0-7 (0 keep), cull 0 off, 1 front, 2 back; colour mask bits A 1,
// B 2, G 4, R 8.
struct GfxBlendState
{
    int32_t renderTargetWriteMask;
    uint8_t sourceBlend;
    uint8_t destinationBlend;
    uint8_t sourceBlendAlpha;
    uint8_t destinationBlendAlpha;
    uint8_t blendOperation;
    uint8_t blendOperationAlpha;
    uint8_t alphaToMask;
};

struct GfxDepthState
{
    uint8_t depthWrite;
    uint8_t depthFunction;
};

struct GfxRasterState
{
    int32_t cullMode;
    int32_t depthBias;
    float slopeScaledDepthBias;
};

struct GfxStencilFace
{
    uint8_t compareFunction;
    uint8_t passOperation;
    uint8_t failOperation;
    uint8_t depthFailOperation;
};

struct GfxStencilState
{
    uint8_t enabled;
    uint8_t readMask;
    uint8_t writeMask;
    GfxStencilFace front;
    GfxStencilFace back;
};

static_assert(std::is_standard_layout_v<GfxBlendState> && sizeof(GfxBlendState) == 12);
static_assert(std::is_standard_layout_v<GfxDepthState> && sizeof(GfxDepthState) == 2);
static_assert(std::is_standard_layout_v<GfxRasterState> && sizeof(GfxRasterState) == 12);
static_assert(std::is_standard_layout_v<GfxStencilState> && sizeof(GfxStencilState) == 11);
