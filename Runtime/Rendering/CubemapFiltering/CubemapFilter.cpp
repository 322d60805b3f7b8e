/*
 * Renders into cubemap faces with hidden shaders: Blend mixes two textures into every face and mip
 * of a target, and FilterMips carries out a planned series of copy and blur draws between two
 * cubemaps. Both go through DrawFace, which draws a quad whose texture coordinates are the face's
 * cube directions. A CubemapFilterPass carries the current material, its shader channels and a
 * property sheet that is filled before each draw and emptied by it. Both operations finish by
 * calling SetActive with null.
 */
#include "Runtime/Rendering/CubemapFiltering/CubemapFilter.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/CubemapFiltering/CubemapFilterPlan.h"
#include "Runtime/Rendering/CubemapFiltering/CubemapFilterShaders.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"

#include <algorithm>

namespace
{
constexpr int32_t kFilterMaterialHideFlags = 61;
constexpr int32_t kPointFilter = 0;
constexpr int32_t kTrilinearFilter = 2;
constexpr float kBlurScale = 1.0f;
constexpr float kBlurRadius = 3.0f;

// Directions of the quad corners (0, 0), (1, 0), (1, 1), (0, 1) by face.
constexpr float kFaceDirections[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}, {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}, {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
};

struct FilterPropertyNames
{
    FastPropertyName mainTex, texel, level, scale, radius, texA, texB, value;
};

const FilterPropertyNames& PropertyNames()
{
    static const FilterPropertyNames names = {
        FastPropertyName::Named("_MainTex"), FastPropertyName::Named("_Texel"),  FastPropertyName::Named("_Level"),
        FastPropertyName::Named("_Scale"),   FastPropertyName::Named("_Radius"), FastPropertyName::Named("_TexA"),
        FastPropertyName::Named("_TexB"),    FastPropertyName::Named("_value"),
    };
    return names;
}

// The material of the shader, made on first use and kept for the process; null while the shader
// is missing.
Material* FilterMaterial(int32_t& instanceID, const char* name, const EngineShaderSource& fallback)
{
    // The shader is looked up before the cached material, so a missing shader gives null even when
    // a material was made earlier.
    const Shader* shader = FindHiddenShader(name, fallback);
    if (shader == nullptr)
        return nullptr;
    // Holding an ID instead of a pointer means a destroyed material is noticed and made again. The
    // cast relies on the ID being written only below, from a Material.
    if (Object* cached = InstanceIDToObject(instanceID))
        return static_cast<Material*>(cached);
    Material* material = Material::CreateNew(shader->GetInstanceID(), kFilterMaterialHideFlags);
    instanceID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Material* BlendMaterial()
{
    // Each material function has its own static ID, so the three cached materials never replace
    // one another.
    static int32_t instanceID = 0;
    return FilterMaterial(instanceID, "Hidden/CubeBlend", kCubeBlendShaderSource);
}

Material* CopyMaterial()
{
    static int32_t instanceID = 0;
    return FilterMaterial(instanceID, "Hidden/CubeCopy", kCubeCopyShaderSource);
}

Material* BlurMaterial()
{
    static int32_t instanceID = 0;
    return FilterMaterial(instanceID, "Hidden/CubeBlur", kCubeBlurShaderSource);
}

// Saves the device's matrices and restores them when it goes.
class SavedMatrices
{
public:
    explicit SavedMatrices(GfxDevice& device)
        : m_Device(device),
          m_World(device.GetWorldMatrix()),
          m_View(device.GetViewMatrix()),
          m_Projection(device.GetProjectionMatrix())
    {
    }
    ~SavedMatrices()
    {
        m_Device.SetWorldMatrix(m_World);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetProjectionMatrix(m_Projection);
    }
    SavedMatrices(const SavedMatrices&) = delete;
    SavedMatrices& operator=(const SavedMatrices&) = delete;

private:
    GfxDevice& m_Device;
    // Held by value, so later changes to the device's matrices cannot alter what the destructor
    // restores.
    Matrix4x4f m_World, m_View, m_Projection;
};

}

void CubemapFilter::SetMaterial(CubemapFilterPass& pass, Material* material)
{
    // Consecutive draws with the same material keep the channels from the first SetPass; only a
    // switch, such as copy to blur, sets the pass up again.
    if (pass.material == material)
        return;
    pass.material = material;
    pass.channels = material != nullptr ? material->SetPass(0, GetGlobalShaderState()) : nullptr;
}

void CubemapFilter::DrawFace(GfxDevice& device, CubemapFilterPass& pass, RenderTexture& target, int32_t mip,
                             int32_t face, float depth)
{
    RenderTexture::SetActive(&target, mip, face);
    // The clear has to follow SetActive so that it reaches the face and mip just bound.
    if (GetGraphicsCaps().gles.clearAfterBackbufferBind)
        device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    LoadFullScreenOrtho(false, device, -1.0f, 100.0f);
    device.ApplyShaderParameters(pass.sheet);
    // The sheet is emptied after every use, so blur values cannot carry over into a copy draw. In
    // return, callers must set all values again before each call.
    pass.sheet.Clear(true);
    // Without channels the target has been bound but no quad is drawn.
    if (pass.channels == nullptr)
        return;
    // Corners (0, 0), (0, 1), (1, 1), (1, 0): table columns 0, 3, 2, 1.
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const int columns[4] = {0, 3, 2, 1};
    device.ImmediateBegin(kPrimitiveQuads, pass.channels);
    for (int i = 0; i < 4; ++i)
    {
        // For face 0 the second corner (0, 1) takes column 3, direction (1, -1, 1). Interpolating
        // the four corners gives (1, 0, 0) at the centre of that face. The directions are not unit
        // length, which a cubemap lookup does not need.
        const float* direction = kFaceDirections[face][columns[i]];
        // The coordinate comes before its vertex, since in immediate mode a vertex takes the
        // coordinate current when it is issued.
        device.ImmediateTexCoordAll(direction[0], direction[1], direction[2]);
        device.ImmediateVertex(corners[i][0], corners[i][1], depth);
    }
    device.ImmediateEnd();
}

bool CubemapFilter::Blend(Texture* a, Texture* b, RenderTexture& target, float t)
{
    Material* material = BlendMaterial();
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return false;
    const FilterPropertyNames& names = PropertyNames();
    // The material's values are set before SetMaterial, because SetPass runs there just once for
    // the whole blend.
    material->SetTexture(names.texA, a);
    material->SetTexture(names.texB, b);
    material->SetFloat(names.value, std::clamp(t, 0.0f, 1.0f));
    CubemapFilterPass pass;
    SetMaterial(pass, material);
    // Halves the width until it reaches 0: a width of 8 gives mips 0 to 3 (8, 4, 2, 1), so 24 face
    // draws.
    for (int32_t mip = 0; (target.GetDataWidth() >> mip) > 0; ++mip)
    {
        for (int32_t face = 0; face < 6; ++face)
        {
            // Set again for each face, as DrawFace has cleared the sheet.
            pass.sheet.SetFloat(names.level, static_cast<float>(mip));
            DrawFace(*device, pass, target, mip, face, 1.0f);
        }
    }
    RenderTexture::SetActive(nullptr);
    return true;
}

CubemapFilterResult CubemapFilter::FilterMips(RenderTexture* a, RenderTexture* b, uint32_t flags, uint32_t faceMask,
                                              int32_t first, int32_t last, bool finish)
{
    Material* copy = CopyMaterial();
    Material* blur = BlurMaterial();
    GfxDevice* device = GetGfxDevice();
    // Checked before any filter mode or frame state changes, so a failed call leaves both textures
    // as they were.
    if (a == nullptr || b == nullptr || copy == nullptr || blur == nullptr || device == nullptr)
        return CubemapFilterResult::kFailed;
    a->SetFilterMode(kPointFilter);
    b->SetFilterMode(kPointFilter);
    // Opens a frame only when none is running and closes only the one it opened, so a caller's
    // frame stays open.
    const bool beginsFrame = !device->IsInsideFrame();
    if (beginsFrame)
        device->BeginFrame();
    CubemapFilterPlan plan;
    // The plan is sized by the width of a alone, and is told when both pointers name the same
    // texture.
    PlanCubemapFilterMips(a->GetDataWidth(), a == b, flags, faceMask, first, last, finish, plan);
    {
        // The inner scope ends before EndFrame below, so the matrices are restored while the frame
        // is still open.
        const SavedMatrices saved(*device);
        const FilterPropertyNames& names = PropertyNames();
        CubemapFilterPass pass;
        for (const CubemapFilterDraw& draw : plan.draws)
        {
            // Any value other than kTextureA selects b. When a and b are the same texture, the
            // draws read from and write to that one.
            RenderTexture* source = draw.source == CubemapFilterDraw::kTextureA ? a : b;
            RenderTexture* target = draw.target == CubemapFilterDraw::kTextureA ? a : b;
            SetMaterial(pass, draw.kind == CubemapFilterDraw::kBlur ? blur : copy);
            pass.sheet.SetTexture(names.mainTex, source);
            pass.sheet.SetFloat(names.level, draw.sourceLevel);
            if (draw.kind == CubemapFilterDraw::kBlur)
            {
                pass.sheet.SetFloat(names.texel, draw.texel);
                pass.sheet.SetFloat(names.scale, kBlurScale);
                pass.sheet.SetFloat(names.radius, kBlurRadius);
            }
            DrawFace(*device, pass, *target, draw.targetMip, draw.face, draw.depth);
        }
        RenderTexture::SetActive(nullptr);
    }
    // The point filtering set at the start lasts through all the draws. Afterwards b becomes
    // trilinear when the plan says so, and a when the plan is complete.
    if (plan.bTrilinear)
        b->SetFilterMode(kTrilinearFilter);
    if (plan.complete)
        a->SetFilterMode(kTrilinearFilter);
    if (beginsFrame)
        device->EndFrame();
    // kIncomplete is not a failure: the draws in the plan have all been processed.
    return plan.complete ? CubemapFilterResult::kComplete : CubemapFilterResult::kIncomplete;
}
