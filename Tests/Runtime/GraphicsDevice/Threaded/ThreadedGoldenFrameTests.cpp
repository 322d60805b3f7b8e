/*
 * Renders the same scenes through a direct GLES device and through a client whose worker drives a
 * real device, then requires identical pixels. The direct frame is rendered and its device
 * destroyed before the threaded one is created. Scene objects are made and deleted through the
 * client, while programs are made and destroyed on the real device inside WithDevice. The threaded
 * frame is also held to a golden image. One test runs ready-made scenes, and the other replays a
 * display list with a different property sheet for each call.
 */
#include "Classes/Kestrum/GlesHelper.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/FrameCapture.h"
#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDisplayList.h"
#include "Runtime/GraphicsDevice/GfxThreadableDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderSheetFunctions.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GraphicsDevice/GLES/BoundProgramGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GoldenDrawScenes.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/ThreadedClientGLES.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace kestrum::test;

namespace
{
// The landed frames of the hand-made draws sit beside their own tests.
std::string DrawGoldenFolder()
{
    return GoldenFolderGLES("Tests/Runtime/GraphicsDevice/GLES/GoldenDrawFrameTests.cpp");
}

// What RealDevice::BeginClearedFrame does, through any device.
void BeginClearedFrameOn(GfxDevice& device, int32_t size)
{
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, size, size});
    // The clear values have to match those of the direct frame, because the two frames are later
    // compared without any tolerance.
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f), 1.0f, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}

// A scene draws through the GfxDevice interface, so one function can serve both the direct device
// and the client. It returns the objects it made, which the caller deletes through the same
// device.
typedef GoldenSceneObjects (*GoldenScene)(GfxDevice& device, const ShaderChannelAssignments& inputs);

struct ThreadedGoldenCase
{
    // Used as the trace label, as the stem of the golden file and, with "threaded-" in front, as
    // the name given to the image comparison.
    const char* name;
    const char* program;
    GoldenScene scene;
};

const ThreadedGoldenCase kThreadedGoldenCases[] = {
    {"draw-triangle-quad-es3", kFlatColourProgram, &DrawTriangleAndBaseVertexQuadScene},
    {"draw-instanced-es3", kInstancedGridProgram, &DrawInstancedGridScene},
    {"draw-textured-quad-es3", kTexturedProgram, &DrawTexturedQuadScene},
};

class ThreadedGoldenFrameTest : public ShaderRegistriesTest
{
};

// A quad in the colour of the sheet's "_Tint".
const char kTintedQuadProgram[] = "#version 300 es\n"
                                  "#ifdef VERTEX\n"
                                  "uniform mat4 glstate_matrix_mvp;\n"
                                  "in vec4 in_POSITION0;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
                                  "#endif\n"
                                  "#ifdef FRAGMENT\n"
                                  "uniform lowp vec4 _Tint;\n"
                                  "out lowp vec4 result;\n"
                                  "void main() { result = _Tint; }\n"
                                  "#endif\n";

// The cells of a 2 x 2 grid, and the tint of the quad drawn in each.
constexpr float kReplayCellX[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
// With identity view and projection these are clip space centres with y upwards: cell 0 is bottom
// left, 1 bottom right, 2 top left and 3 top right.
constexpr float kReplayCellY[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
const Vector4f kReplayTints[4] = {
    {0.9f, 0.2f, 0.1f, 1.0f}, {0.1f, 0.8f, 0.3f, 1.0f}, {0.2f, 0.3f, 0.9f, 1.0f}, {0.9f, 0.8f, 0.2f, 1.0f}};

// A quad of half the cell around the origin, moved by the world matrix.
struct ReplayQuad
{
    // Keeps the buffers so that the test can delete them through the device that created them once
    // the frame has been read.
    GoldenSceneObjects objects;
    VertexStreamSource stream;
    VertexDeclaration* declaration = nullptr;
    DrawBuffersRange range;
};

ReplayQuad MakeReplayQuad(GfxDevice& device)
{
    // Moved to a centre at 0.5, the quad covers 0.2 to 0.8. Neighbouring quads therefore never
    // touch, and a cell's centre pixel always lies inside its own quad.
    const FlatVertex vertices[] = {
        {-0.3f, -0.3f, 0.0f, {}}, {-0.3f, 0.3f, 0.0f, {}}, {0.3f, 0.3f, 0.0f, {}}, {0.3f, -0.3f, 0.0f, {}}};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    ReplayQuad quad;
    quad.objects.vertexBuffer = device.CreateVertexBuffer();
    device.UpdateBuffer(quad.objects.vertexBuffer, 0, 0, sizeof(vertices), vertices, 0);
    quad.objects.indexBuffer = device.CreateIndexBuffer();
    device.UpdateBuffer(quad.objects.indexBuffer, 0, 0, sizeof(indices), indices, 0);
    quad.stream = VertexStreamSource{quad.objects.vertexBuffer, sizeof(FlatVertex)};
    quad.declaration = device.GetVertexDeclaration(FlatLayout());
    quad.range.topology = 0;
    quad.range.indexCount = 6;
    quad.range.vertexCount = 4;
    return quad;
}

void MoveToReplayCell(GfxDevice& device, int cell)
{
    Matrix4x4f world;
    world.SetTranslate(Vector3f(kReplayCellX[cell], kReplayCellY[cell], 0.0f));
    // The matrix is replaced, not multiplied onto the last one, so cells can be visited in any
    // order.
    device.SetWorldMatrix(world);
}

// One sheet per cell, each with its tint.
struct ReplaySheets
{
    ReplaySheets()
    {
        FastPropertyName tint;
        tint.Init("_Tint");
        for (int cell = 0; cell < 4; ++cell)
        {
            sheets[cell].emplace(MemoryLabel::Shader);
            sheets[cell]->SetVector(tint, kReplayTints[cell], 0);
        }
    }
    // Optional, so that the array can exist before each sheet is built in place with its memory
    // label.
    std::optional<ShaderPropertySheet> sheets[4];
};
}

TEST_F(ThreadedGoldenFrameTest, TheRenderThreadDrawsTheSameFramesAsTheDirectDevice)
{
    for (const ThreadedGoldenCase& c : kThreadedGoldenCases)
    {
        SCOPED_TRACE(c.name);
        RGBA8Image direct;
        {
            RealDevice real(kGfxLevelES3);
            // GTEST_SKIP returns from the test body, so a machine without a context skips every
            // case and not only this one.
            if (!real.IsValid())
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            real.BeginClearedFrame(256);
            // Declared after the device, so it is destroyed before it when the scope closes.
            BoundProgram program(real.Device(), c.program);
            ASSERT_TRUE(program.IsSupported());
            const GoldenSceneObjects objects = c.scene(real.Device(), program.Inputs());
            real.Device().EndFrame();
            direct = real.ReadFrame();
            DeleteGoldenScene(real.Device(), objects);
        }

        ThreadedClientGLES threaded(kGfxLevelES3);
        ASSERT_TRUE(threaded.IsValid());
        GfxDeviceClient& client = threaded.Client();
        // Without a worker thread the pixel comparison could still pass, but it would say nothing
        // about threaded rendering.
        EXPECT_TRUE(client.GetWorker()->IsThreaded());
        BeginClearedFrameOn(client, 256);
        // Optional, so that both construction and destruction can be placed inside WithDevice
        // while the variable itself lives out here. The lambda has to finish before WithDevice
        // returns, because the next line already reads the program.
        std::optional<BoundProgram> program;
        threaded.WithDevice([&] { program.emplace(threaded.Real(), c.program); });
        ASSERT_TRUE(program->IsSupported());
        const GoldenSceneObjects objects = c.scene(client, program->Inputs());
        client.EndFrame();
        const RGBA8Image frame = threaded.ReadFrame();
        DeleteGoldenScene(client, objects);
        // Left to the optional's own destructor, the program would be destroyed outside
        // WithDevice, on the test's thread.
        threaded.WithDevice([&] { program.reset(); });

        ASSERT_EQ(frame.width, direct.width);
        ASSERT_EQ(frame.height, direct.height);
        EXPECT_TRUE(frame.pixels == direct.pixels);
        // The golden image is looked up in the folder of the hand-made draws, so threaded
        // rendering gets no reference of its own that could drift from theirs.
        EXPECT_TRUE(MatchesGolden(frame, DrawGoldenFolder() + c.name + ".png", std::string("threaded-") + c.name,
                                  GoldenRule::kExact));
    }
}

TEST_F(ThreadedGoldenFrameTest, ADisplayListReplayedThreeTimesTakesEachCallsColours)
{
    const std::string golden = GoldenFolderGLES() + "display-list-replays-es3.png";
    // Both halves draw from these same sheets, so a difference between the frames cannot come from
    // the tints.
    ReplaySheets replay;
    RGBA8Image direct;
    {
        RealDevice real(kGfxLevelES3);
        if (!real.IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        GfxDeviceGLES& device = real.Device();
        real.BeginClearedFrame(256);
        BoundProgram program(device, kTintedQuadProgram);
        ASSERT_TRUE(program.IsSupported());
        const ReplayQuad quad = MakeReplayQuad(device);
        // Indexed by shader stage. Entry 0 is null, the program sits in entry 1, and entries
        // beyond that would be null through aggregate initialisation.
        GpuProgram* programs[kShaderStageCount] = {nullptr, program.Program()};
        for (int cell = 0; cell < 4; ++cell)
        {
            // What the engine binds for a pass: the program's values taken from the cell's sheet.
            dynamic_array<uint8_t> values(MemoryLabel::TempAlloc);
            auto& parameters = const_cast<GpuProgramParameters&>(*program.Parameters());
            GetShaderSheetFunctions().writeProgramValues(parameters, *replay.sheets[cell], values, nullptr);
            const GpuProgramParameters* stageParameters[kShaderStageCount] = {nullptr, &parameters};
            // The data pointer is taken only after the values are written, since filling the array
            // can move its storage. The array then stays alive until the cell's draw has been
            // issued.
            const uint8_t* stageValues[kShaderStageCount] = {nullptr, values.data()};
            MoveToReplayCell(device, cell);
            device.SetShadersThreadable(programs, stageParameters, stageValues);
            device.DrawBuffers(quad.objects.indexBuffer, &quad.stream, 1, &quad.range, 1, quad.declaration,
                               program.Inputs());
        }
        device.EndFrame();
        direct = real.ReadFrame();
        DeleteGoldenScene(device, quad.objects);
    }

    ThreadedClientGLES threaded(kGfxLevelES3);
    ASSERT_TRUE(threaded.IsValid());
    GfxDeviceClient& client = threaded.Client();
    BeginClearedFrameOn(client, 256);
    std::optional<BoundProgram> program;
    threaded.WithDevice([&] { program.emplace(threaded.Real(), kTintedQuadProgram); });
    ASSERT_TRUE(program->IsSupported());
    const ReplayQuad quad = MakeReplayQuad(client);
    GpuProgram* programs[kShaderStageCount] = {nullptr, program->Program()};
    const GpuProgramParameters* parameters[kShaderStageCount] = {nullptr, program->Parameters()};
    // The recording plays once at its end, in the first cell; the list is then called for the
    // other three with their own sheets.
    MoveToReplayCell(client, 0);
    // The world matrix was set before recording starts, so it is not part of the list. If it were
    // recorded, each replay would put its quad back into cell 0.
    ASSERT_TRUE(client.BeginRecording());
    // Passes the sheet itself, where the direct half passes bytes already resolved from it. That
    // lets a later call of the list supply another sheet.
    client.SetShadersMainThread(programs, parameters, *replay.sheets[0]);
    client.DrawBuffers(quad.objects.indexBuffer, &quad.stream, 1, &quad.range, 1, quad.declaration, program->Inputs());
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client.EndRecording(&list, *replay.sheets[0]));
    ASSERT_NE(list, nullptr);
    for (int cell = 1; cell < 4; ++cell)
    {
        MoveToReplayCell(client, cell);
        // Only the matrix and the sheet change between calls. A list that had kept the recorded
        // tint would draw every cell in the colour of cell 0.
        list->Call(*replay.sheets[cell]);
    }
    // The list is released before the frame ends, so the three replays must come out right without
    // the test holding on to it.
    list->Release(MemoryLabel::GfxDevice);
    client.EndFrame();
    const RGBA8Image frame = threaded.ReadFrame();
    DeleteGoldenScene(client, quad.objects);
    threaded.WithDevice([&] { program.reset(); });

    // The pixel positions below assume 256 pixels per row, so a wrong width has to stop the test
    // here.
    ASSERT_EQ(frame.width, 256);
    // Rows are top-down: each cell's centre has its own tint.
    for (int cell = 0; cell < 4; ++cell)
    {
        // Maps -1..1 to 0..256. Cell 0 gives column 64 and row 255 - 64 = 191, in the lower half;
        // cell 3 gives column 192 and row 63.
        const int column = static_cast<int>((kReplayCellX[cell] + 1.0f) * 128.0f);
        const int row = 255 - static_cast<int>((kReplayCellY[cell] + 1.0f) * 128.0f);
        const uint8_t* pixel = &frame.pixels[static_cast<size_t>(row * 256 + column) * 4];
        // One step of tolerance, because a tint need not fall on a whole byte: 0.9 * 255 is 229.5.
        EXPECT_NEAR(pixel[0], kReplayTints[cell].x * 255.0f, 1.0f) << cell;
        EXPECT_NEAR(pixel[1], kReplayTints[cell].y * 255.0f, 1.0f) << cell;
        EXPECT_NEAR(pixel[2], kReplayTints[cell].z * 255.0f, 1.0f) << cell;
    }
    // The colour checks above look at four pixels only; this one covers the whole frame, edges and
    // background included.
    EXPECT_TRUE(frame.pixels == direct.pixels);
    EXPECT_TRUE(MatchesGolden(frame, golden, "display-list-replays-es3", GoldenRule::kExact));
}
