/*
 * Renders one camera from finished culling results to its output. RenderInternal guards the call
 * and runs the pre-render callbacks, RenderAfterPreRender sets up targets and draws, and
 * FinishRender applies final filters, GUI and cleanup; StandaloneRender puts culling, a device
 * frame and saved device state around them. Callbacks and scripts can destroy the camera, so its
 * instance ID is taken beforehand and looked up again before members are used.
 * m_CurrentTargetTexture names the texture being drawn into, which may be a filter temporary
 * instead of the camera's own target. Culling jobs must finish before the lights in the results
 * are walked or the results go away.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Billboards/BillboardRendering.h"
#include "Runtime/Rendering/Camera/CameraDeviceState.h"
#include "Runtime/Rendering/Camera/CameraEvents.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Camera/CameraRenderCallbacks.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Flares/FlareLayer.h"
#include "Runtime/Rendering/Flares/FlareManager.h"
#include "Runtime/Rendering/GUI/GUILayer.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/IntermediateRendererList.h"
#include "Runtime/Rendering/Lighting/ShadowMapCache.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <algorithm>
#include <cmath>

namespace
{
// Bits for the device's clear: 1 is colour, 6 is depth with stencil, and 7 is all of them
// together.
constexpr uint32_t kClearColor = 1;
constexpr uint32_t kClearAll = 7;
constexpr uint32_t kClearDepthAndStencil = 6;

// Writes the keyword both ways, so a value left by an earlier camera never carries over.
void SetKeyword(GlobalShaderState& passContext, const char* name, bool enabled)
{
    const int index = GetShaderKeywordIndex(name);
    if (enabled)
        passContext.keywords.Enable(index);
    else
        passContext.keywords.Disable(index);
}

// The camera's effect component of the kind when it is there and enabled.
template<class Effect>
Effect* EnabledEffectOf(const Camera& camera)
{
    const Kestrum::GameObject* gameObject = camera.GetGameObjectPtr();
    Effect* effect = gameObject != nullptr ? gameObject->QueryComponent<Effect>() : nullptr;
    return effect != nullptr && effect->GetEnabled() ? effect : nullptr;
}

// Without quality settings this is 0, which callers treat as no anti-aliasing.
int QualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

// The command buffers the render loop replays, and the image filters that read its picture, may
// draw into textures that others read: a camera with any renders its loop even when its own output
// is hidden.
bool HasRenderLoopCommandBuffers(const CameraCommandBuffers& buffers)
{
    // The render-end event is left out because FinishRender replays it itself, whether or not the
    // render loop ran.
    for (int32_t event = 0; event < buffers.GetEventCount(); ++event)
        if (event != kCameraEventCameraRenderEnd && buffers.GetBufferCount(event) != 0)
            return true;
    return false;
}

bool BillboardsFaceCameraPosition()
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    return quality != nullptr && quality->GetCurrent().billboardsFaceCameraPosition;
}

}

void Camera::Render(CullingOutput& results, uint32_t flags)
{
    // No state is passed, so the matrices are read later, after the pre-render scripts have run.
    RenderInternal(results, nullptr, flags);
}

// Draws nothing unless the results are already culled. A device frame opened here is left open for
// the caller.
void Camera::RenderInternal(CullingOutput& results, const CameraRenderState* state, uint32_t flags)
{
    if (!IsValidToRender() || !results.culled)
        return;
    // A script called during this camera's render may ask for it again. The nested call is
    // refused, since it would replace the targets and filter temporaries in use.
    if (m_IsRendering)
    {
        WarningString("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                      "(Camera.CopyFrom) if you wish to do this.",
                      GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (!device->IsInsideFrame())
        device->BeginFrame();
    // A shader whose pass fell back during an earlier camera draws this one with its settled passes.
    Shader::ApplyScheduledChanges();

    m_IsRendering = true;
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerIfAny();
    // Displacement times the inverse frame time: 2 units in 0.02 s is 2 * 50 = 100 units per
    // second. It must be computed before the last position is overwritten; without a time manager
    // the velocity is zero.
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    m_LastPosition = position;
    if (CameraManager* manager = GetCameraManager())
        manager->SetCurrentCamera(this);

    // Read before the callbacks, because afterwards this object may no longer exist.
    const int32_t selfID = GetInstanceID();
    GetCameraPreRenderCallbacks().Invoke(*this);
    Camera* self = Camera::FindLiving(selfID);
    if (self != nullptr)
        self = SendCameraEvent(selfID, kOnPreRender, &CoreScriptingClasses::fireOnPreRender);
    if (self == nullptr)
        return;
    self->RenderAfterPreRender(results, state, flags);
}

void Camera::RenderAfterPreRender(CullingOutput& results, const CameraRenderState* state, uint32_t flags)
{
    // Taken after the pre-render event, so a script that moves the camera or changes its lens
    // there affects this very picture. A state given by the caller wins over the camera's own.
    const CameraRenderState renderState = state != nullptr ? *state : GetRenderState();
    RenderDepthTextures(results);
    // Runs after the depth textures so that the targets and matrices set here are the ones
    // DoRender draws with.
    SetupRender(GetGlobalShaderState(), renderState, flags | kRenderFlagPrepareImageFilters);
    const int32_t selfID = GetInstanceID();
    DoRender(results, nullptr, flags);
    // FinishRender waits for the culling jobs itself; a destroyed camera cannot run it, so the
    // wait happens here instead.
    if (Camera* self = Camera::FindLiving(selfID))
        self->FinishRender(results, flags);
    else
        WaitForCullingJobs(results);
}

// The order matters: flares and OnRenderObject draw into the picture the final filters read, while
// GUI and render-end command buffers come after those filters. The camera is looked up again
// between the steps.
void Camera::FinishRender(CullingOutput& results, uint32_t flags)
{
    // A disabled camera gets these extra steps only in a standalone render; the cleanup further
    // down runs either way.
    const bool standaloneOrEnabled = (flags & kRenderFlagStandalone) != 0 || GetEnabled();
    const int32_t selfID = GetInstanceID();
    if (standaloneOrEnabled)
    {
        if (EnabledEffectOf<FlareLayer>(*this) != nullptr)
            GetFlareManager().RenderFlares();
        CameraManager* manager = GetCameraManager();
        if (manager != nullptr && Camera::FindLiving(selfID) != nullptr)
            manager->InvokeOnRenderObject();
        if (Camera* self = Camera::FindLiving(selfID))
            self->RenderImageFilters(false);
    }
    Camera* self = Camera::FindLiving(selfID);
    if (self == nullptr)
    {
        WaitForCullingJobs(results);
        return;
    }
    // The final filters are done with the temporary, so what follows refers to the camera's own
    // target again.
    self->m_CurrentTargetTexture = self->m_TargetTexture;
    // From here on RenderInternal accepts this camera again.
    self->m_IsRendering = false;
    // The GUI is drawn over the finished image, after the final filters.
    if (standaloneOrEnabled)
    {
        if (GUILayer* layer = EnabledEffectOf<GUILayer>(*self))
            layer->Render();
        self = Camera::FindLiving(selfID);
        if (self != nullptr)
            self->m_RenderLoop->commandBuffers.Execute(kCameraEventCameraRenderEnd, GetGlobalShaderState());
    }
    // Must come before ClearPerFrameData, which walks the visible lights of these results, and is
    // needed even when the camera is gone.
    WaitForCullingJobs(results);
    if (self == nullptr)
        return;
    // With the flag set, the one-frame renderers survive this render and stay available to the
    // caller.
    if ((flags & kRenderFlagKeepIntermediateRenderers) == 0)
        self->ClearIntermediateRenderers(0);
    self->ClearPerFrameData(&results);
}

void Camera::SetupRenderWithCurrentState(GlobalShaderState& passContext, uint32_t flags)
{
    const CameraRenderState state = GetRenderState();
    SetupRender(passContext, state, flags);
}

void Camera::SetupRender(GlobalShaderState& passContext, const CameraRenderState& state, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Decided first, because the filter temporaries prepared below and the later filter passes
    // rely on it.
    m_UsingHDR = ShouldUseHDR();
    SetKeyword(passContext, "KESTRUM_HDR_ON", m_UsingHDR);
    SetKeyword(passContext, "KESTRUM_COLORSPACE_GAMMA", GetActiveColorSpace() != ColorSpace::kLinear);

    const bool needTemp = NeedsImageFilterTarget();
    // Without the flag the temporaries of an earlier Prepare stay in use, so the setup can be
    // repeated in the middle of a render.
    if ((flags & kRenderFlagPrepareImageFilters) != 0)
        m_ImageFilters->Prepare(needTemp, m_UsingHDR, GetImageFilterAntiAliasing());

    // With filters the camera draws into their first temporary; a target that keeps its content
    // (no colour clear) is copied in first so that drawing continues on it.
    RenderTexture* target = dynamic_cast<RenderTexture*>(GetTargetTexture());
    RenderTexture* chosen = nullptr;
    if (!RendersDirectlyToBackBuffer(needTemp))
    {
        chosen = m_ImageFilters->GetFirstTemporary();
        if (chosen != nullptr && target != nullptr &&
            (m_ClearFlags == kClearDepthOnly || m_ClearFlags == kClearNothing))
            Graphics::Blit(target, chosen);
    }
    // With no temporary and no target texture the ID is 0, which GetRenderRectangle reads as
    // drawing without an intermediate texture.
    m_CurrentTargetTexture.SetInstanceID(chosen != nullptr ? chosen->GetInstanceID() : m_TargetTexture.GetInstanceID());
    if ((flags & kRenderFlagSetRenderTarget) != 0)
    {
        // The back buffer covers the whole screen and needs the camera's offset, whereas a filter
        // temporary starts at its own origin.
        const bool backBuffer = ActivateTargetBuffers();
        SetViewportFromRect(backBuffer ? GetPixelRect() : GetRenderRectangle());
    }
    // Uses the passed state rather than the members, so a caller can render with matrices other
    // than the camera's own.
    device->SetProjectionMatrix(state.projection);
    device->SetViewMatrix(state.worldToCamera);
    SetCameraShaderProperties(state);
    SetBillboardParams(passContext.keywords, device->GetBuiltinParamValues(), BillboardsFaceCameraPosition(),
                       state.worldToCamera, state.position);
}

// Binds the current render texture, else the camera's colour and depth buffers, with the back
// buffer filling in whatever is not set. Returns whether colour output goes to the back buffer,
// which SetupRender needs to choose the viewport.
bool Camera::ActivateTargetBuffers()
{
    GfxDevice* device = GetGfxDevice();
    if (auto* texture = dynamic_cast<RenderTexture*>(GetCurrentTargetTexture()))
    {
        // The viewport is left alone because SetupRender sets it right after this.
        RenderTexture::SetActive(texture, 0, -1, kRTActivateKeepViewport);
        const RenderSurfaceBase* color = device->GetActiveRenderColorSurface(0);
        return color == nullptr || color->backBuffer != 0;
    }
    RenderTargetSetup setup;
    // At least one slot is bound, so that slot 0 can take the back buffer when the camera has no
    // colour buffers.
    setup.colorCount = std::max(1, m_TargetColorBufferCount);
    for (int i = 0; i < setup.colorCount; ++i)
        setup.color[i] = m_TargetColorBuffers[i];
    if (setup.color[0] == nullptr)
        setup.color[0] = device->GetBackBufferColorSurface();
    setup.depth = m_TargetDepthBuffer != nullptr ? m_TargetDepthBuffer : device->GetBackBufferDepthSurface();
    setup.mipLevel = 0;
    setup.cubemapFace = -1;
    if (setup.color[0] != nullptr)
        device->SetRenderTargets(setup);
    // Lets GetCurrentTargetTexture report the texture recorded for the first colour buffer,
    // although the surfaces were bound directly.
    if (m_TargetBufferTextures[0] != nullptr)
        m_CurrentTargetTexture.SetInstanceID(m_TargetBufferTextures[0]->GetInstanceID());
    // A missing colour surface counts as the back buffer, as in the render texture case above.
    return setup.color[0] == nullptr || setup.color[0]->backBuffer != 0;
}

void Camera::DoRender(CullingOutput& results, CameraRenderCallback* callback, uint32_t flags)
{
    // Checked again because the pre-render scripts ran since RenderInternal looked.
    if (!IsValidToRender())
        return;
    const int32_t selfID = GetInstanceID();
    // A callback replaces the whole loop. Hidden output is reduced to a clear only when no command
    // buffer or filter could need the picture.
    if (callback != nullptr)
        callback(*this, results, flags);
    else if ((flags & kRenderFlagOutputHidden) != 0 && !HasRenderLoopCommandBuffers(m_RenderLoop->commandBuffers) &&
             !m_ImageFilters->HasAfterOpaqueFilters() && !m_ImageFilters->HasFinalFilters())
        // Later draws (overlays with masks) test the depth and stencil the clear resets.
        Clear();
    else
        DoRenderLoop(*m_RenderLoop, results.parameters.renderingPath, results, m_ShadowMapCache, false);
    // A script of the render loop or of the callback may have destroyed the camera.
    if (Camera::FindLiving(selfID) == nullptr)
        return;
    SendCameraEvent(selfID, kOnPostRender, &CoreScriptingClasses::fireOnPostRender);
    // Resets the mirrored state so that it does not leak into whatever is drawn next.
    if (GfxDevice* device = GetGfxDevice())
        device->SetWorldMirrored(false);
}

// Depth-only clearing gives 6, and with colorOnly 6 & 1 = 0, so nothing is cleared. Flags other
// than depth-only and nothing give 7, or 1 with colorOnly.
uint32_t Camera::GetClearBits(uint32_t clearFlags, bool colorOnly)
{
    uint32_t bits = kClearAll;
    if (clearFlags == kClearDepthOnly)
        bits = kClearDepthAndStencil;
    else if (clearFlags == kClearNothing)
        bits = 0;
    if (colorOnly)
        bits &= kClearColor;
    return bits;
}

void Camera::Clear(bool colorOnly)
{
    const uint32_t bits = GetClearBits(m_ClearFlags, colorOnly);
    GfxDevice* device = GetGfxDevice();
    if (bits == 0 || device == nullptr)
        return;
    ColorRGBAf color = m_BackGroundColor;
    // The background colour is kept in gamma space, so it is converted when the target is linear;
    // alpha is coverage, not light, and stays as it is.
    if (GetActiveColorSpace() == ColorSpace::kLinear)
        color =
            ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
    Rectf scissor = GetRenderRectangle();
    AdjustScreenRectForDevice(*device, scissor);
    // Limits the clear to the camera's rectangle; otherwise a split-screen camera would wipe the
    // picture of its neighbours.
    device->SetScissorRect(RoundRectToPixels(scissor));
    device->Clear(bits, color, 1.0f, 0);
    // Left enabled, the scissor would cut off later draws.
    device->DisableScissor();
}

void Camera::RenderImageFilters(bool afterOpaque)
{
    const bool needTemp = NeedsImageFilterTarget();
    // The after-opaque pass needs filters of that kind. The final pass also runs without any
    // filter when a temporary was used, because the picture still has to reach the real target.
    if (afterOpaque ? !m_ImageFilters->HasAfterOpaqueFilters() : !needTemp && !m_ImageFilters->HasFinalFilters())
        return;
    // A camera that drew straight into the back buffer hands the final chain a copy of it.
    const bool grabbed =
        !afterOpaque && GetCurrentTargetTexture() == nullptr && m_ImageFilters->GetFirstTemporary() != nullptr;
    if (grabbed)
        Graphics::Blit(nullptr, m_ImageFilters->GetSourceTarget(needTemp, true));
    m_ImageFilters->Render(dynamic_cast<RenderTexture*>(GetTargetTexture()), needTemp, afterOpaque, grabbed,
                           m_UsingHDR);
}

// Hands back what the render borrowed. Results may be null, in which case the temporaries of the
// lights are left alone.
void Camera::ClearPerFrameData(CullingOutput* results)
{
    m_LODData.clear();
    // Temporaries the command buffers of the lights this camera saw took (around their shadow
    // maps) go back first, then the camera's own below.
    if (results != nullptr)
        for (VisibleLight& light : results->visibleLights.lights)
            if (light.lightData != nullptr)
                light.lightData->GetCommandBuffers().ReleaseTemporaryTextures();
    // Whatever path the render took, its filter temporaries, the render loop's textures and the
    // shadow maps go back to the pool.
    m_ImageFilters->ReleaseTemporaries();
    ReleaseDepthTextures();
    ReleaseRenderLoopTextures(*m_RenderLoop);
    // Temporaries the command buffers took during the frame go back once the camera is done.
    m_RenderLoop->commandBuffers.ReleaseTemporaryTextures();
    // A stereo camera keeps its cached shadow maps beyond this call; others start the next render
    // with an empty cache.
    if (!IsStereoEnabled())
        ClearShadowMapCache(*m_ShadowMapCache);
}

bool Camera::ShouldUseHDR() const
{
    if (!m_HDR)
        return false;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const int32_t format = device->GetDefaultHDRRTFormat();
    // The range is tested before the format indexes the capability table, so an unknown or
    // negative format simply means no HDR.
    if (format < 0 || format >= GraphicsCapabilities::kRenderTextureFormatCount ||
        !caps.supportsRenderTextureFormat[format])
        return false;
    const int32_t path = GetRenderingPath();
    // Quality anti-aliasing rules out HDR except on the pre-pass and deferred paths: with 4
    // samples a forward camera gets false, while a deferred one goes on to the capability check
    // below.
    if (QualityAntiAliasing() != 0 && path != kRenderPathPrePass && path != kRenderPathDeferred)
        return false;
    return path != kRenderPathDeferred || caps.hasDeferredShading;
}

Rectf Camera::GetRenderRectangle() const
{
    const Rectf pixels = GetPixelRect();
    // An intermediate texture of the camera's size holds just the camera's rectangle.
    if (m_CurrentTargetTexture.GetInstanceID() != 0 && m_CurrentTargetTexture != m_TargetTexture)
        return Rectf(0.0f, 0.0f, pixels.width, pixels.height);
    return pixels;
}

// Culls and renders this camera by itself, at once, inside or outside a running device frame. The
// device state found at the start is put back after drawing.
void Camera::StandaloneRender(uint32_t flags)
{
    CameraManager::PrepareRenderers();
    const int32_t selfID = GetInstanceID();
    GetCameraRenderCallbacks().Invoke(*this);
    Camera* self = Camera::FindLiving(selfID);
    GfxDevice* device = GetGfxDevice();
    if (self == nullptr || device == nullptr)
        return;
    const CameraDeviceState saved(*device);
    if (CameraManager* manager = GetCameraManager())
        manager->SetCurrentCamera(self);
    // Done before culling, since both the culling and the projection depend on the aspect.
    self->ResetAspectIfImplicit();

    CullingOutput results;
    self->CullStandalone(results);
    // Culling can run scripts too, so the camera is looked up again. If it is gone, the code still
    // goes on to restore the state, wait for the jobs and close the frame.
    self = Camera::FindLiving(selfID);
    // Only a frame opened here is ended here, on both ways out; one that was already running
    // belongs to the caller.
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    if (!device->IsValidState())
    {
        WaitForCullingJobs(results);
        if (beganFrame)
            device->EndFrame();
        return;
    }
    // The standalone flag makes FinishRender run its filter and GUI steps even for a disabled
    // camera.
    if (self != nullptr)
        self->RenderInternal(results, nullptr, flags | kRenderFlagStandalone);
    saved.Restore(*device);
    // The results are a local variable, so no job may still be using them when this function
    // returns.
    WaitForCullingJobs(results);
    if (beganFrame)
        device->EndFrame();
}

Texture* Camera::GetCurrentTargetTexture() const
{
    return m_CurrentTargetTexture.Deref();
}

// The camera output is answered first because it is not a render loop slot; other kinds must lie
// in the slot range or give null. The output is also null when the current target is not a render
// texture.
RenderTexture* Camera::GetBuiltinRenderTexture(int32_t kind) const
{
    if (kind == kRenderTargetCameraOutput)
        return dynamic_cast<RenderTexture*>(GetCurrentTargetTexture());
    if (kind < kRenderTargetActive || kind >= kRenderLoopTextureSlotCount)
        return nullptr;
    return GetRenderLoopTexture(*m_RenderLoop, kind);
}

// The buffers live in the render loop and are handed out by reference, so changes apply to the
// list that DoRender and FinishRender use.
CameraCommandBuffers& Camera::GetCommandBuffers()
{
    return m_RenderLoop->commandBuffers;
}
