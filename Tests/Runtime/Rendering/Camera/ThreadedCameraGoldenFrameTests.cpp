// The two-camera frame drawn through a threaded device client whose worker owns the OpenGL ES
// device on its render thread.

#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/ThreadedClientGLES.h"
#include "Tests/Runtime/Rendering/Camera/CameraGoldenFrame.h"

#include <gtest/gtest.h>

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
    RGBA8Image image;
    {
        CameraGoldenFrame frame(threaded.Client(), [&threaded] { return threaded.ReadFrame(); });
        image = RenderTwoCameraFrame(frame, false);
    }
    ExpectTwoCameraProbes(image, false);
    EXPECT_TRUE(image.pixels == direct.pixels);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + "two-cameras-es3.png", "threaded-two-cameras-es3",
                              GoldenRule::kExact));
}
}
