/*
 * Draws a texture over a whole render target, with a given material or with a cached plain copy
 * material. Blit picks between grabbing the screen and drawing; BlitMaterial selects the target,
 * binds the source, draws one quad per pass under an orthographic projection and puts the device's
 * matrices back. The target's surfaces depend on a shared state that a running filter chain fills
 * in, so the same call can use another depth surface inside a filter than outside one.
 */
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraGeometry.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"

#include <algorithm>

namespace
{
constexpr int32_t kHideAndDontSave = 61;
constexpr int32_t kAllPasses = -1;
// Flag of SetBlitRenderTarget: resolve the multisampled target that is left.
constexpr uint32_t kResolveLeavingTargets = 2;
constexpr int32_t kLightmapFormatRGBM = 6;

// clang-format off
// The plain copy: the source texel under each pixel, in one GLSL ES 1.00 program for OpenGL ES 2
// and 3.
const char kBlitCopyProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
varying highp vec2 uv;
void main() {
    gl_FragColor = texture2D(_MainTex, uv);
}
#endif
)glsl";

const char kBlitCopyShaderText[] = R"shader(Shader "Hidden/BlitCopy" {
Properties {
    _MainTex ("Texture", any) = "white" { }
}
SubShader {
    Pass {
        ZTest Always
        ZWrite Off
        Cull Off
        Blend Off
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kBlitCopyShaderSource = {"Hidden/BlitCopy", kBlitCopyProgramText, kBlitCopyShaderText};

// One state for the whole program, changed through the reference GetImageFilterBlitState returns,
// so nested chains have to save and restore it.
ImageFilterBlitState s_BlitState;
int32_t s_CopyMaterial = 0;

// The name is registered on the first call, not during static initialisation, and kept from then
// on.
FastPropertyName MainTexName()
{
    static const FastPropertyName name(FastPropertyName::LookupOrRegister("_MainTex"));
    return name;
}

// The device's matrices, put back when the blit is done.
struct DeviceMatrixState
{
    explicit DeviceMatrixState(GfxDevice& device)
        : world(device.GetWorldMatrix()),
          view(device.GetViewMatrix()),
          projection(device.GetProjectionMatrix())
    {
    }
    // No destructor does this: code that loads other matrices after the capture must call it
    // before it returns.
    void Restore(GfxDevice& device) const
    {
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
    }
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};

// Null counts as not multisampled.
bool IsMultisampled(const RenderTexture* texture)
{
    return texture != nullptr && texture->GetAntiAliasing() > 1;
}

void CopyScreenInto(RenderTexture& destination)
{
    Rectf rect(0.0f, 0.0f, static_cast<float>(destination.GetDataWidth()),
               static_cast<float>(destination.GetDataHeight()));
    const CameraManager* manager = GetCameraManager();
    if (const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr)
        rect = camera->GetRenderRectangle();
    // The size is clamped, not scaled: a 1920x1080 camera rectangle grabbed into a 512x512 texture
    // gives the 512x512 pixels that start at the rectangle's own x and y. Without a current camera
    // the rectangle is the destination's size, from 0, 0.
    const RectInt pixels = RoundRectToPixels(rect);
    destination.GrabPixels(pixels.x, pixels.y, std::min(pixels.width, destination.GetDataWidth()),
                           std::min(pixels.height, destination.GetDataHeight()));
}
}

ImageFilterBlitState& GetImageFilterBlitState()
{
    return s_BlitState;
}

bool GetRenderTargetSurfaces(RenderTexture* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    GfxDevice* device = GetGfxDevice();
    if (texture == nullptr)
    {
        color = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
        depth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
        return color != nullptr;
    }
    if (!texture->Create())
        return false;
    color = texture->GetColorSurface();
    depth = texture->GetDepthSurface();
    // While a filter draws into the chain's destination, it gets the chain source's depth, so its
    // draws can still test against the scene. Both textures must have the same data size;
    // otherwise the destination keeps its own depth. A null destination has already returned above
    // with the back buffer's surfaces.
    const ImageFilterBlitState& state = s_BlitState;
    RenderTexture* source = state.chainSource;
    if (texture == state.chainDestination && state.insideFilter && source != nullptr && source->IsCreated() &&
        source->GetDataWidth() == texture->GetDataWidth() && source->GetDataHeight() == texture->GetDataHeight())
        depth = source->GetDepthSurface();
    return true;
}

void SetBlitRenderTarget(RenderTexture* texture, uint32_t flags, int32_t face)
{
    GfxDevice* device = GetGfxDevice();
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    // On failure the current target stays active.
    if (device == nullptr || !GetRenderTargetSurfaces(texture, color, depth))
        return;
    // The texture's own surfaces (or the back buffer) go through the render texture layer, which
    // also sets the viewport and the projection flip.
    if (texture == nullptr || depth == texture->GetDepthSurface())
    {
        RenderTexture::SetActive(texture, 0, face, 0);
        return;
    }
    // Colour and depth come from two different textures here, which SetActive on one texture
    // cannot express, so the targets are set on the device directly and the viewport has to be set
    // by hand as well.
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = color;
    setup.depth = depth;
    setup.mipLevel = 0;
    setup.cubemapFace = face;
    setup.flags = flags;
    device->SetRenderTargets(setup);
    device->SetViewport(RectInt{0, 0, color->width, color->height});
}

namespace Graphics
{
void Blit(Texture* source, RenderTexture* destination)
{
    if (source == nullptr && destination != nullptr)
    {
        CopyScreenInto(*destination);
        return;
    }
    if (Material* copy = GetBlitCopyMaterial())
        BlitMaterial(source, destination, *copy, kAllPasses, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

// Returns false only without a device or for a bad pass number, and in both cases before the
// target or the material is touched. With three passes, -1 and 0 to 2 are accepted. A pass that
// SetPass gives no channels for is skipped, and the result is still true.
bool BlitMaterial(Texture* source, RenderTexture* destination, Material& material, int32_t pass, bool setTarget,
                  int32_t face, const Vector2f& scale, const Vector2f& offset)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const int32_t passCount = material.GetPassCount();
    if (pass != kAllPasses && (pass < 0 || pass >= passCount))
    {
        ErrorStringF(material.GetInstanceID(), "Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d",
                     pass, material.GetName(), passCount);
        return false;
    }
    // Read before the switch, which changes the active texture. Leaving a multisampled target, or
    // having random write targets bound, forces the switch even when the caller did not ask for
    // it.
    const bool activeMultisampled = IsMultisampled(RenderTexture::GetActive());
    if (activeMultisampled || setTarget || device->HasRandomWriteTargets())
        SetBlitRenderTarget(destination, activeMultisampled ? kResolveLeavingTargets : 0, face);

    const bool setsMainTex = source != nullptr && material.HasProperty(MainTexName());
    float u = 1.0f;
    float v = 1.0f;
    bool flipped = false;
    if (source != nullptr)
    {
        if (setsMainTex)
        {
            material.SetTexture(MainTexName(), source);
            material.SetTextureScaleAndOffset(MainTexName(), scale, offset);
        }
        // A negative texel height marks a source stored upside down; the quad is then drawn
        // flipped.
        flipped = source->GetTexelSizeY() < 0.0f;
        // For this format the quad gets the ratio of the data size to the GL size: data 100 wide
        // in a texture 128 wide gives u = 0.78125. The tests for sizes above 0 prevent a division
        // by zero.
        if (source->GetLightmapFormat() == kLightmapFormatRGBM && source->GetGLWidth() > 0 && source->GetGLHeight() > 0)
        {
            u = static_cast<float>(source->GetDataWidth()) / static_cast<float>(source->GetGLWidth());
            v = static_cast<float>(source->GetDataHeight()) / static_cast<float>(source->GetGLHeight());
        }
    }
    // Captured before LoadFullScreenOrtho replaces the matrices.
    const DeviceMatrixState saved(*device);
    LoadFullScreenOrtho(false, *device, -1.0f, 100.0f);
    // A half-open range: with three passes, -1 gives 0 to 3 and pass 2 gives 2 to 3.
    const int32_t first = pass == kAllPasses ? 0 : pass;
    const int32_t end = pass == kAllPasses ? passCount : pass + 1;
    for (int32_t p = first; p < end; ++p)
    {
        if (const ShaderChannelAssignments* channels = material.SetPass(p, GetGlobalShaderState()))
            DrawBlitQuad(*device, channels, flipped, u, v);
    }
    // The material outlives the blit, while the source may be a temporary that soon goes back to
    // its pool, so the reference is dropped. The property ends up null, not at its earlier value.
    if (setsMainTex)
        material.SetTexture(MainTexName(), nullptr);
    saved.Restore(*device);
    return true;
}
}

Material* GetBlitCopyMaterial()
{
    // The project's own copy shader when its shader table has one, else the engine's; the cached
    // material serves while it is of that shader (a shader table loaded later takes over).
    Shader* shader = FindHiddenShader("Hidden/BlitCopy", kBlitCopyShaderSource);
    if (shader == nullptr)
    {
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
        return nullptr;
    }
    if (Material* cached = PPtr<Material>(s_CopyMaterial).Deref())
        if (cached->GetShader() == shader)
            return cached;
    // If creation fails, 0 is stored and the next call tries again.
    Material* material = Material::CreateMaterial(shader, kHideAndDontSave);
    s_CopyMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Only the ID is cleared; the material itself is not destroyed here. The next GetBlitCopyMaterial
// makes a new one.
void ForgetBlitCopyMaterial()
{
    s_CopyMaterial = 0;
}
