// The albedo and emission of two charts rendered on a real OpenGL ES device with the materials'
// meta passes, read back, dilated within their charts and halved.

#include "Runtime/GI/Enlighten/FastAlbedoUpdates.h"

#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace kestrum::test
{
namespace
{
// clang-format off
// The surface placed in the lightmap by the renderer's realtime scale and offset; albedo writes
// the colour, emission the emission colour, as the fragment control asks.
const char kMetaProgramText[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 kestrum_DynamicLightmapST;
void main() {
    vec2 uv = _glesMultiTexCoord0.xy * kestrum_DynamicLightmapST.xy + kestrum_DynamicLightmapST.zw;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp vec4 _Color;
uniform lowp vec4 _EmissionColor;
uniform highp vec4 kestrum_MetaFragmentControl;
void main() {
    gl_FragColor = kestrum_MetaFragmentControl.x > 0.5 ? vec4(_Color.rgb, 1.0) : vec4(_EmissionColor.rgb, 1.0);
}
#endif
)glsl";

// Both passes carry the Meta tag, so the tag alone does not pick one. The first uses programs 2
// and 3, the earlier meta program that writes magenta; the second uses 0 and 1, the colour
// program. Cull Off stands above both, so the winding the quad has in the lightmap cannot remove
// it.
const char kMetaShaderText[] = R"shader(Shader "Hidden/Test GI Meta" {
Properties { _Color ("Color", Color) = (1,1,1,1) _EmissionColor ("Emission", Color) = (0,0,0,1) }
SubShader {
    Cull Off
    Pass {
        Tags { "LightMode"="Meta" }
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 3 } }
    }
    Pass {
        Tags { "LightMode"="Meta" }
        ZWrite Off
        ZTest Always
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

// An earlier meta pass: the render must take the last one.
const char kEarlierMetaProgramText[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
#endif
)glsl";
const char* const kEarlierMetaPrograms[] = {kEarlierMetaProgramText};

// The name repeats the one in the shader text. The closing 1 is the length of kEarlierMetaPrograms
// and has to grow with it, along with the program indices in the text.
const EngineShaderSource kMetaShaderSource = {"Hidden/Test GI Meta",
                                              kMetaProgramText,
                                              kMetaShaderText,
                                              EngineShaderSource::kGLSLES100,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              kEarlierMetaPrograms,
                                              1};

// Both sides are even, so one halving gives 4 x 2 texels, or 4 * 2 * 4 = 32 bytes. The chart map
// and the surface placements are worked out for this 8 x 4 size too, so a change here moves them
// all.
constexpr int32_t kAlbedoRenderWidth = 8;
constexpr int32_t kAlbedoRenderHeight = 4;

// A unit square in uv, two triangles.
void FillMetaQuad(Mesh& mesh)
{
    // Each corner's uv equals its x and y. The colour program reads only the uv, so the lightmap
    // scale and offset decide where the quad lands, not these positions.
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
    const float uvs[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    // Both triangles share the diagonal from corner 0 to corner 2 and together cover the square
    // once.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(positions, 4);
    mesh.SetUVs(0, uvs, 2, 4);
    mesh.SetSubMeshCount(1);
    mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles, true, false);
}

// Writes the map in the form ChartMap::Read takes: width, height, then one chart number per texel,
// row by row. Each row here is 1 1 1 1 2 2 2 2. The read is checked with EXPECT_TRUE because
// ASSERT_TRUE cannot be used in a function that returns a value.
ChartMap TwoChartsSideBySide()
{
    gikit::test::ByteWriter writer;
    writer.Put(kAlbedoRenderWidth).Put(kAlbedoRenderHeight);
    for (int32_t y = 0; y < kAlbedoRenderHeight; ++y)
        for (int32_t x = 0; x < kAlbedoRenderWidth; ++x)
            writer.Put(int32_t(x < 4 ? 1 : 2));
    gikit::test::MemoryStream stream(writer.Bytes());
    ChartMap map;
    EXPECT_TRUE(map.Read(stream));
    return map;
}

// Holds what a render needs besides the device: the global shader state, the shader, one quad mesh
// shared by all surfaces, and the materials and objects AddSurface makes. The scene has to outlive
// the use of its render list entries, since an entry holds only the ID of a renderer that the
// destructor destroys.
class AlbedoScene
{
public:
    explicit AlbedoScene(RealDevice& real) : m_Engine(real)
    {
        CreateGlobalShaderState();
        RenderSurfaceTextureMap::Initialize();
        m_Shader = GetEngineShader(kMetaShaderSource);
        EXPECT_NE(m_Shader, nullptr);
        m_Mesh = std::make_unique<Produced<Mesh>>();
        FillMetaQuad(**m_Mesh);
        (*m_Mesh)->AwakeFromLoad(0);
    }
    // Takes things down users first: the objects whose filters and renderers name the mesh and
    // materials, then the mesh and the materials themselves, then the pooled render textures
    // before the surface map is cleaned up. The shader goes last, since the materials were created
    // from it.
    ~AlbedoScene()
    {
        for (Kestrum::GameObject* root : m_Roots)
            DestroyHierarchy(root);
        m_Mesh.reset();
        for (Material* material : m_Materials)
            DeleteObjectImmediately(material);
        GetTempRenderTexturePool().ReleaseAll();
        RenderSurfaceTextureMap::Cleanup();
        ForgetEngineShaders();
    }

    // A renderer of the quad with a meta material of the colours, placed in the lightmap.
    GIRenderListEntry AddSurface(const ColorRGBAf& albedo, const ColorRGBAf& emission, uint32_t lightmapFlags,
                                 const Vector4f& scaleOffset)
    {
        Material* material = Material::CreateMaterial(m_Shader, 61);
        m_Materials.push_back(material);
        material->SetColor(FastPropertyName::Named("_Color"), albedo);
        material->SetColor(FastPropertyName::Named("_EmissionColor"), emission);
        // The flags alone tell apart two surfaces with the same emission colour: in the first test
        // 0 keeps the surface out of the realtime emission image and 1 lets it in.
        material->m_LightmapFlags = lightmapFlags;
        Kestrum::GameObject* object = NewGameObject("GI Surface");
        m_Roots.push_back(object);
        auto* filter = AddNewComponent<MeshFilter>(*object);
        auto* renderer = AddNewComponent<MeshRenderer>(*object);
        filter->SetSharedMesh((*m_Mesh)->GetInstanceID());
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        GIRenderListEntry entry;
        // The entry names the renderer by ID, not by pointer; InstanceIDToObject turns it back
        // when a test needs the component.
        entry.instanceID = renderer->GetInstanceID();
        entry.lightmapScaleOffset = scaleOffset;
        return entry;
    }

private:
    // Declared first, so it is destroyed last: the destructor body and the other members finish
    // while the engine setup still stands.
    RealDeviceEngineSetup m_Engine;
    Shader* m_Shader = nullptr;
    std::unique_ptr<Produced<Mesh>> m_Mesh;
    std::vector<Material*> m_Materials;
    std::vector<Kestrum::GameObject*> m_Roots;
};

// Addresses the halved image, whose rows are 8 / 2 = 4 texels of 4 bytes: texel (1, 1) starts at
// byte (4 + 1) * 4 = 20. It returns ints rather than bytes, so a failed comparison prints plain
// numbers.
std::vector<int> ReducedTexel(const std::vector<uint8_t>& image, int32_t x, int32_t y)
{
    const uint8_t* texel = image.data() + (size_t(y) * (kAlbedoRenderWidth / 2) + x) * 4;
    return {texel[0], texel[1], texel[2], texel[3]};
}

// Allows one step either way, because averages such as 255 / 2 = 127.5 do not land on a whole byte
// value.
void ExpectNearTexel(const std::vector<int>& actual, const std::vector<int>& expected, const char* what)
{
    for (size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1) << what << " channel " << c;
}

using FastAlbedoUpdatesDeviceTest = SceneGraphTest;
}

// Chart 1 (columns 0-3) has its surface on columns 0-1 of the bottom two rows, chart 2 (columns
// 4-7) on columns 4-5. One dilation pass fills the next column of the same chart only, and the
// 2 x 2 reduction gives flat colours exactly.
TEST_F(FastAlbedoUpdatesDeviceTest, TwoChartsRenderDilateWithinTheirChartAndReduceExactly)
{
    RealDevice real(kGfxLevelES3);
    ASSERT_TRUE(real.IsValid());
    AlbedoScene scene(real);
    // Whole 255ths convert to bytes without rounding, 200 / 255 to 200, which lets the covered
    // texels be compared exactly.
    const ColorRGBAf red(200 / 255.0f, 100 / 255.0f, 40 / 255.0f, 1.0f);
    const ColorRGBAf blue(20 / 255.0f, 60 / 255.0f, 240 / 255.0f, 1.0f);
    const ColorRGBAf glow(128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 1.0f);
    std::vector<GIRenderListEntry> renderList;
    // x and y scale, z and w offset: 0.25 * 8 = 2 columns and 0.5 * 4 = 2 rows from the origin.
    // The next entry's offset of 0.5 moves it 0.5 * 8 = 4 columns along, into chart 2.
    renderList.push_back(scene.AddSurface(red, glow, 0, Vector4f(0.25f, 0.5f, 0.0f, 0.0f)));
    renderList.push_back(scene.AddSurface(blue, glow, 1, Vector4f(0.25f, 0.5f, 0.5f, 0.0f)));
    // Renderers just added are still pending; this processes them before the render looks them up
    // by ID.
    Renderer::ProcessPendingRenderers(false);
    const ChartMap charts = TwoChartsSideBySide();

    // 0xEE is 238, a value no expected texel contains, so a texel the render leaves unwritten
    // fails the comparison.
    std::vector<uint8_t> albedo(size_t(kAlbedoRenderWidth / 2) * (kAlbedoRenderHeight / 2) * 4, 0xEE);
    ASSERT_TRUE(RenderGIAlbedo(kAlbedoRenderWidth, kAlbedoRenderHeight, renderList, albedo.data(), 1, 1, kGIMetaAlbedo,
                               true, &charts));
    EXPECT_EQ(ReducedTexel(albedo, 0, 0), (std::vector<int>{200, 100, 40, 255})) << "covered, by the last meta pass";
    const FastPropertyName maxOutput(FastPropertyName::LookupOrRegister("kestrum_MaxOutputValue"));
    const ShaderPropertySheet& globals = GetGlobalShaderState().properties;
    // Read after the render, so this is the value left in the global properties. The offset is
    // checked before it is used to reach the raw bytes.
    const int maxOutputOffset = globals.FindFloatOffset(maxOutput);
    ASSERT_GE(maxOutputOffset, 0);
    float maxOutputValue = 0.0f;
    std::memcpy(&maxOutputValue, globals.GetValueData(maxOutputOffset), sizeof(float));
    EXPECT_FLOAT_EQ(maxOutputValue, 0.97f);
    EXPECT_EQ(ReducedTexel(albedo, 2, 0), (std::vector<int>{20, 60, 240, 255})) << "covered";
    // Columns 2 (filled from chart 1) and 3 (two steps away, beside chart 2's surface: empty).
    ExpectNearTexel(ReducedTexel(albedo, 1, 0), {100, 50, 20, 127}, "half filled");
    // In the block of columns 6 and 7, column 6 is dilated from column 5 and column 7 stays empty,
    // so each channel is halved: 240 / 2 = 120, and alpha 255 / 2 = 127.5.
    ExpectNearTexel(ReducedTexel(albedo, 3, 0), {10, 30, 120, 127}, "half filled");
    // Row 2 filled from the row below, row 3 not; the corner only from its diagonal.
    ExpectNearTexel(ReducedTexel(albedo, 0, 1), {100, 50, 20, 127}, "row above");
    // In the block of columns 2-3 and rows 2-3 only texel (2, 2) is filled, from (1, 1), which
    // leaves a quarter: 200 / 4 = 50, 100 / 4 = 25, 40 / 4 = 10 and 255 / 4 = 63.75.
    ExpectNearTexel(ReducedTexel(albedo, 1, 1), {50, 25, 10, 63}, "diagonal");

    std::vector<uint8_t> emission(albedo.size(), 0xEE);
    ASSERT_TRUE(RenderGIEmission(kAlbedoRenderWidth, kAlbedoRenderHeight, renderList, emission.data(), 1, 1,
                                 kGIMetaRealtimeEmission, true, &charts));
    EXPECT_EQ(ReducedTexel(emission, 0, 0), (std::vector<int>{0, 0, 0, 0})) << "not a realtime emitter";
    EXPECT_EQ(ReducedTexel(emission, 2, 0), (std::vector<int>{128, 64, 32, 255}));
}

// A slot without a material falls back to the default material; without a meta pass there either
// the slot is skipped, said once per slot and draw, and nothing reaches the image.
TEST_F(FastAlbedoUpdatesDeviceTest, ASlotWithoutAnyMetaPassIsSkippedAndSaidSo)
{
    RealDevice real(kGfxLevelES3);
    ASSERT_TRUE(real.IsValid());
    AlbedoScene scene(real);
    // Scale 1 and offset 0 spread the white surface over the whole map, so a draw that did reach
    // the image would show all across it.
    GIRenderListEntry entry =
        scene.AddSurface(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 0, 1), 0, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    auto* renderer = static_cast<MeshRenderer*>(InstanceIDToObject(entry.instanceID));
    // ID 0 empties the slot but leaves the slot count at one. The material AddSurface made stays
    // in the scene's list and is deleted with it.
    renderer->SetMaterial(0, 0);
    Renderer::ProcessPendingRenderers(false);
    ConsoleCapture console;
    std::vector<uint8_t> albedo(size_t(kAlbedoRenderWidth / 2) * (kAlbedoRenderHeight / 2) * 4, 0xEE);
    ASSERT_TRUE(RenderGIAlbedo(kAlbedoRenderWidth, kAlbedoRenderHeight, {entry}, albedo.data(), 1, 1, kGIMetaAlbedo,
                               true, nullptr));
    // The render has to succeed either way, but the checks after this hold only where the default
    // material has no meta pass, which FindMetaPass reports as a negative index.
    if (FindMetaPass(*GetDefaultStandardMaterial()) >= 0)
        GTEST_SKIP() << "the default material has a meta pass here";
    EXPECT_EQ(console.Count("GI: material does not have Meta pass, and could not find default material."), 2)
        << "the plain and the wireframe draw";
    // Zeros in place of the 0xEE fill show that the empty image was still written out.
    EXPECT_EQ(albedo, std::vector<uint8_t>(albedo.size(), 0));
}

TEST_F(FastAlbedoUpdatesDeviceTest, AlbedoRefusesTheNullDevice)
{
    NullGfxDevice null;
    GfxDevice* previous = GetGfxDevice();
    SetGfxDevice(&null);
    LogEntryRecorder log;
    // A 4 x 4 image halved once is 2 x 2 texels of 4 bytes, 16 in all. The render list passed is
    // empty, so the refusal does not depend on having anything to draw.
    std::vector<uint8_t> out(16, 0);
    EXPECT_FALSE(RenderGIAlbedo(4, 4, {}, out.data(), 1, 1, kGIMetaAlbedo, true, nullptr));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Error: Global Illumination requires a graphics device to render albedo.");
    SetGfxDevice(previous);
}
}
