// The first frames drawn by the render loop on a real OpenGL ES device: unlit quads seen by a
// perspective camera, drawn through the driver's lists, sort and batch renderer. Each quad has its
// own colour so that a wrong order shows in the frame.

#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace kestrum::test;

namespace
{
constexpr int32_t kFrameSize = 128;

struct ColoredVertex
{
    float x, y, z;
    uint8_t rgba[4];
};
static_assert(sizeof(ColoredVertex) == 16);

// A unit quad of one colour in the xy plane, as two triangles.
class QuadRenderer : public LoggingRenderer
{
public:
    QuadRenderer(std::vector<std::string>& log, std::string name, GfxDevice& device, const uint8_t rgba[4],
                 VertexDeclaration* declaration)
        : LoggingRenderer(log, std::move(name)),
          m_Device(device),
          m_Declaration(declaration)
    {
        const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                     {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
        ColoredVertex vertices[6];
        for (int i = 0; i < 6; ++i)
            vertices[i] = ColoredVertex{corners[i][0], corners[i][1], 0.0f, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        m_Vertices = device.CreateVertexBuffer();
        device.UpdateBuffer(m_Vertices, 0, 0, sizeof(vertices), vertices, 0);
    }
    ~QuadRenderer() override { m_Device.DeleteBuffer(m_Vertices); }
    void RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels) override
    {
        LoggingRenderer::Render(subsetIndex);
        const VertexStreamSource stream{m_Vertices, sizeof(ColoredVertex)};
        DrawBuffersRange triangles;
        triangles.vertexCount = 6;
        m_Device.DrawBuffers(nullptr, &stream, 1, &triangles, 1, m_Declaration, channels);
    }

private:
    GfxDevice& m_Device;
    GfxBuffer* m_Vertices = nullptr;
    VertexDeclaration* m_Declaration;
};

class RenderLoopGoldenFrameTest : public RenderLoopTest
{
public:
    // The probe is the colour expected at the frame's centre; with a render-texture size the
    // frame is drawn into a render texture of that size, then copied to the back buffer.
    void Draw(uint32_t level, const std::string& goldenName, GoldenRule rule, void (*build)(RenderLoopGoldenFrameTest&),
              const std::vector<std::string>& expectedOrder, const uint8_t* centreProbe = nullptr,
              int32_t renderTextureSize = 0)
    {
        RealDevice real(level);
        if (!real.IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        GfxDeviceGLES& device = real.Device();
        // What the player's start-up does for an OpenGL ES device.
        InstallGfxDeviceGLES();
        SetGfxDevice(&device);
        m_Real = &device;
        VertexChannelsLayout layout{};
        layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 1};
        m_Declaration = device.GetVertexDeclaration(layout);

        const TextureID whiteTexture = real.MakeDefaultWhiteTexture();
        constexpr float kCompareAlways = 8.0f;
        GetGlobalShaderState().properties.SetFloat(FastPropertyName::Named("kestrum_GUIZTestMode"), kCompareAlways);

        build(*this);
        device.BeginFrame();
        RenderTexture* target = renderTextureSize > 0 ? MakeTarget(renderTextureSize) : nullptr;
        // The camera's set-up of its target: viewport, clear and projection.
        if (target != nullptr)
        {
            ASSERT_TRUE(RenderTexture::SetActive(target));
        }
        else
            device.SetViewport(RectInt{0, 0, kFrameSize, kFrameSize});
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f), 1.0f, 0);
        // The target is cleared above: the camera's own clear in the loop is left out.
        m_Camera->SetClearFlags(Camera::kClearNothing);
        device.SetProjectionMatrix(m_Camera->GetProjectionMatrix());
        Render();
        if (target != nullptr)
            BlitToBackBuffer(device, *target);
        device.EndFrame();
        EXPECT_EQ(m_Draws, expectedOrder);

        const RGBA8Image frame = CropBottomLeft(real.ReadFrame(), kFrameSize);
        if (centreProbe != nullptr)
        {
            const uint8_t* centre =
                &frame.pixels[(static_cast<size_t>(kFrameSize / 2) * kFrameSize + kFrameSize / 2) * 4];
            EXPECT_EQ(centre[0], centreProbe[0]);
            EXPECT_EQ(centre[1], centreProbe[1]);
            EXPECT_EQ(centre[2], centreProbe[2]);
        }
        real.RecordDriver(goldenName);
        EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + goldenName + ".png", goldenName, rule));

        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObjectImmediately(*it);
        m_Objects.clear();
        m_Renderers.clear();
        DeleteObjectImmediately(GetBuiltinUIDefaultShader());
        ForgetBuiltinUIDefaultShader();
        SetDefaultTextureID(kTexDim2D, TextureID{});
        device.DeleteTexture(whiteTexture);
        if (target != nullptr)
        {
            DeleteObjectImmediately(target);
            RenderSurfaceTextureMap::Cleanup();
        }
        SetGfxDevice(&m_Device);
    }

    // A point-sampled render texture of the size, made for the frame.
    RenderTexture* MakeTarget(int32_t size)
    {
        RenderSurfaceTextureMap::Initialize();
        auto* texture = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetFilterMode(0);
        texture->AwakeFromLoad(0);
        EXPECT_TRUE(texture->Create());
        return texture;
    }
    // The texture copied point-sampled over the back buffer's frame.
    static void BlitToBackBuffer(GfxDeviceGLES& device, RenderTexture& texture)
    {
        ASSERT_TRUE(RenderTexture::SetActive(nullptr));
        device.SetViewport(RectInt{0, 0, kFrameSize, kFrameSize});
        BlitProgramGLES blit;
        ASSERT_TRUE(blit.Create(device, BlitProgramGLES::kAlphaPassThrough, BlitProgramGLES::kConvertNone));
        blit.Blit(device, texture.GetTextureID());
        blit.Release(device);
    }

    // The built-in unlit shader of the UI: vertex colour times a white texture, blended, no depth
    // writes, depth test by the global mode (always here), so the quad drawn last over a spot is
    // the one seen there. Opaque quads are fully opaque and take the opaque queue.
    Material* OpaqueMaterial() { return MaterialWith(GetBuiltinUIDefaultShader(), 2000); }
    Material* BlendedMaterial() { return MaterialWith(GetBuiltinUIDefaultShader()); }
    // A quad of the colour and size centred at the point, facing the camera.
    QuadRenderer& AddQuad(const std::string& name, Material* material, const uint8_t rgba[4], const Vector3f& center,
                          float size)
    {
        m_Renderers.push_back(std::make_unique<QuadRenderer>(m_Draws, name, *m_Real, rgba, m_Declaration));
        auto& quad = static_cast<QuadRenderer&>(*m_Renderers.back());
        quad.materials.push_back(material->GetInstanceID());
        VisibleNode node;
        node.worldMatrix.SetScale(Vector3f(size, size, 1.0f));
        node.worldMatrix.m_Data[12] = center.x;
        node.worldMatrix.m_Data[13] = center.y;
        node.worldMatrix.m_Data[14] = center.z;
        node.worldAABB = AABB(center, Vector3f(size / 2, size / 2, 0));
        node.localAABB = node.worldAABB;
        node.transformType = 1;
        node.renderer = &quad;
        Results().visibleNodes.push_back(node);
        return quad;
    }

    GfxDevice* m_Real = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
};

constexpr uint8_t kRed[4] = {230, 20, 20, 255};
constexpr uint8_t kGreen[4] = {20, 200, 40, 255};
constexpr uint8_t kBlue[4] = {30, 40, 230, 255};

// Three overlapping opaque quads of one material, drawn front to back: the farthest is drawn last
// and so shows on top.
void BuildOpaque(RenderLoopGoldenFrameTest& test)
{
    Material* material = test.OpaqueMaterial();
    test.AddQuad("middle", material, kGreen, Vector3f(0.3f, 0.0f, 6.0f), 3.0f);
    test.AddQuad("far", material, kBlue, Vector3f(1.2f, 0.8f, 12.0f), 6.0f);
    test.AddQuad("near", material, kRed, Vector3f(-0.3f, -0.2f, 3.0f), 1.5f);
}
const std::vector<std::string> kOpaqueOrder = {"near/0", "middle/0", "far/0"};

// Three overlapping half-transparent quads, back to front, so that each tints what lies behind it.
void BuildBlended(RenderLoopGoldenFrameTest& test)
{
    Material* material = test.BlendedMaterial();
    const uint8_t red[4] = {255, 30, 30, 128};
    const uint8_t blue[4] = {30, 60, 255, 128};
    const uint8_t green[4] = {30, 255, 60, 128};
    test.AddQuad("near", material, red, Vector3f(-0.3f, -0.2f, 3.0f), 1.5f);
    test.AddQuad("far", material, blue, Vector3f(1.2f, 0.8f, 12.0f), 6.0f);
    test.AddQuad("middle", material, green, Vector3f(0.3f, 0.0f, 6.0f), 3.0f);
}
const std::vector<std::string> kBlendedOrder = {"far/0", "middle/0", "near/0"};

// A later queue on a lower sorting layer draws before an earlier queue on a higher one, though it
// is nearer.
void BuildSortingLayers(RenderLoopGoldenFrameTest& test)
{
    Material* overlay = test.BlendedMaterial();
    overlay->SetCustomRenderQueue(4000);
    const uint8_t yellow[4] = {255, 210, 30, 160};
    const uint8_t blue[4] = {50, 80, 255, 160};
    test.AddQuad("overlay", overlay, yellow, Vector3f(0.4f, 0.0f, 4.0f), 2.0f).SetSortingKey(0x80008000u);
    test.AddQuad("top-layer", test.BlendedMaterial(), blue, Vector3f(-0.4f, 0.0f, 8.0f), 4.0f)
        .SetSortingKey(0x80018000u);
}
const std::vector<std::string> kSortingLayerOrder = {"overlay/0", "top-layer/0"};

// A mesh renderer of two materials: a red quad (sub-mesh 0) left of a blue one (sub-mesh 1), drawn
// through the loop's lists and the batch renderer from the mesh's own device buffers.
class MeshRendererGoldenFrameTest : public RenderLoopGoldenFrameTest
{
public:
    void TearDown() override
    {
        if (m_MeshObject != nullptr)
            DestroyHierarchy(m_MeshObject);
        m_MeshObject = nullptr;
        RenderLoopGoldenFrameTest::TearDown();
    }

    static void Build(RenderLoopGoldenFrameTest& base);

    Kestrum::GameObject* m_MeshObject = nullptr;
};

void MeshRendererGoldenFrameTest::Build(RenderLoopGoldenFrameTest& base)
{
    auto& test = static_cast<MeshRendererGoldenFrameTest&>(base);
    Mesh* mesh =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    test.m_Objects.push_back(mesh);
    const Vector3f positions[8] = {Vector3f(-1.6f, -0.75f, 0), Vector3f(-0.1f, -0.75f, 0), Vector3f(-0.1f, 0.75f, 0),
                                   Vector3f(-1.6f, 0.75f, 0),  Vector3f(0.1f, -0.75f, 0),  Vector3f(1.6f, -0.75f, 0),
                                   Vector3f(1.6f, 0.75f, 0),   Vector3f(0.1f, 0.75f, 0)};
    ColorRGBA32 colors[8];
    for (int i = 0; i < 8; ++i)
        colors[i] =
            i < 4 ? ColorRGBA32(kRed[0], kRed[1], kRed[2], 255) : ColorRGBA32(kBlue[0], kBlue[1], kBlue[2], 255);
    mesh->SetVertices(positions, 8);
    mesh->SetColors32(colors, 8);
    mesh->SetSubMeshCount(2);
    const int32_t left[6] = {0, 1, 2, 0, 2, 3};
    const int32_t right[6] = {4, 5, 6, 4, 6, 7};
    ASSERT_TRUE(mesh->SetTriangles(left, 6, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh->SetTriangles(right, 6, 1, kPrimitiveTriangles));
    mesh->AwakeFromLoad(0);

    test.m_MeshObject = NewGameObject("Mesh");
    auto* filter = AddNewComponent<MeshFilter>(*test.m_MeshObject);
    auto* renderer = AddNewComponent<MeshRenderer>(*test.m_MeshObject);
    filter->SetSharedMesh(mesh->GetInstanceID());
    ASSERT_EQ(renderer->GetCachedMesh(), mesh);
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(test.OpaqueMaterial()->GetInstanceID(), 0);
    renderer->SetMaterial(test.OpaqueMaterial()->GetInstanceID(), 1);
    test.m_MeshObject->GetTransform()->SetPosition(Vector3f(0, 0, 6));
    VisibleNode node;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    node.worldMatrix = renderer->GetWorldMatrix();
    node.worldAABB = bounds;
    node.localAABB = mesh->GetLocalAABB();
    node.transformType = renderer->GetTransformType();
    node.renderer = renderer;
    test.Results().visibleNodes.push_back(node);
}

bool RunsWithOpenGLES2()
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    return override != nullptr && std::string(override) == "2.0";
}

TEST_F(RenderLoopGoldenFrameTest, OpaqueQuadsDrawFrontToBack)
{
    // The far quad, drawn last, covers the centre.
    Draw(kGfxLevelES3, "render-loop-opaque-es3", GoldenRule::kExact, &BuildOpaque, kOpaqueOrder, kBlue);
}

TEST_F(RenderLoopGoldenFrameTest, BlendedQuadsDrawBackToFront)
{
    Draw(kGfxLevelES3, "render-loop-blended-es3", GoldenRule::kFiltered, &BuildBlended, kBlendedOrder);
}

TEST_F(RenderLoopGoldenFrameTest, SortingLayersComeBeforeQueues)
{
    Draw(kGfxLevelES3, "render-loop-sorting-layers-es3", GoldenRule::kFiltered, &BuildSortingLayers,
         kSortingLayerOrder);
}

TEST_F(RenderLoopGoldenFrameTest, ARenderTextureDrawnIntoBlitsToTheBackBuffer)
{
    Draw(kGfxLevelES3, "render-loop-render-texture-es3", GoldenRule::kExact, &BuildOpaque, kOpaqueOrder, kBlue, 64);
}

class RenderLoopGoldenFrameES2Test : public RenderLoopGoldenFrameTest
{
};

TEST_F(RenderLoopGoldenFrameES2Test, OpaqueAndBlendedQuadsDrawInOrder)
{
    if (!RunsWithOpenGLES2())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    Draw(kGfxLevelES2, "render-loop-opaque-es2", GoldenRule::kExact, &BuildOpaque, kOpaqueOrder, kBlue);
    m_Results.reset();
    m_Draws.clear();
    Draw(kGfxLevelES2, "render-loop-blended-es2", GoldenRule::kFiltered, &BuildBlended, kBlendedOrder);
    m_Results.reset();
    m_Draws.clear();
    Draw(kGfxLevelES2, "render-loop-sorting-layers-es2", GoldenRule::kFiltered, &BuildSortingLayers,
         kSortingLayerOrder);
    m_Results.reset();
    m_Draws.clear();
    Draw(kGfxLevelES2, "render-loop-render-texture-es2", GoldenRule::kExact, &BuildOpaque, kOpaqueOrder, kBlue, 64);
}

TEST_F(MeshRendererGoldenFrameTest, AMeshRendererDrawsEachSubMeshWithItsMaterial)
{
    Draw(kGfxLevelES3, "render-loop-mesh-renderer-es3", GoldenRule::kExact, &MeshRendererGoldenFrameTest::Build, {});
}

class MeshRendererGoldenFrameES2Test : public MeshRendererGoldenFrameTest
{
};

TEST_F(MeshRendererGoldenFrameES2Test, AMeshRendererDrawsEachSubMeshWithItsMaterial)
{
    if (!RunsWithOpenGLES2())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    Draw(kGfxLevelES2, "render-loop-mesh-renderer-es2", GoldenRule::kExact, &MeshRendererGoldenFrameTest::Build, {});
}
}
