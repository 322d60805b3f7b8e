/*
 * Turns a renderer choice into a working OpenGL ES device: the choice and the selected API number
 * give a graphics level, and the device is handed out only once Init accepts that level. The
 * installer registers this creator together with the GLSL program creator.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GraphicsDevice/GLES/PlatformContextGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

uint32_t GfxDeviceLevelForRenderer(int32_t renderer, int32_t shellAPI)
{
    switch (renderer)
    {
    case kGfxRendererOpenGLES20: return kGfxLevelES2;
    case kGfxRendererOpenGLESHigh: return kGfxLevelCore45;
    case kGfxRendererOpenGLES3x:
        // API numbers 2 to 5 become levels 1 to 4, so 3 gives 2; a number outside that range takes
        // the AEP level.
        return shellAPI >= 2 && shellAPI <= 5 ? static_cast<uint32_t>(shellAPI - 1) : kGfxLevelES31AEP;
    default: return 0;
    }
}

GfxDevice* CreateGfxDeviceGLES(int32_t renderer)
{
    PlatformContextGLES* platform = GetPlatformContextGLES();
    KS_ERROR_RETURN_IF(platform == nullptr, nullptr, "No OpenGL ES platform context is installed");
    const uint32_t level = GfxDeviceLevelForRenderer(renderer, GetSelectedRenderingAPI());
    GfxDeviceGLES* device = KS_NEW(GfxDeviceGLES, MemoryLabel::GfxDevice)(*platform);
    // A device whose Init failed is destroyed here, so the caller gets an initialised device or
    // null.
    if (!device->Init(level))
    {
        KS_DELETE(device, MemoryLabel::GfxDevice);
        return nullptr;
    }
    return device;
}

void InstallGfxDeviceGLES()
{
    SetGfxDeviceFactoryGLES(&CreateGfxDeviceGLES);
    SetGpuProgramFactoryGLES(&CreateGlslGpuProgramGLES);
}
