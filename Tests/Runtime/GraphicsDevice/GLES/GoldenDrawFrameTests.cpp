#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Position through the combined matrix the device sends before each draw, colour as given.
const char kFlatColourProgram[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "in vec4 in_POSITION0;\n"
    "in vec4 in_COLOR0;\n"
    "out vec4 colour;\n"
    "void main() { colour = in_COLOR0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "in lowp vec4 colour;\n"
    "out lowp vec4 result;\n"
    "void main() { result = colour; }\n"
    "#endif\n";

// Each instance moves the quad to its cell of a 20 x 10 grid.
const char kInstancedGridProgram[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "in vec4 in_POSITION0;\n"
    "in vec4 in_COLOR0;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "  vec2 cell = vec2(float(gl_InstanceID % 20), float(gl_InstanceID / 20));\n"
    "  colour = in_COLOR0;\n"
    "  gl_Position = glstate_matrix_mvp * (in_POSITION0 + vec4(cell.x * 0.1, cell.y * 0.2, 0.0, 0.0));\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "in lowp vec4 colour;\n"
    "out lowp vec4 result;\n"
    "void main() { result = colour; }\n"
    "#endif\n";

struct FlatVertex
{
    float x, y, z;
    uint8_t rgba[4];
};
static_assert(sizeof(FlatVertex) == 16);

// A GLSL program of the device with its parameters, bound for the draws that follow.
class BoundProgram
{
public:
    BoundProgram(GfxDeviceGLES& device, const char* source) : m_Device(device)
    {
        InitProgramCreationOutput(m_Output);
        GetOrCreateProgramParameters(m_Output);
        GetOrCreateChannelAssignments(m_Output);
        m_Program = CreateGlslGpuProgramGLES(GlslGpuProgramGLES::kImplementationKind, source, m_Output);
        // An empty value stream: no values, no textures.
        const int32_t stream[] = {-1, 0, -1};
        std::memcpy(m_Values, stream, sizeof(stream));
        GpuProgram* programs[kShaderStageCount] = {nullptr, m_Program};
        const GpuProgramParameters* parameters[kShaderStageCount] = {nullptr, m_Output.parameters};
        const uint8_t* values[kShaderStageCount] = {nullptr, m_Values};
        device.SetShadersThreadable(programs, parameters, values);
    }
    ~BoundProgram()
    {
        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        const uint8_t* values[kShaderStageCount] = {};
        m_Device.SetShadersThreadable(programs, parameters, values);
        KS_DELETE(m_Program, MemoryLabel::Shader);
        DestroyProgramCreationOutput(m_Output);
    }

    bool IsSupported() const { return m_Program != nullptr && m_Program->IsSupported(); }
    const ShaderChannelAssignments& Inputs() const { return *m_Output.channelAssignments; }

private:
    GfxDeviceGLES& m_Device;
    GpuProgramCreationOutput m_Output;
    GpuProgram* m_Program = nullptr;
    alignas(4) uint8_t m_Values[12];
};

VertexChannelsLayout FlatLayout()
{
    VertexChannelsLayout layout{};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 1};
    return layout;
}

// Identity matrices: positions are clip coordinates (front faces wind clockwise).
void ResetMatrices(GfxDeviceGLES& device)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}

// Frames drawn through programs of the device, with the shader registries running.
class GoldenDrawFrameTest : public ShaderRegistriesTest
{
};

// An orange triangle drawn from vertices, then a green quad drawn from indices with base vertex
// 3 (its four corners follow the triangle in the same buffer), and a record whose indices lie
// outside the index buffer, which must leave the frame as it was.
TEST_F(GoldenDrawFrameTest, ATriangleAndABaseVertexQuadDrawFromHandMadeBuffers)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, 256, 256});
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f), 1.0f, 0);
    ResetMatrices(device);
    BoundProgram program(device, kFlatColourProgram);
    ASSERT_TRUE(program.IsSupported());

    const FlatVertex vertices[] = {
        {-0.9f, -0.9f, 0.0f, {255, 128, 0, 255}}, {-0.4f, 0.1f, 0.0f, {255, 128, 0, 255}},
        {0.1f, -0.9f, 0.0f, {255, 128, 0, 255}},  {0.2f, 0.2f, 0.0f, {0, 200, 80, 255}},
        {0.9f, 0.2f, 0.0f, {0, 200, 80, 255}},    {0.9f, 0.9f, 0.0f, {0, 200, 80, 255}},
        {0.2f, 0.9f, 0.0f, {0, 200, 80, 255}},
    };
    const uint16_t indices[] = {0, 2, 1, 0, 3, 2};
    GfxBuffer* vertexBuffer = device.CreateVertexBuffer();
    device.UpdateBuffer(vertexBuffer, 0, 0, sizeof(vertices), vertices, 0);
    GfxBuffer* indexBuffer = device.CreateIndexBuffer();
    device.UpdateBuffer(indexBuffer, 0, 0, sizeof(indices), indices, 0);
    const VertexStreamSource stream{vertexBuffer, sizeof(FlatVertex)};
    VertexDeclaration* declaration = device.GetVertexDeclaration(FlatLayout());

    DrawBuffersRange triangle;
    triangle.topology = 0;
    triangle.vertexCount = 3;
    device.DrawBuffers(nullptr, &stream, 1, &triangle, 1, declaration, program.Inputs());
    DrawBuffersRange quad;
    quad.topology = 0;
    quad.indexCount = 6;
    quad.baseVertex = 3;
    quad.vertexCount = 4;
    DrawBuffersRange outside = quad;
    outside.firstIndexByte = 8;
    const DrawBuffersRange records[] = {quad, outside};
    device.DrawBuffers(indexBuffer, &stream, 1, records, 2, declaration, program.Inputs());
    device.EndFrame();

    const RGBA8Image frame = real.ReadFrame();
    ASSERT_EQ(frame.width, 256);
    // Rows are top-down: the triangle's inside near the bottom left, the quad's near the top right.
    const uint8_t* inTriangle = &frame.pixels[static_cast<size_t>(200 * 256 + 60) * 4];
    EXPECT_EQ(inTriangle[0], 255);
    EXPECT_EQ(inTriangle[1], 128);
    EXPECT_EQ(inTriangle[2], 0);
    const uint8_t* inQuad = &frame.pixels[static_cast<size_t>(40 * 256 + 200) * 4];
    EXPECT_EQ(inQuad[1], 200);
    EXPECT_EQ(inQuad[2], 80);
    real.RecordDriver("draw-triangle-quad-es3");
    EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + "draw-triangle-quad-es3.png", "draw-triangle-quad-es3",
                              GoldenRule::kExact));
    device.DeleteBuffer(vertexBuffer);
    device.DeleteBuffer(indexBuffer);
}

TEST_F(GoldenDrawFrameTest, TwoHundredInstancesOfAQuadFillAGrid)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, 256, 256});
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f), 1.0f, 0);
    ResetMatrices(device);
    BoundProgram program(device, kInstancedGridProgram);
    ASSERT_TRUE(program.IsSupported());

    // One quad in the bottom-left cell, leaving a gap to the next cell.
    const FlatVertex vertices[] = {
        {-0.98f, -0.98f, 0.0f, {240, 220, 40, 255}},
        {-0.98f, -0.84f, 0.0f, {240, 220, 40, 255}},
        {-0.92f, -0.84f, 0.0f, {240, 220, 40, 255}},
        {-0.92f, -0.98f, 0.0f, {240, 220, 40, 255}},
    };
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    GfxBuffer* vertexBuffer = device.CreateVertexBuffer();
    device.UpdateBuffer(vertexBuffer, 0, 0, sizeof(vertices), vertices, 0);
    GfxBuffer* indexBuffer = device.CreateIndexBuffer();
    device.UpdateBuffer(indexBuffer, 0, 0, sizeof(indices), indices, 0);
    const VertexStreamSource stream{vertexBuffer, sizeof(FlatVertex)};
    DrawBuffersRange quads;
    quads.topology = 0;
    quads.indexCount = 6;
    quads.vertexCount = 4;
    quads.instanceCount = 200;
    device.GetFrameStats().counters = GfxFrameCounters{};
    device.DrawBuffers(indexBuffer, &stream, 1, &quads, 1, device.GetVertexDeclaration(FlatLayout()), program.Inputs());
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
    device.DeleteBuffer(vertexBuffer);
    device.DeleteBuffer(indexBuffer);
}
}
