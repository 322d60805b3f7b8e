#pragma once

// An OpenGL ES device on the host's real main context (Mesa, off screen), for golden frames.

#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Tests/Support/GoldenImage.h"

#include <memory>
#include <string>

namespace kestrum::test
{
// The folder of golden frames of the calling test: the "golden" folder nearest above its source
// file (with the trailing '/').
std::string GoldenFolderGLES(const char* callerFile = __builtin_FILE());

// The bottom-left side x side pixels of a frame (rows top-down, as frames are kept).
RGBA8Image CropBottomLeft(const RGBA8Image& frame, int32_t side);

class RealDevice;

// Whether the process started with MESA_GLES_VERSION_OVERRIDE=2.0: Mesa settles a context version
// override once per process, so the OpenGL ES 2 frames run in a process of their own.
bool StartedWithES2Override();

// What the engine's graphics start-up makes for drawing through materials on the real device, for
// a frame's scope: the device installed as the engine's, the shader tags and shader limits, the
// texture-id map and the white texture that texture properties without a texture sample. The
// previous device comes back after it.
class RealDeviceEngineSetup
{
public:
    explicit RealDeviceEngineSetup(RealDevice& real);
    // The same with the engine drawing through a device in front of the real one (a device client).
    explicit RealDeviceEngineSetup(GfxDevice& device);
    ~RealDeviceEngineSetup();
    RealDeviceEngineSetup(const RealDeviceEngineSetup&) = delete;
    RealDeviceEngineSetup& operator=(const RealDeviceEngineSetup&) = delete;

private:
    GfxDevice& m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    TextureID m_White{};
};

// What the engine's start-up makes: a 1 x 1 white texture on the device, installed as the default
// 2D texture that texture properties without a texture sample. The caller deletes it.
TextureID MakeDefaultWhiteTexture(GfxDevice& device);

class RealDevice
{
public:
    explicit RealDevice(uint32_t level);
    ~RealDevice();

    bool IsValid() const { return m_Valid; }
    GfxDeviceGLES& Device() { return *m_Device; }

    // Starts a frame on a size x size viewport cleared to dark blue, with identity matrices: positions
    // are clip coordinates (front faces wind clockwise).
    void BeginClearedFrame(int32_t size);
    RGBA8Image ReadFrame();
    // The GL strings the frame was rendered with, kept beside the golden when goldens are remade.
    void RecordDriver(const std::string& goldenName);
    // MakeDefaultWhiteTexture on this device.
    TextureID MakeDefaultWhiteTexture() { return kestrum::test::MakeDefaultWhiteTexture(*m_Device); }

private:
    std::unique_ptr<GfxDeviceGLES> m_Device;
    bool m_Valid = false;
};
}
