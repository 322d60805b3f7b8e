#pragma once

#include <cstdint>

// Which layers the deferred paths light apart: a light whose culling mask leaves out a layer must
// not reach that layer's pixels, so the first four such layers get a stencil bit of their own.
struct LayerStencilMap
{
    static constexpr int kLayerCount = 32;
    static constexpr int kStencilBitCount = 4;
    // The stencil bit (3 down to 0) of each layer, -1 for layers that carry none.
    int8_t bits[kLayerCount];
};

// The layers at least one light of the light manager leaves out: the complement of what every
// light with a non-zero culling mask reaches; 0 without such a light.
uint32_t GetLightLayerMask();
// Walking up from layer 0, the first four excluded layers get bits 3, 2, 1 and 0; later ones none.
void BuildLayerStencilMap(uint32_t excludedLayers, LayerStencilMap& map);
// The stencil bits of the layers a light with this culling mask leaves out; 0 for a light that
// reaches everything.
uint32_t GetLightStencilBits(uint32_t cullingMask, const LayerStencilMap& map);

// Stencil classes the G-buffer pass writes per pixel.
constexpr uint32_t kGBufferStencilDrawn = 0x80;
constexpr uint32_t kGBufferStencilDynamic = 0x40;
constexpr uint32_t kGBufferStencilBeyondShadows = 0x20;
// Left for lights and reflection probes to mark their volumes.
constexpr uint32_t kGBufferStencilVolumeMark = 0x10;
constexpr uint32_t kGBufferStencilWriteMask = 0xEF;

// The reference an object's G-buffer pass writes: lightmapped or probe-lit objects only the drawn
// bit, dynamic ones the dynamic bit too, then the beyond-shadows bit and its layer's bit.
uint32_t GetGBufferStencilReference(bool lightmappedOrProbeLit, bool beyondShadows, int32_t layer,
                                    const LayerStencilMap& map);
