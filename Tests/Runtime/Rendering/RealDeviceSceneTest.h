#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

class Camera;
class Object;
class Texture2D;

namespace kestrum::test
{
constexpr int32_t kFrameSize = 128;

class SquareScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kFrameSize; }
    int32_t GetHeight() const override { return kFrameSize; }
};

// The real device as the player's start-up leaves it, a square screen, a camera at the origin
// looking down world +z with a 60 degree field of view, current in the camera manager, and the GUI
// element registry with the test element class. Skips without an OpenGL ES context.
class RealDeviceSceneTest : public SceneGraphTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An RGBA texture whose texel (x, y) (row 0 at the bottom) the function gives, deleted with the
    // test.
    Texture2D& NewTexture(int32_t width, int32_t height, const std::function<ColorRGBA32(int32_t, int32_t)>& texel,
                          int32_t filterMode = 0);
    // Clears the frame and sets the camera's matrices on the device.
    void BeginCameraFrame(const ColorRGBAf& background);
    // Ends the frame and reads it back.
    RGBA8Image EndFrame();

    std::unique_ptr<RealDevice> m_Real;
    SquareScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    GfxDevice* m_PreviousDevice = nullptr;
    Camera* m_Camera = nullptr;
    // Deleted at the end of the test.
    std::vector<Object*> m_Objects;
    ScopedJobQueue m_Queue{4};
};
}
