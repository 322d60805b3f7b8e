/*
 * Turns the layers that some light leaves out into stencil bits. The mask of excluded layers feeds
 * BuildLayerStencilMap, and the map it fills is then read from both sides: for the bits a light
 * must avoid and for the bits an object writes. Both sides need the same map, or lights would test
 * bits that stand for other layers.
 */
#include "Runtime/Rendering/RenderLoops/DeferredLightLayers.h"

#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"

uint32_t GetLightLayerMask()
{
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return 0;
    uint32_t reached = ~0u;
    bool any = false;
    for (ListNode<Light>& node : manager->GetAllLights())
    {
        const uint32_t mask = node.GetData()->GetLightData().m_CullingMask.m_Bits;
        if (mask == 0)
            continue;
        // Masks 0xFFFFFFFF and 0xFFFFFFFE leave 0xFFFFFFFE, whose complement 1 reports layer 0 as
        // excluded.
        reached &= mask;
        any = true;
    }
    return any ? ~reached : 0u;
}

void BuildLayerStencilMap(uint32_t excludedLayers, LayerStencilMap& map)
{
    // With layers 2 and 5 excluded, layer 2 gets bit 3 and layer 5 bit 2.
    int nextBit = LayerStencilMap::kStencilBitCount - 1;
    for (int layer = 0; layer < LayerStencilMap::kLayerCount; ++layer)
    {
        map.bits[layer] = -1;
        if ((excludedLayers & (1u << layer)) != 0 && nextBit >= 0)
            map.bits[layer] = static_cast<int8_t>(nextBit--);
    }
}

uint32_t GetLightStencilBits(uint32_t cullingMask, const LayerStencilMap& map)
{
    if (cullingMask == ~0u)
        return 0;
    uint32_t bits = 0;
    for (int layer = 0; layer < LayerStencilMap::kLayerCount; ++layer)
    {
        if ((cullingMask & (1u << layer)) == 0 && map.bits[layer] >= 0)
            bits |= 1u << map.bits[layer];
    }
    return bits;
}

uint32_t GetGBufferStencilReference(bool lightmappedOrProbeLit, bool beyondShadows, int32_t layer,
                                    const LayerStencilMap& map)
{
    uint32_t reference = lightmappedOrProbeLit ? kGBufferStencilDrawn : kGBufferStencilDrawn | kGBufferStencilDynamic;
    if (beyondShadows)
        reference |= kGBufferStencilBeyondShadows;
    // A dynamic object on a layer with bit 3 ends up with 0xC0 | 0x08 = 0xC8.
    if (layer >= 0 && layer < LayerStencilMap::kLayerCount && map.bits[layer] >= 0)
        reference |= 1u << map.bits[layer];
    return reference;
}
