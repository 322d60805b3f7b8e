/*
 * Builds the client device and, unless the flags rule out a worker, the real device behind it. The
 * client comes first because the worker that creates the real device is taken from it; the result
 * is then attached to the client, or the client is deleted when creation fails.
 */
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClientCreation.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

GfxDevice* CreateGfxDeviceClient(int32_t renderer, uint32_t flags)
{
    const bool threaded = (flags & kGfxCreateThreaded) != 0;
    PrintConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    GfxDeviceClient* client = KS_NEW_ALIGNED(GfxDeviceClient, MemoryLabel::GfxDevice, 32)(threaded, flags);
    if ((flags & kGfxCreateNoWorker) != 0 || client->GetWorker() == nullptr)
    {
        // Without a worker nothing can create a real device, so the client stays unattached and is
        // still returned as a success.
        client->AttachRealDevice(nullptr);
        return client;
    }
    // A thread only when asked for and not refused.
    const bool runThread = (flags & (kGfxCreateThreaded | kGfxCreateNoThread)) == kGfxCreateThreaded;
    GfxDevice* device =
        StartGfxWorker(client->GetWorker(), renderer, runThread, (flags & kGfxCreateRealDeviceFlag) != 0);
    if (device == nullptr)
    {
        ErrorStringF("The graphics device of renderer %d could not be created for the device client", renderer);
        KS_DELETE(client, MemoryLabel::GfxDevice);
        return nullptr;
    }
    client->AttachRealDevice(device);
    return client;
}
