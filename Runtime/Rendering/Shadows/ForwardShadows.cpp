#include "Runtime/Rendering/Shadows/ForwardShadows.h"

#include "Runtime/GI/ShadowMapCache.h"
#include "Runtime/GI/SharedLightData.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Shadows/ShadowMapJob.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int32_t kForwardShadowDirectional = 1;

// The boxes of every visible renderer that receives shadows within the shadow region; empty
// (extent -1) when none does.
AABB ReceiverBounds(const CullingOutput& results)
{
    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f low(infinity, infinity, infinity);
    Vector3f high(-infinity, -infinity, -infinity);
    for (const VisibleNode& node : results.visibleNodes)
    {
        if (node.renderer == nullptr || node.renderer->GetReceiveShadows() == 0 ||
            (results.hasShadowCullData && !IsShadowReceiverInRange(results.shadowCullData, node.worldAABB)))
            continue;
        const Vector3f a = node.worldAABB.m_Center - node.worldAABB.m_Extent;
        const Vector3f b = node.worldAABB.m_Center + node.worldAABB.m_Extent;
        low = Vector3f(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high = Vector3f(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
    }
    if (low.x > high.x)
        return AABB(Vector3f(0, 0, 0), Vector3f(-1, -1, -1));
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void SetForwardShadowVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    const int index = GetShadowBuiltinVectorIndex(name);
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}
}

bool SetupMainLightShadows(Camera& camera, CullingOutput& results, ShadowMapCache* cache,
                           GlobalShaderState& passContext)
{
    ResetShadowKeywords(passContext.keywords);
    GfxDevice* device = GetGfxDevice();
    const ActiveLights& lights = results.activeLights;
    if (device == nullptr || cache == nullptr || !lights.hasMainDirectionalLight || lights.lights.empty() ||
        !ShadowsSupported(true))
        return false;
    const ActiveLight& main = lights.lights[0];
    if (main.lightData == nullptr || main.lightData->m_Type != kForwardShadowDirectional || !main.hasShadows ||
        !main.castsShadowsInView)
        return false;
    const SharedLightData& light = *main.lightData;

    ShadowMapRecord* record = FindCachedShadowMap(*cache, light.m_Owner);
    if (record == nullptr)
    {
        ShadowMapJobHeader* job = PrepareShadowMapJob(results, 0, ReceiverBounds(results));
        if (job == nullptr)
            return false;
        RenderTexture* map = RenderShadowMap(*job, passContext);
        if (map != nullptr)
            AddCachedShadowMap(*cache, MakeShadowMapRecord(*job), light.m_Owner);
        ReleaseShadowMapJob(job);
        RenderTexture::SetActive(dynamic_cast<RenderTexture*>(camera.GetCurrentTargetTexture()));
        camera.SetupRenderWithCurrentState(passContext, 0);
        if (map == nullptr)
            return false;
        record = FindCachedShadowMap(*cache, light.m_Owner);
        if (record == nullptr)
            return false;
    }

    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    SetCascadeShaderConstants(values, record->worldToShadow, record->cascadeCount, record->splitDistances,
                              record->splitSpheres, passContext.keywords);
    const ShadowCullData& shadow = results.shadowCullData;
    const float fadeEnd = shadow.useSphereCulling != 0 ? shadow.shadowCullRadius : shadow.shadowDistance;
    SetForwardShadowVector(
        *device, "_LightShadowData",
        ComputeLightShadowData(camera.GetFar(), light.m_Shadows.m_Strength, shadow.shadowDistance, fadeEnd));
    SetForwardShadowVector(*device, "kestrum_ShadowFadeCenterAndType",
                           Vector4f(shadow.shadowCullCenter.x, shadow.shadowCullCenter.y, shadow.shadowCullCenter.z,
                                    shadow.useSphereCulling != 0 ? 1.0f : 0.0f));
    SetShadowKeywords(passContext.keywords, kForwardShadowDirectional, light.m_Shadows.m_Type, false,
                      SoftShadowsAllowed());
    passContext.properties.SetTexture(FastPropertyName(FastPropertyName::LookupOrRegister("_ShadowMapTexture")),
                                      record->shadowMap);
    return true;
}
