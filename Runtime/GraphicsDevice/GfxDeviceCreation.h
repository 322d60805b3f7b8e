#pragma once

#include <cstdint>

class GfxDevice;

// Renderer ids: which back end a device is.
enum GfxRenderer : int32_t
{
    // The shell named no graphics API this engine knows.
    kGfxRendererNone = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    // OpenGL ES made at the highest API level.
    kGfxRendererOpenGLESHigh = 17,
};

// Flags of device creation.
enum GfxCreateFlags : uint32_t
{
    // A device client would run a render thread.
    kGfxCreateThreaded = 1,
    // Handed on to the real device's creation.
    kGfxCreateRealDeviceFlag = 2,
    // Create the real device directly, without a device client.
    kGfxCreateNoClient = 4,
    kGfxCreateNoWorker = 8,
    kGfxCreateNoThread = 0x10,
    // The new device is not made the current one.
    kGfxCreateNoWait = 0x20,
};

// Bit n set: renderer id n may sit behind a device client. None of this engine's renderers does.
constexpr uint32_t kRendererThreadingMask = 0x147047;

// The shell's graphics API code (2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal) as a renderer id; any other
// code is kGfxRendererNone.
int32_t RendererFromShellAPI(int32_t api);

struct GfxDeviceCreationChoice
{
    int32_t renderer;
    uint32_t flags;
};

// What InitializeGfxDevice asks the factory for: the renderer of the API and the creation flags.
// Threaded when the mode is 1, else when there are several cores, the session is interactive (no
// "-batchmode" or "-automated") and the mode is not 2. Only a renderer inside the threading mask
// with a mode other than 0 would get a device client; every other gets kGfxCreateNoClient.
GfxDeviceCreationChoice ChooseGfxDeviceCreation(int32_t api, int processorCount, bool interactive,
                                                int32_t threadingMode, uint32_t callerFlags);

// The shell's chosen graphics API, through the query the platform layer installs; 0 (no API)
// until it does.
typedef int32_t (*SelectedRenderingAPIQuery)();
void SetSelectedRenderingAPIQuery(SelectedRenderingAPIQuery query);
int32_t GetSelectedRenderingAPI();

// Creates the OpenGL ES device of a renderer id (8, 11 or 17), null when it cannot initialise.
// The OpenGL ES back end installs it.
typedef GfxDevice* (*GLESDeviceFactory)(int32_t renderer);
void SetGfxDeviceFactoryGLES(GLESDeviceFactory factory);

// Null: the Metal back end is not built on this host.
GfxDevice* CreateGfxDeviceMetal();

// The back end of the renderer id (OpenGL ES for 8, 11 and 17, Metal for 16), null for any other
// id or when the back end cannot initialise.
GfxDevice* CreateRealGfxDevice(int32_t renderer);

// The device factory: with kGfxCreateNoClient the real device itself, otherwise a device client in
// front of it (only tests ask: no renderer of this engine is in the threading mask).
GfxDevice* CreateGfxDevice(int32_t renderer, uint32_t flags);

// Graphics start-up: raises the engine's graphics-device-creation callbacks, chooses the renderer
// for the shell's API and creates its device. On success (unless the caller's flags have
// kGfxCreateNoWait) the device becomes the current one, the colour space is settled, the
// texture-id map is created and the back buffer is bound. Null when no device could be made; then
// nothing else happens.
GfxDevice* InitializeGfxDevice(uint32_t flags);
