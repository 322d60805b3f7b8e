#include "Runtime/Rendering/Shadows/ScreenSpaceShadows.h"

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"
#include "Runtime/Rendering/Shadows/ScreenSpaceShadowShader.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

namespace
{
constexpr int32_t kCollectMaterialHideFlags = 61;
constexpr int32_t kCollectSoftShadowType = 2;
constexpr int32_t kSoftCollectShaderLevel = 30;

// The collection material, made on first use and kept for the process (made again when its shader
// was replaced); null while no collection shader can be had.
Material* CollectMaterial()
{
    static int32_t instanceID = 0;
    Shader* shader = FindHiddenShader(kCollectShadowsShaderName, kCollectShadowsShaderSource);
    if (shader == nullptr)
        return nullptr;
    if (Object* cached = InstanceIDToObject(instanceID))
    {
        auto* material = static_cast<Material*>(cached);
        if (material->GetShaderInstanceID() == shader->GetInstanceID())
            return material;
    }
    Material* material = Material::CreateNew(shader->GetInstanceID(), kCollectMaterialHideFlags);
    instanceID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Looked up at each use: the name registry may be built anew between renders.
FastPropertyName CollectShadowMapName()
{
    return FastPropertyName::Named("_ShadowMapTexture");
}

class CollectSavedMatrices
{
public:
    explicit CollectSavedMatrices(GfxDevice& device)
        : m_Device(device),
          m_World(device.GetWorldMatrix()),
          m_View(device.GetViewMatrix()),
          m_Projection(device.GetProjectionMatrix())
    {
    }
    ~CollectSavedMatrices()
    {
        m_Device.SetWorldMatrix(m_World);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetProjectionMatrix(m_Projection);
    }
    CollectSavedMatrices(const CollectSavedMatrices&) = delete;
    CollectSavedMatrices& operator=(const CollectSavedMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};
}

int32_t ChooseCollectSubShader(const Vellumor::RuntimeShader& shader, int32_t shadowType, bool softAllowed,
                               int32_t capabilityLevel)
{
    if (shadowType != kCollectSoftShadowType || !softAllowed || capabilityLevel < kSoftCollectShaderLevel)
        return 0;
    const int32_t key = ShaderTagRegistry::GetTagID("ShadowmapFilter");
    const int32_t value = ShaderTagRegistry::GetTagID("PCF_5x5");
    for (int32_t i = 0; i < shader.GetSubShaderCount(); ++i)
        if (shader.GetSubShader(i).GetTag(key) == value)
            return i;
    return 0;
}

RenderTexture* CollectScreenSpaceShadows(Camera& camera, const SharedLightData& light, RenderTexture* shadowMap,
                                         int32_t shadowType, GlobalShaderState& passContext)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || shadowMap == nullptr || camera.GetDepthTexture() == nullptr)
        return nullptr;
    Material* material = CollectMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || !shader->IsSupported() || runtime->GetSubShaderCount() == 0)
        return nullptr;

    RenderTexture* mask =
        GetTempRenderTexturePool().GetTemporary(-1, -1, kRTDepthNone, kRTFormatARGB32, 0, kTempRTReadWriteLinear, 1);
    if (mask == nullptr)
        return nullptr;
    mask->SetName(kScreenSpaceShadowMapName);

    // The shadow map is read the way a receiver of the light reads it directly.
    const ShaderKeywordMask keywords = passContext.keywords;
    SetShadowKeywords(passContext.keywords, kShadowLightDirectional, shadowType, false, false);
    RenderTexture::SetActive(mask);
    device->Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0);
    const CameraCommandBuffers& events = light.GetCommandBuffers();
    bool drawn = false;
    {
        const CollectSavedMatrices saved(*device);
        LoadFullScreenOrtho(false, *device, -1.0f, 100.0f);
        material->SetTexture(CollectShadowMapName(), shadowMap);
        events.Execute(kLightEventShadowMaskStart, passContext);
        const int32_t subShader =
            ChooseCollectSubShader(*runtime, shadowType, SoftShadowsAllowed(), GetGraphicsCaps().capabilityLevel);
        if (const ShaderChannelAssignments* channels = material->SetPass(0, passContext, subShader))
        {
            // The view ray to the far plane, in view space with +z ahead, at each corner.
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            Matrix4x4f toView;
            MultiplyMatrices4x4(flip, camera.GetWorldToCameraMatrix(), toView);
            const float farClip = camera.GetFar();
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            device->ImmediateBegin(kPrimitiveQuads, channels);
            for (const auto& corner : corners)
            {
                const Vector3f far = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], farClip));
                const Vector4f ray = MultiplyHomogeneous(toView, Vector4f(far.x, far.y, far.z, 1.0f));
                device->ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
                device->ImmediateNormal(ray.x, ray.y, ray.z);
                device->ImmediateVertex(corner[0], corner[1], 0.1f);
            }
            device->ImmediateEnd();
            drawn = true;
        }
        material->SetTexture(CollectShadowMapName(), nullptr);
    }
    if (!drawn)
    {
        passContext.keywords = keywords;
        GetTempRenderTexturePool().ReleaseTemporary(mask);
        return nullptr;
    }
    // In stereo the second eye still needs the map.
    if (!camera.IsStereoEnabled())
        GetTempRenderTexturePool().ReleaseTemporary(shadowMap);
    SetShadowKeywords(passContext.keywords, kShadowLightDirectional, shadowType, true, SoftShadowsAllowed());
    events.Execute(kLightEventShadowMaskEnd, passContext);
    return mask;
}
