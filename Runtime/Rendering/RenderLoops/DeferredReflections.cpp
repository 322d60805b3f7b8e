/*
 * Collects the scene's reflections in a temporary texture and then combines them with the lit
 * image. RenderDeferredReflections fills the texture with the default reflection and blends the
 * cube probes over it, least important first; CompositeDeferredReflections draws the result over
 * the light buffer or the camera's target. Both share one material, pass 0 for the probes and pass
 * 1 for the composite, and draw nothing without it. Probes are limited by the stencil in the
 * camera target's depth surface, where a marked probe sets a bit and clears it again as it is
 * drawn. The returned texture is not released here.
 */
#include "Runtime/Rendering/RenderLoops/DeferredReflections.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxRenderStates.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int32_t kProbeRTFormatARGB2101010 = 8;
constexpr int32_t kProbePointFilterMode = 0;
constexpr float kProbeNearPlaneBias = 1.001f;
constexpr float kProbeFarPlaneBias = 0.999f;
constexpr float kProbeMinimumBlendDistance = 0.001f;
// Blend factors: replace, alpha blend, add (HDR) and multiply by the destination (LDR).
constexpr float kProbeBlendZero = 0.0f;
constexpr float kProbeBlendOne = 1.0f;
constexpr float kProbeBlendDstColor = 2.0f;
constexpr float kProbeBlendSrcAlpha = 5.0f;
constexpr float kProbeBlendOneMinusSrcAlpha = 10.0f;
constexpr uint8_t kProbeCompareEqual = 3;
constexpr uint8_t kProbeCompareLessEqual = 4;
constexpr uint8_t kProbeCompareGreater = 5;
constexpr uint8_t kProbeCompareAlways = 8;
constexpr uint8_t kProbeOpKeep = 0;
constexpr uint8_t kProbeOpZero = 1;
constexpr uint8_t kProbeOpInvert = 5;
constexpr int32_t kProbeCullFront = 1;
constexpr int32_t kProbeCullBack = 2;
constexpr uint8_t kProbeColorWritesOff = 0;
// The bit a pixel must already carry for a probe's box to light it; the box draws test it and
// leave it as it is.
constexpr uint32_t kProbeDrawnBit = 0x80;
// Belongs to one probe at a time: flipped by its marking, cleared by its draw.
constexpr uint32_t kProbeVolumeBit = 0x10;

GfxStencilState ProbeStencil(uint32_t readMask, uint32_t writeMask, uint8_t compare, uint8_t pass, uint8_t fail,
                             uint8_t depthFail)
{
    GfxStencilState state = {};
    state.enabled = 1;
    state.readMask = static_cast<uint8_t>(readMask);
    state.writeMask = static_cast<uint8_t>(writeMask);
    state.front = GfxStencilFace{compare, pass, fail, depthFail};
    state.back = state.front;
    return state;
}

// Depth writes stay off because the depth surface is the camera target's, and later probes test
// against it.
void SetProbeDepthAndCull(GfxDevice& device, uint8_t compare, int32_t cullMode)
{
    GfxDepthState depth = {};
    depth.depthWrite = 0;
    depth.depthFunction = compare;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterState raster = {};
    raster.cullMode = cullMode;
    device.SetRasterState(device.CreateRasterState(raster));
}

Mesh* GetProbeCubeMesh()
{
    static int32_t s_MeshID = 0;
    Mesh* mesh = PPtr<Mesh>(s_MeshID).Deref();
    if (mesh == nullptr)
    {
        mesh = dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetResource(Mesh::kClassID, "Cube.fbx"));
        s_MeshID = mesh != nullptr ? mesh->GetInstanceID() : 0;
    }
    return mesh;
}

// The squared half diagonal, which is enough for ordering boxes: size (2, 4, 4) gives 1 + 4 + 4 =
// 9.
float ProbeHalfSizeSquared(const ReflectionProbeInfo* probe)
{
    if (probe == nullptr)
        return 0.0f;
    const Vector3f half(std::fabs(probe->boxSize.x) * 0.5f, std::fabs(probe->boxSize.y) * 0.5f,
                        std::fabs(probe->boxSize.z) * 0.5f);
    return half.x * half.x + half.y * half.y + half.z * half.z;
}

ReflectionProbeSlot MakeProbeSlot(const Vector3f& centre, const Vector3f& extents, int32_t texture,
                                  const Vector4f& decode, const Vector3f& position, float boxProjection)
{
    ReflectionProbeSlot slot;
    slot.boxCentre = centre;
    slot.boxExtents = extents;
    slot.textureID = texture;
    slot.hdrDecode = decode;
    slot.probePosition = position;
    slot.boxProjection = boxProjection;
    return slot;
}

// The probe's box around every pixel it reaches: its pixels get the volume bit, no colour.
void MarkProbeVolume(const Matrix4x4f& box, Mesh* cube)
{
    Material* material = GetDefaultMaterial();
    if (material == nullptr || cube == nullptr)
        return;
    GfxDevice& device = *GetGfxDevice();
    const ShaderChannelAssignments* channels = material->SetPass(0, GetGlobalShaderState());
    // The bit flips for each face that fails the depth test, that is, lies behind the surface. For
    // a surface inside the box only the back face does, so the bit ends up set; for one in front
    // of the box both do and it flips back; for one behind the box neither does. This needs the
    // bit clear beforehand and no face cut off by a clip plane, which is why only boxes between
    // the planes are marked.
    device.SetStencilState(device.CreateStencilState(ProbeStencil(0xFF, kProbeVolumeBit, kProbeCompareAlways,
                                                                  kProbeOpKeep, kProbeOpKeep, kProbeOpInvert)),
                           static_cast<int32_t>(kProbeDrawnBit));
    GfxBlendState noColor = {};
    noColor.renderTargetWriteMask = kProbeColorWritesOff;
    device.SetBlendState(device.CreateBlendState(noColor));
    SetProbeDepthAndCull(device, kProbeCompareLessEqual, 0);
    if (channels != nullptr)
        DrawMeshWithObjectMatrix(*channels, *cube, box, -1);
}
}

// Puts the probes in drawing order, so whatever sorts last lands on top: lower importance first
// and, within one importance, bigger boxes first. With equal importance a cube of size 10 is drawn
// before one of size 2, which then shows over it. A null probe counts as importance 1 and size 0.
bool CompareReflectionProbes(const ReflectionProbeInfo* a, const ReflectionProbeInfo* b)
{
    const int32_t orderA = a != nullptr ? a->importance : 1;
    const int32_t orderB = b != nullptr ? b->importance : 1;
    if (orderA != orderB)
        return orderA < orderB;
    return ProbeHalfSizeSquared(a) > ProbeHalfSizeSquared(b);
}

// Made once and kept by id, so that a destroyed one is made again.
Material* GetDeferredReflectionsMaterial()
{
    static int32_t s_MaterialID = 0;
    GraphicsSettings* settings = GetGraphicsSettingsIfAny();
    // Mode 0 or a missing shader turns deferred reflections off: both entry points then return
    // without drawing.
    if (settings == nullptr || settings->m_DeferredReflections.m_Mode == 0 ||
        settings->m_DeferredReflections.m_Shader.Deref() == nullptr)
        return nullptr;
    Material* material = PPtr<Material>(s_MaterialID).Deref();
    settings->m_DeferredReflections.CreateMaterial(material, 1);
    s_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

RenderTexture* RenderDeferredReflections(RenderLoopContext& context, RenderTexture* cameraTarget, bool hdr)
{
    Material* material = GetDeferredReflectionsMaterial();
    if (material == nullptr)
        return nullptr;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // Tried in order: half floats, for HDR only, then the format above; ARGB32 is the last resort
    // and is taken without asking for support.
    const int32_t format = hdr && caps.supportsRenderTextureFormat[kRTFormatARGBHalf]    ? kRTFormatARGBHalf
                           : caps.supportsRenderTextureFormat[kProbeRTFormatARGB2101010] ? kProbeRTFormatARGB2101010
                                                                                         : kRTFormatARGB32;
    RenderTexture* reflections = GetTempRenderTexturePool().GetTemporary(
        static_cast<int32_t>(context.pixelRect.width), static_cast<int32_t>(context.pixelRect.height), kRTDepthNone,
        format, 0, kTempRTReadWriteLinear, 1);
    if (reflections != nullptr)
    {
        reflections->SetName("Deferred Reflections");
        reflections->SetFilterMode(kProbePointFilterMode);
        // A texture that cannot be created goes back to the pool and is then treated like one the
        // pool did not give.
        if (!reflections->Create())
        {
            GetTempRenderTexturePool().ReleaseTemporary(reflections);
            reflections = nullptr;
        }
    }
    if (reflections == nullptr)
    {
        WarningStringF("Failed to create RenderTexture with format %d", format);
        return nullptr;
    }
    SetRenderLoopTexture(context, kDeferredReflectionsSlot, reflections);

    GfxDevice& device = *GetGfxDevice();
    RenderSurfaceBase* color = reflections->GetColorSurface();
    RenderSurfaceBase* depth =
        cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    RenderTexture::SetActive(1, &color, depth, &reflections, 0, -1, 0);
    // Clears colour only: the depth and stencil bound here are the camera target's, and the probes
    // test against them.
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetWorldMirrored(false);
    ExecuteCameraEvent(context, kCameraEventReflectionsStart);

    Camera& camera = *context.camera;
    // Both planes are pulled slightly inwards, near 0.3 to 0.3003 and far 1000 to 999, so a volume
    // ending just short of a plane already counts as reaching it.
    const float nearPlane = camera.GetProjectionNear() * kProbeNearPlaneBias;
    const float farPlane = camera.GetProjectionFar() * kProbeFarPlaneBias;
    GlobalShaderState& passContext = GetGlobalShaderState();
    ShaderPropertySheet& sheet = passContext.properties;
    GfxStencilState offState = ProbeStencil(0xFF, 0xFF, kProbeCompareAlways, kProbeOpKeep, kProbeOpKeep, kProbeOpKeep);
    offState.enabled = 0;
    DeviceStencilState* off = device.CreateStencilState(offState);
    Mesh* cube = GetProbeCubeMesh();

    // The default reflection everywhere, under every probe.
    const ReflectionProbeManager* manager = GetReflectionProbeManager();
    const float inf = std::numeric_limits<float>::infinity();
    ReflectionProbeBlock block = {};
    block.blendWeight = 1.0f;
    // The manager's default block carries the device texture of the default reflection.
    const ReflectionProbeSlot fallback = manager != nullptr
                                             ? manager->GetDefaultReflectionBlock().slots[0]
                                             : MakeProbeSlot(Vector3f(0, 0, 0), Vector3f(inf, inf, inf),
                                                             static_cast<int32_t>(GetBlackCubeTextureID().value),
                                                             Vector4f(1, 1, 0, 0), Vector3f(0, 0, 0), 0.0f);
    // Only the texture and its decode values come from the fallback; infinite extents put every
    // pixel inside the box.
    block.slots[0] = MakeProbeSlot(Vector3f(0, 0, 0), Vector3f(inf, inf, inf), fallback.textureID, fallback.hdrDecode,
                                   Vector3f(0, 0, 0), 0.0f);
    // This slot describes no second probe: its last value carries the blend distance, 1 here and
    // the probe's own in the loop below.
    block.slots[1] = MakeProbeSlot(Vector3f(0, 0, 0), Vector3f(0, 0, 0), block.slots[0].textureID,
                                   block.slots[0].hdrDecode, Vector3f(0, 0, 0), 1.0f);
    SetReflectionProbeBlockProperties(device, block);
    sheet.SetFloat(FastPropertyName::Named("_LightAsQuad"), 1.0f);
    // One and zero replace what is there, so the default reflection becomes the base the probes
    // blend over.
    material->SetFloat(FastPropertyName::Named("_SrcBlend"), kProbeBlendOne);
    material->SetFloat(FastPropertyName::Named("_DstBlend"), kProbeBlendZero);
    const ShaderChannelAssignments* channels = material->SetPass(0, passContext);
    device.SetStencilState(off, 0);
    SetProbeDepthAndCull(device, kProbeCompareAlways, kProbeCullBack);
    DrawScreenRectangle(context, channels, 0.0f, 1.0f, 0.0f, 1.0f, nearPlane);

    if (manager != nullptr)
    {
        // A copy, so that sorting leaves the manager's own list alone. The stable sort keeps
        // probes that compare equal in the manager's order, which settles the one that ends on
        // top.
        dynamic_array<ReflectionProbeInfo*> probes(manager->GetProbes());
        std::stable_sort(probes.begin(), probes.end(), &CompareReflectionProbes);
        // Blended by alpha: where a probe gives alpha 0.25, three quarters of what lies under it
        // remain.
        material->SetFloat(FastPropertyName::Named("_SrcBlend"), kProbeBlendSrcAlpha);
        material->SetFloat(FastPropertyName::Named("_DstBlend"), kProbeBlendOneMinusSrcAlpha);
        const float* view = context.worldToCamera.m_Data;
        for (const ReflectionProbeInfo* probe : probes)
        {
            // Only cube probes have a texture to reflect (planar ones are rendered for themselves).
            if (probe == nullptr || probe->entryIndex < 0 ||
                static_cast<size_t>(probe->entryIndex) >= manager->GetCubeEntries().size())
                continue;
            const CubeProbeEntry& entry = manager->GetCubeEntries()[static_cast<size_t>(probe->entryIndex)];
            const float blend = probe->blendDistance;
            const Vector3f centre = GetProbeBoxCentre(*probe);
            const Vector3f extents = GetProbeBoxExtents(*probe);
            // The drawn box is wider than the probe's by the blend distance on each side: extents
            // 5 and blend 1 give a reach of 6 and a box 12 across. The shader still gets the plain
            // extents.
            const Vector3f reach = extents + Vector3f(blend, blend, blend);
            Matrix4x4f box;
            box.SetTranslate(centre);
            box.Scale(reach * 2.0f);
            block.slots[0] =
                MakeProbeSlot(centre, extents, entry.textureID, entry.hdrDecode, entry.position, entry.boxProjection);
            // A probe without blending passes 0.001, which keeps the distance above zero.
            block.slots[1] = MakeProbeSlot(Vector3f(0, 0, 0), Vector3f(0, 0, 0), entry.textureID, entry.hdrDecode,
                                           Vector3f(0, 0, 0), std::max(blend, kProbeMinimumBlendDistance));
            SetReflectionProbeBlockProperties(device, block);

            const float distance = -(view[2] * centre.x + view[6] * centre.y + view[10] * centre.z + view[14]);
            // The radius of a sphere around the widened box, valid from any viewing direction:
            // reach (2, 3, 6) gives 7.
            const float radius = Magnitude(reach);
            const float nearest = distance - radius;
            const float farthest = distance + radius;
            // With near 0.3 and far 999, depth 20 and radius 7 span 13 to 27, clear of both
            // planes, so the box is marked. Depth 5 spans -2 to 12 and crosses the near plane
            // alone, so the box is drawn unmarked. A sphere that crosses both planes gets a
            // full-screen quad instead of the box.
            const bool asQuad = nearest <= nearPlane && farthest >= farPlane;
            const bool marked = nearest > nearPlane && farthest < farPlane && cube != nullptr;
            sheet.SetFloat(FastPropertyName::Named("_LightAsQuad"), asQuad ? 1.0f : 0.0f);
            // Has to come before the SetPass below: marking sets the default material's pass and
            // switches colour off, and the reflection pass then brings its own states back.
            if (marked)
                MarkProbeVolume(box, cube);

            channels = material->SetPass(0, passContext);
            if (asQuad)
            {
                device.SetStencilState(off, 0);
                SetProbeDepthAndCull(device, kProbeCompareAlways, kProbeCullBack);
                DrawScreenRectangle(context, channels, 0.0f, 1.0f, 0.0f, 1.0f, nearPlane);
                continue;
            }
            // The near plane may cut the front faces away here, so the back faces are drawn
            // instead, where they lie behind the surface. Otherwise the front faces are drawn,
            // where they lie in front of it.
            const bool inside = nearest <= nearPlane;
            SetProbeDepthAndCull(device, inside ? kProbeCompareGreater : kProbeCompareLessEqual,
                                 inside ? kProbeCullFront : kProbeCullBack);
            // A marked probe needs both bits, 0x80 and 0x10, together 0x90, and zeroes 0x10 on
            // every outcome, so the next probe finds it clear; the write mask protects the other
            // bits. An unmarked one tests 0x80 alone and changes nothing.
            const GfxStencilState stencil =
                marked
                    ? ProbeStencil(kProbeDrawnBit | kProbeVolumeBit, kProbeVolumeBit, kProbeCompareEqual, kProbeOpZero,
                                   kProbeOpZero, kProbeOpZero)
                    : ProbeStencil(kProbeDrawnBit, 0xFF, kProbeCompareEqual, kProbeOpKeep, kProbeOpKeep, kProbeOpKeep);
            device.SetStencilState(device.CreateStencilState(stencil),
                                   static_cast<int32_t>(marked ? kProbeDrawnBit | kProbeVolumeBit : kProbeDrawnBit));
            if (channels != nullptr && cube != nullptr)
                DrawMeshWithObjectMatrix(*channels, *cube, box, -1);
        }
    }
    // Off before the end event, so that its commands do not inherit the last probe's stencil test.
    device.SetStencilState(off, 0);
    ExecuteCameraEvent(context, kCameraEventReflectionsEnd);
    return reflections;
}

void CompositeDeferredReflections(RenderLoopContext& context, RenderTexture* reflections, RenderTexture* lightBuffer,
                                  RenderTexture* cameraTarget, bool hdr)
{
    // Without the texture there is nothing to add (its creation already warned).
    Material* material = GetDeferredReflectionsMaterial();
    if (reflections == nullptr || material == nullptr || material->GetPassCount() < 2)
        return;
    GfxDevice& device = *GetGfxDevice();
    // The probe draws left their own factors in this shared material. HDR adds, so 0.2 onto 0.3
    // gives 0.5; otherwise source and destination are multiplied.
    material->SetFloat(FastPropertyName::Named("_SrcBlend"), hdr ? kProbeBlendOne : kProbeBlendDstColor);
    material->SetFloat(FastPropertyName::Named("_DstBlend"), hdr ? kProbeBlendOne : kProbeBlendZero);
    GlobalShaderState& passContext = GetGlobalShaderState();
    SetTexturePropertyWithDefaultScaleOffset(reflections, FastPropertyName::Named("_CameraReflectionsTexture"),
                                             passContext.properties);
    passContext.properties.SetFloat(FastPropertyName::Named("_LightAsQuad"), 1.0f);
    // Colour goes to the light buffer, else to the camera's target, else to whatever a null active
    // texture stands for.
    RenderTexture* target = lightBuffer != nullptr ? lightBuffer : cameraTarget;
    if (target != nullptr)
    {
        RenderSurfaceBase* color = target->GetColorSurface();
        RenderSurfaceBase* depth =
            cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
        RenderTexture::SetActive(1, &color, depth, &target, 0, -1, 0);
    }
    else
    {
        RenderTexture::SetActive(nullptr);
    }
    const ShaderChannelAssignments* channels = material->SetPass(1, passContext);
    // The quad covers the target whatever depth is bound, as each of its pixels passes the depth
    // test.
    SetProbeDepthAndCull(device, kProbeCompareAlways, kProbeCullBack);
    DrawScreenRectangle(context, channels, 0.0f, 1.0f, 0.0f, 1.0f, context.camera->GetNear() * kProbeNearPlaneBias);
}
