/*
 * Draws a camera's opaque objects by deferred shading: surfaces first go into a set of G-buffer
 * textures, then reflections and lights are added to the light buffer, which without HDR a final
 * pass decodes into the camera target. DeferredShadingRenderLoop is the entry, registered by the
 * install function, and runs the stages in a fixed order because each one reads what an earlier
 * one bound or published. DrawOpaqueListPass does the G-buffer drawing, hands objects without a
 * deferred subshader to the forward list, and collects the bounds of shadow receivers for the
 * light list. The stages share the G-buffer array, the render loop's texture slots, the global
 * shader properties and the currently bound render targets. With HDR the camera target itself is
 * the light buffer, so the final pass is skipped and just its camera events run.
 */
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxRenderStates.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/Lighting/ForwardLightSelection.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/DeferredCameraTargets.h"
#include "Runtime/Rendering/RenderLoops/DeferredLightShadows.h"
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"
#include "Runtime/Rendering/RenderLoops/DeferredReflections.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPropertyCaches.h"
#include "Runtime/Rendering/RenderLoops/ReplacementAndDepthPasses.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// 10-bit colour with 2-bit alpha: finer normals where the device can render it.
constexpr int32_t kRTFormatARGB2101010 = 8;
constexpr uint32_t kClearFlagsNothing = 4;
constexpr uint32_t kDepthTexturePass = 1;
constexpr uint32_t kStencilCompareAlways = 8;
constexpr uint8_t kStencilReplace = 2;
constexpr uint8_t kStencilKeep = 0;
// Render-target binding flags: keep what is there (nothing cleared), and the HDR target.
constexpr uint32_t kTargetFlagsKeep = 4;
constexpr uint32_t kTargetFlagsClear = 12;
// The deferred shading shader's passes: 0 lights, 1 the light buffer's decoding.
constexpr int32_t kDeferredShadingPassCount = 2;
constexpr int32_t kFinalPass = 1;
// Handed to the deferred shading shader as _StencilNonBackground by RenderDeferredFinalPass; 128
// is the top bit of an 8-bit stencil value.
constexpr int32_t kStencilNonBackground = 128;
// These textures have the size of the camera's pixel rectangle and are meant to be read texel for
// texel; filtering would mix the normals or depths of neighbouring surfaces.
constexpr int32_t kPointFilterMode = 0;
// Shadow maps cover a little more than the receivers, so their edges stay inside.
constexpr float kReceiverBoundsPadding = 0.01f;
// Hidden and never saved.
constexpr int32_t kDepthNormalsMaterialHideFlags = 61;

// A camera-sized temporary without depth; null when the pool cannot make it.
RenderTexture* TakeGBufferTarget(const RenderLoopContext& context, int32_t colorFormat, int32_t readWrite)
{
    // The casts drop any fraction, so a rectangle 1919.6 wide gives a 1919 wide texture. No depth
    // is asked for because the G-buffer is drawn against the camera's own depth surface.
    RenderTexture* texture = GetTempRenderTexturePool().GetTemporary(static_cast<int32_t>(context.pixelRect.width),
                                                                     static_cast<int32_t>(context.pixelRect.height),
                                                                     kRTDepthNone, colorFormat, 0, readWrite, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Deferred GBuffer");
    texture->SetFilterMode(kPointFilterMode);
    return texture;
}

// Fills all four entries, some of them possibly null when the pool fails. With HDR the last entry
// is the camera target itself, so lighting accumulates there directly; otherwise it is a temporary
// that the final pass reads.
void MakeGBufferTargets(RenderLoopContext& context, RenderTexture* cameraTarget, bool hdr,
                        RenderTexture* (&gbuffer)[kGBufferTargetCount])
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // The first two targets are linear only where the device supports it, while the normals and
    // the light buffer always ask for linear, since their values must not be bent by a colour
    // conversion.
    const int32_t albedoReadWrite = caps.hasLinearGBufferTargets ? kTempRTReadWriteLinear : 0;
    const int32_t normalsFormat =
        caps.supportsRenderTextureFormat[kRTFormatARGB2101010] ? kRTFormatARGB2101010 : kRTFormatARGB32;
    gbuffer[0] = TakeGBufferTarget(context, kRTFormatARGB32, albedoReadWrite);
    gbuffer[1] = TakeGBufferTarget(context, kRTFormatARGB32, albedoReadWrite);
    gbuffer[2] = TakeGBufferTarget(context, normalsFormat, kTempRTReadWriteLinear);
    gbuffer[3] = hdr ? cameraTarget : TakeGBufferTarget(context, normalsFormat, kTempRTReadWriteLinear);
    for (int i = 0; i < kGBufferTargetCount; ++i)
    {
        // The camera's own target stays the camera's; only the temporaries go back to the pool.
        if (!(hdr && i == kGBufferLightBuffer))
            SetRenderLoopTexture(context, kGBufferFirstSlot + i, gbuffer[i]);
    }
}

// Binds the four colour targets together with the camera's depth surface, so whatever is drawn
// later against the camera sees the depth and stencil left by the G-buffer pass.
void BindGBufferTargets(RenderLoopContext& context, RenderTexture* cameraTarget, bool hdr,
                        RenderTexture* (&gbuffer)[kGBufferTargetCount])
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = *context.camera;
    if (hdr)
    {
        RenderTexture::SetActive(cameraTarget);
        device.Clear(kGfxClearColor, camera.GetBackgroundColor(), 1.0f, 0);
    }
    // A target that could not be made keeps its place as a null surface, so the other targets stay
    // at the output index the shaders write to.
    RenderSurfaceBase* colors[kGBufferTargetCount];
    for (int i = 0; i < kGBufferTargetCount; ++i)
        colors[i] = gbuffer[i] != nullptr ? gbuffer[i]->GetColorSurface() : nullptr;
    // A camera that clears nothing keeps its depth and stencil, and just the colours are cleared
    // here. Any other camera also gets depth 1 and stencil 0.
    const bool keep = camera.GetClearFlags() == kClearFlagsNothing;
    RenderTexture::SetActive(kGBufferTargetCount, colors, CameraDepthSurface(cameraTarget), gbuffer, 0, -1,
                             keep ? kTargetFlagsKeep : kTargetFlagsClear);
    device.Clear(keep ? kGfxClearColor : kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
}

// Whether the node lies entirely beyond the shadow distance, seen along the camera's view axis.
bool IsBeyondShadows(const RenderLoopContext& context, const RenderObjectData& object, float shadowDistance)
{
    // Cheap way out: when the centre is within the distance, some part of the box is too, so the
    // extent need not be projected.
    if (object.cameraDepth <= shadowDistance)
        return false;
    // Elements 2, 6 and 10 are the view matrix's depth row; their absolute values weighted by the
    // extents give the box's half-length along the view axis. With a centre depth of 60, a
    // half-length of 5 and a shadow distance of 50, the nearest point is 55 and the object is
    // beyond; a half-length of 15 gives 45 and it is not.
    const float* m = context.worldToCamera.m_Data;
    const Vector3f& e = object.node->worldAABB.m_Extent;
    const float nearest = object.cameraDepth - (std::fabs(m[2]) * e.x + std::fabs(m[6]) * e.y + std::fabs(m[10]) * e.z);
    return nearest > shadowDistance;
}

// The subshader the render path draws the object with, chosen once and kept in the entry.
int32_t ChooseDeferredSubShader(RenderObjectData& object, int32_t renderPath)
{
    // Returns -1 when the object has no runtime shader, the path has no subshader, or the index is
    // out of range; DrawOpaqueListPass takes each of these as "not deferred".
    const Vellumor::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    // An index already stored in the entry is used without looking at renderPath, so an entry
    // settled for one path keeps that choice if it is passed in with another.
    int32_t chosen = object.subShaderIndex & RenderObjectData::kSubShaderIndexMask;
    if (chosen == RenderObjectData::kSubShaderNotChosen)
    {
        // A path without a subshader returns before anything is stored. The entry then still says
        // "not chosen" when it is copied to the forward list, which leaves the choice open there.
        chosen = runtime->renderPathSubShader[renderPath];
        if (chosen < 0)
            return -1;
        // The field also carries the mirrored-scale bit, which has to survive the write because
        // DrawOpaqueListPass reads it right afterwards.
        object.subShaderIndex = static_cast<uint16_t>((object.subShaderIndex & RenderObjectData::kOddNegativeScaleBit) |
                                                      (chosen & RenderObjectData::kSubShaderIndexMask));
    }
    return chosen < runtime->GetSubShaderCount() ? chosen : -1;
}

// What the G-buffer pass sets before a run of draws; equal states keep their batch.
struct GBufferDrawState
{
    Material* material = nullptr;
    Shader* shader = nullptr;
    int32_t subShaderIndex = -1;
    uint32_t lightmapIndices = 0xFFFFFFFFu;
    float lodFade = -1.0f;
    bool mirrored = false;

    bool operator==(const GBufferDrawState& other) const = default;
};

// Both probes black with the default decode values, reaching everywhere.
ReflectionProbeBlock BlackReflectionProbes()
{
    ReflectionProbeBlock block;
    ClearReflectionProbeBlock(block);
    const float infinity = std::numeric_limits<float>::infinity();
    for (ReflectionProbeSlot& slot : block.slots)
    {
        slot.boxExtents = Vector3f(infinity, infinity, infinity);
        slot.textureID = static_cast<int32_t>(GetBlackCubeTextureID().value);
        slot.hdrDecode = GetTextureHDRDecode(nullptr, 1.0f);
    }
    return block;
}

void PublishTexture(ShaderPropertySheet& sheet, const char* name, const RenderTexture* texture)
{
    // A target that could not be made is published as null, so shaders sample nothing stale.
    SetTexturePropertyWithDefaultScaleOffset(texture, FastPropertyName::Named(name), sheet);
}

void PublishDepthTexture(ShaderPropertySheet& sheet, const RenderTexture* depth)
{
    // Both names get the same texture, so shaders that read either one see this camera's depth.
    PublishTexture(sheet, "_CameraDepthTexture", depth);
    PublishTexture(sheet, "_LastCameraDepthTexture", depth);
}

void PublishGBuffer(ShaderPropertySheet& sheet, RenderTexture* const (&gbuffer)[kGBufferTargetCount])
{
    static const char* const kNames[kGBufferTargetCount] = {"_CameraGBufferTexture0", "_CameraGBufferTexture1",
                                                            "_CameraGBufferTexture2", "_CameraGBufferTexture3"};
    for (int i = 0; i < kGBufferTargetCount; ++i)
        PublishTexture(sheet, kNames[i], gbuffer[i]);
}

}

// Adds the depth of objects the G-buffer pass skipped to the camera's depth, so that a depth
// texture taken afterwards contains them. It must run after the G-buffer pass, which fills
// forwardOnly, and before CreateDeferredDepthTexture.
void RenderForwardObjectsIntoDepth(RenderTexture* cameraTarget, RenderObjectList& forwardOnly, RenderTexture* gbuffer0,
                                   bool cameraWantsDepth)
{
    if (forwardOnly.empty() || gbuffer0 == nullptr)
        return;
    dynamic_array<RenderObjectData> kept(MemoryLabel::TempAlloc);
    // A guess at the usual share of kept objects, not a limit; push_back grows the array when more
    // qualify.
    kept.reserve(forwardOnly.size() / 4 + 1);
    for (size_t i = 0; i < forwardOnly.size(); ++i)
    {
        const RenderObjectData& object = forwardOnly[i];
        const Vellumor::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        const bool forward = runtime != nullptr && runtime->renderPathSubShader[Vellumor::kRenderPathForward] >= 0;
        // If the camera asked for a depth texture, every object is needed in it. Otherwise just
        // the objects that have a forward subshader and receive shadows matter.
        if (cameraWantsDepth || (forward && object.node->renderer->GetReceiveShadows() != 0))
            kept.push_back(object);
    }
    if (kept.empty())
        return;
    GfxDevice& device = *GetGfxDevice();
    RenderSurfaceBase* color = gbuffer0->GetColorSurface();
    // The keep flags leave the first G-buffer texture and the depth already drawn intact; these
    // draws add to them.
    RenderTexture::SetActive(1, &color, CameraDepthSurface(cameraTarget), &gbuffer0, 0, -1, kTargetFlagsKeep);
    // The bias is global device state, so it must go back to zero after the draws or everything
    // drawn later would be shifted too.
    device.SetGlobalDepthBias(1.0f, 0.0f);
    RenderObjectList list(kept.data(), kept.size(), kept.size(), MemoryLabel::TempAlloc);
    RenderDepthFromList(list, ReplacementRequest(), true, GetGlobalShaderState());
    device.SetGlobalDepthBias(0.0f, 0.0f);
}

ColorRGBAf DeferredAmbientColor(const ColorRGBAf& ambient, bool linear)
{
    // In gamma space the colour is passed through. In linear space red, green and blue are
    // converted, so 0.5 becomes about 0.21, while alpha is not a colour and stays as it is.
    if (!linear)
        return ambient;
    return ColorRGBAf(GammaToLinearSpace(ambient.r), GammaToLinearSpace(ambient.g), GammaToLinearSpace(ambient.b),
                      ambient.a);
}

void SetDeferredBuiltinVector(const char* name, const Vector4f& value)
{
    // A name without a built-in index gives a negative number, and the value is then dropped
    // silently.
    const int index = GetShadowBuiltinVectorIndex(name);
    if (index >= 0)
        GetGfxDevice()->GetBuiltinParamValues().SetVectorParam(index, value);
}

// Returns a view-sized depth and normals texture, or null when the shader, the material or the
// texture is not to be had. The blit is given no source texture, so the material depends on the
// shader globals: call this after the depth and G-buffer textures have been published.
RenderTexture* RenderDepthNormalsFromGBuffer(RenderLoopContext& context)
{
    static int32_t s_MaterialID = 0;
    // The material is remembered by id rather than by pointer. An id of 0, or one whose material
    // has been destroyed, yields null here and the material is made again.
    Material* material = PPtr<Material>(s_MaterialID).Deref();
    if (material == nullptr)
    {
        const ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-CombineDepthNormals") : nullptr;
        if (shader == nullptr)
            return nullptr;
        material = Material::CreateMaterial(shader, kDepthNormalsMaterialHideFlags);
        s_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
        if (material == nullptr)
            return nullptr;
    }
    RenderTexture* texture = GetTempRenderTexturePool().GetTemporary(
        static_cast<int32_t>(context.pixelRect.width), static_cast<int32_t>(context.pixelRect.height), kRTDepthNone,
        kRTFormatARGB32, 0, kTempRTReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Camera DepthNormals");
    texture->SetFilterMode(kPointFilterMode);
    RenderTexture::SetActive(texture);
    // Facing the camera at the far plane where nothing was drawn.
    GetGfxDevice()->Clear(kGfxClearColor, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    Graphics::BlitMaterial(nullptr, texture, *material, 0, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    SetRenderLoopTexture(context, kDeferredDepthNormalsSlot, texture);
    ShaderPropertySheet& sheet = GetGlobalShaderState().properties;
    PublishTexture(sheet, "_CameraDepthNormalsTexture", texture);
    PublishTexture(sheet, "_LastCameraDepthNormalsTexture", texture);
    return texture;
}

// Writes the shadow fade centre and the ambient colour to the device's built-in values and returns
// the fade parameters, which the caller needs for the lightmap fade and for the lights.
Vector4f SetDeferredFrameGlobals(const RenderLoopContext& context)
{
    static int s_FadeCenter = -1;
    static int s_Ambient = -1;
    // The indices are looked up once and then reused. One that is still negative after the lookup
    // is tried again on the next call, and its value is not written in the meantime.
    if (s_FadeCenter < 0)
        FindBuiltinVectorParam("kestrum_ShadowFadeCenterAndType", &s_FadeCenter);
    if (s_Ambient < 0)
        FindBuiltinVectorParam("kestrum_Ambient", &s_Ambient);
    BuiltinShaderParamValues& values = GetGfxDevice()->GetBuiltinParamValues();
    // Without culling results there are no shadows to fade, so the parameters are computed with
    // zero distances and the fade centre is left untouched.
    Vector4f shadowFade = ComputeLightShadowData(context.camera->GetFar(), 1.0f, 0.0f, 0.0f);
    if (context.cullingResults != nullptr)
    {
        // Shadows fade out around the culling sphere's centre, or with view depth (w 0).
        const ShadowCullData& cull = context.cullingResults->shadowCullData;
        if (s_FadeCenter >= 0)
            values.SetVectorParam(s_FadeCenter,
                                  Vector4f(cull.shadowCullCenter.x, cull.shadowCullCenter.y, cull.shadowCullCenter.z,
                                           cull.useSphereCulling != 0 ? 1.0f : 0.0f));
        // The fade must end on the same measure that w announces: the culling radius around the
        // sphere's centre when sphere culling is on, the shadow distance along the view otherwise.
        const float fadeEnd = cull.useSphereCulling != 0 ? cull.shadowCullRadius : cull.shadowDistance;
        shadowFade = ComputeLightShadowData(context.camera->GetFar(), 1.0f, cull.shadowDistance, fadeEnd);
    }
    if (s_Ambient >= 0)
    {
        const RenderSettings* settings = GetRenderSettingsIfAny();
        const ColorRGBAf ambient = DeferredAmbientColor(settings != nullptr ? settings->GetAmbientSkyColor()
                                                                            : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f),
                                                        GetActiveColorSpace() == ColorSpace::kLinear);
        values.SetVectorParam(s_Ambient, Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));
    }
    return shadowFade;
}

// Made once and kept by id, so that a destroyed one is made again.
Material* GetDeferredShadingMaterial()
{
    static int32_t s_MaterialID = 0;
    GraphicsSettings* settings = GetGraphicsSettingsIfAny();
    // Null here turns the whole deferred path off for the camera, because
    // DeferredShadingRenderLoop returns before drawing anything.
    if (settings == nullptr || settings->m_Deferred.m_Shader.Deref() == nullptr)
        return nullptr;
    Material* material = PPtr<Material>(s_MaterialID).Deref();
    settings->m_Deferred.CreateMaterial(material, kDeferredShadingPassCount);
    // The id is taken again after CreateMaterial, so the material it leaves in the pointer is the
    // one found by the next call; a failure resets the id to 0.
    s_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Widens the box on every side, so a box from 0 to 2 padded by 0.01 runs from -0.01 to 2.01. An
// empty one is left alone, since padding its meaningless corners would not make it cover anything.
void ReceiverBounds::Pad(float amount)
{
    if (empty)
        return;
    const Vector3f padding(amount, amount, amount);
    box.min = box.min - padding;
    box.max = box.max + padding;
}

// Extends the box to cover the given bounds. A centre of 5 with extent 2 first gives 3 to 7;
// adding a centre of 8 with extent 3, which spans 5 to 11, gives 3 to 11.
void ReceiverBounds::Grow(const AABB& bounds)
{
    const Vector3f low = bounds.m_Center - bounds.m_Extent;
    const Vector3f high = bounds.m_Center + bounds.m_Extent;
    if (empty)
    {
        // The first bounds replace the box instead of being merged with it, so its earlier
        // contents never count.
        box = MinMaxBox{low, high};
        empty = false;
        return;
    }
    box.min = Vector3f(std::fmin(box.min.x, low.x), std::fmin(box.min.y, low.y), std::fmin(box.min.z, low.z));
    box.max = Vector3f(std::fmax(box.max.x, high.x), std::fmax(box.max.y, high.y), std::fmax(box.max.z, high.z));
}

// Draws the sorted objects with the passes of the requested light mode, batching neighbours whose
// state matches. Queued draws use the state set at the time they are flushed, so each change of
// device or shader state in here has to be preceded by batch.Flush(). anyForwardReceiver is only
// ever raised and receiverBounds only ever grown, so the caller must start them at false and
// empty. A null forwardOnly skips objects that cannot be drawn and gathers no receivers.
void DrawOpaqueListPass(RenderLoopContext& context, RenderObjectList& sorted, const OpaqueListPass& setup,
                        const LayerStencilMap& layerStencil, RenderObjectList* forwardOnly, bool& anyForwardReceiver,
                        ReceiverBounds& receiverBounds)
{
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& passContext = GetGlobalShaderState();
    const LightmapSettings* lightmaps = GetLightmapSettingsIfAny();
    const bool probesTetrahedralized = lightmaps != nullptr && lightmaps->HasTetrahedralizedLightProbes();
    const bool probesPresent = lightmaps != nullptr && lightmaps->HasLightProbes();
    BatchRenderer batch;
    SHPropertyCache shCache;
    SHPropertyCache::Init(shCache, batch, nullptr);
    LightmapSTCache lightmapCache;
    LightmapSTCache::Init(lightmapCache, batch, nullptr);
    SphericalHarmonicsL2 ambient;
    ambient.SetZero();
    if (const RenderSettings* settings = GetRenderSettingsIfAny())
        ambient = settings->GetAmbientProbeInUse();

    if (forwardOnly != nullptr)
        forwardOnly->Reserve(sorted.size() / 16);
    const CullingResults* results = context.cullingResults;
    // Without culling results the distance is 0, so just objects whose box reaches back to the
    // camera plane or behind it can still count as receivers.
    const float shadowDistance = results != nullptr ? results->shadowCullData.shadowDistance : 0.0f;

    const ReflectionProbeManager* probeManager = setup.probesPerObject ? GetReflectionProbeManager() : nullptr;
    ReflectionProbeBlock lastProbes;
    // The blocks are compared byte by byte below, so this one and each object's block start from
    // the same cleared contents; otherwise unset bytes could make equal probes look different.
    ClearReflectionProbeBlock(lastProbes);
    // Needed for the first object: if its probes happened to equal the cleared block, the
    // comparison alone would never send them to the device.
    bool probesWritten = false;

    GBufferDrawState previous;
    const BatchPassState* passState = nullptr;
    const Vellumor::Pass* lastPass = nullptr;
    uint32_t lastReference = 0;
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        RenderObjectData& object = sorted[i];
        BaseRenderer& renderer = *object.node->renderer;
        const int32_t subShaderIndex = ChooseDeferredSubShader(object, setup.renderPath);
        const bool beyondShadows = IsBeyondShadows(context, object, shadowDistance);
        const bool receives = !beyondShadows && renderer.GetReceiveShadows() != 0;
        if (subShaderIndex < 0)
        {
            if (forwardOnly == nullptr)
                continue;
            if (receives)
            {
                // Forward objects receive shadows from the same lights, so their bounds must count
                // even though they are not drawn here.
                receiverBounds.Grow(object.node->worldAABB);
                anyForwardReceiver = true;
            }
            // Entries are appended in the order they are met, so the forward list inherits the
            // sorting of the input list.
            forwardOnly->Push() = object;
            continue;
        }

        const bool usesProbes = RendererUsesLightProbes(renderer, probesTetrahedralized, probesPresent);
        const bool lightmapped = (object.lightmapIndices & 0xFFFFu) < kFirstUnlightmappedIndex;
        GBufferDrawState drawState;
        drawState.material = object.material;
        drawState.shader = object.shader;
        drawState.subShaderIndex = subShaderIndex;
        drawState.lightmapIndices = object.lightmapIndices;
        drawState.lodFade = object.node->lodFade;
        drawState.mirrored = (object.subShaderIndex & RenderObjectData::kOddNegativeScaleBit) != 0;
        bool flushed = false;
        // Fades are compared exactly, so two objects of the same material but with different fades
        // are drawn in separate batches.
        const bool stateChanged = !(drawState == previous);
        if (stateChanged)
        {
            batch.Flush();
            flushed = true;
            previous = drawState;
            ApplyLODFade(device, passContext.keywords, drawState.lodFade);
            // The flip sign belongs to the whole batch; this is why mirrored and unmirrored
            // objects may not share one and the flag is part of the compared state.
            SetRenderLoopFlipSign(device, drawState.mirrored);
        }
        else if (object.shader->IsBatchingDisabled(drawState.lodFade != 0.0f))
        {
            // The state matches, but this shader must not be batched, so the previous object is
            // sent off before the next one is added.
            batch.Flush();
            flushed = true;
        }
        LightmapSTCache::Apply(lightmapCache, renderer, object.staticBatchKey);
        SphericalHarmonicsL2 sh;
        GetObjectAmbientSH(*object.node, ambient, usesProbes, sh);
        shCache.Update(sh);
        if (probeManager != nullptr)
        {
            ReflectionProbeBlock probes;
            ClearReflectionProbeBlock(probes);
            GetObjectReflectionProbes(renderer, object.node->worldAABB, probeManager->GetDefaultReflectionBlock(),
                                      probes);
            // Probes are set on the device for the batch as a whole, so an object with other
            // probes than its predecessor ends the batch even when its material is the same.
            if (!probesWritten || std::memcmp(&probes, &lastProbes, sizeof(probes)) != 0)
            {
                batch.Flush();
                flushed = true;
                SetReflectionProbeBlockProperties(device, probes);
                lastProbes = probes;
                probesWritten = true;
            }
        }

        const Vellumor::SubShader& subShader = object.shader->GetRuntimeShader()->GetSubShader(subShaderIndex);
        for (int32_t p = 0; p < subShader.GetPassCount(); ++p)
        {
            Vellumor::Pass* pass = subShader.GetPass(p);
            if (pass->state.lightMode != setup.lightMode)
                continue;
            // Without a stencil state the reference is fixed at 0 and so never breaks a batch.
            // With one, lightmapped or probe-lit objects, distance and layer all feed the value,
            // and neighbours that differ in it cannot be drawn together.
            const uint32_t reference = setup.stencil != nullptr
                                           ? GetGBufferStencilReference(usesProbes || lightmapped, beyondShadows,
                                                                        renderer.GetLayer(), layerStencil)
                                           : 0u;
            if (pass != lastPass || reference != lastReference)
            {
                batch.Flush();
                flushed = true;
            }
            // After a flush the lightmaps, the pass and the stencil reference are all set again,
            // since any of them may differ from those of the batch just sent. In a run of equal
            // objects this block is skipped and the earlier passState is reused.
            if (flushed || stateChanged)
            {
                if (lightmaps != nullptr)
                    lightmaps->SetupLightmapsForDraw(object.lightmapIndices, passContext);
                passState = object.material->ApplyPass(*pass, passContext, object.shader, p);
                if (setup.stencil != nullptr)
                    device.SetStencilState(setup.stencil, static_cast<int32_t>(reference));
                lastPass = pass;
                lastReference = reference;
            }
            if (receives && forwardOnly != nullptr)
                receiverBounds.Grow(object.node->worldAABB);
            // A pass that could not be applied has no state, and its draws are left out.
            if (passState != nullptr)
                batch.Add(renderer, *object.node, object.subsetIndex, passState);
            // Cleared after a drawn pass only. Passes skipped for their light mode leave the flag
            // standing, so the first matching pass still sees that a flush took place.
            flushed = false;
        }
    }
    // The last run has no following state change to push it out; without this call its draws would
    // be missing.
    batch.Flush();
}

DeviceStencilState* CreateGBufferStencilState(GfxDevice& device)
{
    GfxStencilState state = {};
    state.enabled = 1;
    state.readMask = 0xFF;
    state.writeMask = kGBufferStencilWriteMask;
    // The comparison never rejects a draw, so the stencil does not mask anything here: it just
    // records the object's reference, within the bits of kGBufferStencilWriteMask. Front and back
    // faces behave alike.
    state.front = GfxStencilFace{kStencilCompareAlways, kStencilReplace, kStencilKeep, kStencilKeep};
    state.back = state.front;
    return device.CreateStencilState(state);
}

void RenderGBuffer(RenderLoopContext& context, RenderObjectList& sorted, RenderTexture* cameraTarget,
                   const LayerStencilMap& layerStencil, RenderObjectList& forwardOnly, bool& anyForwardReceiver,
                   ReceiverBounds& receiverBounds, RenderTexture* (&gbuffer)[kGBufferTargetCount], bool hdr,
                   bool reflections)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetWorldMirrored(false);
    OpaqueListPass setup;
    setup.renderPath = Vellumor::kRenderPathDeferred;
    setup.lightMode = Vellumor::kLightModeDeferred;
    setup.stencil = CreateGBufferStencilState(device);
    // Either each object carries its own probes into the G-buffer pass, or the reflections are
    // added afterwards for the whole screen. Doing both would count them twice.
    setup.probesPerObject = !reflections;

    MakeGBufferTargets(context, cameraTarget, hdr, gbuffer);
    BindGBufferTargets(context, cameraTarget, hdr, gbuffer);
    device.SetViewMatrix(context.worldToCamera);
    ExecuteCameraEvent(context, kCameraEventGeometryBufferStart);
    // One write is enough for the whole pass, because DrawOpaqueListPass does not touch the probes
    // when probesPerObject is false.
    if (reflections)
        SetReflectionProbeBlockProperties(device, BlackReflectionProbes());
    anyForwardReceiver = false;
    DrawOpaqueListPass(context, sorted, setup, layerStencil, &forwardOnly, anyForwardReceiver, receiverBounds);
    ExecuteCameraEvent(context, kCameraEventGeometryBufferEnd);
}

// Used without HDR only: fills the camera target with the background colour and then draws the
// light buffer into it with the decoding pass.
void RenderDeferredFinalPass(RenderLoopContext& context, RenderTexture* cameraTarget, RenderTexture* lightBuffer)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetWorldMirrored(false);
    RenderTexture::SetActive(cameraTarget);
    // Wireframe would turn the full-screen draw into a few lines, so it is off for this pass and
    // restored at the end to whatever it was.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    GlobalShaderState& passContext = GetGlobalShaderState();
    passContext.properties.SetFloat(FastPropertyName::Named("_StencilNonBackground"),
                                    static_cast<float>(kStencilNonBackground));
    device.Clear(kGfxClearColor, context.camera->GetBackgroundColor(), 1.0f, 0);
    const Texture* buffer = lightBuffer != nullptr ? static_cast<const Texture*>(lightBuffer)
                                                   : static_cast<const Texture*>(GetWhiteTexture());
    SetTexturePropertyWithDefaultScaleOffset(buffer, FastPropertyName::Named("_LightBuffer"), passContext.properties);
    ExecuteCameraEvent(context, kCameraEventFinalPassStart);
    if (Material* material = GetDeferredShadingMaterial())
        Graphics::BlitMaterial(lightBuffer, cameraTarget, *material, kFinalPass, true, -1, Vector2f(1.0f, 1.0f),
                               Vector2f(0.0f, 0.0f));
    ExecuteCameraEvent(context, kCameraEventFinalPassEnd);
    device.SetWireframe(wireframe);
}

// Must be called while the camera's depth surface is still bound, since the copy is taken from the
// current targets. Returns null where the device cannot do this or the pool has no texture.
RenderTexture* CreateDeferredDepthTexture(RenderLoopContext& context, int32_t depthFormat)
{
    if (!GetGraphicsCaps().hasDeferredDepthTexture)
        return nullptr;
    RenderTexture* depth = GetTempRenderTexturePool().GetTemporary(static_cast<int32_t>(context.pixelRect.width),
                                                                   static_cast<int32_t>(context.pixelRect.height),
                                                                   depthFormat, kRTFormatDepth, kTempRTDepthHint, 0, 1);
    if (depth == nullptr)
        return nullptr;
    depth->SetName("Deferred Depth");
    depth->SetFilterMode(kPointFilterMode);
    // Makes the surfaces exist before they are handed to the resolve below.
    depth->Create();
    SetRenderLoopTexture(context, kDeferredDepthSlot, depth);
    // The device copies the depth of the targets bound now into the texture.
    GetGfxDevice()->ResolveDepthIntoTexture(depth->GetColorSurface(), depth->GetDepthSurface());
    return depth;
}

void DeferredShadingRenderLoop(RenderLoopContext& context, RenderObjectList& opaque, RenderObjectList& forwardOnly,
                               DeferredShadingOutput& output)
{
    // The output is reset before the early return, so a caller never sees textures from a previous
    // camera.
    output = DeferredShadingOutput();
    if (GetDeferredShadingMaterial() == nullptr)
        return;
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& passContext = GetGlobalShaderState();
    Camera& camera = *context.camera;

    const int32_t sortMode = camera.GetOpaqueSortMode();
    // Mode 1 forces the coarse comparison and mode 0 leaves it to the device, giving coarse
    // everywhere but on ES. Any other mode sorts the fine way.
    const bool coarse = sortMode == 1 || (sortMode == 0 && !GetGraphicsCaps().isES);
    // The sort may run on other threads while the frame globals are prepared. Until SyncFence
    // returns, opaque must not be read or changed.
    JobFence sortFence;
    ParallelIntroSort(
        opaque.data(), opaque.size(),
        [coarse](const RenderObjectData& a, const RenderObjectData& b) { return CompareRenderObjects(coarse, a, b); },
        sortFence);

    const Vector4f shadowFade = SetDeferredFrameGlobals(context);
    RenderTexture* cameraTarget = CreatedCameraTarget(context);
    LayerStencilMap layerStencil;
    BuildLayerStencilMap(GetLightLayerMask(), layerStencil);
    passContext.renderFlag = false;
    const bool hdr = camera.GetUsingHDR();
    // The G-buffer and reflection passes see no shadow fade yet.
    SetDeferredBuiltinVector("kestrum_LightmapFade", Vector4f(shadowFade.x, shadowFade.y, 1.0f, 1.0f));
    SyncFence(sortFence);

    RenderTexture* gbuffer[kGBufferTargetCount] = {};
    ReceiverBounds receivers;
    bool anyForwardReceiver = false;
    // Asked once and used twice: it decides whether the G-buffer pass writes black probes and
    // whether the reflection passes run later. The two must agree, or reflections would be missing
    // or doubled.
    const bool reflections = GetDeferredReflectionsMaterial() != nullptr;
    RenderGBuffer(context, opaque, cameraTarget, layerStencil, forwardOnly, anyForwardReceiver, receivers, gbuffer, hdr,
                  reflections);
    // Remains the output only when CreateDeferredDepthTexture returns null below;
    // depthIsDepthFormat tells the caller which of the two it got.
    output.depthTexture = gbuffer[0];
    // Padding waits until the G-buffer pass has added the last receiver, and comes before the
    // light list, which is built from the finished bounds.
    receivers.Pad(kReceiverBoundsPadding);
    dynamic_array<DeferredLightEntry> lights(MemoryLabel::TempAlloc);
    BuildDeferredLightList(context, receivers, lights);

    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const bool cameraWantsDepth = (camera.GetDepthTextureMode() & kDepthTexturePass) != 0;
    const bool mainLightShadows =
        context.cullingResults != nullptr && context.cullingResults->activeLights.hasDirectionalShadows;
    // The extra depth draws are worth their cost only if something reads the result: the camera's
    // own depth texture or the shadows of a directional light.
    if (caps.hasDepthTextures && (cameraWantsDepth || mainLightShadows))
    {
        RenderForwardObjectsIntoDepth(cameraTarget, forwardOnly, gbuffer[0], cameraWantsDepth);
        if (hdr)
            RenderTexture::SetActive(cameraTarget);
    }
    if (RenderTexture* depth = CreateDeferredDepthTexture(
            context, cameraTarget != nullptr ? cameraTarget->GetDepthFormat() : static_cast<int32_t>(kRTDepth24)))
    {
        output.depthTexture = depth;
        output.depthIsDepthFormat = true;
    }
    if (caps.hasDepthTextures)
        PublishDepthTexture(passContext.properties, output.depthTexture);
    PublishGBuffer(passContext.properties, gbuffer);
    if (reflections)
    {
        RenderTexture* reflectionsTexture = RenderDeferredReflections(context, cameraTarget, hdr);
        CompositeDeferredReflections(context, reflectionsTexture, gbuffer[kGBufferLightBuffer], cameraTarget, hdr);
    }
    // The real fade replaces the stand-by values before the lights are drawn; x and y are
    // unchanged, just z and w differ from the 1 and 1 set earlier.
    SetDeferredBuiltinVector("kestrum_LightmapFade", shadowFade);
    RenderDeferredLights(context, lights, cameraTarget, gbuffer, layerStencil, hdr, shadowFade, anyForwardReceiver);

    // Lowered since before the G-buffer pass and raised again now that lighting is done, so the
    // final pass and the code after this loop run with it set.
    passContext.renderFlag = true;
    if (hdr)
    {
        // There is nothing to decode with HDR, but command buffers attached to these events still
        // have to run.
        ExecuteCameraEvent(context, kCameraEventFinalPassStart);
        ExecuteCameraEvent(context, kCameraEventFinalPassEnd);
    }
    else
    {
        RenderDeferredFinalPass(context, cameraTarget, gbuffer[kGBufferLightBuffer]);
    }
    if ((camera.GetDepthTextureMode() & kDeferredDepthNormalsTextureBit) != 0)
        output.depthNormalsTexture = RenderDepthNormalsFromGBuffer(context);

    // From here on the device is put back for whatever draws next: camera target bound, view
    // matrix set, no mirroring. The camera events and passes above may have changed each of these.
    RenderTexture::SetActive(cameraTarget);
    if (camera.GetClearStencilAfterLighting())
        device.Clear(kGfxClearStencil, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetViewMatrix(context.worldToCamera);
    device.SetWorldMirrored(false);
    SetRenderLoopFlipSign(device, false);
    ReleaseDeferredLightList(lights);
}

void InstallDeferredShadingRenderLoop()
{
    // The render loop reaches this path through the registered function, so deferred cameras
    // depend on this call having been made; the remove function clears the same entry with null.
    SetDeferredRenderLoop(kRenderLoopPathDeferred, &DeferredShadingRenderLoop);
}

void RemoveDeferredShadingRenderLoop()
{
    SetDeferredRenderLoop(kRenderLoopPathDeferred, nullptr);
}
