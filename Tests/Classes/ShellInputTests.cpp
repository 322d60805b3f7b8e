// The host's input connected to the engine: the main view over the host's surface and the frame's
// input step.

#include "Classes/Kestrum/EnginePlayerEntryPoints.h"
#include "Classes/ShellInput.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Tests/Classes/ShellInputTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class ShellInputConnectionTest : public ShellInputTest
{
};

TEST_F(ShellInputConnectionTest, InjectedTouchesReachTheEngineAtTheFramesInputStep)
{
    shell::HeadlessHost host;
    EnginePlayerEntryPoints player;
    {
        // The inner block bounds the life of the connection. When it closes, the input is
        // destroyed and the player goes on without it.
        ShellInput input(host);
        EXPECT_EQ(input.GetMainView().GetBounds().width, host.GetSurfaceWidth());
        // The point is half the width and a quarter of the height from the top. In screen pixels
        // from the bottom that is x = 640 / 2 = 320 and y = 960 - 960 / 4 = 720.
        input.GetTouches().Inject(
            {1, shell::kTouchPhaseBegan, host.GetSurfaceWidth() / 2.0f, host.GetSurfaceHeight() / 4.0f}, 1.0);
        EXPECT_EQ(GetTouchCount(), 0u) << "published at the next frame";
        player.PlayerUpdateInput();
        ASSERT_EQ(GetTouchCount(), 1u);
        Touch touch{};
        ASSERT_TRUE(GetTouch(0, touch));
        EXPECT_EQ(touch.position, Vector2f(320.0f, 720.0f)) << "the 640x960 screen, from the bottom left";
    }
    // Read after the connection has gone, so a counter that still moved would show that the player
    // kept its input step.
    const uint32_t frame = GetTouchFrameCounter();
    player.PlayerUpdateInput();
    EXPECT_EQ(GetTouchFrameCounter(), frame) << "the input step goes with the connection";
}
}
