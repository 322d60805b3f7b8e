/*
 * Fills a depth texture and a depth-normals texture for the camera by drawing its visible nodes,
 * then publishes both as shader properties. RenderDepthTextures asks GetDepthTexturePasses for a
 * bit mask, sets the soft particles keyword and runs one pass per set bit. Each pass swaps the
 * texture the camera still holds for a newly requested one from the shared pool. The textures stay
 * with the camera after the passes so that later draws can sample them, until the next pass or
 * ReleaseDepthTextures hands them back.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ReplacementAndDepthPasses.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// These bits mask m_DepthTextureMode directly and also form the returned pass mask, so they must
// keep matching the values stored in that field.
constexpr uint32_t kDepthPass = 1;
constexpr uint32_t kDepthNormalsPass = 2;
constexpr int32_t kPointFilter = 0;
constexpr int32_t kSoftParticlesKeyword = 25;
// The OpenGL ES renderers lose the bound target to a depth pass.
constexpr int32_t kRendererGLES2 = 8;
constexpr int32_t kRendererGLES3 = 11;
constexpr int32_t kRendererGLES31 = 17;

// A pooled target of the camera's pixel size, cleared and active.
RenderTexture* TakeDepthTarget(Camera& camera, int32_t depthFormat, int32_t colorFormat, const char* name,
                               const ColorRGBAf& clearColor)
{
    // The cast drops fractions: a rect 640.7 wide would give a target 640 wide.
    const Rectf rect = camera.GetPixelRect();
    RenderTexture* texture =
        GetTempRenderTexturePool().GetTemporary(static_cast<int32_t>(rect.width), static_cast<int32_t>(rect.height),
                                                depthFormat, colorFormat, 0, kTempRTReadWriteLinear, 1);
    // On failure nothing has been bound or cleared, and each caller has to test for null before it
    // draws.
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(kPointFilter);
    // The target must be active before the clear, which acts on whatever is bound.
    RenderTexture::SetActive(texture);
    GetGfxDevice()->Clear(kGfxClearAll, clearColor, 1.0f, 0);
    return texture;
}
}

// Starts from the passes asked for in m_DepthTextureMode, adjusts them for the rendering path and
// for shadows, and lets the device's abilities veto the result last. It changes no state, and 0
// means there is nothing to draw.
uint32_t Camera::GetDepthTexturePasses(const CullingOutput& results) const
{
    const int32_t path = GetRenderingPath();
    uint32_t mode = static_cast<uint32_t>(m_DepthTextureMode) & (kDepthPass | kDepthNormalsPass);
    // The deferred passes make the depth-normals texture themselves, and the depth texture too
    // where the device can read their depth buffer back (and a loop of that path is there to).
    if (Camera::IsDeferredPath(path))
    {
        mode &= ~kDepthNormalsPass;
        const bool loopMakesDepth = GetGraphicsCaps().hasDeferredDepthTexture && HasDeferredRenderLoop(path);
        // With both bits requested (3), the line above leaves 1. A loop that makes its own depth
        // turns that into 0, so no pass runs; otherwise it stays 1. A requested mode of 0 also
        // becomes 1 here, because a deferred path needs depth whether or not it was asked for.
        mode = loopMakesDepth ? mode & ~kDepthPass : mode | kDepthPass;
    }
    const GraphicsSettings* settings = GetGraphicsSettingsIfAny();
    // Screen-space shadows read the depth texture, so a directional shadow forces the pass even
    // when nobody requested it. Elements 2 and 6 are the x and y terms of clip z; they are
    // non-zero when depth also varies across the view, as with an oblique near plane, and such a
    // projection does not trigger the pass.
    if (!Camera::IsDeferredPath(path) && settings != nullptr && settings->m_ShaderSettings.useScreenSpaceShadows &&
        results.activeLights.hasDirectionalShadows && ShadowsSupported(true) && GetShadowDistance() > 0.0f &&
        m_ProjectionMatrix[2] == 0.0f && m_ProjectionMatrix[6] == 0.0f)
        mode |= kDepthPass;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    if (mode == 0 || !caps.supportsRenderTextureFormat[kRTFormatDepth] || !IsValidToRender() ||
        !caps.hasRenderToTexture)
        return 0;
    return mode;
}

void Camera::RenderDepthTextures(CullingOutput& results)
{
    GlobalShaderState& passContext = GetGlobalShaderState();
    // The keyword is global, so it is cleared first; otherwise a value set for an earlier camera
    // would carry over to this one.
    passContext.keywords.Disable(kSoftParticlesKeyword);
    const QualitySettings* quality = GetQualitySettingsIfAny();
    const bool noSoft = m_Orthographic || quality == nullptr || !quality->GetCurrent().softParticles;
    // This has to come before the early return: a deferred loop that makes its own depth yields a
    // mask of 0, yet soft particles still have depth to read.
    if (Camera::IsDeferredPath(GetRenderingPath()) && !noSoft)
        passContext.keywords.Enable(kSoftParticlesKeyword);
    const uint32_t passes = GetDepthTexturePasses(results);
    if (passes == 0)
        return;
    // Outside the deferred paths the keyword depends on the depth pass, since soft particles fade
    // against that texture.
    if ((passes & kDepthPass) != 0 && !noSoft)
        passContext.keywords.Enable(kSoftParticlesKeyword);
    if ((passes & kDepthPass) != 0)
        RenderDepthTexture(results);
    if ((passes & kDepthNormalsPass) != 0)
        RenderDepthNormalsTexture(results);
    const int32_t renderer = GetGfxDevice()->GetRenderer();
    // The cast gives null when the current target is not a RenderTexture, and null is then what
    // gets activated.
    if (renderer == kRendererGLES2 || renderer == kRendererGLES3 || renderer == kRendererGLES31)
        RenderTexture::SetActive(dynamic_cast<RenderTexture*>(GetCurrentTargetTexture()));
}

void Camera::RenderDepthTexture(CullingOutput& results)
{
    // The old texture goes back before a new one is requested, so the camera never holds two. The
    // member is overwritten straight after, with null if the request fails, so it cannot keep
    // pointing at a released texture.
    if (m_DepthTexture != nullptr)
        GetTempRenderTexturePool().ReleaseTemporary(m_DepthTexture);
    m_DepthTexture =
        TakeDepthTarget(*this, kRTDepth24, kRTFormatDepth, "Camera DepthTexture", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    if (m_DepthTexture == nullptr)
        return;
    GlobalShaderState& passContext = GetGlobalShaderState();
    SetupRender(passContext, GetRenderState(), 0);
    // Runs once the target is bound and the camera is set up. The matching end event comes after
    // the properties are set, so its command buffers can already sample the finished texture.
    m_RenderLoop->commandBuffers.Execute(kCameraEventDepthTextureStart, passContext);
    RenderDepthFromNodes(results.visibleNodes.data(), results.visibleNodes.size(), ReplacementRequest(), false,
                         passContext);
    // Clears any mirrored-winding state the node draws may have left on the device.
    GetGfxDevice()->SetWorldMirrored(false);
    SetTexturePropertyWithDefaultScaleOffset(m_DepthTexture, FastPropertyName::Named("_CameraDepthTexture"),
                                             passContext.properties);
    SetTexturePropertyWithDefaultScaleOffset(m_DepthTexture, FastPropertyName::Named("_LastCameraDepthTexture"),
                                             passContext.properties);
    m_RenderLoop->commandBuffers.Execute(kCameraEventDepthTextureEnd, passContext);
}

void Camera::RenderDepthNormalsTexture(CullingOutput& results)
{
    // Looked up before anything is released: without a usable shader the method leaves the
    // previous texture and its properties untouched.
    Shader* shader = GetDepthNormalsShader();
    if (shader == nullptr)
        return;
    if (m_DepthNormalsTexture != nullptr)
        GetTempRenderTexturePool().ReleaseTemporary(m_DepthNormalsTexture);
    m_DepthNormalsTexture = TakeDepthTarget(*this, kRTDepth16, kRTFormatARGB32, "Camera DepthNormalsTexture",
                                            ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f));
    if (m_DepthNormalsTexture == nullptr)
        return;
    GlobalShaderState& passContext = GetGlobalShaderState();
    SetupRender(passContext, GetRenderState(), 0);
    m_RenderLoop->commandBuffers.Execute(kCameraEventDepthNormalsTextureStart, passContext);
    // Objects are drawn with the replacement shader instead of their own, matched through the
    // "RenderType" tag.
    RenderReplacementFromNodes(results.visibleNodes.data(), results.visibleNodes.size(), shader, "RenderType",
                               passContext);
    GetGfxDevice()->SetWorldMirrored(false);
    SetTexturePropertyWithDefaultScaleOffset(
        m_DepthNormalsTexture, FastPropertyName::Named("_CameraDepthNormalsTexture"), passContext.properties);
    SetTexturePropertyWithDefaultScaleOffset(
        m_DepthNormalsTexture, FastPropertyName::Named("_LastCameraDepthNormalsTexture"), passContext.properties);
    m_RenderLoop->commandBuffers.Execute(kCameraEventDepthNormalsTextureEnd, passContext);
}

// Null stands for three cases alike: no script mapper, shader not found, or shader not supported
// on this device.
Shader* Camera::GetDepthNormalsShader()
{
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

void Camera::ReleaseDepthTextures()
{
    TempRenderTexturePool& pool = GetTempRenderTexturePool();
    if (m_DepthTexture != nullptr)
        pool.ReleaseTemporary(m_DepthTexture);
    if (m_DepthNormalsTexture != nullptr)
        pool.ReleaseTemporary(m_DepthNormalsTexture);
    // Clearing both pointers makes a second call harmless and stops the next pass from returning
    // the same texture to the pool twice.
    m_DepthTexture = nullptr;
    m_DepthNormalsTexture = nullptr;
}
