#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstdint>
#include <type_traits>

class Light;
class SharedLightData;
struct Plane;

// 0 not lightmapped, 1 lightmapped for realtime only, 2 lightmapped otherwise (and area lights).
int32_t LightBakeState(const SharedLightData& light);
// The intensity times the colour's luminance (0.3 r + 0.59 g + 0.11 b), without shadows.
float VisibleLightBrightness(const SharedLightData& light);

// One light that reaches what a camera sees, with what the render loops need of it. The entry
// holds a counted reference to the light's record: the list releases it.
struct VisibleLight
{
    SharedLightData* lightData;
    uint64_t reserved;
    uint8_t shadowVisible;
    uint8_t onScreen;
    int32_t bakeState;
    uint32_t cullingMask;
    uint8_t crossesNear;
    uint8_t crossesFar;
    AABB bounds;
    // Viewport units: x, y, width, height.
    float screenRect[4];
    uint8_t hasCookie;
    int32_t renderMode;
    int32_t type;
    // Index in the culling's local-light list (spot and point lights).
    int32_t index;
    Vector4f positionAndRange;
    float brightness;
    uint8_t offScreen;
    // 1 in view; towards 0 for a light up to its radius outside.
    float fade;
};
static_assert(sizeof(VisibleLight) == 120 && std::is_standard_layout_v<VisibleLight>);

// A camera's visible lights: the main directional light first, the other directional lights,
// on-screen spot and point lights, then off-screen spot and point lights. Releases every entry's
// reference when cleared or destroyed.
struct VisibleLightList
{
    VisibleLightList();
    ~VisibleLightList();
    VisibleLightList(const VisibleLightList&) = delete;
    VisibleLightList& operator=(const VisibleLightList&) = delete;

    void Clear();

    dynamic_array<VisibleLight> lights;
    uint8_t hasMainLight = 0;
    int64_t directionalCount = 0;
    int64_t onScreenSpotCount = 0;
    int64_t onScreenPointCount = 0;
    int64_t offScreenSpotCount = 0;
    int64_t offScreenPointCount = 0;
    uint8_t directionalShadows = 0;
};

// The lights of the light list that light the camera's layers, split into directional and local
// (spot and point) ones with the local lights' bounding spheres (x, y, z, radius) and shadow flags.
// Lists are reserved for the whole light list first. Other types are logged once and skipped.
void SortLightsForCulling(dynamic_array<Light*>& directional, dynamic_array<Light*>& local,
                          dynamic_array<Vector4f>& spheres, dynamic_array<int32_t>& shadowFlags, uint32_t cullingMask);
// Appends the directional entries, the brightest important one first as the main light.
void AddDirectionalVisibleLights(Light* const* directional, int32_t count, VisibleLightList& list);
void MakeDirectionalVisibleLight(Light& light, VisibleLight& entry);

enum class LightSphereVisibility
{
    kVisible,
    kFading,
    kDropped
};
// A local light's sphere against the view's planes: visible when its centre is less than its
// radius outside, fading (fade 1 at the edge towards 0) when less than twice the radius outside.
LightSphereVisibility ClassifyLightSphere(const Vector4f& sphere, const Plane* planes, int planeCount, float& fade);
