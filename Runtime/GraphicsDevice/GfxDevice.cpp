#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/GraphicsDevice/AsyncUpload/AsyncUploadManager.h"

namespace
{
GfxDevice* s_CurrentDevice = nullptr;
}

GfxDevice::GfxDevice() = default;

GfxDevice::~GfxDevice() = default;

void GfxDevice::AsyncResourceUpload(int32_t timeSliceMs, int32_t bufferSizeMB)
{
    GetAsyncUploadManager().Step(*this, timeSliceMs, bufferSizeMB);
}

void GfxDevice::WaitForAsyncResourceUpload(const AsyncUploadHandle& handle, int32_t bufferSizeMB)
{
    GetAsyncUploadManager().WaitForUpload(*this, handle, bufferSizeMB);
}

bool IsGfxDeviceCreated()
{
    return s_CurrentDevice != nullptr;
}

GfxDevice* GetGfxDevice()
{
    return s_CurrentDevice;
}

void SetGfxDevice(GfxDevice* device)
{
    s_CurrentDevice = device;
}
