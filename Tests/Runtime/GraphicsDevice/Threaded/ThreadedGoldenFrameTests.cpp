#include "Classes/Kestrum/GlesHelper.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FrameCapture.h"
#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Runtime/GraphicsDevice/GLES/BoundProgramGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GoldenDrawScenes.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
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

// A threaded device client whose worker owns an OpenGL ES device on its render thread. The main
// thread takes the device for what only it may do (binding a test program, reading the frame)
// and gives it back.
class ThreadedClientGLES
{
public:
    explicit ThreadedClientGLES(uint32_t level)
    {
        EnsureMemoryManagerStarted();
        ResetGraphicsCaps();
        ForgetProcessWideTranslationValues();
        CreateTextureIDMap();
        m_Real = KS_NEW(GfxDeviceGLES, MemoryLabel::GfxDevice)(GetMainPlatformContextGLES());
        if (!m_Real->Init(level))
        {
            KS_DELETE(m_Real, MemoryLabel::GfxDevice);
            m_Real = nullptr;
            return;
        }
        m_Client = KS_NEW_ALIGNED(GfxDeviceClient, MemoryLabel::GfxDevice, 32)(true, kGfxCreateThreaded);
        m_Client->GetWorker()->Start(m_Real, true);
        m_Client->AttachRealDevice(m_Real);
    }
    ~ThreadedClientGLES()
    {
        if (m_Client != nullptr)
        {
            // The device is destroyed on this thread once the render thread has quit.
            m_Client->AcquireThreadOwnership();
            KS_DELETE(m_Client, MemoryLabel::GfxDevice);
        }
        DestroyTextureIDMap();
        ResetGraphicsCaps();
    }
    ThreadedClientGLES(const ThreadedClientGLES&) = delete;
    ThreadedClientGLES& operator=(const ThreadedClientGLES&) = delete;

    bool IsValid() const { return m_Client != nullptr; }
    GfxDeviceClient& Client() { return *m_Client; }
    GfxDeviceGLES& Real() { return *m_Real; }

    // Runs the function on this thread while it holds the device.
    void WithDevice(const std::function<void()>& function)
    {
        m_Client->AcquireThreadOwnership();
        function();
        m_Client->ReleaseThreadOwnership();
    }
    RGBA8Image ReadFrame()
    {
        RGBA8Image frame;
        WithDevice([&] { EXPECT_TRUE(ReadBackBufferRGBA8(*m_Real, frame.width, frame.height, frame.pixels)); });
        return frame;
    }

private:
    GfxDeviceGLES* m_Real = nullptr;
    GfxDeviceClient* m_Client = nullptr;
};

// What RealDevice::BeginClearedFrame does, through any device.
void BeginClearedFrameOn(GfxDevice& device, int32_t size)
{
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, size, size});
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f), 1.0f, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}

typedef GoldenSceneObjects (*GoldenScene)(GfxDevice& device, const ShaderChannelAssignments& inputs);

struct ThreadedGoldenCase
{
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
}

TEST_F(ThreadedGoldenFrameTest, TheRenderThreadDrawsTheSameFramesAsTheDirectDevice)
{
    for (const ThreadedGoldenCase& c : kThreadedGoldenCases)
    {
        SCOPED_TRACE(c.name);
        RGBA8Image direct;
        {
            RealDevice real(kGfxLevelES3);
            if (!real.IsValid())
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            real.BeginClearedFrame(256);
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
        EXPECT_TRUE(client.GetWorker()->IsThreaded());
        BeginClearedFrameOn(client, 256);
        std::optional<BoundProgram> program;
        threaded.WithDevice([&] { program.emplace(threaded.Real(), c.program); });
        ASSERT_TRUE(program->IsSupported());
        const GoldenSceneObjects objects = c.scene(client, program->Inputs());
        client.EndFrame();
        const RGBA8Image frame = threaded.ReadFrame();
        DeleteGoldenScene(client, objects);
        threaded.WithDevice([&] { program.reset(); });

        ASSERT_EQ(frame.width, direct.width);
        ASSERT_EQ(frame.height, direct.height);
        EXPECT_TRUE(frame.pixels == direct.pixels);
        EXPECT_TRUE(MatchesGolden(frame, DrawGoldenFolder() + c.name + ".png", std::string("threaded-") + c.name,
                                  GoldenRule::kExact));
    }
}
