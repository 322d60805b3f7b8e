#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Tests/Runtime/GraphicsDevice/GLES/BoundProgramGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GoldenDrawScenes.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The flat-colour program in the OpenGL ES 2 dialect.
const char kFlatColourProgramES2[] =
    "#ifdef VERTEX\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "attribute vec4 in_POSITION0;\n"
    "attribute vec4 in_COLOR0;\n"
    "varying lowp vec4 colour;\n"
    "void main() { colour = in_COLOR0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 colour;\n"
    "void main() { gl_FragColor = colour; }\n"
    "#endif\n";

// The combined matrix inside a uniform block, after another member, so it sits at offset 16.
const char kBlockMatrixProgram[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "layout(std140) uniform PerDraw { vec4 tint; mat4 glstate_matrix_mvp; };\n"
    "in vec4 in_POSITION0;\n"
    "in vec4 in_COLOR0;\n"
    "out vec4 colour;\n"
    "void main() { colour = in_COLOR0 + tint; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "in lowp vec4 colour;\n"
    "out lowp vec4 result;\n"
    "void main() { result = colour; }\n"
    "#endif\n";

// Frames drawn through programs of the device, with the shader registries running.
class GoldenDrawFrameTest : public ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        m_Real.emplace(kGfxLevelES3);
        if (!m_Real->IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
    void TearDown() override { m_Real.reset(); }

    RealDevice& Real() { return *m_Real; }

private:
    std::optional<RealDevice> m_Real;
};

// An orange triangle drawn from vertices, then a green quad drawn from indices with base vertex
// 3 (its four corners follow the triangle in the same buffer), and a record whose indices lie
// outside the index buffer, which must leave the frame as it was. The frame is size x size.
void DrawTriangleAndBaseVertexQuad(RealDevice& real, const char* programSource, int32_t size,
                                   const std::string& goldenName)
{
    GfxDeviceGLES& device = real.Device();
    real.BeginClearedFrame(size);
    BoundProgram program(device, programSource);
    ASSERT_TRUE(program.IsSupported());

    const GoldenSceneObjects objects = DrawTriangleAndBaseVertexQuadScene(device, program.Inputs());
    device.EndFrame();

    const RGBA8Image frame = real.ReadFrame();
    ASSERT_EQ(frame.width, size);
    // Rows are top-down: the triangle's inside near the bottom left, the quad's near the top right.
    const auto at = [&frame, size](double x, double y) {
        const auto column = static_cast<size_t>(x * size);
        const auto row = static_cast<size_t>(y * size);
        return &frame.pixels[(row * static_cast<size_t>(size) + column) * 4];
    };
    const uint8_t* inTriangle = at(60.0 / 256, 200.0 / 256);
    EXPECT_EQ(inTriangle[0], 255);
    EXPECT_EQ(inTriangle[1], 128);
    EXPECT_EQ(inTriangle[2], 0);
    const uint8_t* inQuad = at(200.0 / 256, 40.0 / 256);
    EXPECT_EQ(inQuad[1], 200);
    EXPECT_EQ(inQuad[2], 80);
    real.RecordDriver(goldenName);
    EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + goldenName + ".png", goldenName, GoldenRule::kExact));
    DeleteGoldenScene(device, objects);
}

TEST_F(GoldenDrawFrameTest, ATriangleAndABaseVertexQuadDrawFromHandMadeBuffers)
{
    RealDevice& real = Real();
    DrawTriangleAndBaseVertexQuad(real, kFlatColourProgram, 256, "draw-triangle-quad-es3");
}

// The OpenGL ES 2 path of drivers without base-vertex draws: the quad's attributes are set up
// from its base vertex instead.
class GoldenDrawFrameES2Test : public ShaderRegistriesTest
{
};

TEST_F(GoldenDrawFrameES2Test, ATriangleAndABaseVertexQuadDrawFromHandMadeBuffers)
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    if (override == nullptr || std::string(override) != "2.0")
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(GetGraphicsCaps().gles.esMajorVersion, 2);
    GetGraphicsCaps().gles.hasDrawBaseVertex = false;
    DrawTriangleAndBaseVertexQuad(real, kFlatColourProgramES2, 128, "draw-triangle-quad-es2");
}

TEST_F(GoldenDrawFrameTest, TwoHundredInstancesOfAQuadFillAGrid)
{
    RealDevice& real = Real();
    GfxDeviceGLES& device = real.Device();
    real.BeginClearedFrame(256);
    BoundProgram program(device, kInstancedGridProgram);
    ASSERT_TRUE(program.IsSupported());

    device.GetFrameStats().counters = GfxFrameCounters{};
    const GoldenSceneObjects objects = DrawInstancedGridScene(device, program.Inputs());
    device.EndFrame();
    EXPECT_EQ(device.GetFrameStats().counters.drawCalls, 1);

    const RGBA8Image frame = real.ReadFrame();
    ASSERT_EQ(frame.width, 256);
    // The last instance's cell: column 19, row 9, near the top right.
    const uint8_t* lastCell = &frame.pixels[static_cast<size_t>(17 * 256 + 246) * 4];
    EXPECT_EQ(lastCell[0], 240);
    EXPECT_EQ(lastCell[1], 220);
    real.RecordDriver("draw-instanced-es3");
    EXPECT_TRUE(
        MatchesGolden(frame, GoldenFolderGLES() + "draw-instanced-es3.png", "draw-instanced-es3", GoldenRule::kExact));
    DeleteGoldenScene(device, objects);
}

// The program learns its block's size from the current device, which then keeps the block's copy
// and sends the matrix with it: a projection halving x and y shrinks the triangle to the centre.
TEST_F(GoldenDrawFrameTest, AMatrixInAUniformBlockReachesTheProgramThroughTheBlock)
{
    RealDevice& real = Real();
    GfxDeviceGLES& device = real.Device();
    SetGfxDevice(&device);
    real.BeginClearedFrame(256);
    Matrix4x4f half;
    half.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    device.SetProjectionMatrix(half);
    {
        BoundProgram program(device, kBlockMatrixProgram);
        ASSERT_TRUE(program.IsSupported());
        const FlatVertex vertices[] = {
            {-0.9f, -0.9f, 0.0f, {255, 128, 0, 255}},
            {0.0f, 0.9f, 0.0f, {255, 128, 0, 255}},
            {0.9f, -0.9f, 0.0f, {255, 128, 0, 255}},
        };
        GfxBuffer* vertexBuffer = device.CreateVertexBuffer();
        device.UpdateBuffer(vertexBuffer, 0, 0, sizeof(vertices), vertices, 0);
        const VertexStreamSource stream{vertexBuffer, sizeof(FlatVertex)};
        DrawBuffersRange triangle;
        triangle.topology = 0;
        triangle.vertexCount = 3;
        device.DrawBuffers(nullptr, &stream, 1, &triangle, 1, device.GetVertexDeclaration(FlatLayout()),
                           program.Inputs());
        device.DeleteBuffer(vertexBuffer);
    }
    device.EndFrame();
    SetGfxDevice(nullptr);

    const RGBA8Image frame = real.ReadFrame();
    ASSERT_EQ(frame.width, 256);
    // Rows are top-down. The centre is inside the halved triangle, its full-size corner is not.
    const uint8_t* centre = &frame.pixels[static_cast<size_t>(154 * 256 + 128) * 4];
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 128);
    EXPECT_EQ(centre[2], 0);
    const uint8_t* corner = &frame.pixels[static_cast<size_t>(231 * 256 + 40) * 4];
    EXPECT_EQ(corner[0], 26);
    EXPECT_EQ(corner[2], 51);
}

// Debug labels reach the driver's objects; a buffer that has no GL object yet is left alone.
TEST_F(GoldenDrawFrameTest, LabelsNameTheBufferAndProgramObjects)
{
    RealDevice& real = Real();
    if (!GetGraphicsCaps().gles.hasDebugLabel)
        GTEST_SKIP() << "the driver takes no debug labels";
    GfxDeviceGLES& device = real.Device();
    GLCallLayer& layer = device.GetCallLayer();
    const auto labelOf = [&layer](int kind, uint32_t name) {
        char text[32] = {};
        int32_t length = 0;
        layer.GetObjectLabel(kind, name, sizeof(text), &length, text);
        return std::string(text);
    };

    GfxBuffer* empty = device.CreateVertexBuffer();
    device.SetBufferName(empty, "Empty");
    const FlatVertex vertex{};
    GfxBuffer* filled = device.CreateVertexBuffer();
    device.UpdateBuffer(filled, 0, 0, sizeof(vertex), &vertex, 0);
    device.SetBufferName(filled, "Quad vertices");
    EXPECT_EQ(labelOf(0, static_cast<DrawBufferGLES*>(filled)->GetGLBuffer()), "Quad vertices");

    BoundProgram program(device, kFlatColourProgram);
    ASSERT_TRUE(program.IsSupported());
    device.SetGpuProgramName(program.Program(), "Flat colour");
    device.SetGpuProgramName(nullptr, "Nothing");
    EXPECT_EQ(labelOf(2, static_cast<GlslGpuProgramGLES*>(program.Program())->GetBuild().program), "Flat colour");
    device.DeleteBuffer(empty);
    device.DeleteBuffer(filled);
}

// A 4 x 4 texture of distinct colours on an indexed quad, point-sampled: each texel becomes a
// block of the frame.
TEST_F(GoldenDrawFrameTest, AnIndexedQuadShowsItsTexture)
{
    RealDevice& real = Real();
    GfxDeviceGLES& device = real.Device();
    const std::vector<uint8_t> texels = MakeTexelGrid();
    real.BeginClearedFrame(256);
    BoundProgram program(device, kTexturedProgram);
    ASSERT_TRUE(program.IsSupported());
    const GoldenSceneObjects objects = DrawTexturedQuadScene(device, program.Inputs());
    device.EndFrame();

    const RGBA8Image frame = real.ReadFrame();
    ASSERT_EQ(frame.width, 256);
    // The quad spans pixels 32 to 224; texel (x, y) covers 48 pixels from 32 + 48 x, rows bottom-up.
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const int column = 32 + 48 * x + 24;
            const int row = 255 - (32 + 48 * y + 24);
            const uint8_t* pixel = &frame.pixels[static_cast<size_t>(row * 256 + column) * 4];
            const uint8_t* texel = &texels[static_cast<size_t>(y * 4 + x) * 4];
            EXPECT_EQ(pixel[0], texel[0]) << x << " " << y;
            EXPECT_EQ(pixel[1], texel[1]) << x << " " << y;
            EXPECT_EQ(pixel[2], texel[2]) << x << " " << y;
        }
    }
    real.RecordDriver("draw-textured-quad-es3");
    // Point-sampled, with no pixel centre on a texel edge: every pixel is its texel.
    EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + "draw-textured-quad-es3.png", "draw-textured-quad-es3",
                              GoldenRule::kExact));
    DeleteGoldenScene(device, objects);
}
}
