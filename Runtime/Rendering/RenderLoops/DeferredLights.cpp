/*
 * Lights the image by adding each listed light into the light buffer, tested against the camera
 * target's depth and stencil. RenderDeferredLights saves the device's matrices and wireframe mode,
 * draws the entries one by one between two camera events and puts the device back. For one entry,
 * RenderDeferredLight sets up the shadows, binds the light buffer again, plans the passes, marks
 * the light's volume in the stencil if the plan asks for it, and then draws. Light values reach
 * the shader through global properties, built-in parameters and one shared material, so they are
 * set anew for each light.
 */
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"

#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/ForwardLightConstants.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/DeferredLightPasses.h"
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <cmath>

namespace
{
constexpr int32_t kImmediateQuads = 2;
// Blend factors of the light passes: additive into an HDR buffer, multiplied into the LDR one,
// whose encoding stores light as its inverse.
constexpr float kBlendOne = 1.0f;
constexpr float kBlendDstColor = 2.0f;
constexpr float kBlendZero = 0.0f;
constexpr uint8_t kColorWritesOff = 0;
constexpr float kNearPlaneBias = 1.001f;
constexpr uint8_t kStencilCompareAlwaysOff = 8;

}

// The corner rays come from the camera, but the vertices go through a full-screen projection, so
// view and projection are replaced for the draw and put back after it. The depth only sets the
// rays' length; the vertices lie at z 0.
void DrawScreenRectangle(RenderLoopContext& context, const ShaderChannelAssignments* channels, float x0, float x1,
                         float y0, float y1, float depth)
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = *context.camera;
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    Vector3f rays[4];
    for (int i = 0; i < 4; ++i)
        rays[i] = camera.ViewportToCameraPoint(Vector3f(corners[i][0], corners[i][1], depth));
    LoadFullScreenOrtho(true, device, 0.0f, camera.GetFar());
    device.ImmediateBegin(kImmediateQuads, channels);
    for (int i = 0; i < 4; ++i)
    {
        device.ImmediateNormal(rays[i].x, rays[i].y, rays[i].z);
        device.ImmediateVertex(corners[i][0], corners[i][1], 0.0f);
    }
    device.ImmediateEnd();
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
}

namespace
{
// The light meshes, resolved once among the built-in resources and kept by instance ID.
Mesh* GetLightMesh(DeferredLightGeometry geometry)
{
    static const char* const kNames[] = {"", "icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"};
    static int32_t s_MeshIDs[4] = {};
    if (geometry == kLightGeometryScreenRectangle)
        return nullptr;
    // An ID of 0, or of a mesh since destroyed, gives null and leads to a new lookup. A failed
    // lookup stores 0, so the next call tries again.
    Mesh* mesh = PPtr<Mesh>(s_MeshIDs[geometry]).Deref();
    if (mesh == nullptr)
    {
        Object* resource = GetBuiltinResourceManager().GetResource(Mesh::kClassID, kNames[geometry]);
        mesh = dynamic_cast<Mesh*>(resource);
        s_MeshIDs[geometry] = mesh != nullptr ? mesh->GetInstanceID() : 0;
    }
    return mesh;
}

// The camera-space distance of the light's sphere from the camera along its view axis.
float ViewDepth(const RenderLoopContext& context, const Vector3f& point)
{
    // The matrix is stored by column, so these four elements form its third row, the camera-space
    // z. The camera looks down negative z, hence the minus: a point 5 units ahead has z -5 and
    // gives 5.
    const float* m = context.worldToCamera.m_Data;
    return -(m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]);
}

// Shared by the marking pass and the light passes, so that both rasterize the same shape. The
// caller has already set the pass and the render states.
void DrawLightGeometry(RenderLoopContext& context, const ActiveLight& light, const DeferredLightPasses& plan,
                       const ShaderChannelAssignments* channels)
{
    if (channels == nullptr)
        return;
    const SharedLightData& data = *light.lightData;
    if (plan.geometry == kLightGeometryScreenRectangle)
    {
        // The rectangle holds x, y, width and height: {0.25, 0.1, 0.5, 0.4} covers x from 0.25 to
        // 0.75 and y from 0.1 to 0.5.
        const float* r = light.screenRect;
        DrawScreenRectangle(context, channels, r[0], r[0] + r[2], r[1], r[1] + r[3],
                            context.camera->GetNear() * kNearPlaneBias);
        return;
    }
    // A built-in mesh that is missing draws nothing.
    Mesh* mesh = GetLightMesh(plan.geometry);
    if (mesh == nullptr)
        return;
    Matrix4x4f matrix;
    if (data.m_Type == kDeferredSpotLight)
    {
        // Half the cone's width at full range, from half the spot angle in radians: 90 degrees and
        // range 10 give 10 * tan(45 degrees) = 10.
        const float side = data.m_Range * std::tan(data.m_SpotAngle * 0.5f * 3.14159265f / 180.0f);
        matrix = data.GetLocalToWorld();
        matrix.Scale(Vector3f(side, side, data.m_Range));
    }
    else
    {
        matrix.SetTranslate(data.m_WorldPosition);
        matrix.Scale(Vector3f(data.m_Range, data.m_Range, data.m_Range));
    }
    DrawMeshWithObjectMatrix(*channels, *mesh, matrix, -1);
}

// Called after SetPass, so that these states replace the pass's own. Depth is tested but not
// written, since later lights need the scene's depth. With colorWrites true the blend state is not
// touched and the pass's blending stays.
void SetStates(GfxDevice& device, const GfxStencilState& stencil, int32_t reference, uint8_t depthCompare,
               int32_t cullMode, bool colorWrites)
{
    device.SetStencilState(device.CreateStencilState(stencil), reference);
    GfxDepthState depth = {};
    depth.depthWrite = 0;
    depth.depthFunction = depthCompare;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterState raster = {};
    raster.cullMode = cullMode;
    device.SetRasterState(device.CreateRasterState(raster));
    if (!colorWrites)
    {
        GfxBlendState blend = {};
        blend.renderTargetWriteMask = kColorWritesOff;
        device.SetBlendState(device.CreateBlendState(blend));
    }
}

// Marks the pixels whose surface lies inside the light's volume (the volume's front faces in
// front of them and its back faces behind) with the volume bit, writing no colour.
bool MarkLightVolumeStencil(RenderLoopContext& context, const ActiveLight& light, const DeferredLightPasses& plan)
{
    Material* material = GetDefaultMaterial();
    if (material == nullptr)
        return false;
    GlobalShaderState& passContext = GetGlobalShaderState();
    const ShaderChannelAssignments* channels = material->SetPass(0, passContext);
    // A default material without a usable pass marks nothing.
    if (channels == nullptr)
        return false;
    GfxDevice& device = *GetGfxDevice();
    // Cull mode 0 draws both faces, as the marking depends on how the surface lies to the front
    // faces and to the back ones.
    SetStates(device, plan.markStencil, plan.markReference, kDeferredCompareLessEqual, 0, false);
    DrawLightGeometry(context, light, plan, channels);
    return true;
}

void SetLightProperties(const SharedLightData& data, bool asQuad)
{
    // A range of zero or less counts as 1, so the inverse square below never divides by a zero
    // range; range 10 puts 0.01 into w.
    const float range = data.m_Range > 0.0f ? data.m_Range : 1.0f;
    const Vector3f& p = data.m_WorldPosition;
    const float* axes = data.GetLocalToWorld().m_Data;
    GlobalShaderState& passContext = GetGlobalShaderState();
    ShaderPropertySheet& sheet = passContext.properties;
    sheet.SetVector(FastPropertyName::Named("_LightPos"), Vector4f(p.x, p.y, p.z, 1.0f / (range * range)), 0);
    // The third column is the light's z axis in world space, with w 0 because it is a direction.
    sheet.SetVector(FastPropertyName::Named("_LightDir"), Vector4f(axes[8], axes[9], axes[10], 0.0f), 0);
    const ColorRGBAf& color = data.GetFinalColor();
    sheet.SetVector(FastPropertyName::Named("_LightColor"), Vector4f(color.r, color.g, color.b, color.a), 0);
    sheet.SetFloat(FastPropertyName::Named("_LightAsQuad"), asQuad ? 1.0f : 0.0f);
    SetLightKeywords(data, passContext);
}

// "_LightMatrix0": where a world point falls in the light's cookie or attenuation space.
void SetDeferredLightMatrix(const SharedLightData& data)
{
    static int s_Index = -1;
    if (s_Index < 0)
        FindBuiltinMatrixParam("_LightMatrix0", &s_Index);
    if (s_Index < 0)
        return;
    Matrix4x4f matrix;
    if (data.m_Type == kDeferredPointLight)
    {
        matrix = data.m_WorldToLocal;
    }
    else if (data.m_Type == kDeferredDirectionalLight)
    {
        // A cookie of size 10 maps local x from -5 to 5 onto 0 to 1, with the light's axis at 0.5.
        // Size 0 gives a zero scale instead of a division by zero, so every point lands on 0.5.
        const float inverseSize = data.m_CookieSize != 0.0f ? 1.0f / data.m_CookieSize : 0.0f;
        matrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        matrix.Scale(Vector3f(inverseSize, inverseSize, 0.0f));
        matrix *= data.m_WorldToLocal;
    }
    else if (data.m_Type == kDeferredSpotLight)
    {
        Matrix4x4f perspective;
        // The perspective looks down negative z but the light shines along positive z, so w comes
        // out negative; the -0.5 scale makes up for that sign in the division by w. At 90 degrees
        // a point on the axis lands on 0.5 and one with x equal to z on 1.
        perspective.SetPerspective(data.m_SpotAngle, 1.0f, 0.0f, data.m_Range);
        matrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        matrix.Scale(Vector3f(-0.5f, -0.5f, 1.0f));
        matrix *= perspective;
        matrix *= data.m_WorldToLocal;
    }
    else
    {
        return;
    }
    GetGfxDevice()->GetBuiltinParamValues().SetMatrixParam(s_Index, matrix);
}

// The light's cookie, else the scene's default spot cookie, and the attenuation ramp.
void SetLightTextures(Material& material, const SharedLightData& data)
{
    Texture* cookie = data.HasCookie() ? dynamic_cast<Texture*>(data.m_Cookie.Deref()) : nullptr;
    if (cookie == nullptr)
        if (const RenderSettings* settings = GetRenderSettingsIfAny())
            cookie = dynamic_cast<Texture*>(settings->GetSpotCookie().Deref());
    if (cookie != nullptr)
        material.SetTexture(FastPropertyName::Named("_LightTexture0"), cookie);
    if (Texture2D* attenuation = GetAttenuationTexture())
        material.SetTexture(FastPropertyName::Named("_LightTextureB0"), attenuation);
}

// Tests the bounding sphere, so it can also report a volume that itself stays clear of the plane.
// A centre at depth 5 with radius 4.8 starts at 0.2 and reaches a near plane at 0.3; touching
// counts too.
bool ReachesNearPlane(const RenderLoopContext& context, const ActiveLight& light)
{
    return ViewDepth(context, light.sphereCenter) - light.sphereRadius <= context.camera->GetNear();
}

bool ReachesFarPlane(const RenderLoopContext& context, const ActiveLight& light)
{
    return ViewDepth(context, light.sphereCenter) + light.sphereRadius >= context.camera->GetFar();
}

}

// The entry's light and its lightData, step.material and step.layerStencil must be set. The order
// matters: shadows change the render target, so they come before the binding, and the marking
// writes the stencil that the light passes then test.
void RenderDeferredLight(RenderLoopContext& context, DeferredLightEntry& entry, const DeferredLightingStep& step)
{
    const ActiveLight& light = *entry.light;
    const SharedLightData& data = *light.lightData;
    Material& material = *step.material;
    // Set only when the shadow map is not kept for later draws. The passes below sample the map,
    // so it is given back after the last one.
    RenderTexture* shadowToRelease = nullptr;
    SetupDeferredLightShadows(context, entry, material, step.anyForwardReceiver, shadowToRelease);
    // Shadow maps drew into targets of their own.
    BindDeferredLightTarget(step.lightBuffer, step.cameraTarget);

    // The plane tests are made for point and spot lights only; for other types both flags stay
    // false.
    const bool local = data.m_Type == kDeferredPointLight || data.m_Type == kDeferredSpotLight;
    const bool reachesNear = local && ReachesNearPlane(context, light);
    const bool reachesFar = local && ReachesFarPlane(context, light);
    const uint32_t layerBits = GetLightStencilBits(static_cast<uint32_t>(light.cullingMask), *step.layerStencil);
    DeferredLightPasses plan = PlanDeferredLightPasses(data.m_Type, GetDeferredLightmapClass(data), reachesNear,
                                                       reachesFar, light.screenRect[3], layerBits);
    // Unmarked pixels would stay unlit: without the marking pass the light covers its rectangle.
    if (plan.markVolume && !MarkLightVolumeStencil(context, light, plan))
        plan = PlanDeferredLightPasses(data.m_Type, GetDeferredLightmapClass(data), true, true, light.screenRect[3],
                                       layerBits);
    // Set after the marking, as a failed marking replaces the plan and asQuad has to match the
    // geometry that gets drawn.
    SetLightProperties(data, plan.asQuad);
    SetDeferredLightMatrix(data);
    SetLightTextures(material, data);

    GfxDevice& device = *GetGfxDevice();
    if (step.setBlend)
    {
        // In HDR 0.2 onto 0.3 gives 0.5; otherwise source and destination are multiplied, so 0.5
        // onto 0.5 gives 0.25. The factors are material values and go in before SetPass applies
        // them.
        material.SetFloat(FastPropertyName::Named("_SrcBlend"), step.hdr ? kBlendOne : kBlendDstColor);
        material.SetFloat(FastPropertyName::Named("_DstBlend"), step.hdr ? kBlendOne : kBlendZero);
    }
    const Vector4f& fade = step.shadowFade;
    for (int i = 0; i < plan.passCount; ++i)
    {
        // The second pass of a two-pass light lights the lightmapped pixels as they fade out of
        // the baked shadows; every other pass takes no distance fade.
        const bool fades = plan.lightmapClass > 0 && i > 0;
        const float fadeZ = fades ? fade.z : 0.0f;
        const float fadeW = fades ? fade.w : 0.0f;
        SetDeferredBuiltinVector("kestrum_LightmapFade", Vector4f(fade.x, fade.y, fadeZ, fadeW));
        // The first value is the light left in full shadow: strength 0.8 leaves 0.2. Both vectors
        // are set again for each pass because their last two values can differ between passes.
        SetDeferredBuiltinVector("_LightShadowData", Vector4f(1.0f - data.m_Shadows.m_Strength, fade.y, fadeZ, fadeW));
        const ShaderChannelAssignments* channels = material.SetPass(step.pass, GetGlobalShaderState());
        // The passes share stencil state, depth compare and culling; only the stencil reference
        // tells their pixels apart.
        SetStates(device, plan.passStencil, plan.passReferences[i], plan.depthCompare, plan.cullMode, true);
        DrawLightGeometry(context, light, plan, channels);
    }
    if (shadowToRelease != nullptr)
        GetTempRenderTexturePool().ReleaseTemporary(shadowToRelease);
}

void RenderDeferredLights(RenderLoopContext& context, dynamic_array<DeferredLightEntry>& lights,
                          RenderTexture* cameraTarget, RenderTexture* const (&gbuffer)[kGBufferTargetCount],
                          const LayerStencilMap& layerStencil, bool hdr, const Vector4f& shadowFade,
                          bool anyForwardReceiver)
{
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& passContext = GetGlobalShaderState();
    if (gbuffer[2] != nullptr)
    {
        SetTexturePropertyWithDefaultScaleOffset(gbuffer[2], FastPropertyName::Named("_CameraNormalsTexture"),
                                                 passContext.properties);
        SetTexturePropertyWithDefaultScaleOffset(gbuffer[2], FastPropertyName::Named("_LastCameraNormalsTexture"),
                                                 passContext.properties);
    }
    // Wireframe would draw only the edges of the quads and volumes, leaving the pixels between
    // them unlit.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetWorldMirrored(false);
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);

    // The lights add up in the light buffer, tested against the depth the G-buffer pass wrote.
    DeferredLightingStep step;
    step.material = GetDeferredShadingMaterial();
    step.setBlend = true;
    step.hdr = hdr;
    step.layerStencil = &layerStencil;
    step.shadowFade = shadowFade;
    step.anyForwardReceiver = anyForwardReceiver;
    step.lightBuffer = gbuffer[kGBufferLightBuffer];
    step.cameraTarget = cameraTarget;
    // Bound before the start event, so that commands hooked there draw into the light buffer.
    if (step.lightBuffer != nullptr)
        BindDeferredLightTarget(step.lightBuffer, cameraTarget);

    ExecuteCameraEvent(context, kCameraEventLightingStart);
    // Without a material or a light buffer no light is drawn, but both events still run and the
    // state is still reset.
    if (step.material != nullptr && step.lightBuffer != nullptr)
        for (DeferredLightEntry& entry : lights)
            RenderDeferredLight(context, entry, step);
    // The keywords are global: left on, the last light's shadow variant would carry over into
    // later draws.
    ResetShadowKeywords(passContext.keywords);
    device.SetStencilState(CreateDeferredStencilOff(device), 0);
    ExecuteCameraEvent(context, kCameraEventLightingEnd);

    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    device.SetWireframe(wireframe);
}

void BindDeferredLightTarget(RenderTexture* lightBuffer, RenderTexture* cameraTarget)
{
    GfxDevice& device = *GetGfxDevice();
    // Taken from the camera's target even when colour goes elsewhere, as it holds the depth and
    // stencil the lights are tested against.
    RenderSurfaceBase* depth =
        cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    if (lightBuffer == nullptr)
    {
        RenderTexture::SetActive(cameraTarget);
        return;
    }
    RenderSurfaceBase* color = lightBuffer->GetColorSurface();
    RenderTexture::SetActive(1, &color, depth, &lightBuffer, 0, -1, 0);
}

DeviceStencilState* CreateDeferredStencilOff(GfxDevice& device)
{
    // The enabled field stays 0 from this initialisation, which is what turns the stencil off.
    GfxStencilState off = {};
    off.readMask = off.writeMask = 0xFF;
    off.front = GfxStencilFace{kStencilCompareAlwaysOff, 0, 0, 0};
    off.back = off.front;
    return device.CreateStencilState(off);
}
