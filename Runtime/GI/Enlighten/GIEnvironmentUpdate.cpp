/*
 * Builds a six-face cube of linear colours from the scene's ambient settings and hands it to the
 * GI manager when the environment hash changes. The update step compares hashes, sizes the buffer,
 * has it filled and then sets or removes the environment. Filling takes one of three paths: a
 * skybox rendered and read back per face, three gradient colours, or one flat colour. Skybox and
 * gradient faces pass through the same conversion, so both get the same colour treatment, while
 * the flat colour is written directly. All paths share one layout of consecutive faces, rows and
 * four-float texels.
 */
#include "Runtime/GI/Enlighten/GIEnvironmentUpdate.h"

#include "Platform/Enlighten/KitMultithreadUpdateManager.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GI/Enlighten/GIChangeDetection.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Lighting/GISettings.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Skybox/Skybox.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kFaceCount = 6;
constexpr size_t kTexelFloats = 4;

// Faces lie one after another without padding: at resolution 8, face 2 starts at float 2 * 8 * 8 *
// 4 = 512.
float* FaceTexels(float* buffer, int32_t resolution, int face)
{
    return buffer + size_t(face) * size_t(resolution) * size_t(resolution) * kTexelFloats;
}

void FillFace(float* buffer, int32_t resolution, int face, const ColorRGBAf& colour)
{
    float* texel = FaceTexels(buffer, resolution, face);
    for (int32_t i = 0; i < resolution * resolution; ++i, texel += kTexelFloats)
    {
        texel[0] = colour.r;
        texel[1] = colour.g;
        texel[2] = colour.b;
        texel[3] = colour.a;
    }
}

uint8_t ToByte(float value)
{
    // Clamping comes first, as a value beyond 0 to 1 would wrap in the byte. 0.5 gives 127.5,
    // which rounds to 128, and 1.7 gives 255.
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A gradient face: the colour as an 8-bit image, converted as a captured face would be.
void WriteGradientFace(float* buffer, int32_t resolution, int face, const ColorRGBAf& colour)
{
    Image image(resolution, resolution, kTexFormatARGB32);
    // Alpha comes first in memory, the order in which ConvertCapturedFace reads an ARGB32 row.
    const uint8_t texel[4] = {ToByte(colour.a), ToByte(colour.r), ToByte(colour.g), ToByte(colour.b)};
    for (int32_t y = 0; y < resolution; ++y)
        for (int32_t x = 0; x < resolution; ++x)
            std::memcpy(image.GetRowPtr(y) + x * 4, texel, 4);
    // Intensity 1 leaves the gradient colour unscaled; the ambient intensity is applied to
    // captured skyboxes alone.
    ConvertCapturedFace(buffer, resolution, 1.0f, image, face);
}

Matrix4x4f FaceViewMatrix(int face)
{
    Matrix4x4f view;
    view.SetIdentity();
    // Only the rotation part is replaced. The translation stays zero from the identity, so the sky
    // is seen from the origin.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            view.Get(row, column) = kEnvironmentFaceRows[face][row][column];
    return view;
}

// Restores what the capture changed on the device, whichever way it ends.
class SkyCaptureScope
{
public:
    explicit SkyCaptureScope(GfxDevice& device) : m_Device(device)
    {
        m_Projection = device.GetProjectionMatrix();
        m_View = device.GetViewMatrix();
        m_World = device.GetWorldMatrix();
        m_BackfaceMode = device.GetUserBackfaceMode();
        // A frame is begun only when none is open, and the flag makes the destructor end just that
        // one. Ending a frame the caller had opened would cut its rendering short.
        m_BeganFrame = !device.IsInsideFrame();
        if (m_BeganFrame)
            device.BeginFrame();
    }
    ~SkyCaptureScope()
    {
        // The texture is still null when the capture stops before it got a target, and then there
        // is nothing to release.
        if (m_Texture != nullptr)
            GetTempRenderTexturePool().ReleaseTemporary(m_Texture);
        RenderTexture::SetActive(nullptr);
        m_Device.SetUserBackfaceMode(m_BackfaceMode);
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrix(m_World);
        if (m_BeganFrame)
            m_Device.EndFrame();
    }
    SkyCaptureScope(const SkyCaptureScope&) = delete;
    SkyCaptureScope& operator=(const SkyCaptureScope&) = delete;

    bool InFrame() const { return m_Device.IsInsideFrame(); }
    void HoldTexture(RenderTexture* texture) { m_Texture = texture; }

private:
    GfxDevice& m_Device;
    Matrix4x4f m_Projection;
    Matrix4x4f m_View;
    Matrix4x4f m_World;
    bool m_BackfaceMode = false;
    bool m_BeganFrame = false;
    RenderTexture* m_Texture = nullptr;
};

// Renders the sky into one temporary target six times, reading each face back and converting it
// before the next is drawn. The scope object undoes the device changes on every return after it is
// made, so new exits need no cleanup of their own.
bool CaptureSkybox(int32_t resolution, float* buffer, const RenderSettings& settings, Material& skybox)
{
    const float intensity = settings.GetAmbientIntensity();
    if (!IsGfxDeviceCreated() || !GetGraphicsCaps().hasRenderToTexture)
        return false;
    GfxDevice& device = *GetGfxDevice();
    SkyCaptureScope scope(device);
    // Checks that the frame the scope may have begun is really open before anything is drawn.
    if (!scope.InFrame())
        return false;
    // Half floats keep sky values above 1, which the 8-bit fallback cannot hold.
    const bool halfFloat = GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf];
    RenderTexture* target = GetTempRenderTexturePool().GetTemporary(
        resolution, resolution, 1, halfFloat ? kRTFormatARGBHalf : kRTFormatARGB32, 0, 0, 1);
    if (target == nullptr)
        return false;
    scope.HoldTexture(target);
    RenderTexture::SetActive(target);
    device.SetUserBackfaceMode(true);
    Matrix4x4f projection;
    // A 90 degree view with aspect 1 covers exactly one cube face, so the six images meet at the
    // edges without gap or overlap.
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    device.SetProjectionMatrix(projection);
    // The sun's direction as the sky shader expects it, but no sun light: the sky alone is captured.
    SetupSkyboxLighting(device);
    int lightColour = -1;
    if (FindBuiltinVectorParam("_LightColor0", &lightColour))
        device.GetBuiltinParamValues().SetVectorParam(lightColour, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));

    // Both readback formats are ones ConvertCapturedFace accepts; it would silently skip a face in
    // another format.
    Image image(resolution, resolution, halfFloat ? kTexFormatRGBAFloat : kTexFormatARGB32);
    Matrix4x4f identity;
    identity.SetIdentity();
    const bool sixSided = IsSixSidedSkybox(skybox);
    for (int face = 0; face < kFaceCount; ++face)
    {
        device.SetViewMatrix(FaceViewMatrix(face));
        device.SetWorldMatrix(identity);
        // The same target serves every face, so the previous face has to be cleared away first.
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        // A six-sided sky draws the one pass that belongs to the face; other skies draw the whole
        // sphere and let the view matrix pick the part.
        if (sixSided)
            DrawSkyboxFace(skybox, kSkyboxPassOfFace[face]);
        else
            DrawSkyboxSphere(skybox);
        // Faces done before a failed readback are already in the buffer, so after a false return
        // its contents are incomplete and must not be used.
        if (!device.ReadbackImage(image, 0, 0, resolution, resolution, 0, 0))
            return false;
        // The device reads rows bottom up.
        FlipImageY(image);
        ConvertCapturedFace(buffer, resolution, intensity, image, face);
    }
    return true;
}
}

// The third row turns the face's direction into view -z: for +X it is (-1, 0, 0), which maps world
// (1, 0, 0) to z = -1. On the four side faces the second row maps world up to view down.
const float kEnvironmentFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};
// Face 0 (+X) draws pass 2 and face 4 (+Z) draws pass 0.
const int kSkyboxPassOfFace[6] = {2, 3, 4, 5, 0, 1};

size_t EnvironmentBufferBytes(int32_t resolution)
{
    // Resolution 16 gives 16 * 16 * 6 * 4 * 4 = 24576 bytes. A resolution of zero or less gives 0,
    // for which Resize returns false and holds no block.
    return resolution > 0 ? size_t(resolution) * size_t(resolution) * kFaceCount * kTexelFloats * sizeof(float) : 0;
}

GIEnvironmentBuffer::~GIEnvironmentBuffer()
{
    Free();
}

bool GIEnvironmentBuffer::Resize(size_t bytes)
{
    // The old block goes before the new one is requested, so the two never exist together and no
    // contents carry over. Pointers from GetData end here.
    Free();
    if (bytes == 0)
        return false;
    m_Data = static_cast<float*>(KS_MALLOC_ALIGNED(bytes, 16, MemoryLabel::GI));
    m_Size = m_Data != nullptr ? bytes : 0;
    return m_Data != nullptr;
}

void GIEnvironmentBuffer::Free()
{
    if (m_Data != nullptr)
        KS_FREE(m_Data, MemoryLabel::GI);
    // Resetting pointer and size together lets Free be called again, as the destructor does after
    // an explicit call, without freeing twice.
    m_Data = nullptr;
    m_Size = 0;
}

Hash128 GetRealtimeEnvironmentHash(const GISettings& giSettings, const RenderSettings* renderSettings)
{
    // The default hash is compared by UpdateEnvironment like any other, so turning realtime GI off
    // after an environment was set counts as a change and leads to its removal.
    if (!giSettings.NeedsRealtimeGI() || renderSettings == nullptr)
        return Hash128();
    return ComputeEnvironmentHash(*renderSettings);
}

void ConvertCapturedFace(float* buffer, int32_t resolution, float intensity, const ImageReference& image, int face)
{
    const TextureFormat format = image.GetFormat();
    // The image may be larger than the face, in which case only its first rows and columns are
    // used. A smaller one is refused, since the loops below would read past its end.
    if ((format != kTexFormatARGB32 && format != kTexFormatRGBAFloat) || buffer == nullptr || face < 0 ||
        face >= kFaceCount || image.GetWidth() < resolution || image.GetHeight() < resolution)
        return;
    const bool linear = GetActiveColorSpace() == ColorSpace::kLinear;
    float* texel = FaceTexels(buffer, resolution, face);
    for (int32_t y = 0; y < resolution; ++y)
    {
        const uint8_t* row = image.GetRowPtr(y);
        for (int32_t x = 0; x < resolution; ++x, texel += kTexelFloats)
        {
            float channels[3];
            if (format == kTexFormatARGB32)
            {
                // The 1 skips the alpha byte: texel 2 takes its colour from bytes 9, 10 and 11.
                // Intensity scales the gamma value before the conversion to linear; scaling
                // afterwards would give a different brightness.
                for (int c = 0; c < 3; ++c)
                    channels[c] = GammaToLinearSpace(intensity * float(row[x * 4 + 1 + c]) / 255.0f);
            }
            else
            {
                float value[4];
                // The row is a byte pointer, so the 16-byte texel is copied out instead of being
                // read through a float pointer.
                std::memcpy(value, row + x * 16, sizeof(value));
                // In linear colour space the captured values are linear already. They go to gamma
                // first so that the intensity acts on gamma values, as it does for 8-bit images.
                for (int c = 0; c < 3; ++c)
                    channels[c] = GammaToLinearSpace(intensity * (linear ? LinearToGammaSpace(value[c]) : value[c]));
            }
            texel[0] = channels[0];
            texel[1] = channels[1];
            texel[2] = channels[2];
            texel[3] = 1.0f;
        }
    }
}

bool CaptureEnvironment(int32_t resolution, float* buffer, const RenderSettings& settings)
{
    if (buffer == nullptr || resolution <= 0)
        return false;
    const int32_t mode = settings.GetAmbientMode();
    auto* skybox = dynamic_cast<Material*>(settings.GetSkyboxMaterial().Deref());
    // A skybox that cannot be rendered returns false here and does not fall back to the flat
    // colour. Skybox mode without a material does go on to the flat colour below.
    if (mode == kAmbientModeSkybox && skybox != nullptr)
        return CaptureSkybox(resolution, buffer, settings, *skybox);
    if (mode == kAmbientModeTrilight)
    {
        const ColorRGBAf equator = GetAmbientEquator(settings);
        // Faces 0, 1, 4 and 5 are the sides (X and Z) and take the equator colour; face 2 (+Y)
        // takes the sky and face 3 (-Y) the ground.
        for (int face : {0, 1, 4, 5})
            WriteGradientFace(buffer, resolution, face, equator);
        WriteGradientFace(buffer, resolution, 2, GetAmbientSky(settings));
        WriteGradientFace(buffer, resolution, 3, GetAmbientGround(settings));
        return true;
    }
    // This colour is already linear, so it must not go through ConvertCapturedFace, which would
    // convert it a second time.
    const ColorRGBAf sky = GetLinearAmbientSky(settings);
    for (int face = 0; face < kFaceCount; ++face)
        FillFace(buffer, resolution, face, sky);
    return true;
}

void UpdateEnvironment(gikit::MultithreadCpuUpdateManager* manager, const GISettings& giSettings,
                       const RenderSettings* renderSettings, const Hash128& environmentGuid, int32_t resolution,
                       GIEnvironmentBuffer& buffer, Hash128& lastHash)
{
    const Hash128 hash = GetRealtimeEnvironmentHash(giSettings, renderSettings);
    // Without a manager lastHash stays as it was, so the change is still noticed once there is
    // one.
    if (hash == lastHash || manager == nullptr)
        return;
    const gikit::Guid guid = ToKitGuid(environmentGuid);
    if (!hash.IsValid())
        manager->RemoveEnvironment(guid);
    else
    {
        const size_t bytes = EnvironmentBufferBytes(resolution);
        // At an unchanged resolution the existing block is reused and overwritten by the capture.
        if (buffer.GetSize() != bytes)
            buffer.Resize(bytes);
        // A buffer that could not be had is not written: the kit then has no environment.
        if (buffer.GetData() != nullptr && CaptureEnvironment(resolution, buffer.GetData(), *renderSettings))
            manager->SetEnvironment(guid, resolution, reinterpret_cast<const gikit::Float4*>(buffer.GetData()));
        else
            manager->RemoveEnvironment(guid);
    }
    // Runs after a removal as well as after a set, so lighting from an environment that is gone
    // gets solved again too.
    manager->UpdateEverything();
    lastHash = hash;
}
