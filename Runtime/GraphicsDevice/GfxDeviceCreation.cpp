/*
 * Picks a renderer and creation flags, creates the graphics device and prepares it for use.
 * InitializeGfxDevice drives the sequence: it runs the creation callbacks, turns the selected API
 * into a choice, and creates either the real device or a client in front of it. It then publishes
 * the device unless told not to, and binds the back buffer. The API query and the GLES factory are
 * registered from outside and must be in place before the steps that read them.
 */
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClientCreation.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"

namespace
{
SelectedRenderingAPIQuery s_SelectedAPIQuery = nullptr;
GLESDeviceFactory s_GLESFactory = nullptr;

// Nothing in this engine sets another mode; InitializeGfxDevice clears it before deciding.
int32_t s_GfxThreadingMode = 0;

// The back buffer's surfaces become the active targets, when the back end has made them.
void BindBackBuffer(GfxDevice& device)
{
    RenderTargetSetup setup;
    setup.color[0] = device.GetBackBufferColorSurface();
    setup.depth = device.GetBackBufferDepthSurface();
    // Without a colour surface the current targets are left alone, even if a depth surface exists.
    if (setup.color[0] == nullptr)
        return;
    setup.colorCount = 1;
    device.SetRenderTargets(setup);
}
}

int32_t RendererFromShellAPI(int32_t api)
{
    switch (api)
    {
    case 2: return kGfxRendererOpenGLES20;
    case 3: return kGfxRendererOpenGLES3x;
    case 4: return kGfxRendererMetal;
    default: return kGfxRendererNone;
    }
}

// Combines the caller's flags with two decisions: whether to thread, and whether a client device
// is ruled out. API 3 on 4 processors in an interactive session with mode 0 gives
// kGfxRendererOpenGLES3x with both kGfxCreateThreaded and kGfxCreateNoClient added.
GfxDeviceCreationChoice ChooseGfxDeviceCreation(int32_t api, int processorCount, bool interactive,
                                                int32_t threadingMode, uint32_t callerFlags)
{
    const uint32_t threaded = threadingMode == 1 || (processorCount > 1 && interactive && threadingMode != 2)
                                  ? uint32_t(kGfxCreateThreaded)
                                  : 0u;
    const int32_t renderer = RendererFromShellAPI(api);
    // The range test must come before the shift, which is undefined for a negative or too large
    // renderer. Mode 0 rules out the client whatever the mask says.
    const bool mayUseClient =
        renderer >= 0 && renderer < 32 && (kRendererThreadingMask & (1u << renderer)) != 0 && threadingMode != 0;
    const uint32_t flags = callerFlags | threaded | (mayUseClient ? 0u : uint32_t(kGfxCreateNoClient));
    return GfxDeviceCreationChoice{renderer, flags};
}

void SetSelectedRenderingAPIQuery(SelectedRenderingAPIQuery query)
{
    s_SelectedAPIQuery = query;
}

int32_t GetSelectedRenderingAPI()
{
    // With no query registered the answer is 0, which RendererFromShellAPI maps to
    // kGfxRendererNone.
    return s_SelectedAPIQuery != nullptr ? s_SelectedAPIQuery() : 0;
}

void SetGfxDeviceFactoryGLES(GLESDeviceFactory factory)
{
    s_GLESFactory = factory;
}

GfxDevice* CreateGfxDeviceMetal()
{
    return nullptr;
}

GfxDevice* CreateRealGfxDevice(int32_t renderer)
{
    switch (renderer)
    {
    case kGfxRendererOpenGLES20:
    case kGfxRendererOpenGLES3x:
    // A GLES renderer yields null until a factory has been registered.
    case kGfxRendererOpenGLESHigh: return s_GLESFactory != nullptr ? s_GLESFactory(renderer) : nullptr;
    case kGfxRendererMetal: return CreateGfxDeviceMetal();
    default: return nullptr;
    }
}

GfxDevice* CreateGfxDevice(int32_t renderer, uint32_t flags)
{
    if ((flags & kGfxCreateNoClient) != 0)
        return CreateRealGfxDevice(renderer);
    return CreateGfxDeviceClient(renderer, flags);
}

GfxDevice* InitializeGfxDevice(uint32_t flags)
{
    // Runs before the API is queried and the factory used, so a callback can still register either
    // one.
    GetEngineCallbackRegistry().graphicsDeviceCreation.Invoke();

    s_GfxThreadingMode = 0;
    const int processorCount = GetCorePlatform().GetProcessorCount();
    const bool interactive = IsInteractiveSession();
    const GfxDeviceCreationChoice choice =
        ChooseGfxDeviceCreation(GetSelectedRenderingAPI(), processorCount, interactive, s_GfxThreadingMode, flags);

    GfxDevice* device = CreateGfxDevice(choice.renderer, choice.flags);
    // Failure returns before anything is published, so the current device pointer keeps its
    // earlier value.
    if (device == nullptr)
        return nullptr;
    // With kGfxCreateNoWait the device is only returned, and GetGfxDevice will not see it until
    // the caller passes it to SetGfxDevice.
    if ((flags & kGfxCreateNoWait) == 0)
        SetGfxDevice(device);

    GetActiveColorSpace();
    CreateTextureIDMap();
    // Takes the device directly rather than through GetGfxDevice, so it also works when the device
    // was not published above.
    BindBackBuffer(*device);
    return device;
}
