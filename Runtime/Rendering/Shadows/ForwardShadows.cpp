/*
 * Renders or reuses shadow maps for the lights of a culled view and points shader keywords,
 * built-in constants and the shadow texture at them. RenderLocalLightShadows fills the cache for
 * spot and point lights; SetupAddLightShadows later finds those records by light owner, so a light
 * with no cached map draws unshadowed. RestoreAddLightShadows then puts back the state that setup
 * saved. SetupMainLightShadows handles the main directional light in one call, taking its map from
 * the cache or rendering it on the spot. Both rendering paths set the camera's target and state
 * again afterwards.
 */
#include "Runtime/Rendering/Shadows/ForwardShadows.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/ShadowMapCache.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Rendering/Shadows/ShadowMapJob.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int32_t kForwardShadowDirectional = 1;

// The boxes of every visible renderer that receives shadows within the shadow region (and, for a
// spot or point light, within the light's bounds); empty (extent -1) when none does.
AABB ReceiverBounds(const CullingOutput& results, const AABB* lightBounds = nullptr)
{
    // Starting inside out lets the first accepted box set both corners, and leaves low above high
    // when no box is accepted.
    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f low(infinity, infinity, infinity);
    Vector3f high(-infinity, -infinity, -infinity);
    for (const VisibleNode& node : results.visibleNodes)
    {
        // Without shadow cull data the range test is skipped, so distance rules out no receiver.
        if (node.renderer == nullptr || node.renderer->GetReceiveShadows() == 0 ||
            (results.hasShadowCullData && !IsShadowReceiverInRange(results.shadowCullData, node.worldAABB)) ||
            (lightBounds != nullptr && !IntersectAABBAABB(node.worldAABB, *lightBounds)))
            continue;
        // Boxes centred at x = 0 with extent 1 and x = 5 with extent 2 span -1 to 7, which gives
        // centre 3 and extent 4.
        const Vector3f a = node.worldAABB.m_Center - node.worldAABB.m_Extent;
        const Vector3f b = node.worldAABB.m_Center + node.worldAABB.m_Extent;
        low = Vector3f(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high = Vector3f(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
    }
    // Testing one axis is enough, since all three are updated together. Going on with infinite
    // corners would make the centre NaN.
    if (low.x > high.x)
        return AABB(Vector3f(0, 0, 0), Vector3f(-1, -1, -1));
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void SetForwardShadowVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    const int index = GetShadowBuiltinVectorIndex(name);
    // A negative index means the name has no built-in slot; the write is then dropped, and the
    // getter below returns zeros.
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

Vector4f GetForwardShadowVector(GfxDevice& device, const char* name)
{
    const int index = GetShadowBuiltinVectorIndex(name);
    return index >= 0 ? device.GetBuiltinParamValues().GetVectorParam(index) : Vector4f(0, 0, 0, 0);
}

// Looked up at each use: the name registry may be built anew between renders.
FastPropertyName ShadowMapTextureName()
{
    return FastPropertyName::Named("_ShadowMapTexture");
}

bool IsLocalShadowGroup(int group)
{
    return group == kLightGroupSpotOnScreen || group == kLightGroupPointOnScreen;
}
}

int RenderLocalLightShadows(Camera& camera, CullingOutput& results, ShadowMapCache* cache,
                            GlobalShaderState& passContext)
{
    const ActiveLights& lights = results.activeLights;
    if (GetGfxDevice() == nullptr || cache == nullptr || lights.lights.empty() || !ShadowsSupported(true))
        return 0;
    // Counts lights that end up with a map in the cache, whether found there or rendered now. With
    // one found, one rendered and one whose job could not be prepared, the result is 2.
    int cached = 0;
    bool rendered = false;
    for (size_t i = 0; i < lights.lights.size(); ++i)
    {
        const ActiveLight& active = lights.lights[i];
        if (!IsLocalShadowGroup(lights.GetGroup(i)) || active.lightData == nullptr || !active.hasShadows ||
            !active.castsShadowsInView || active.shadowedLightIndex < 0)
            continue;
        const SharedLightData& light = *active.lightData;
        // A light already in the cache costs no rendering and leaves the pass state alone, so it
        // does not set the rendered flag.
        if (FindCachedShadowMap(*cache, light.m_Owner) != nullptr)
        {
            ++cached;
            continue;
        }
        // Receivers are limited to those touching this light's bounds, as others cannot show its
        // shadow.
        ShadowMapJobHeader* job =
            PrepareShadowMapJob(results, static_cast<int32_t>(i), ReceiverBounds(results, &active.worldBounds));
        if (job == nullptr)
            continue;
        // The casters draw with the light's own shadow path (a point light's cube stores distances).
        const ShaderKeywordMask keywords = passContext.keywords;
        SetShadowKeywords(passContext.keywords, light.m_Type, light.m_Shadows.m_Type, false, SoftShadowsAllowed());
        RenderTexture* map = RenderShadowMap(*job, passContext);
        // Put back after each light, so the next one and the caller's later drawing do not inherit
        // this light's shadow keywords.
        passContext.keywords = keywords;
        // Set even when no map comes back, because the attempt alone is reason to set up the
        // camera again below.
        rendered = true;
        if (map != nullptr)
        {
            // The record is built from the job, so this has to come before the job is released.
            AddCachedShadowMap(*cache, MakeShadowMapRecord(*job), light.m_Owner);
            ++cached;
        }
        ReleaseShadowMapJob(job);
    }
    // Done once after the loop, since no camera drawing happens between the lights.
    if (rendered)
    {
        RenderTexture::SetActive(dynamic_cast<RenderTexture*>(camera.GetCurrentTargetTexture()));
        camera.SetupRenderWithCurrentState(passContext, 0);
    }
    return cached;
}

// Call RestoreAddLightShadows with the same saved object after drawing the light, also when the
// light turned out to have no map.
void SetupAddLightShadows(const ActiveLight& light, float farClip, ShadowMapCache* cache,
                          GlobalShaderState& passContext, AddLightShadowState& saved)
{
    // Stays false when there is no device, which turns the matching restore into a no-op.
    saved.changed = false;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    const int matrixIndex = GetShadowBuiltinMatrixIndex("kestrum_World2Shadow0");
    saved.changed = true;
    saved.keywords = passContext.keywords;
    if (matrixIndex >= 0)
        saved.worldToShadow0 = values.GetMatrixParam(matrixIndex);
    saved.lightShadowData = GetForwardShadowVector(*device, "_LightShadowData");
    saved.lightPositionRange = GetForwardShadowVector(*device, "_LightPositionRange");
    // A negative offset records that no shadow texture was set under this name; the restore then
    // sets null instead of a saved entry.
    saved.textureOffset = passContext.properties.FindTextureOffset(ShadowMapTextureName());
    if (saved.textureOffset >= 0)
        saved.texture = passContext.properties.GetTextureSlotAtOffset(saved.textureOffset);

    // An add light without a map of its own must not read the main light's.
    ResetShadowKeywords(passContext.keywords);
    const ShadowMapRecord* record = light.lightData != nullptr && cache != nullptr && light.shadowedLightIndex >= 0
                                        ? FindCachedShadowMap(*cache, light.lightData->m_Owner)
                                        : nullptr;
    // Leaving here keeps the shadow keywords cleared, and the restore still brings back the
    // caller's state because changed is already true.
    if (record == nullptr || record->lightType == kForwardShadowDirectional || record->shadowMap == nullptr)
        return;
    const SharedLightData& data = *light.lightData;
    // A local light uses the first matrix alone, which is why no other shadow matrix is saved or
    // restored.
    if (matrixIndex >= 0)
        values.SetMatrixParam(matrixIndex, record->worldToShadow[0]);
    // Local lights' shadows do not fade with distance.
    SetForwardShadowVector(*device, "_LightShadowData",
                           ComputeLightShadowData(farClip, data.m_Shadows.m_Strength, 0.0f, 0.0f));
    SetForwardShadowVector(*device, "_LightPositionRange", record->lightPositionRange);
    SetShadowKeywords(passContext.keywords, record->lightType, data.m_Shadows.m_Type, false, SoftShadowsAllowed());
    passContext.properties.SetTexture(ShadowMapTextureName(), record->shadowMap);
}

void RestoreAddLightShadows(GlobalShaderState& passContext, AddLightShadowState& saved)
{
    if (!saved.changed)
        return;
    // Cleared first so that a second call with the same object does nothing.
    saved.changed = false;
    // Keywords live in the pass context, so they are restored even if the device is gone by now.
    passContext.keywords = saved.keywords;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const int matrixIndex = GetShadowBuiltinMatrixIndex("kestrum_World2Shadow0");
    if (matrixIndex >= 0)
        device->GetBuiltinParamValues().SetMatrixParam(matrixIndex, saved.worldToShadow0);
    SetForwardShadowVector(*device, "_LightShadowData", saved.lightShadowData);
    SetForwardShadowVector(*device, "_LightPositionRange", saved.lightPositionRange);
    if (saved.textureOffset >= 0)
        passContext.properties.SetTextureEntry(ShadowMapTextureName(), saved.texture);
    else
        passContext.properties.SetTexture(ShadowMapTextureName(), nullptr);
}

bool SetupMainLightShadows(Camera& camera, CullingOutput& results, ShadowMapCache* cache,
                           GlobalShaderState& passContext, RenderTexture** maskToRelease)
{
    // Cleared ahead of the checks, so the early false returns below leave no stale shadow keywords
    // behind.
    ResetShadowKeywords(passContext.keywords);
    GfxDevice* device = GetGfxDevice();
    const ActiveLights& lights = results.activeLights;
    if (device == nullptr || cache == nullptr || !lights.hasMainDirectionalLight || lights.lights.empty() ||
        !ShadowsSupported(true))
        return false;
    // The main light sits at index 0 of the active lights, and the job below is prepared with that
    // same index.
    const ActiveLight& main = lights.lights[0];
    if (main.lightData == nullptr || main.lightData->m_Type != kForwardShadowDirectional || !main.hasShadows ||
        !main.castsShadowsInView)
        return false;
    const SharedLightData& light = *main.lightData;

    ShadowMapRecord shadow;
    const ShadowMapRecord* cached = FindCachedShadowMap(*cache, light.m_Owner);
    if (cached != nullptr)
    {
        // Works on a copy, because the screen-space path below edits the record before storing it.
        shadow = *cached;
    }
    else
    {
        // No light box is passed: a directional light has no bounds to limit its receivers.
        ShadowMapJobHeader* job = PrepareShadowMapJob(results, 0, ReceiverBounds(results));
        if (job == nullptr)
            return false;
        RenderTexture* map = RenderShadowMap(*job, passContext);
        if (map != nullptr)
            shadow = MakeShadowMapRecord(*job);
        ReleaseShadowMapJob(job);
        // Target and camera are set up again before the null check, so a failed render also
        // returns with the caller's view in place.
        RenderTexture::SetActive(dynamic_cast<RenderTexture*>(camera.GetCurrentTargetTexture()));
        camera.SetupRenderWithCurrentState(passContext, 0);
        if (map == nullptr)
            return false;
    }

    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    SetCascadeShaderConstants(values, shadow.worldToShadow, shadow.cascadeCount, shadow.splitDistances,
                              shadow.splitSpheres, passContext.keywords);
    const ShadowCullData& cull = results.shadowCullData;
    // The fade ends at the cull radius when culling by sphere and at the shadow distance
    // otherwise; the last component of the fade centre vector below tells the shader which, as 1
    // or 0.
    const float fadeEnd = cull.useSphereCulling != 0 ? cull.shadowCullRadius : cull.shadowDistance;
    SetForwardShadowVector(
        *device, "_LightShadowData",
        ComputeLightShadowData(camera.GetFar(), light.m_Shadows.m_Strength, cull.shadowDistance, fadeEnd));
    SetForwardShadowVector(*device, "kestrum_ShadowFadeCenterAndType",
                           Vector4f(cull.shadowCullCenter.x, cull.shadowCullCenter.y, cull.shadowCullCenter.z,
                                    cull.useSphereCulling != 0 ? 1.0f : 0.0f));
    const int32_t shadowType = light.m_Shadows.m_Type;
    // Such a record comes from an earlier non-stereo call that replaced the map with its screen
    // texture, so gathering again is not needed.
    if (shadow.screenSpace)
    {
        // Gathered earlier in this render: receivers read the cached screen texture.
        SetShadowKeywords(passContext.keywords, kForwardShadowDirectional, shadowType, true, SoftShadowsAllowed());
        passContext.properties.SetTexture(ShadowMapTextureName(), shadow.shadowMap);
        return true;
    }

    const bool stereo = camera.IsStereoEnabled();
    // A cached record that gets here still holds a plain shadow map. It is gathered again for a
    // stereo camera, while a non-stereo one reads the map directly.
    if (ShadowEnvironment::Current().useScreenSpaceShadows && (cached == nullptr || stereo))
    {
        RenderTexture* mask = CollectScreenSpaceShadows(camera, light, shadow.shadowMap, shadowType, passContext);
        if (mask != nullptr)
        {
            RenderTexture::SetActive(dynamic_cast<RenderTexture*>(camera.GetCurrentTargetTexture()));
            camera.SetupRenderWithCurrentState(passContext, 0);
            if (!stereo)
            {
                // The map went back to the pool: the cache keeps the screen texture in its place.
                shadow.shadowMap = mask;
                // This flag sends later calls for the same light into the early screen-space
                // branch above.
                shadow.screenSpace = true;
                AddCachedShadowMap(*cache, shadow, light.m_Owner);
            }
            else
            {
                if (cached == nullptr)
                    AddCachedShadowMap(*cache, shadow, light.m_Owner);
                if (maskToRelease != nullptr)
                    *maskToRelease = mask;
                else
                    GetTempRenderTexturePool().ReleaseTemporary(mask);
            }
            passContext.properties.SetTexture(ShadowMapTextureName(), mask);
            return true;
        }
    }
    // Reached when screen-space shadows are off, the gather gave no mask, or a non-stereo camera
    // found a plain map. A new map is cached here, and receivers sample it directly.
    if (cached == nullptr)
        AddCachedShadowMap(*cache, shadow, light.m_Owner);
    SetShadowKeywords(passContext.keywords, kForwardShadowDirectional, shadowType, false, SoftShadowsAllowed());
    passContext.properties.SetTexture(ShadowMapTextureName(), shadow.shadowMap);
    return true;
}
