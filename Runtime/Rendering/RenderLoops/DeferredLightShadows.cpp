/*
 * Pairs the culled lights with shadow maps and points a light's material at its map.
 * BuildDeferredLightList attaches a cached map or a prepared job to each entry,
 * SetupDeferredLightShadows turns that into a texture, constants and keywords just before the
 * light is drawn, and ReleaseDeferredLightList gives back the jobs that were not rendered.
 * Keywords and matrices are shared global and device state, so the setup puts back or resets what
 * rendering a map changes. A new map ends up either in the cache or in toRelease.
 */
#include "Runtime/Rendering/RenderLoops/DeferredLightShadows.h"

#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/ShadowMapCache.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/DeferredLightPasses.h"
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Rendering/Shadows/ShadowMapJob.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <algorithm>

namespace
{
// The quality level's shadows setting: none, hard shadows only, all.
constexpr int32_t kQualityNoShadows = 0;
constexpr int32_t kQualityHardShadowsOnly = 1;

void SetShadowMatrix(const char* name, const Matrix4x4f& value)
{
    // Names without a builtin slot give a negative index and are skipped.
    const int index = GetShadowBuiltinMatrixIndex(name);
    if (index >= 0)
        GetGfxDevice()->GetBuiltinParamValues().SetMatrixParam(index, value);
}

// The four taps a filtering receiver takes around its texel.
void SetShadowOffsets(const RenderTexture& texture)
{
    // Half a texel each way: a texture 1024 wide gives 0.5 / 1024, about 0.00049. A size of zero
    // gives zero offsets instead of a division by zero.
    const float h = texture.GetGLWidth() > 0 ? 0.5f / static_cast<float>(texture.GetGLWidth()) : 0.0f;
    const float v = texture.GetGLHeight() > 0 ? 0.5f / static_cast<float>(texture.GetGLHeight()) : 0.0f;
    SetDeferredBuiltinVector("_ShadowOffsets0", Vector4f(-h, -v, 0.0f, 0.0f));
    SetDeferredBuiltinVector("_ShadowOffsets1", Vector4f(h, -v, 0.0f, 0.0f));
    SetDeferredBuiltinVector("_ShadowOffsets2", Vector4f(-h, v, 0.0f, 0.0f));
    SetDeferredBuiltinVector("_ShadowOffsets3", Vector4f(h, v, 0.0f, 0.0f));
}

// The light's map rendered from its job (the job is given back); an empty record when none came.
ShadowMapRecord RenderDeferredShadowMap(DeferredLightEntry& entry, int32_t shadowKind)
{
    GlobalShaderState& passContext = GetGlobalShaderState();
    const SharedLightData& data = *entry.light->lightData;
    // The casters draw with the light's own shadow path (a point light's cube stores distances).
    const ShaderKeywordMask keywords = passContext.keywords;
    SetShadowKeywords(passContext.keywords, data.m_Type, shadowKind, false, SoftShadowsAllowed());
    ShadowMapRecord record;
    // When no map is rendered the record stays as constructed, and the caller tells by its null
    // shadowMap.
    if (RenderShadowMap(*entry.job, passContext) != nullptr)
        record = MakeShadowMapRecord(*entry.job);
    // Put back even when rendering failed, so the casters' keywords do not leak into later draws.
    passContext.keywords = keywords;
    // The record is made from the job, so the job can go back no earlier than here. Nulling the
    // pointer keeps ReleaseDeferredLightList from releasing it a second time.
    ReleaseShadowMapJob(entry.job);
    entry.job = nullptr;
    return record;
}
}

void BuildDeferredLightList(RenderLoopContext& context, const ReceiverBounds& receivers,
                            dynamic_array<DeferredLightEntry>& lights)
{
    // Clearing does not release jobs, so a list still holding some has to go through
    // ReleaseDeferredLightList first.
    lights.clear();
    CullingResults* results = context.cullingResults;
    if (results == nullptr)
        return;
    const ActiveLights& active = results->activeLights;
    const bool shadows = !receivers.empty && ShadowsSupported(false);
    // The box is passed as centre and half size: a range of 0 to 10 on an axis becomes 5 and 5.
    const AABB receiverBox((receivers.box.min + receivers.box.max) * 0.5f,
                           (receivers.box.max - receivers.box.min) * 0.5f);
    auto add = [&](size_t index) {
        const ActiveLight& light = active.lights[index];
        if (light.lightData == nullptr)
            return;
        lights.push_back(DeferredLightEntry());
        DeferredLightEntry& entry = lights.back();
        // Points into the cull's light array, so the entries are valid only as long as that array
        // is neither resized nor freed.
        entry.light = &light;
        if (context.shadowMapCache != nullptr)
            entry.cached = FindCachedShadowMap(*context.shadowMapCache, light.lightData->m_Owner);
        // A cached map wins over a new job; without one, a job also needs receivers, a light
        // casting shadows in view and a valid shadowed index.
        if (entry.cached == nullptr && shadows && light.hasShadows && light.castsShadowsInView &&
            light.shadowedLightIndex >= 0)
            entry.job = PrepareShadowMapJob(*results, static_cast<int32_t>(index), receiverBox);
    };
    // The main directional light, first in the cull's list, is drawn after the others.
    const size_t first = active.hasMainDirectionalLight ? 1 : 0;
    // Three lights with a main directional one are added in the order 1, 2, 0.
    for (size_t i = first; i < active.lights.size(); ++i)
        add(i);
    if (first == 1 && !active.lights.empty())
        add(0);
}

void ReleaseDeferredLightList(dynamic_array<DeferredLightEntry>& lights)
{
    for (DeferredLightEntry& entry : lights)
    {
        // A job still set here belongs to a light whose setup did not render it.
        if (entry.job != nullptr)
            ReleaseShadowMapJob(entry.job);
        entry.job = nullptr;
    }
    lights.clear();
}

void SetupDeferredLightShadows(RenderLoopContext& context, DeferredLightEntry& entry, Material& material,
                               bool anyForwardReceiver, RenderTexture*& toRelease)
{
    // Set before the early returns, so a caller finds null whenever there is nothing to release.
    toRelease = nullptr;
    GlobalShaderState& passContext = GetGlobalShaderState();
    const ShadowEnvironment environment = ShadowEnvironment::Current();
    const int32_t qualityShadows = environment.quality != nullptr ? environment.quality->shadows : kQualityNoShadows;
    // The keywords are reset rather than left alone, as they may still hold the previous light's
    // shadow path. An unused job stays in its entry for the list's release.
    if (qualityShadows == kQualityNoShadows || (entry.job == nullptr && entry.cached == nullptr))
    {
        ResetShadowKeywords(passContext.keywords);
        return;
    }
    const SharedLightData& data = *entry.light->lightData;
    // Under hard shadows only, a type of 2 is lowered to 1, while 0 and 1 stay as they are.
    const int32_t shadowKind =
        qualityShadows == kQualityHardShadowsOnly ? std::min(data.m_Shadows.m_Type, 1) : data.m_Shadows.m_Type;
    GfxDevice& device = *GetGfxDevice();
    // Saved because drawing the map can leave the device with the light's matrices; the light
    // itself has to be drawn with the camera's.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    const bool cached = entry.cached != nullptr;
    // A copy, so the changes made to the record below do not reach the cache's entry.
    ShadowMapRecord record = cached ? *entry.cached : RenderDeferredShadowMap(entry, shadowKind);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMirrored(false);
    if (record.shadowMap == nullptr)
    {
        ResetShadowKeywords(passContext.keywords);
        return;
    }

    Camera& camera = *context.camera;
    const bool stereo = camera.IsStereoEnabled();
    const bool directional = data.m_Type == kDeferredDirectionalLight;
    RenderTexture* sampled = record.shadowMap;
    RenderTexture* mask = nullptr;
    if (directional)
    {
        SetCascadeShaderConstants(device.GetBuiltinParamValues(), record.worldToShadow, record.cascadeCount,
                                  record.splitDistances, record.splitSpheres, passContext.keywords);
        // A record already in screen space is sampled as it is. A cached map is collected again
        // only in stereo, where the cache holds the map itself and not the screen texture.
        if (!record.screenSpace && (!cached || stereo))
        {
            // Outside stereo the map goes back to the pool and the screen texture stands in for it.
            mask = CollectScreenSpaceShadows(camera, data, record.shadowMap, shadowKind, passContext);
            device.SetProjectionMatrix(projection);
            device.SetViewMatrix(view);
            device.SetWorldMirrored(false);
            if (mask != nullptr)
            {
                sampled = mask;
                if (!stereo)
                {
                    record.shadowMap = mask;
                    record.screenSpace = true;
                }
            }
        }
    }
    else
    {
        SetShadowMatrix("kestrum_World2Shadow0", record.worldToShadow[0]);
        if (data.m_Type == kDeferredPointLight)
            SetDeferredBuiltinVector("_LightPositionRange", record.lightPositionRange);
    }
    // The screen-space path is on in both cases: in stereo the sampled mask differs from the
    // record's map, otherwise the record itself is flagged.
    SetShadowKeywords(passContext.keywords, data.m_Type, shadowKind, sampled != record.shadowMap || record.screenSpace,
                      SoftShadowsAllowed());

    if (!cached)
    {
        // Objects drawn forward after the lights receive the map from the cache.
        const bool keep = stereo || (anyForwardReceiver && !(directional && !environment.useScreenSpaceShadows));
        if (keep && context.shadowMapCache != nullptr)
            AddCachedShadowMap(*context.shadowMapCache, record, data.m_Owner);
        else
            toRelease = record.shadowMap;
    }
    // Here the map and the mask are separate textures, but toRelease can carry just one. The mask
    // takes that place because the material samples it, so the caller must hold on to it until the
    // light is drawn.
    if (stereo && mask != nullptr)
    {
        // Receivers read the screen texture: a map nothing keeps can go back at once.
        if (toRelease != nullptr)
            GetTempRenderTexturePool().ReleaseTemporary(toRelease);
        toRelease = mask;
    }
    // Taken from the texture actually sampled, since the mask can differ in size from the map.
    SetShadowOffsets(*sampled);
    material.SetTexture(FastPropertyName::Named("_ShadowMapTexture"), sampled);
}
