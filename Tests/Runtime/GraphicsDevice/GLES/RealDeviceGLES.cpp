/*
 * Brings up an OpenGL ES device on the host's main context and supplies what golden-frame tests
 * need around it. RealDevice resets the process-wide capabilities, makes the texture-id map and
 * then the device, and tears the device down before the map. RealDeviceEngineSetup installs a
 * device as the engine's current one for a scope and puts the previous one back. In between, a
 * test clears a frame, draws, reads the pixels back and may crop them. The golden folder is found
 * from a source file's path, and the driver's strings are written only when goldens are being
 * remade.
 */
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"

#include "Classes/Kestrum/GlesHelper.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/FrameCapture.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace kestrum::test
{
bool StartedWithES2Override()
{
    // An unset variable comes back as null, which has to be ruled out before a std::string is
    // built from it. Only the exact text 2.0 counts, so "2" gives false.
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    return override != nullptr && std::string(override) == "2.0";
}

RealDeviceEngineSetup::RealDeviceEngineSetup(RealDevice& real) : RealDeviceEngineSetup(real.Device()) {}

RealDeviceEngineSetup::RealDeviceEngineSetup(GfxDevice& device) : m_Device(device)
{
    // Read before SetGfxDevice replaces it. The destructor installs this device again, so nested
    // scopes have to end in reverse order.
    m_PreviousDevice = GetGfxDevice();
    // What the player's start-up does for an OpenGL ES device.
    InstallGfxDeviceGLES();
    SetGfxDevice(&device);
    SetCurrentThreadAsMainThread();
    // The destructor leaves the registry in place, so each scope drops the tags of the one before
    // it and then makes its own.
    ShaderTagRegistry::Cleanup();
    ShaderTagRegistry::Initialize();
    Vellumor::ResetCurrentShaderName();
    InitGlobalMaximumLOD();
    m_White = MakeDefaultWhiteTexture(device);
    TextureIDObjectMap::Initialize();
}

RealDeviceEngineSetup::~RealDeviceEngineSetup()
{
    // The default is emptied before its texture is deleted, so that the engine never holds the id
    // of a deleted texture.
    SetDefaultTextureID(kTexDim2D, TextureID{});
    m_Device.DeleteTexture(m_White);
    Vellumor::ResetCurrentShaderName();
    SetGfxDevice(m_PreviousDevice);
}

std::string GoldenFolderGLES(const char* callerFile)
{
    // The compiler names the file as the build reached it (absolute, or relative to the build
    // folder); from one of its "Tests/" on, it is the file's place below the tests' source folder.
    const std::filesystem::path tests = KESTRUM_TESTS_SOURCE_DIR;
    const std::string_view file = callerFile;
    // Only a "Tests/" that begins a path component counts. In "/src/OldTests/Tests/Runtime/A.cpp"
    // the first match follows a 'd' and is skipped; the second follows a '/', and "Runtime/A.cpp"
    // is looked up below the tests' folder.
    for (size_t at = file.find("Tests/"); at != std::string_view::npos; at = file.find("Tests/", at + 1))
    {
        if (at != 0 && file[at - 1] != '/')
            continue;
        const std::filesystem::path source = tests / file.substr(at + std::strlen("Tests/"));
        if (!std::filesystem::exists(source))
            continue;
        // Climbs from the file's own folder and stops before the tests' folder itself. Should the
        // comparison with that folder never match, has_relative_path() ends the climb at the file
        // system's root.
        for (std::filesystem::path folder = source.parent_path(); folder != tests && folder.has_relative_path();
             folder = folder.parent_path())
        {
            if (std::filesystem::is_directory(folder / "golden"))
                return (folder / "golden").string() + "/";
        }
        break;
    }
    // Nothing to compare with: the frames' checks fail on the missing files and say which.
    std::fprintf(stderr, "No golden folder above the test source %s\n", callerFile);
    return (tests / "golden").string() + "/";
}

RealDevice::RealDevice(uint32_t level)
{
    EnsureMemoryManagerStarted();
    ResetGraphicsCaps();
    ForgetProcessWideTranslationValues();
    CreateTextureIDMap();
    m_Device = std::make_unique<GfxDeviceGLES>(GetMainPlatformContextGLES());
    // The result is kept rather than checked here, so a test has to ask IsValid() before it draws.
    m_Valid = m_Device->Init(level);
}

RealDevice::~RealDevice()
{
    m_Device.reset();
    DestroyTextureIDMap();
    ResetGraphicsCaps();
}

void RealDevice::BeginClearedFrame(int32_t size)
{
    m_Device->BeginFrame();
    m_Device->SetViewport(RectInt{0, 0, size, size});
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f), 1.0f, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    m_Device->SetProjectionMatrix(identity);
    m_Device->SetViewMatrix(identity);
    m_Device->SetWorldMatrix(identity);
}

RGBA8Image RealDevice::ReadFrame()
{
    RGBA8Image frame;
    EXPECT_TRUE(ReadBackBufferRGBA8(*m_Device, frame.width, frame.height, frame.pixels));
    return frame;
}

TextureID MakeDefaultWhiteTexture(GfxDevice& device)
{
    const uint8_t white[4] = {255, 255, 255, 255};
    const TextureID texture = device.CreateTextureID();
    GfxTextureUpload upload;
    upload.data = white;
    // One pixel of four bytes. The pixel is a local, so the upload's pointer holds good only until
    // this function returns.
    upload.size = sizeof(white);
    upload.width = 1;
    upload.height = 1;
    upload.mipCount = 1;
    upload.format = 4;
    EXPECT_TRUE(device.UploadTexture2D(texture, upload));
    device.SetTextureParams(texture, 2, 0, 1, 0, false, 0, 0.0f, 2);
    SetDefaultTextureID(kTexDim2D, texture);
    return texture;
}

void RealDevice::RecordDriver(const std::string& goldenName)
{
    const char* update = std::getenv("KESTRUM_UPDATE_GOLDENS");
    if (update == nullptr || std::string(update) != "1")
        return;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    std::ofstream(GoldenFolderGLES() + goldenName + ".txt")
        << "renderer: " << caps.rendererString << "\nvendor: " << caps.vendorString
        << "\nversion: " << caps.versionString << "\n";
}

RGBA8Image CropBottomLeft(const RGBA8Image& frame, int32_t side)
{
    RGBA8Image crop;
    crop.width = side;
    crop.height = side;
    crop.pixels.resize(static_cast<size_t>(side) * side * 4);
    for (int32_t y = 0; y < side; ++y)
    {
        // Rows run top-down, so the bottom ones come last: a frame 128 high with a side of 32
        // gives rows 96 to 127. The caller keeps side within the frame's width and height.
        const size_t sourceRow = static_cast<size_t>(frame.height - side + y);
        memcpy(&crop.pixels[static_cast<size_t>(y) * side * 4], &frame.pixels[sourceRow * frame.width * 4],
               static_cast<size_t>(side) * 4);
    }
    return crop;
}
}
