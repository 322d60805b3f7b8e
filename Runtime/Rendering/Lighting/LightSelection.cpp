/*
 * Decides which lights count and how strongly. FindBrightestDirectionalLight walks the light
 * manager's list, drops lights that fail IsLightRenderable when asked to, and has
 * FindBrightestLight rank the rest by LightBrightness. The attenuation functions and the score
 * bias stand apart and work on plain numbers. Nothing here keeps state between calls.
 */
#include "Runtime/Rendering/Lighting/LightSelection.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"

namespace
{
constexpr int32_t kSelectSpotLight = 0;
constexpr int32_t kSelectDirectionalLight = 1;
constexpr int32_t kSelectPointLight = 2;
constexpr int32_t kSelectAreaLight = 3;
constexpr int32_t kRenderModeImportant = 1;
constexpr int32_t kRenderModeNotImportant = 2;
constexpr float kFadeStart = 0.64000005f;
constexpr float kFadeLength = 0.35999995f;
}

bool HasLightExtent(const SharedLightData& light)
{
    if (light.m_Type == kSelectPointLight)
        return light.m_Range >= 1e-8f;
    if (light.m_Type == kSelectSpotLight)
        return light.m_Range >= 0.001f && light.m_SpotAngle >= 0.001f;
    // Directional and area lights end here and pass whatever their range is.
    return true;
}

bool IsLightRenderable(const SharedLightData& light, uint32_t layerMask)
{
    if (light.m_Type == kSelectAreaLight)
        return false;
    // A light with m_ActuallyLightmapped set passes only when m_Lightmapping is 1.
    if (light.m_ActuallyLightmapped != 0 && light.m_Lightmapping != 1)
        return false;
    if ((light.m_CullingMask.m_Bits & layerMask) == 0)
        return false;
    if (light.m_Intensity < 0.001f)
        return false;
    return HasLightExtent(light);
}

float LightBrightness(const SharedLightData& light)
{
    const ColorRGBAf& c = light.m_Color;
    const float brightness = light.m_Intensity * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
    // White light of intensity 2 scores 2, or 32 with shadows, so a shadowless light of that
    // colour needs more than 16 times the intensity to win.
    return light.m_Shadows.m_Type != 0 ? brightness * 16.0f : brightness;
}

int32_t FindBrightestLight(const SharedLightData* const* lights, int32_t count)
{
    int32_t best = -1;
    // Starting below zero lets a light of brightness 0 still win over having no light.
    float bestBrightness = -1.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        if (lights[i]->m_RenderMode == kRenderModeNotImportant)
            continue;
        const float brightness = LightBrightness(*lights[i]);
        if (brightness > bestBrightness)
        {
            bestBrightness = brightness;
            best = i;
        }
    }
    return best;
}

Light* FindBrightestDirectionalLight(bool renderableOnly)
{
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return nullptr;
    dynamic_array<Light*> candidates(MemoryLabel::TempAlloc);
    // Entry i of both arrays belongs to the same light, so the index found in data also picks from
    // candidates.
    dynamic_array<const SharedLightData*> data(MemoryLabel::TempAlloc);
    for (ListNode<Light>& node : manager->GetAllLights())
    {
        Light* light = node.GetData();
        const SharedLightData& settings = light->GetLightData();
        if (settings.m_Type != kSelectDirectionalLight)
            continue;
        if (renderableOnly && !IsLightRenderable(settings, 0xFFFFFFFFu))
            continue;
        candidates.push_back(light);
        data.push_back(&settings);
    }
    const int32_t best = FindBrightestLight(data.data(), static_cast<int32_t>(data.size()));
    return best < 0 ? nullptr : candidates[static_cast<size_t>(best)];
}

float LightAttenuation(float squaredDistanceOverRangeSquared)
{
    const float x = squaredDistanceOverRangeSquared;
    const float attenuation = 1.0f / (1.0f + 25.0f * x);
    if (x < kFadeStart)
        return attenuation;
    if (x > 1.0f)
        return 0.0f;
    // The factor runs from 1 at 0.64 to 0 at 1, so the curve has no jump. At x = 0.82 it halves 1
    // / 21.5 to about 0.023.
    return attenuation * (1.0f - (x - kFadeStart) / kFadeLength);
}

float LightAttenuationNoFade(float squaredDistance, float range)
{
    // At the edge of the range this still gives 1 / 26. The range must not be 0, since it divides.
    return 1.0f / (1.0f + 25.0f * squaredDistance / (range * range));
}

float RenderModeScoreBias(int32_t renderMode)
{
    if (renderMode == kRenderModeImportant)
        return 1000.0f;
    if (renderMode == kRenderModeNotImportant)
        return -1000.0f;
    return 0.0f;
}
