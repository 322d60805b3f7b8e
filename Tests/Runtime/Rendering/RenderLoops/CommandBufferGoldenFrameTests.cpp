// Frames on a real OpenGL ES device: a command buffer at the end of the opaque pass that takes a
// temporary texture, tints the camera's image into it and copies it back; and the built-in 2D
// textures, each on a quad of its own, point-sampled.

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrum::test
{
namespace
{
// Width and height of the render texture, of the viewport for the final copy and of the cropped
// image, so texels and pixels match one to one.
constexpr int32_t kCommandFrameSize = 128;

// Position at byte 0, colour at byte 12 and texture coordinates at byte 16. The channel layout set
// up in Draw repeats these offsets, so the two have to change together.
struct TexturedQuadVertex
{
    float x, y, z;
    uint8_t rgba[4];
    float u, v;
};
// Padding or a changed field would shift the stride and make the vertex layout read the wrong
// bytes.
static_assert(sizeof(TexturedQuadVertex) == 24);

// A unit quad in the xy plane, white, with texture coordinates 0..1, as two triangles.
class TexturedQuadRenderer : public LoggingRenderer
{
public:
    TexturedQuadRenderer(std::vector<std::string>& log, std::string name, GfxDevice& device, const uint8_t rgba[4],
                         VertexDeclaration* declaration)
        : LoggingRenderer(log, std::move(name)),
          m_Device(device),
          m_Declaration(declaration)
    {
        // A corner serves both as texture coordinate and, less 0.5, as position: corner (1, 0)
        // becomes position (0.5, -0.5) with coordinates (1, 0). The quad is therefore centred on
        // its node and as wide as the node's scale.
        const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        TexturedQuadVertex vertices[6];
        for (int i = 0; i < 6; ++i)
            vertices[i] = TexturedQuadVertex{
                corners[i][0] - 0.5f, corners[i][1] - 0.5f, 0.0f, {rgba[0], rgba[1], rgba[2], rgba[3]},
                corners[i][0],        corners[i][1]};
        m_Vertices = device.CreateVertexBuffer();
        device.UpdateBuffer(m_Vertices, 0, 0, sizeof(vertices), vertices, 0);
    }
    // The device is held by reference, so the renderer must be destroyed while that device is
    // still alive. Draw clears the renderers before its RealDevice goes out of scope.
    ~TexturedQuadRenderer() override { m_Device.DeleteBuffer(m_Vertices); }
    void RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels) override
    {
        // The base class writes the log entry that Draw later compares with the expected order;
        // the real drawing follows here.
        LoggingRenderer::Render(subsetIndex);
        const VertexStreamSource stream{m_Vertices, sizeof(TexturedQuadVertex)};
        DrawBuffersRange triangles;
        triangles.vertexCount = 6;
        // No index buffer is passed: the six vertices are listed in full, with the two shared
        // corners repeated.
        m_Device.DrawBuffers(nullptr, &stream, 1, &triangles, 1, m_Declaration, channels);
    }

private:
    GfxDevice& m_Device;
    GfxBuffer* m_Vertices = nullptr;
    VertexDeclaration* m_Declaration;
};

// Replaces the fixture's own device with a real one for the length of a Draw call. A build
// function adds quads and command buffers, the forward loop renders them, and m_Frame keeps the
// pixels for the test to check.
class CommandBufferGoldenFrameTest : public RenderLoopTest
{
public:
    using RenderLoopTest::m_Context;
    using RenderLoopTest::MaterialWith;

    // Draws what build adds through the forward loop into a point-sampled render texture of the
    // frame's size, copies that to the back buffer and compares it with the golden.
    void Draw(uint32_t level, const std::string& goldenName, void (*build)(CommandBufferGoldenFrameTest&),
              const std::vector<std::string>& expectedOrder)
    {
        // The device lives only as long as this call, so whatever was created on it has to be
        // released before the end of the function.
        RealDevice real(level);
        if (!real.IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        GfxDeviceGLES& device = real.Device();
        InstallGfxDeviceGLES();
        SetGfxDevice(&device);
        // AddTexturedQuad creates its vertex buffers on m_Real with m_Declaration, so both must be
        // set before build runs.
        m_Real = &device;
        RenderSurfaceTextureMap::Initialize();
        // Remembered so that the end of the function destroys the manager only if it was made
        // here.
        const bool madeCameraManager = GetCameraManager() == nullptr;
        if (madeCameraManager)
            CreateCameraManager();
        GetCameraManager()->SetCurrentCamera(m_Camera);
        VertexChannelsLayout layout{};
        layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 1};
        layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kChannelFormatFloat, 2};
        m_Declaration = device.GetVertexDeclaration(layout);
        // What the player's graphics start-up makes: the built-in textures and the default ones.
        InitializeBuiltinTextures();
        constexpr float kCompareAlways = 8.0f;
        // The materials built here do not set this property, so its value has to come from the
        // global state.
        GetGlobalShaderState().properties.SetFloat(FastPropertyName::Named("kestrum_GUIZTestMode"), kCompareAlways);

        RenderTexture* target = MakeFrameTarget();
        // The build functions name the frame's texture by its instance ID, so the target must
        // exist before they run.
        m_Target = target;
        build(*this);
        device.BeginFrame();
        ASSERT_TRUE(RenderTexture::SetActive(target));
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f), 1.0f, 0);
        // The target has just been cleared by hand to the background that the tests expect, so the
        // camera must not clear it again.
        m_Camera->SetClearFlags(Camera::kClearNothing);
        device.SetProjectionMatrix(m_Camera->GetProjectionMatrix());
        Render();
        EXPECT_EQ(RenderTexture::GetActive(), target) << "the buffer's targets are bound back";
        // The render texture is finished; from here on the drawing goes to the back buffer, which
        // is what ReadFrame returns.
        ASSERT_TRUE(RenderTexture::SetActive(nullptr));
        device.SetViewport(RectInt{0, 0, kCommandFrameSize, kCommandFrameSize});
        BlitProgramGLES blit;
        ASSERT_TRUE(blit.Create(device, BlitProgramGLES::kAlphaPassThrough, BlitProgramGLES::kConvertNone));
        blit.Blit(device, target->GetTextureID());
        blit.Release(device);
        device.EndFrame();
        // The log is compared as a whole, so entries left over from an earlier Draw would make it
        // fail.
        EXPECT_EQ(m_Draws, expectedOrder);

        m_Frame = CropBottomLeft(real.ReadFrame(), kCommandFrameSize);
        real.RecordDriver(goldenName);
        EXPECT_TRUE(MatchesGolden(m_Frame, GoldenFolderGLES() + goldenName + ".png", goldenName, GoldenRule::kExact));

        // Temporaries still held by the command buffers go back to the pool first, so that the
        // pool can then release them all.
        GetRenderLoopCommandBuffers(*m_Context).ReleaseTemporaryTextures();
        // Drops the references taken by Add. The build functions have released their own, so this
        // frees the buffers.
        GetRenderLoopCommandBuffers(*m_Context).ClearAll();
        GetTempRenderTexturePool().ReleaseAll();
        // Newest first, so that an object goes before the older ones it may have been built on.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObjectImmediately(*it);
        m_Objects.clear();
        // Destroying the quads deletes their vertex buffers, which needs the real device.
        m_Renderers.clear();
        // Set only if the build function called UseUIShaderForCopies. The slot is emptied before
        // the mapper is deleted, so it never points at a dead object, and the null lets a later
        // Draw start afresh.
        if (m_Mapper != nullptr)
        {
            SetManagerInSlot(kScriptMapperSlot, nullptr);
            DeleteObjectImmediately(m_Mapper);
            m_Mapper = nullptr;
            ForgetBlitCopyMaterial();
        }
        DeleteObjectImmediately(GetBuiltinUIDefaultShader());
        // Without this, a second Draw in the same test would be handed the shader just deleted.
        ForgetBuiltinUIDefaultShader();
        CleanupBuiltinTextures();
        DeleteObjectImmediately(target);
        m_Target = nullptr;
        RenderSurfaceTextureMap::Cleanup();
        GetCameraManager()->SetCurrentCamera(nullptr);
        if (madeCameraManager)
            DestroyCameraManager();
        // Gives the fixture its own device back before the local one is destroyed, so the global
        // pointer does not dangle.
        SetGfxDevice(&m_Device);
    }

    // A point-sampled texture of the texels (rows bottom-up), deleted after the test.
    Texture2D* MakePointSampledTexture(int32_t width, int32_t height, const ColorRGBA32* texels)
    {
        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Objects.push_back(texture);
        EXPECT_TRUE(texture->InitTextureStorage(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
        // The caller's array must hold width * height texels, the bottom row first.
        texture->SetPixels32(0, texels, width * height);
        texture->Apply(false, false);
        texture->SetFilterMode(0);
        return texture;
    }
    RenderTexture* MakeFrameTarget()
    {
        // Not added to m_Objects: Draw deletes the target itself, after the other objects and the
        // built-in textures.
        auto* texture = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        texture->SetWidth(kCommandFrameSize);
        texture->SetHeight(kCommandFrameSize);
        texture->SetFilterMode(0);
        texture->AwakeFromLoad(0);
        EXPECT_TRUE(texture->Create());
        return texture;
    }
    // The vertex-colour shader of the UI (texel plus the added colour, times vertex colour and
    // tint) in the opaque queue; the added alpha of 1 makes every texel opaque.
    Material* TexturedMaterial(Texture* texture, const ColorRGBAf& tint = ColorRGBAf(1, 1, 1, 1))
    {
        Material* material = MaterialWith(GetBuiltinUIDefaultShader(), 2000);
        material->SetTexture(FastPropertyName::Named("_MainTex"), texture);
        material->SetColor(FastPropertyName::Named("_TextureSampleAdd"), ColorRGBAf(0, 0, 0, 1));
        material->SetColor(FastPropertyName::Named("_Color"), tint);
        return material;
    }
    // The UI shader also copies: it is what "Hidden/BlitCopy" names here.
    void UseUIShaderForCopies()
    {
        m_Mapper = static_cast<ScriptMapper*>(
            ClassRegistry::Produce(ScriptMapper::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // The shader is entered straight into the object-to-name map, so the reverse map has to be
        // rebuilt before the shader can be found by its name.
        m_Mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(GetBuiltinUIDefaultShader()->GetInstanceID())] =
            CoreString("Hidden/BlitCopy");
        m_Mapper->m_Shaders.RebuildNameToObject();
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
    }
    TexturedQuadRenderer& AddTexturedQuad(const std::string& name, Material* material, const Vector3f& center,
                                          float size)
    {
        const uint8_t white[4] = {255, 255, 255, 255};
        // The list owns the quad through a unique_ptr, so the raw pointer stored in the node below
        // stays valid when the list grows.
        m_Renderers.push_back(std::make_unique<TexturedQuadRenderer>(m_Draws, name, *m_Real, white, m_Declaration));
        auto& quad = static_cast<TexturedQuadRenderer&>(*m_Renderers.back());
        quad.materials.push_back(material->GetInstanceID());
        VisibleNode node;
        // Scale on the diagonal and the centre in elements 12 to 14: the quad spans the centre
        // plus and minus size / 2, which is also the extent of the bounds below. With centre x -1
        // and size 2 it reaches from -2 to 0.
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
    // The pixel (x, y) of the frame from its top-left corner.
    std::vector<int> FramePixel(int32_t x, int32_t y) const
    {
        // Four bytes a pixel, the top row first: (2, 2) starts at byte (2 * 128 + 2) * 4 = 1032.
        // Alpha is left out of the result.
        const uint8_t* p = &m_Frame.pixels[(static_cast<size_t>(y) * kCommandFrameSize + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    GfxDevice* m_Real = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    // The render texture the frame is drawn into.
    RenderTexture* m_Target = nullptr;
    // Stays empty when Draw skips for lack of a context, which is how a test knows there is
    // nothing to check.
    RGBA8Image m_Frame;
};

// Two white-textured quads; at the end of the opaque pass the buffer takes a temporary, tints the
// active target into it (x (1, 0.5, 0.25)) and copies it back into the frame's texture (named by
// instance ID: the temporary is the active target by then).
void BuildTintedFrame(CommandBufferGoldenFrameTest& test)
{
    // The copy back into the frame names material 0, so it depends on the shader that
    // "Hidden/BlitCopy" stands for.
    test.UseUIShaderForCopies();
    Texture* white = GetWhiteTexture();
    test.AddTexturedQuad("left", test.TexturedMaterial(white, ColorRGBAf(0.2f, 0.8f, 0.6f, 1.0f)),
                         Vector3f(-1.0f, 0.0f, 6.0f), 2.0f);
    // This quad spans x 0.4 to 2.0 and the left one -2 to 0. They do not overlap, so the draw
    // order shows in the log but not in the image.
    test.AddTexturedQuad("right", test.TexturedMaterial(white, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)),
                         Vector3f(1.2f, 0.6f, 6.0f), 1.6f);
    Material* tint = test.MaterialWith(GetBuiltinUIDefaultShader(), 2000);
    // Only the tint is set; the texture to be tinted is the source of the blit.
    tint->SetColor(FastPropertyName::Named("_Color"), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));

    const int32_t temporary = FastPropertyName::LookupOrRegister("_CommandFrameCopy");
    auto* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("tint");
    buffer->AppendAcquireTemporaryTexture(temporary, kCommandFrameSize, kCommandFrameSize, kRTFormatARGB32,
                                          kRTDepthNone, 0, 0, 1);
    // The three references name a target in three ways: by kind, by the name ID of a temporary,
    // and by instance ID. The fields not used hold 0, kRenderTargetNone or -1.
    const RenderTargetRef active{0, kRenderTargetActive, -1};
    const RenderTargetRef copy{0, kRenderTargetNone, temporary};
    const RenderTargetRef frame{test.m_Target->GetInstanceID(), kRenderTargetNone, -1};
    buffer->AppendBlit(active, copy, tint->GetInstanceID(), -1);
    buffer->AppendBlit(copy, frame, 0, -1);
    // Must follow the second blit, which still reads from the temporary. The test checks that none
    // is left in use.
    buffer->AppendReturnTemporaryTexture(temporary);
    GetRenderLoopCommandBuffers(*test.m_Context).Add(kCameraEventForwardOpaqueEnd, *buffer);
    // The list holds a reference of its own, so the buffer lives on until Draw clears the lists.
    buffer->Release(MemoryLabel::Renderer);
}

// Over a drawn quad, the buffer blits a plain texture of its own, a point-sampled 2 x 2 chequer
// (red and green below, blue and white above), into the frame: the frame shows the chequer.
void BuildChequerBlit(CommandBufferGoldenFrameTest& test)
{
    test.UseUIShaderForCopies();
    test.AddTexturedQuad("left", test.TexturedMaterial(GetWhiteTexture()), Vector3f(-1.0f, 0.0f, 6.0f), 2.0f);
    // The bottom row comes first: red and green, then blue and white.
    const ColorRGBA32 texels[4] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                   ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    Texture2D* chequer = test.MakePointSampledTexture(2, 2, texels);

    auto* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("chequer");
    const RenderTargetRef source{chequer->GetInstanceID(), kRenderTargetNone, -1};
    const RenderTargetRef frame{test.m_Target->GetInstanceID(), kRenderTargetNone, -1};
    // No temporary is needed, as the source is not the texture being drawn into. The blit covers
    // the whole frame, the quad included.
    buffer->AppendBlit(source, frame, 0, -1);
    GetRenderLoopCommandBuffers(*test.m_Context).Add(kCameraEventForwardOpaqueEnd, *buffer);
    buffer->Release(MemoryLabel::Renderer);
}

// The built-in 2D textures on six quads, two rows of three, point-sampled.
void BuildBuiltinTextures(CommandBufferGoldenFrameTest& test)
{
    const char* const names[6] = {"KestrumWhite",     "KestrumBlack",          "KestrumRed",
                                  "KestrumNormalMap", "KestrumRandomRotation", "KestrumGrey"};
    for (int i = 0; i < 6; ++i)
    {
        Texture* texture = FindBuiltinTexture(names[i]);
        ASSERT_NE(texture, nullptr) << names[i];
        texture->SetFilterMode(0);
        // The first three names form the upper row: i = 4 gives column 1 of the lower row, so the
        // centre is (0, -1.05). Centres 2.05 apart with quads 1.9 wide leave a gap of background
        // between neighbours.
        const Vector3f center(-2.05f + 2.05f * static_cast<float>(i % 3), i < 3 ? 1.05f : -1.05f, 6.0f);
        test.AddTexturedQuad(names[i], test.TexturedMaterial(texture), center, 1.9f);
    }
}

// Equal opaque objects draw by material, the last made first.
const std::vector<std::string> kTintedOrder = {"right/0", "left/0"};
// The reverse of the order in which BuildBuiltinTextures makes its materials, so the two lists
// have to change together.
const std::vector<std::string> kBuiltinOrder = {"KestrumGrey/0", "KestrumRandomRotation/0", "KestrumNormalMap/0",
                                                "KestrumRed/0",  "KestrumBlack/0",          "KestrumWhite/0"};

TEST_F(CommandBufferGoldenFrameTest, ABufferTintsTheOpaqueImageThroughATemporary)
{
    Draw(kGfxLevelES3, "command-buffer-tint-es3", &BuildTintedFrame, kTintedOrder);
    // A skip inside Draw returns only from Draw, and the test body goes on; without this check
    // FramePixel would read from an empty image.
    if (m_Frame.pixels.empty())
        return;
    // The background (0.1, 0.1, 0.2) and the white quad, tinted.
    EXPECT_EQ(FramePixel(2, 2), (std::vector<int>{26, 13, 13}));
    // Inside the left quad: (0.2, 0.8, 0.6) times the tint (1, 0.5, 0.25) is (0.2, 0.4, 0.15),
    // which is 51, 102 and 38 out of 255.
    EXPECT_EQ(FramePixel(45, 64), (std::vector<int>{51, 102, 38}));
    // Inside the right quad, which is white and so shows the tint itself: 0.5 becomes 128 and 0.25
    // becomes 64.
    EXPECT_EQ(FramePixel(86, 52), (std::vector<int>{255, 128, 64}));
    EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 0u);
}

TEST_F(CommandBufferGoldenFrameTest, TheBuiltinTexturesPointSampled)
{
    Draw(kGfxLevelES3, "builtin-textures-es3", &BuildBuiltinTextures, kBuiltinOrder);
    if (m_Frame.pixels.empty())
        return;
    // The centres of the constant quads, rows top-down.
    EXPECT_EQ(FramePixel(27, 44), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(FramePixel(64, 44), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(FramePixel(101, 44), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(FramePixel(27, 84), (std::vector<int>{127, 127, 255}));
    // The quad in the middle of this row, the random rotation, has no single colour to expect, so
    // only the golden image covers it.
    EXPECT_EQ(FramePixel(101, 84), (std::vector<int>{127, 127, 127}));
}

TEST_F(CommandBufferGoldenFrameTest, ABlitFromAPlainTextureDrawsThatTexture)
{
    // The quad is still expected in the log: it is drawn first and then covered by the blit.
    Draw(kGfxLevelES3, "command-buffer-texture-blit-es3", &BuildChequerBlit, {"left/0"});
    if (m_Frame.pixels.empty())
        return;
    // Rows top-down: blue and white above, red and green below; the drawn quad is gone.
    EXPECT_EQ(FramePixel(20, 20), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(FramePixel(100, 20), (std::vector<int>{255, 255, 255}));
    // Below the middle of the frame, so from the first row of the texel array. Swapped rows in the
    // copy would give blue here.
    EXPECT_EQ(FramePixel(20, 100), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(FramePixel(100, 100), (std::vector<int>{0, 255, 0}));
}

class CommandBufferGoldenFrameES2Test : public CommandBufferGoldenFrameTest
{
};

TEST_F(CommandBufferGoldenFrameES2Test, TheTintedImageAndTheBuiltinTextures)
{
    // The override has to be there when the process starts, so the test cannot switch it on itself
    // and skips in an ordinary run.
    if (!StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    Draw(kGfxLevelES2, "command-buffer-tint-es2", &BuildTintedFrame, kTintedOrder);
    // Draw has destroyed the quads, but the visible nodes still point at them. The results must be
    // dropped before the next frame is built, or the loop would use dead renderers.
    m_Results.reset();
    // The next Draw compares the whole log with its own expected order, so the entries of this
    // frame must go.
    m_Draws.clear();
    Draw(kGfxLevelES2, "builtin-textures-es2", &BuildBuiltinTextures, kBuiltinOrder);
    m_Results.reset();
    m_Draws.clear();
    Draw(kGfxLevelES2, "command-buffer-texture-blit-es2", &BuildChequerBlit, {"left/0"});
}
}
}
