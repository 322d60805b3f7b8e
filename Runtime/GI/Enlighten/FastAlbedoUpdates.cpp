/*
 * Draws a list of renderers through their materials' meta passes into an off-screen texture and
 * hands the pixels back as RGBA bytes, once for albedo and once for emission. Both public render
 * functions go through RenderGIImage, which has RenderMetaPassImage draw and read back the image,
 * then either dilates and downsamples it or copies it straight to the caller's buffer. The drawing
 * relies on shared state: global shader properties and built-in lightmap vectors have to be set
 * before a material's pass is applied. Device state changed on the way is held by a scope object
 * and put back before the pixels are processed on the CPU.
 */
#include "Runtime/GI/Enlighten/FastAlbedoUpdates.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GI/Enlighten/GIAlbedoImage.h"
#include "Runtime/GI/Enlighten/GIObjectLookup.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Lighting/GISettings.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <cstring>
#include <typeinfo>
#include <utility>

namespace
{
// Picks what the draw is for. kAlbedo turns the albedo output on whatever the meta flags say;
// kEmission skips materials that do not emit in a requested way and asks for a linear target.
enum class MetaRender
{
    kAlbedo,
    kEmission,
};

// Bits of a material's lightmap flags.
constexpr uint32_t kRealtimeEmissive = 1;
constexpr uint32_t kBakedEmissive = 2;
constexpr uint32_t kEmissiveIsBlack = 4;

// The function-local static registers the name on the first call and not during program start-up;
// later calls return the same object. The two functions below work alike.
const FastPropertyName& OneOverOutputBoostName()
{
    static const FastPropertyName name(FastPropertyName::LookupOrRegister("kestrum_OneOverOutputBoost"));
    return name;
}

const FastPropertyName& MaxOutputValueName()
{
    static const FastPropertyName name(FastPropertyName::LookupOrRegister("kestrum_MaxOutputValue"));
    return name;
}

const FastPropertyName& UseLinearSpaceName()
{
    static const FastPropertyName name(FastPropertyName::LookupOrRegister("kestrum_UseLinearSpace"));
    return name;
}

// The is-black bit overrides the emissive bit: flags 1 give true, flags 5 (1 + 4) give false.
bool IsRealtimeEmissive(const Material& material)
{
    return (material.m_LightmapFlags & kRealtimeEmissive) != 0 && (material.m_LightmapFlags & kEmissiveIsBlack) == 0;
}

bool IsBakedEmissive(const Material& material)
{
    return (material.m_LightmapFlags & kBakedEmissive) != 0 && (material.m_LightmapFlags & kEmissiveIsBlack) == 0;
}

// One match between a requested kind and the material's kind is enough. With only baked emission
// requested, material flags 3 pass because of bit 2, while flags 1 or 6 do not.
bool EmitsWhatIsWanted(const Material& material, uint32_t metaFlags)
{
    return ((metaFlags & kGIMetaRealtimeEmission) != 0 && IsRealtimeEmissive(material)) ||
           ((metaFlags & kGIMetaBakedEmission) != 0 && IsBakedEmissive(material));
}

// Falls back to 1, which leaves the output unscaled, when there are no lightmap settings.
float AlbedoBoost()
{
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    return settings != nullptr ? settings->GetGISettings().m_AlbedoBoost : 1.0f;
}

// Writes the global properties the meta passes read. It has to run before Material::SetPass, which
// is given this same global state.
void SetMetaGlobals(uint32_t metaFlags, MetaRender mode)
{
    static const FastPropertyName vertexControl(FastPropertyName::LookupOrRegister("kestrum_MetaVertexControl"));
    static const FastPropertyName fragmentControl(FastPropertyName::LookupOrRegister("kestrum_MetaFragmentControl"));
    ShaderPropertySheet& globals = GetGlobalShaderState().properties;
    const bool firstUVs = (metaFlags & kGIMetaFirstLightmapUVs) != 0;
    // Exactly one of x and y is 1: x selects the first lightmap UVs, y the other set.
    globals.SetVector(vertexControl, Vector4f(firstUVs ? 1.0f : 0.0f, firstUVs ? 0.0f : 1.0f, 0.0f, 0.0f), 0);
    // Albedo and emission are not exclusive. An emission render whose flags include kGIMetaAlbedo
    // turns on both outputs, and so does an albedo render with an emission flag.
    const bool albedo = (metaFlags & kGIMetaAlbedo) != 0 || mode == MetaRender::kAlbedo;
    const bool emission = (metaFlags & (kGIMetaRealtimeEmission | kGIMetaBakedEmission)) != 0;
    globals.SetVector(fragmentControl, Vector4f(albedo ? 1.0f : 0.0f, emission ? 1.0f : 0.0f, 0.0f, 0.0f), 0);
    // The shader gets the reciprocal, so a boost of 2 is passed as 0.5.
    globals.SetFloat(OneOverOutputBoostName(), 1.0f / AlbedoBoost());
    globals.SetFloat(MaxOutputValueName(), 0.97f);
    globals.SetFloat(UseLinearSpaceName(), GetActiveColorSpace() == ColorSpace::kLinear ? 1.0f : 0.0f);
}

// Gives both lightmap vectors the same scale and offset, so a meta pass places the object at the
// same spot in the target whichever of the two it reads.
void SetLightmapVectors(GfxDevice& device, const Vector4f& scaleOffset)
{
    static int lightmapIndex = -1;
    static int dynamicIndex = -1;
    // A found index is kept for the life of the process; while it is still -1 the lookup is
    // repeated on each call.
    if (lightmapIndex < 0)
        FindBuiltinVectorParam("kestrum_LightmapST", &lightmapIndex);
    if (dynamicIndex < 0)
        FindBuiltinVectorParam("kestrum_DynamicLightmapST", &dynamicIndex);
    if (lightmapIndex >= 0)
        device.GetBuiltinParamValues().SetVectorParam(lightmapIndex, scaleOffset);
    if (dynamicIndex >= 0)
        device.GetBuiltinParamValues().SetVectorParam(dynamicIndex, scaleOffset);
}

// Draws one list entry, one material slot at a time. An ID that resolves to no mesh renderer, or a
// renderer without a mesh or materials, is skipped silently.
void DrawRenderer(GfxDevice& device, const GIRenderListEntry& entry, uint32_t metaFlags, MetaRender mode,
                  Material* fallback, int32_t fallbackPass)
{
    MeshRenderer* renderer = FindMeshRenderer(entry.instanceID);
    if (renderer == nullptr || renderer->GetCachedMesh() == nullptr || renderer->GetMaterialCount() == 0)
        return;
    SetLightmapVectors(device, entry.lightmapScaleOffset);
    for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
    {
        // The cast gives null both for an empty slot and for an object that is not a Material;
        // either way the fallback takes over.
        auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer->GetMaterial(slot)));
        int32_t pass = material != nullptr ? FindMetaPass(*material) : -1;
        if (pass < 0)
        {
            material = fallback;
            pass = fallbackPass;
        }
        if (material == nullptr || pass < 0)
        {
            PrintConsole("GI: material does not have Meta pass, and could not find default material. Object will "
                         "not be affecting GI.\n");
            continue;
        }
        // Tested after the fallback is chosen, so for a substituted slot the fallback material's
        // own emissive flags decide.
        if (mode == MetaRender::kEmission && !EmitsWhatIsWanted(*material, metaFlags))
            continue;
        Shader* shader = material->GetShader();
        // The pass number from FindMetaPass counts within the active subshader, so that same
        // subshader index has to be passed here.
        const ShaderChannelAssignments* channels =
            material->SetPass(pass, GetGlobalShaderState(), shader != nullptr ? shader->GetActiveSubShaderIndex() : 0);
        if (channels != nullptr)
            renderer->Render(renderer->GetSubsetIndex(slot), *channels);
    }
}

void DrawRenderers(GfxDevice& device, const std::vector<GIRenderListEntry>& renderList, uint32_t metaFlags,
                   MetaRender mode)
{
    // The fallback and its meta pass are looked up once for the whole list. Without a default
    // material the pass stays -1, and slots that need it are reported and skipped.
    Material* fallback = GetDefaultStandardMaterial();
    const int32_t fallbackPass = fallback != nullptr ? FindMetaPass(*fallback) : -1;
    SetMetaGlobals(metaFlags, mode);
    for (const GIRenderListEntry& entry : renderList)
        DrawRenderer(device, entry, metaFlags, mode, fallback, fallbackPass);
}

// What the render changes on the device, restored whichever way it ends.
class MetaRenderScope
{
public:
    explicit MetaRenderScope(GfxDevice& device) : m_Device(device)
    {
        // Remembers whether the frame was opened here, so that the destructor does not end a frame
        // the caller began.
        m_BeganFrame = !device.IsInsideFrame();
        if (m_BeganFrame)
            device.BeginFrame();
        m_SRGBWrite = device.GetSRGBWrite();
        m_View = device.GetViewMatrix();
        m_Projection = device.GetProjectionMatrix();
        m_World = device.GetWorldMatrix();
    }
    ~MetaRenderScope()
    {
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrix(m_World);
        if (m_Texture != nullptr)
            GetTempRenderTexturePool().ReleaseTemporary(m_Texture);
        m_Device.SetSRGBWrite(m_SRGBWrite);
        RenderTexture::SetActive(nullptr);
        if (m_BeganFrame)
            m_Device.EndFrame();
    }
    MetaRenderScope(const MetaRenderScope&) = delete;
    MetaRenderScope& operator=(const MetaRenderScope&) = delete;

    // Passes the temporary texture to the scope, whose destructor returns it to the pool. The
    // caller must not release it as well.
    void HoldTexture(RenderTexture* texture) { m_Texture = texture; }

private:
    GfxDevice& m_Device;
    bool m_BeganFrame = false;
    bool m_SRGBWrite = false;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    Matrix4x4f m_World;
    RenderTexture* m_Texture = nullptr;
};

// The meta-pass image as red, green, blue, alpha bytes.
bool RenderMetaPassImage(int32_t width, int32_t height, const std::vector<GIRenderListEntry>& renderList,
                         uint32_t metaFlags, MetaRender mode, Image& image)
{
    if (!IsGfxDeviceCreated())
        return false;
    GfxDevice& device = *GetGfxDevice();
    // In this format alpha is the first byte of each texel, which is why the bytes are rotated at
    // the end.
    image.SetFormatAndSize(width, height, kTexFormatARGB32, true);
    RenderTexture* target = GetTempRenderTexturePool().GetTemporary(
        width, height, 0, kRTFormatARGB32, 0, mode == MetaRender::kEmission ? kTempRTReadWriteLinear : 0, 1);
    if (target == nullptr)
        return false;
    bool readBack = false;
    {
        // The inner block ends the scope, and so restores the device and releases the target,
        // before the CPU work on the image starts.
        MetaRenderScope scope(device);
        scope.HoldTexture(target);
        device.SetSRGBWrite(target->GetSRGB());
        RenderTexture::SetActive(target);
        // Texels that no triangle reaches stay zero in all four channels, alpha included.
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        Matrix4x4f projection;
        // Maps 0 to 1 in x and y onto the whole target; with identity view and world matrices,
        // nothing else moves the vertices.
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        DrawRenderers(device, renderList, metaFlags, mode);
        // Triangles too thin to cover a texel centre still leave their edges.
        const bool wireframe = device.GetWireframe();
        device.SetWireframe(true);
        // Draws over the filled result without clearing, so the lines add to what the first pass
        // covered.
        DrawRenderers(device, renderList, metaFlags, mode);
        // Put back by hand, as MetaRenderScope does not keep the wireframe setting.
        device.SetWireframe(wireframe);
        // Has to happen inside the scope, while the target is still active and not yet returned to
        // the pool.
        readBack = device.ReadbackImage(image, 0, 0, width, height, 0, 0);
    }
    // A, R, G, B to R, G, B, A.
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* texel = image.GetRowPtr(y);
        for (int32_t x = 0; x < width; ++x, texel += 4)
        {
            const uint8_t alpha = texel[0];
            // Source and destination overlap, hence memmove. Bytes 255, 10, 20, 30 become 10, 20,
            // 30, 255.
            std::memmove(texel, texel + 1, 3);
            texel[3] = alpha;
        }
    }
    return readBack;
}

// Needs a positive size and a destination; otherwise it returns false before anything is
// allocated. If the render itself fails, the destination is left untouched.
bool RenderGIImage(int32_t width, int32_t height, const std::vector<GIRenderListEntry>& renderList,
                   uint8_t* destination, int32_t downsampleSteps, int32_t dilationPasses, uint32_t metaFlags,
                   bool postProcess, const ChartMap* chartMap, MetaRender mode)
{
    if (width <= 0 || height <= 0 || destination == nullptr)
        return false;
    Image image;
    if (!RenderMetaPassImage(width, height, renderList, metaFlags, mode, image))
        return false;
    if (postProcess)
        return DilateAndDownsampleAlbedo(image.GetImageData(), destination, width, height, dilationPasses,
                                         downsampleSteps, chartMap);
    // Copies row by row into a tightly packed buffer, which must hold width * height * 4 bytes. At
    // width 128, row 3 starts at byte 1536. The size_t cast keeps the offset from overflowing
    // 32-bit arithmetic on 64-bit targets.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(destination + size_t(y) * width * 4, image.GetRowPtr(y), size_t(width) * 4);
    return true;
}
}

// Returns the meta pass index within the active subshader, or -1 when there is no shader, no
// runtime shader, no valid subshader or no such pass.
int32_t FindMetaPass(const Material& material)
{
    const Shader* shader = material.GetShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    const int32_t index = shader->GetActiveSubShaderIndex();
    if (index < 0 || index >= runtime->GetSubShaderCount())
        return -1;
    const Vellumor::SubShader& subShader = runtime->GetSubShader(index);
    // Searches backwards, so the last meta pass wins: with meta passes at 1 and 3 the result is 3.
    for (int32_t pass = subShader.GetPassCount() - 1; pass >= 0; --pass)
    {
        const Vellumor::Pass* candidate = subShader.GetPass(pass);
        if (candidate != nullptr && candidate->state.lightMode == Vellumor::kLightModeMeta)
            return pass;
    }
    return -1;
}

bool RenderGIAlbedo(int32_t width, int32_t height, const std::vector<GIRenderListEntry>& renderList,
                    uint8_t* destination, int32_t downsampleSteps, int32_t dilationPasses, uint32_t metaFlags,
                    bool postProcess, const ChartMap* chartMap)
{
    // The null device draws nothing; devices built on it (the recording one) do render.
    GfxDevice* device = IsGfxDeviceCreated() ? GetGfxDevice() : nullptr;
    if (device == nullptr || typeid(*device) == typeid(NullGfxDevice))
    {
        ErrorString("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return RenderGIImage(width, height, renderList, destination, downsampleSteps, dilationPasses, metaFlags,
                         postProcess, chartMap, MetaRender::kAlbedo);
}

// Without a graphics device this returns false and logs nothing, unlike RenderGIAlbedo.
bool RenderGIEmission(int32_t width, int32_t height, const std::vector<GIRenderListEntry>& renderList,
                      uint8_t* destination, int32_t downsampleSteps, int32_t dilationPasses, uint32_t metaFlags,
                      bool postProcess, const ChartMap* chartMap)
{
    return RenderGIImage(width, height, renderList, destination, downsampleSteps, dilationPasses, metaFlags,
                         postProcess, chartMap, MetaRender::kEmission);
}
