#pragma once

#include "Runtime/GraphicsDevice/GfxRenderStates.h"

#include <cstdint>

class SharedLightData;

// Light types as the light data stores them.
constexpr int32_t kDeferredSpotLight = 0;
constexpr int32_t kDeferredDirectionalLight = 1;
constexpr int32_t kDeferredPointLight = 2;
constexpr int32_t kDeferredAreaLight = 3;
constexpr uint8_t kDeferredCompareLessEqual = 4;

// What a light's volume is drawn with in the light buffer.
enum DeferredLightGeometry : int32_t
{
    kLightGeometryScreenRectangle = 0,
    kLightGeometryCoarseSphere = 1,
    kLightGeometryFineSphere = 2,
    kLightGeometryPyramid = 3,
};

// How one deferred light is drawn: whether its volume is first marked in the stencil buffer, the
// stencil, depth and cull states of its passes (one per lightmap class entry), and its geometry.
struct DeferredLightPasses
{
    static constexpr int kMaxPasses = 2;

    int32_t lightmapClass = 0;
    bool asQuad = false;
    bool markVolume = false;
    GfxStencilState markStencil = {};
    int32_t markReference = 0;
    int32_t passCount = 1;
    GfxStencilState passStencil = {};
    int32_t passReferences[kMaxPasses] = {};
    uint8_t depthCompare = 0;
    int32_t cullMode = 0;
    DeferredLightGeometry geometry = kLightGeometryScreenRectangle;
};

// Which pixels a light's passes reach: 0 every G-buffer pixel once; 1 (realtime light over
// lightmapped objects) only objects neither lightmapped nor probe-lit; 2 (area lights, and lights
// lightmapped otherwise) two passes over every G-buffer pixel.
int32_t GetDeferredLightmapClass(const SharedLightData& light);

// The passes of a light of the type (0 spot, 1 directional, 2 point, 3 area) whose volume reaches
// the camera's near and/or far plane, covering screenHeight of the viewport, leaving out the layers
// of layerBits.
DeferredLightPasses PlanDeferredLightPasses(int32_t lightType, int32_t lightmapClass, bool reachesNear, bool reachesFar,
                                            float screenHeight, uint32_t layerBits);
