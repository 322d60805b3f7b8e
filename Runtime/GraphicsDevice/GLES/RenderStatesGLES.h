#pragma once

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GfxRenderStates.h"

#include <cstdint>

// The OpenGL ES device's interned render-state records: the engine's description and its GL form.
// One record exists per distinct description for the device's life, so records compare by pointer.

class DeviceBlendState
{
public:
    // Bits of flags.
    static constexpr uint8_t kMinMax = 1;
    static constexpr uint8_t kAdvanced = 2;

    GfxBlendState source;
    uint16_t glSourceFactor;
    uint16_t glDestinationFactor;
    uint16_t glSourceAlphaFactor;
    uint16_t glDestinationAlphaFactor;
    uint16_t glColorEquation;
    uint16_t glAlphaEquation;
    uint8_t flags;

    // Factors ONE, ZERO, ONE, ZERO: what GL does with blending switched off.
    bool IsBlendingOff() const;
};

class DeviceDepthState
{
public:
    GfxDepthState source;
    uint16_t glFunction;
};

class DeviceStencilState
{
public:
    GfxStencilState source;
    // What the call layer applies (it translates the codes itself and compares by this address).
    GLStencilRecord layerRecord;
};

class DeviceRasterState
{
public:
    GfxRasterState source;
};

// Orders records by their descriptions, field by field (padding never takes part).
struct RenderStateLess
{
    bool operator()(const DeviceBlendState& a, const DeviceBlendState& b) const;
    bool operator()(const DeviceDepthState& a, const DeviceDepthState& b) const;
    bool operator()(const DeviceStencilState& a, const DeviceStencilState& b) const;
    bool operator()(const DeviceRasterState& a, const DeviceRasterState& b) const;
};

// The GL forms of descriptions, through the fixed translation tables.
DeviceBlendState TranslateBlendState(const GfxBlendState& state);
DeviceDepthState TranslateDepthState(const GfxDepthState& state);
DeviceStencilState TranslateStencilState(const GfxStencilState& state);
