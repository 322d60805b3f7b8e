/*
 * Draws a camera's opaque objects in two geometry passes with the lighting between them. The first
 * pass fills a normals target and, on the way, gathers the forward-only objects and the receiver
 * bounds from which the light list is then built. The lights add up in a light buffer over the
 * camera's depth, and the second geometry pass draws the same sorted list into the camera target
 * while reading that buffer. The steps depend on each other's results, so their order is fixed,
 * and they share the device state, the global shader properties and the texture slots of the
 * context.
 */
#include "Runtime/Rendering/RenderLoops/LightPrePassRenderLoop.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxRenderStates.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/DeferredCameraTargets.h"
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
constexpr uint32_t kPrePassClearFlagsNothing = 4;
constexpr uint32_t kPrePassDepthTexturePass = 1;
constexpr uint32_t kPrePassTargetFlagsKeep = 4;
constexpr uint32_t kPrePassTargetFlagsClear = 12;
// One pass per light buffer encoding: pass 0 for LDR and pass 1 for HDR, chosen in
// RenderLightBuffer.
constexpr int32_t kPrePassLightPrePassPassCount = 2;
constexpr int32_t kPrePassLdrLightPass = 0;
constexpr int32_t kPrePassHdrLightPass = 1;
constexpr int32_t kPrePassPointFilterMode = 0;
// Shadow maps cover a little more than the receivers, so their edges stay inside.
constexpr float kPrePassReceiverBoundsPadding = 0.01f;

// A temporary without depth, named, point-filtered and created; null when the pool cannot make it.
RenderTexture* TakePrePassTarget(int32_t width, int32_t height, int32_t colorFormat, const char* name)
{
    // No depth is requested, because BindPrePassTarget pairs the texture with the camera's depth
    // surface.
    RenderTexture* texture =
        GetTempRenderTexturePool().GetTemporary(width, height, kRTDepthNone, colorFormat, 0, kTempRTReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(kPrePassPointFilterMode);
    texture->Create();
    return texture;
}

// Binds the texture as the only colour target over the camera's depth (or the camera's own
// target when there is none).
void BindPrePassTarget(RenderTexture* texture, RenderTexture* cameraTarget, uint32_t flags)
{
    // The normals pass hands over whatever TakePrePassTarget returned, so a failed allocation ends
    // up drawing into the camera target.
    if (texture == nullptr)
    {
        RenderTexture::SetActive(cameraTarget);
        return;
    }
    RenderSurfaceBase* color = texture->GetColorSurface();
    // Sharing the camera's depth lets the lights test against the depth that the geometry pass
    // wrote.
    RenderTexture::SetActive(1, &color, CameraDepthSurface(cameraTarget), &texture, 0, -1, flags);
}

// Where OpenGL ES 2 cannot read the depth buffer back: every object's base passes drawn once more
// into a depth texture of their own ("Deferred BasePassDepth", slot 6). Null when it cannot be made.
RenderTexture* RenderBasePassDepth(RenderLoopContext& context, RenderObjectList& sorted)
{
    // The casts cut off fractions: a pixel rectangle 1279.5 wide gives a texture 1279 wide. The
    // normals and light targets convert the same way, so the sizes agree.
    RenderTexture* depth = GetTempRenderTexturePool().GetTemporary(static_cast<int32_t>(context.pixelRect.width),
                                                                   static_cast<int32_t>(context.pixelRect.height),
                                                                   kRTDepth24, kRTFormatDepth, 0, 0, 1);
    if (depth == nullptr)
        return nullptr;
    depth->SetName("Deferred BasePassDepth");
    depth->SetFilterMode(kPrePassPointFilterMode);
    depth->Create();
    RenderTexture::SetActive(depth);
    SetRenderLoopTexture(context, kPrePassBasePassDepthSlot, depth);
    GfxDevice& device = *GetGfxDevice();
    // The active target is now the new texture, so this clears it and not the camera's depth. A
    // depth of 1 is the far end, which lets the first object drawn at a pixel pass.
    device.Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetViewMatrix(context.worldToCamera);
    GlobalShaderState& passContext = GetGlobalShaderState();
    BatchRenderer batch;
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        // The normals pass chose each object's subshader; the rest have none for this path.
        const RenderObjectData& object = sorted[i];
        // The field also carries flag bits, such as the odd negative scale bit read below, so the
        // index has to be masked out before it is compared or used.
        const int32_t subShaderIndex = object.subShaderIndex & RenderObjectData::kSubShaderIndexMask;
        const Vellumor::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        // The null test must come first, since the last test calls into the runtime shader. An
        // object whose subshader was not chosen is left out here; the forward objects' depth is
        // added later by RenderForwardObjectsIntoDepth.
        if (runtime == nullptr || subShaderIndex == RenderObjectData::kSubShaderNotChosen ||
            subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        // Fade and flip sign differ from object to object, so both are set again before each
        // object's passes; otherwise an object would be drawn with its predecessor's values.
        ApplyLODFade(device, passContext.keywords, object.node->lodFade);
        SetRenderLoopFlipSign(device, (object.subShaderIndex & RenderObjectData::kOddNegativeScaleBit) != 0);
        const Vellumor::SubShader& subShader = runtime->GetSubShader(subShaderIndex);
        // The loop does not stop at the first match: a subshader with several base passes has each
        // of them drawn. The index p is also what ApplyPass receives, so it counts all passes and
        // not just the matching ones.
        for (int32_t p = 0; p < subShader.GetPassCount(); ++p)
        {
            Vellumor::Pass* pass = subShader.GetPass(p);
            if (pass->state.lightMode != Vellumor::kLightModePrePassBase)
                continue;
            // A null state means that the pass could not be applied, and the draw is skipped.
            if (const BatchPassState* state = object.material->ApplyPass(*pass, passContext, object.shader, p))
                batch.RenderNow(*object.node->renderer, *object.node, object.subsetIndex, state);
        }
    }
    return depth;
}

ColorRGBAf PrePassEmptyLight(bool hdr)
{
    // An LDR light buffer stores light inverted: white is no light.
    return hdr ? ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f) : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}

// Draws the base passes and returns the normals target, which may be null. It also produces the
// inputs of later steps: forwardOnly for the extra depth drawing, receiverBounds for the light
// list, and anyForwardReceiver for the lighting step. The list must already be sorted.
RenderTexture* RenderPrePassNormalsSpec(RenderLoopContext& context, RenderObjectList& sorted,
                                        RenderTexture* cameraTarget, const LayerStencilMap& layerStencil,
                                        RenderObjectList& forwardOnly, bool& anyForwardReceiver,
                                        ReceiverBounds& receiverBounds)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetWorldMirrored(false);
    OpaqueListPass setup;
    setup.renderPath = Vellumor::kRenderPathPrePass;
    setup.lightMode = Vellumor::kLightModePrePassBase;
    setup.stencil = CreateGBufferStencilState(device);
    setup.probesPerObject = true;

    RenderTexture* normals =
        TakePrePassTarget(static_cast<int32_t>(context.pixelRect.width), static_cast<int32_t>(context.pixelRect.height),
                          kRTFormatARGB32, "Deferred NormalsSpec");
    // A camera that clears nothing expects the existing depth to count. In that case the target is
    // bound with the keep flags and just the colour is cleared; otherwise depth and stencil are
    // cleared as well.
    const bool keep = context.camera->GetClearFlags() == kPrePassClearFlagsNothing;
    BindPrePassTarget(normals, cameraTarget, keep ? kPrePassTargetFlagsKeep : kPrePassTargetFlagsClear);
    SetRenderLoopTexture(context, kPrePassNormalsSpecSlot, normals);
    device.Clear(keep ? kGfxClearColor : kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetViewMatrix(context.worldToCamera);
    ExecuteCameraEvent(context, kCameraEventGeometryBufferStart);
    // Reset before the list pass, which receives it to report into, so a caller's old value cannot
    // leak through.
    anyForwardReceiver = false;
    DrawOpaqueListPass(context, sorted, setup, layerStencil, &forwardOnly, anyForwardReceiver, receiverBounds);
    ExecuteCameraEvent(context, kCameraEventGeometryBufferEnd);
    return normals;
}

// The light buffer is made on the first light, holding no light.
void DrawPrePassLight(RenderLoopContext& context, DeferredLightEntry& entry, DeferredLightingStep& step)
{
    if (step.lightBuffer == nullptr)
    {
        GfxDevice& device = *GetGfxDevice();
        step.lightBuffer = TakePrePassTarget(
            static_cast<int32_t>(context.pixelRect.width), static_cast<int32_t>(context.pixelRect.height),
            step.hdr ? device.GetDefaultHDRRTFormat() : kRTFormatARGB32, "Light Buffer");
        // Skips this light. The buffer is still null, so the next light tries the allocation
        // again.
        if (step.lightBuffer == nullptr)
            return;
        // The keep flags and the colour-only clear preserve the camera's depth and stencil, which
        // hold the geometry that is about to be lit.
        BindPrePassTarget(step.lightBuffer, step.cameraTarget, kPrePassTargetFlagsKeep);
        device.Clear(kGfxClearColor, PrePassEmptyLight(step.hdr), 1.0f, 0);
    }
    RenderDeferredLight(context, entry, step);
}

// Every active light into the light buffer, the main directional light last; a 16 x 16 buffer
// holding no light stands in when none drew. Null when the settings name no lighting shader.
RenderTexture* RenderLightBuffer(RenderLoopContext& context, dynamic_array<DeferredLightEntry>& lights,
                                 RenderTexture* cameraTarget, RenderTexture* normals, const RenderTexture* depthTexture,
                                 const LayerStencilMap& layerStencil, bool hdr, const Vector4f& shadowFade,
                                 bool anyForwardReceiver)
{
    // Returning here happens before any device state is changed and before the lighting events
    // run, so there is nothing to restore. RenderPrePassFinal copes with the null result.
    Material* material = GetLightPrePassMaterial();
    if (material == nullptr)
        return nullptr;
    GfxDevice& device = *GetGfxDevice();
    ShaderPropertySheet& sheet = GetGlobalShaderState().properties;
    if (GetGraphicsCaps().hasDepthTextures)
    {
        SetTexturePropertyWithDefaultScaleOffset(depthTexture, FastPropertyName::Named("_CameraDepthTexture"), sheet);
        SetTexturePropertyWithDefaultScaleOffset(depthTexture, FastPropertyName::Named("_LastCameraDepthTexture"),
                                                 sheet);
    }
    SetTexturePropertyWithDefaultScaleOffset(normals, FastPropertyName::Named("_CameraNormalsTexture"), sheet);
    SetTexturePropertyWithDefaultScaleOffset(normals, FastPropertyName::Named("_LastCameraNormalsTexture"), sheet);

    // Light shapes drawn as wireframe would light just the pixels under their edges. The camera's
    // setting is put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetWorldMirrored(false);
    DeviceStencilState* offState = CreateDeferredStencilOff(device);
    device.SetStencilState(offState, 0);
    // The three matrices are saved because drawing lights can replace them, and the final pass
    // needs the camera's own again.
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);
    ExecuteCameraEvent(context, kCameraEventLightingStart);

    DeferredLightingStep step;
    step.material = material;
    step.pass = hdr ? kPrePassHdrLightPass : kPrePassLdrLightPass;
    step.hdr = hdr;
    step.layerStencil = &layerStencil;
    step.shadowFade = shadowFade;
    step.anyForwardReceiver = anyForwardReceiver;
    step.cameraTarget = cameraTarget;
    for (DeferredLightEntry& entry : lights)
        DrawPrePassLight(context, entry, step);
    // Keywords are global, so without this reset the final pass would pick shader variants by the
    // shadow type of the last light.
    ResetShadowKeywords(GetGlobalShaderState().keywords);
    // Read after the loop, because the first light is what creates the buffer.
    RenderTexture* lightBuffer = step.lightBuffer;
    // Replaces the value LightPrePassRenderLoop set under this name: x and y stay the same, while
    // z and w become 1 for the final pass.
    SetDeferredBuiltinVector("kestrum_LightmapFade", Vector4f(shadowFade.x, shadowFade.y, 1.0f, 1.0f));
    device.SetStencilState(offState, 0);
    if (lightBuffer == nullptr)
    {
        lightBuffer =
            TakePrePassTarget(kFakeLightBufferSize, kFakeLightBufferSize, kRTFormatARGB32, "Fake Light Buffer");
        if (lightBuffer != nullptr)
        {
            RenderTexture::SetActive(lightBuffer);
            device.Clear(kGfxClearColor, PrePassEmptyLight(hdr), 1.0f, 0);
        }
    }
    SetRenderLoopTexture(context, kPrePassLightBufferSlot, lightBuffer);
    ExecuteCameraEvent(context, kCameraEventLightingEnd);

    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    device.SetWireframe(wireframe);
    return lightBuffer;
}

// Draws the sorted list a second time, now into the camera target with the light buffer bound. It
// must follow RenderLightBuffer, which restores the camera matrices it relies on.
void RenderPrePassFinal(RenderLoopContext& context, RenderObjectList& sorted, RenderTexture* cameraTarget,
                        RenderTexture* lightBuffer, const LayerStencilMap& layerStencil, bool hdr)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetWorldMirrored(false);
    RenderTexture::SetActive(cameraTarget);
    context.camera->Clear(true);
    // Without a light buffer a built-in texture takes its place, matching PrePassEmptyLight: black
    // for HDR and white for LDR, both meaning no light.
    const Texture* buffer = lightBuffer != nullptr ? static_cast<const Texture*>(lightBuffer)
                            : hdr                  ? static_cast<const Texture*>(GetBlackTexture())
                                                   : static_cast<const Texture*>(GetWhiteTexture());
    SetTexturePropertyWithDefaultScaleOffset(buffer, FastPropertyName::Named("_LightBuffer"),
                                             GetGlobalShaderState().properties);
    ExecuteCameraEvent(context, kCameraEventFinalPassStart);
    OpaqueListPass setup;
    setup.renderPath = Vellumor::kRenderPathPrePass;
    setup.lightMode = Vellumor::kLightModePrePassFinal;
    bool anyForwardReceiver = false;
    ReceiverBounds unused;
    // The null list keeps the forward-only objects from being gathered twice, as the normals pass
    // has already done so. The receiver results are needed by the call but discarded.
    DrawOpaqueListPass(context, sorted, setup, layerStencil, nullptr, anyForwardReceiver, unused);
    ExecuteCameraEvent(context, kCameraEventFinalPassEnd);
}
}

// Made once and kept by id, so that a destroyed one is made again.
Material* GetLightPrePassMaterial()
{
    static int32_t s_MaterialID = 0;
    GraphicsSettings* settings = GetGraphicsSettingsIfAny();
    // Without settings, or with no shader assigned, there is no material, and the lighting step is
    // skipped altogether.
    if (settings == nullptr || settings->m_LegacyDeferred.m_Shader.Deref() == nullptr)
        return nullptr;
    Material* material = PPtr<Material>(s_MaterialID).Deref();
    settings->m_LegacyDeferred.CreateMaterial(material, kPrePassLightPrePassPassCount);
    // Stored on each call, so the id follows a newly made material. When there is none it returns
    // to 0 and the next call starts afresh.
    s_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Sorts opaque in place, fills forwardOnly and reports the depth and depth-normals textures
// through output. The context must have a camera; its culling results may be null.
void LightPrePassRenderLoop(RenderLoopContext& context, RenderObjectList& opaque, RenderObjectList& forwardOnly,
                            DeferredShadingOutput& output)
{
    output = DeferredShadingOutput();
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& passContext = GetGlobalShaderState();
    Camera& camera = *context.camera;

    const int32_t sortMode = camera.GetOpaqueSortMode();
    // Mode 1 sorts coarsely on every device. Mode 0 does so unless the capabilities report isES,
    // and other modes, such as 2, use the fine order.
    const bool coarse = sortMode == 1 || (sortMode == 0 && !GetGraphicsCaps().isES);
    JobFence sortFence;
    // The sort may still be running when this call returns, so opaque must not be touched before
    // SyncFence. The set-up in between does not use the list.
    ParallelIntroSort(
        opaque.data(), opaque.size(),
        [coarse](const RenderObjectData& a, const RenderObjectData& b) {
            return CompareRenderObjectsWithOrder(coarse, a, b);
        },
        sortFence);

    const Vector4f shadowFade = SetDeferredFrameGlobals(context);
    SetDeferredBuiltinVector("kestrum_LightmapFade", shadowFade);
    RenderTexture* cameraTarget = CreatedCameraTarget(context);
    LayerStencilMap layerStencil;
    BuildLayerStencilMap(GetLightLayerMask(), layerStencil);
    // Stays false through the geometry and lighting steps and is set back before the final pass.
    // An early return added in between would leave it false for later rendering.
    passContext.renderFlag = false;
    const bool hdr = camera.GetUsingHDR();
    // The last point at which the sort may still be unfinished: the normals pass reads the list
    // next.
    SyncFence(sortFence);

    ReceiverBounds receivers;
    bool anyForwardReceiver = false;
    RenderTexture* normals = RenderPrePassNormalsSpec(context, opaque, cameraTarget, layerStencil, forwardOnly,
                                                      anyForwardReceiver, receivers);

    receivers.Pad(kPrePassReceiverBoundsPadding);
    dynamic_array<DeferredLightEntry> lights(MemoryLabel::TempAlloc);
    // Needs the padded bounds, which are complete only after the normals pass. The entries are
    // released at the end of this function.
    BuildDeferredLightList(context, receivers, lights);

    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const bool cameraWantsDepth = (camera.GetDepthTextureMode() & kPrePassDepthTexturePass) != 0;
    // The null test guards cameras without culling results, which then count as having no main
    // light shadows.
    const bool mainLightShadows =
        context.cullingResults != nullptr && context.cullingResults->activeLights.hasDirectionalShadows;
    // OpenGL ES 2 draws the depth apart, and the forward objects' depth goes there too.
    RenderTexture* baseDepth =
        device.GetRenderer() == kGfxRendererOpenGLES20 ? RenderBasePassDepth(context, opaque) : nullptr;
    if (baseDepth != nullptr)
    {
        output.depthTexture = baseDepth;
        output.depthIsDepthFormat = true;
    }
    // The extra drawing is done just when something needs full depth: a camera that asks for a
    // depth texture or a directional light with shadows. It goes into the separate depth texture
    // if there is one, otherwise into the camera target with the normals as its partner.
    if (caps.hasDepthTextures && (cameraWantsDepth || mainLightShadows))
        RenderForwardObjectsIntoDepth(baseDepth != nullptr ? baseDepth : cameraTarget, forwardOnly,
                                      baseDepth != nullptr ? baseDepth : normals, cameraWantsDepth);
    // Comes after the forward objects' depth, so that the texture made here includes them. A null
    // result leaves output without a depth texture. With no camera target, 24-bit depth is
    // assumed.
    if (device.GetRenderer() != kGfxRendererOpenGLES20)
    {
        if (RenderTexture* depth = CreateDeferredDepthTexture(
                context, cameraTarget != nullptr ? cameraTarget->GetDepthFormat() : static_cast<int32_t>(kRTDepth24)))
        {
            output.depthTexture = depth;
            output.depthIsDepthFormat = true;
        }
    }

    RenderTexture* lightBuffer = RenderLightBuffer(context, lights, cameraTarget, normals, output.depthTexture,
                                                   layerStencil, hdr, shadowFade, anyForwardReceiver);
    passContext.renderFlag = true;

    // Lighting leaves its own target bound, so the camera target must return before the stencil
    // clear. Colour and depth are untouched by that clear.
    RenderTexture::SetActive(cameraTarget);
    if (camera.GetClearStencilAfterLighting())
        device.Clear(kGfxClearStencil, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    RenderPrePassFinal(context, opaque, cameraTarget, lightBuffer, layerStencil, hdr);
    if ((camera.GetDepthTextureMode() & kDeferredDepthNormalsTextureBit) != 0)
    {
        // Runs after the final pass and changes the render target, hence the rebinding that
        // follows.
        output.depthNormalsTexture = RenderDepthNormalsFromGBuffer(context);
        RenderTexture::SetActive(cameraTarget);
    }

    // Leaves the view matrix, mirroring and flip sign at plain camera values, because the last
    // object drawn may have changed them and later rendering would inherit that.
    device.SetViewMatrix(context.worldToCamera);
    device.SetWorldMirrored(false);
    SetRenderLoopFlipSign(device, false);
    ReleaseDeferredLightList(lights);
}

// Registers the loop for its path, so the caller reaches it through the registered pointer and not
// by name.
void InstallLightPrePassRenderLoop()
{
    SetDeferredRenderLoop(kRenderLoopPathLightPrePass, &LightPrePassRenderLoop);
}

// Registering null takes the loop out again, leaving the path without one.
void RemoveLightPrePassRenderLoop()
{
    SetDeferredRenderLoop(kRenderLoopPathLightPrePass, nullptr);
}
