// The two-camera frame drawn through a threaded device client whose worker owns the OpenGL ES
// device on its render thread.

#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/ThreadedClientGLES.h"
#include "Tests/Runtime/Rendering/Camera/CameraGoldenFrame.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrum::test
{
TEST_F(CameraGoldenFrameTest, TheRenderThreadDrawsTheTwoCameraFrameAsTheDirectDeviceDoes)
{
    RGBA8Image direct;
    {
        RealDevice real(kGfxLevelES3);
        if (!real.IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        CameraGoldenFrame frame(real);
        direct = RenderTwoCameraFrame(frame, false);
    }
    ThreadedClientGLES threaded(kGfxLevelES3);
    ASSERT_TRUE(threaded.IsValid());
    EXPECT_TRUE(threaded.Client().GetWorker()->IsThreaded());
    std::optional<CameraGoldenFrame> frame;
    frame.emplace(threaded.Client(), [&threaded] { return threaded.ReadFrame(); });
    const RGBA8Image image = RenderTwoCameraFrame(*frame, false);
    // Shaders free their programs on the calling thread: this one takes the device for it.
    threaded.WithDevice([&] { frame.reset(); });
    ExpectTwoCameraProbes(image, false);
    EXPECT_TRUE(image.pixels == direct.pixels);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + "two-cameras-es3.png", "threaded-two-cameras-es3",
                              GoldenRule::kExact));
}
}
