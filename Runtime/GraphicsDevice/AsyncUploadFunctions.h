#pragma once

#include <cstdint>

class GfxDevice;
struct AsyncUploadHandle;

// The background texture uploads that the device's upload calls run. They live above the device,
// with the textures (Rendering/Textures/AsyncUpload), which install them before main; until then the
// device's upload calls do nothing.
struct AsyncUploadFunctions
{
    // One frame's share of the uploads: time slice in milliseconds, ring buffer size in megabytes.
    void (*step)(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB) = nullptr;
    // Runs upload steps until the handle's upload has finished.
    void (*wait)(GfxDevice& device, const AsyncUploadHandle& handle, int32_t bufferSizeMB) = nullptr;
};

// Installs the functions and returns those they replace. Installed before main and changed only by
// tests, on the main thread.
AsyncUploadFunctions SetAsyncUploadFunctions(const AsyncUploadFunctions& functions);
const AsyncUploadFunctions& GetAsyncUploadFunctions();
