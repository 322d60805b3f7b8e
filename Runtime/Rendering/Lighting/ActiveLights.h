#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

class SharedLightData;

// A light that reaches what one camera sees, as light culling found it.
struct ActiveLight
{
    const SharedLightData* lightData = nullptr;
    // 1 when the light is baked only.
    int32_t isBaked = 0;
    int32_t cullingMask = -1;
    AABB worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Vector3f sphereCenter = Vector3f(0, 0, 0);
    float sphereRadius = 0.0f;
    // 0 auto, 1 important, 2 not important.
    int32_t renderMode = 0;
    float importanceBase = 1.0f;
    bool hasShadows = false;
    bool castsShadowsInView = false;
    // The shadowed-light record of the light, or -1.
    int32_t shadowedLightIndex = -1;
    // 0 not lightmapped, 1 lightmapped for realtime only, 2 lightmapped otherwise (and area lights).
    int32_t bakeState = 0;
    // 0 spot, 1 directional, 2 point, 3 area.
    int32_t lightType = 1;
    bool hasCookie = false;
    // The light's range does not reach the view; it was kept for fading.
    bool offScreen = false;
    // 1 in view; towards 0 for a light kept just outside.
    float fade = 1.0f;
    // Viewport units: x, y, width, height.
    float screenRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// The groups of the active-light list, in list order.
enum ActiveLightGroup
{
    kLightGroupDirectional = 0,
    kLightGroupSpotOnScreen,
    kLightGroupPointOnScreen,
    kLightGroupSpotOffScreen,
    kLightGroupPointOffScreen,
    kLightGroupCount
};

// The lights one camera's objects may receive: five groups one after the other.
struct ActiveLights
{
    ActiveLights() : lights(MemoryLabel::TempJobAlloc) {}

    dynamic_array<ActiveLight> lights;
    int32_t groupCounts[kLightGroupCount] = {};
    bool hasMainDirectionalLight = false;
    bool hasDirectionalShadows = false;

    // The group the entry at the index belongs to.
    int GetGroup(size_t index) const
    {
        size_t end = 0;
        for (int g = 0; g < kLightGroupCount; ++g)
        {
            end += static_cast<size_t>(groupCounts[g]);
            if (index < end)
                return g;
        }
        return kLightGroupCount - 1;
    }
};
