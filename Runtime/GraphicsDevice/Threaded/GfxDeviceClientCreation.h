#pragma once

#include <cstdint>

class GfxDevice;

// A device client for the renderer: with kGfxCreateNoWorker one without worker or real device
// (renderer id 0); otherwise its worker creates the real device (on its render thread when the
// flags ask for a thread) and the client is attached to it. Null when the real device cannot be
// made.
GfxDevice* CreateGfxDeviceClient(int32_t renderer, uint32_t flags);
