/*
 * Sorts lights for culling and turns directional ones into entries of a camera's visible-light
 * list. SortLightsForCulling filters the light manager's lights and splits them into directional
 * and local ones; AddDirectionalVisibleLights makes list entries of the former, and
 * ClassifyLightSphere grades a local light's sphere against the view planes. Each entry made here
 * takes a reference on the light's record, which VisibleLightList::Clear gives back.
 */
#include "Runtime/Rendering/Lighting/VisibleLights.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/LightSelection.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"

#include <cstring>
#include <limits>

namespace
{
constexpr int32_t kCullSpotLight = 0;
constexpr int32_t kCullDirectionalLight = 1;
constexpr int32_t kCullPointLight = 2;
constexpr int32_t kCullAreaLight = 3;
constexpr int32_t kBakedForRealtimeOnly = 1;
}

float VisibleLightBrightness(const SharedLightData& light)
{
    const ColorRGBAf& c = light.m_Color;
    // Uses the colour as set, not the linear final colour: (1, 0.5, 0) at intensity 2 gives 2 *
    // (0.3 + 0.295) = 1.19.
    return light.m_Intensity * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
}

int32_t LightBakeState(const SharedLightData& light)
{
    // Tested first, so an area light is 2 even when its lightmapped mark is 0.
    if (light.m_Type == kCullAreaLight)
        return 2;
    if (light.m_ActuallyLightmapped == 0)
        return 0;
    return light.m_Lightmapping == kBakedForRealtimeOnly ? 1 : 2;
}

VisibleLightList::VisibleLightList() : lights(MemoryLabel::TempJobAlloc) {}

VisibleLightList::~VisibleLightList()
{
    Clear();
}

void VisibleLightList::Clear()
{
    // Entries are plain structs without a destructor, so their references have to be given back
    // before the array is emptied, or the records would never be freed.
    for (VisibleLight& entry : lights)
    {
        if (entry.lightData != nullptr)
            entry.lightData->Release(entry.lightData->m_MemoryLabel);
    }
    lights.clear();
    hasMainLight = 0;
    directionalCount = 0;
    onScreenSpotCount = 0;
    onScreenPointCount = 0;
    offScreenSpotCount = 0;
    offScreenPointCount = 0;
    directionalShadows = 0;
}

// local, spheres and shadowFlags run in parallel: index i means the same light in each, so an
// append to one needs an append to the others. The arrays are appended to and not cleared, so they
// have to arrive empty for the reserved size to be enough. Without a light manager they stay
// untouched.
void SortLightsForCulling(dynamic_array<Light*>& directional, dynamic_array<Light*>& local,
                          dynamic_array<Vector4f>& spheres, dynamic_array<int32_t>& shadowFlags, uint32_t cullingMask)
{
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return;
    // Reserved for every light up front, so no append reallocates while jobs read the arrays.
    const size_t lightCount = manager->GetAllLights().size();
    directional.reserve(lightCount);
    local.reserve(lightCount);
    spheres.reserve(lightCount);
    shadowFlags.reserve(lightCount);
    bool reportedUnsupported = false;
    for (ListNode<Light>& node : manager->GetAllLights())
    {
        Light* light = node.GetData();
        const SharedLightData& data = light->GetLightData();
        if (!IsLightRenderable(data, cullingMask))
            continue;
        if (data.m_Type == kCullDirectionalLight)
        {
            directional.push_back(light);
            continue;
        }
        if (data.m_Type != kCullSpotLight && data.m_Type != kCullPointLight)
        {
            if (!reportedUnsupported)
                ErrorString("Unsupported light type", light->GetInstanceID());
            reportedUnsupported = true;
            continue;
        }
        // A spot's sphere is centred on its tip and has to reach the rim of the cone's base, which
        // lies range / cos(half angle) away: range 10 at 60 degrees gives about 11.55. This relies
        // on the derived spot values being current.
        const float radius = data.m_Type == kCullPointLight ? data.m_Range : data.m_Range * data.GetSpotInverseCosine();
        local.push_back(light);
        spheres.push_back(Vector4f(data.m_WorldPosition.x, data.m_WorldPosition.y, data.m_WorldPosition.z, radius));
        shadowFlags.push_back(data.m_Shadows.m_Type != 0 ? 1 : 0);
    }
}

void MakeDirectionalVisibleLight(Light& light, VisibleLight& entry)
{
    SharedLightData& data = light.GetLightData();
    // The list's own reference, which keeps the record alive while the entry points to it.
    data.AddRef();
    entry.lightData = &data;
    entry.shadowVisible = 1;
    entry.onScreen = 1;
    entry.bakeState = LightBakeState(data);
    entry.cullingMask = data.m_CullingMask.m_Bits;
    entry.crossesNear = 0;
    entry.crossesFar = 0;
    // A directional light has no place or reach to cull by, so it gets infinite bounds and the
    // whole viewport.
    const float infinity = std::numeric_limits<float>::infinity();
    entry.bounds = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity));
    entry.screenRect[0] = 0.0f;
    entry.screenRect[1] = 0.0f;
    entry.screenRect[2] = 1.0f;
    entry.screenRect[3] = 1.0f;
    entry.hasCookie = data.HasCookie() ? 1 : 0;
    entry.renderMode = data.m_RenderMode;
    entry.type = data.m_Type;
    // No place in the local-light list.
    entry.index = -1;
    entry.positionAndRange = Vector4f(0, 0, 0, 0);
    entry.offScreen = 0;
    entry.fade = 1.0f;
    entry.brightness = VisibleLightBrightness(data);
}

void AddDirectionalVisibleLights(Light* const* directional, int32_t count, VisibleLightList& list)
{
    list.directionalShadows = 0;
    dynamic_array<const SharedLightData*> records(MemoryLabel::TempAlloc);
    records.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        records.push_back(&directional[i]->GetLightData());
    // records was filled in the order of directional, so the index found fits both arrays. A
    // negative result means no main light, and the loop below then adds the lights in their given
    // order.
    const int32_t main = FindBrightestLight(records.data(), count);
    list.hasMainLight = main >= 0 ? 1 : 0;
    if (main >= 0)
    {
        // Zeroed first, because MakeDirectionalVisibleLight does not set the reserved field.
        VisibleLight entry = {};
        MakeDirectionalVisibleLight(*directional[main], entry);
        list.lights.push_back(entry);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (records[static_cast<size_t>(i)]->m_Shadows.m_Type != 0)
            list.directionalShadows = 1;
        // Skipped only after the shadow test, so the main light's shadows count too.
        if (i == main)
            continue;
        VisibleLight entry = {};
        MakeDirectionalVisibleLight(*directional[i], entry);
        list.lights.push_back(entry);
    }
    list.directionalCount = count;
}

LightSphereVisibility ClassifyLightSphere(const Vector4f& sphere, const Plane* planes, int planeCount, float& fade)
{
    const float radius = sphere.w;
    const float distance = DistanceOutsidePlanes(Vector3f(sphere.x, sphere.y, sphere.z), planes, planeCount);
    if (distance < radius)
    {
        fade = 1.0f;
        return LightSphereVisibility::kVisible;
    }
    // With radius 10, a distance of 15 fades to 0.5, and 20 is already dropped. A radius of 0 does
    // not reach the division: a distance below 0 returned as visible above, and any other fails
    // this test.
    if (distance < 2.0f * radius)
    {
        fade = 1.0f - (distance - radius) / radius;
        return LightSphereVisibility::kFading;
    }
    fade = 0.0f;
    return LightSphereVisibility::kDropped;
}
