/*
 * Plans the fixed state a deferred light is drawn with, without touching the device. The lightmap
 * class picks the pass count and which G-buffer pixels match, the clip planes the volume reaches
 * decide between marking, back faces and a full quad, and the layer bits are worked into the
 * stencil masks.
 */
#include "Runtime/Rendering/RenderLoops/DeferredLightPasses.h"

#include "Runtime/Rendering/Lighting/SharedLightData.h"

namespace
{
constexpr uint8_t kCompareEqual = 3;
constexpr uint8_t kCompareGreater = 5;
constexpr uint8_t kCompareNotEqual = 6;
constexpr uint8_t kCompareAlways = 8;
constexpr uint8_t kOpKeep = 0;
constexpr uint8_t kOpZero = 1;
constexpr uint8_t kOpInvert = 5;
constexpr int32_t kCullFront = 1;
constexpr int32_t kCullBack = 2;

constexpr uint32_t kDrawnBit = 0x80;
constexpr uint32_t kDynamicBits = 0xC0;
constexpr uint32_t kVolumeBit = 0x10;
// Lights taller than this part of the viewport are drawn with the fine sphere.
constexpr float kFineSphereScreenHeight = 0.25f;

GfxStencilState StencilState(uint32_t readMask, uint32_t writeMask, uint8_t compare, uint8_t pass, uint8_t fail,
                             uint8_t depthFail)
{
    GfxStencilState state = {};
    state.enabled = 1;
    state.readMask = static_cast<uint8_t>(readMask);
    state.writeMask = static_cast<uint8_t>(writeMask);
    state.front = GfxStencilFace{compare, pass, fail, depthFail};
    state.back = state.front;
    return state;
}
}

int32_t GetDeferredLightmapClass(const SharedLightData& light)
{
    // Comes first because area lights are class 2 whatever their lightmapping fields hold.
    if (light.m_Type == kDeferredAreaLight)
        return 2;
    if (light.m_ActuallyLightmapped == 0)
        return 0;
    return light.m_Lightmapping == 1 ? 1 : 2;
}

DeferredLightPasses PlanDeferredLightPasses(int32_t lightType, int32_t lightmapClass, bool reachesNear, bool reachesFar,
                                            float screenHeight, uint32_t layerBits)
{
    DeferredLightPasses plan;
    plan.lightmapClass = lightmapClass;
    const bool local = lightType == kDeferredPointLight || lightType == kDeferredSpotLight;
    plan.asQuad = lightType == kDeferredDirectionalLight || (reachesNear && reachesFar);
    // Directional and area lights, and volumes reaching both planes, keep the default screen
    // rectangle.
    if (local && !plan.asQuad)
        plan.geometry = lightType == kDeferredSpotLight          ? kLightGeometryPyramid
                        : screenHeight > kFineSphereScreenHeight ? kLightGeometryFineSphere
                                                                 : kLightGeometryCoarseSphere;

    // A volume wholly between the clip planes marks the pixels inside it, so only those are lit.
    plan.markVolume = !reachesNear && !reachesFar && lightmapClass == 0 && local;
    if (plan.markVolume)
    {
        // Each volume face that fails the depth test flips bit 0x10: one failing face marks a
        // pixel, two leave it as it was. With layer bits, a pixel equal to the reference, such as
        // 0xC8 for layer bit 0x08, is skipped.
        plan.markStencil = StencilState(0xFF, kVolumeBit, layerBits != 0 ? kCompareNotEqual : kCompareAlways, kOpKeep,
                                        kOpKeep, kOpInvert);
        plan.markReference = static_cast<int32_t>(layerBits | kDynamicBits);
    }

    plan.passCount = lightmapClass == 2 ? 2 : 1;
    // Indexed by the class, which therefore has to be 0, 1 or 2.
    const int32_t refs[3][DeferredLightPasses::kMaxPasses] = {{0, 0}, {0x40, 0}, {0x40, 0}};
    for (int i = 0; i < plan.passCount; ++i)
        plan.passReferences[i] = refs[lightmapClass][i] + static_cast<int32_t>(kDrawnBit);
    // Layer bits are read but left out of the pass references, so a pixel carrying one fails. With
    // class 0 and layer bits 0x08 the mask is 0x88 and the reference 0x80: pixel 0xC0 reads as
    // 0x80 and is lit, 0xC8 reads as 0x88 and is not.
    const uint32_t readMask = (lightmapClass == 1 ? kDynamicBits : kDrawnBit) | layerBits;
    if (plan.markVolume)
    {
        // Zeroing on every outcome wipes the mark as the pass covers it. That works because
        // marking is limited to class 0, which has a single pass.
        plan.passStencil = StencilState(readMask | kVolumeBit, kVolumeBit, kCompareEqual, kOpZero, kOpZero, kOpZero);
        for (int i = 0; i < plan.passCount; ++i)
            plan.passReferences[i] |= static_cast<int32_t>(kVolumeBit);
    }
    else
    {
        plan.passStencil = StencilState(readMask, 0xFF, kCompareEqual, kOpKeep, kOpKeep, kOpKeep);
    }

    // With the camera inside the volume only its back faces are in front of the far plane.
    const bool backFaces = local && reachesNear && !reachesFar;
    // Greater accepts a back face where the stored surface is nearer than it, so surfaces behind
    // the volume are left out.
    plan.depthCompare = backFaces ? kCompareGreater : kDeferredCompareLessEqual;
    plan.cullMode = backFaces ? kCullFront : kCullBack;
    return plan;
}
