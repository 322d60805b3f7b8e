#pragma once

// Frames of cameras drawn through the engine on the real OpenGL ES device, or on a device in front
// of it: the engine set up for the frame and the two-camera scene with its probes.

#include "Runtime/CoreServices/Math/Color.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <functional>

class Camera;
class Material;
class ScreenManager;
class Shader;

namespace kestrum::test
{
constexpr int32_t kCameraFrameSide = 64;

// The device set up as the player's start-up does, a renderer scene and the vertex-colour material
// of the fixture loop, for one frame of cameras.
class CameraGoldenFrame
{
public:
    explicit CameraGoldenFrame(RealDevice& real);
    // Drawing through the device, the frame read back by the function.
    CameraGoldenFrame(GfxDevice& device, std::function<RGBA8Image()> readFrame);
    ~CameraGoldenFrame();
    CameraGoldenFrame(const CameraGoldenFrame&) = delete;
    CameraGoldenFrame& operator=(const CameraGoldenFrame&) = delete;

    // Every display camera in the manager's order: culled, set up for its target and drawn by the
    // fixture loop.
    RGBA8Image Render();

    Material& GetMaterial() { return *m_Material; }

private:
    GfxDevice& m_Device;
    std::function<RGBA8Image()> m_ReadFrame;
    RealDeviceEngineSetup m_Engine;
    std::unique_ptr<ScreenManager> m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    bool m_OwnsScene = false;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
};

class CameraGoldenFrameTest : public SceneGraphTest
{
protected:
    CameraGoldenFrameTest() : m_Queue(2) {}

    Camera& NewOrthographicCamera(const char* name, float depth, uint32_t cullingMask, const ColorRGBAf& background);

    // A full-screen camera of layers 0 and 1 and, above it, a camera of layers 1 and 2 in the
    // top-right quarter, over a red quad in layer 0, a green one in layer 1 and a blue one in layer 2.
    // With the filter, the full camera's image goes through a filter that inverts its colours.
    // Returns the frame's bottom-left square; the cameras are gone afterwards.
    RGBA8Image RenderTwoCameraFrame(CameraGoldenFrame& frame, bool withFilter);
    // The colours where each camera draws its quads and its background.
    static void ExpectTwoCameraProbes(const RGBA8Image& image, bool withFilter);
    // The two-camera frame on the real device of the level: probes and golden.
    void ExpectTwoCameraFrame(uint32_t level, const std::string& name, bool withFilter = false);

    ScopedJobQueue m_Queue;
};
}
