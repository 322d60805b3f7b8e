/*
 * Creates index and vertex buffers as DrawBufferGLES objects, registers them with the device, and
 * forwards updates and paired begin/end writes to them until DeleteBuffer takes them down.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

namespace
{
// The cast is unchecked, so a buffer passed in must be one that CreateDrawBuffer made.
DrawBufferGLES* AsDrawBufferGLES(GfxBuffer* buffer)
{
    return static_cast<DrawBufferGLES*>(buffer);
}
}

GfxBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    return CreateDrawBuffer(GfxBuffer::kIndexBufferKind);
}

GfxBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    return CreateDrawBuffer(GfxBuffer::kVertexBufferKind);
}

GfxBuffer* GfxDeviceGLES::CreateDrawBuffer(GfxBuffer::Kind kind)
{
    DrawBufferGLES* buffer = KS_NEW(DrawBufferGLES, MemoryLabel::GfxDevice)(kind);
    RegisterBuffer(*buffer);
    return buffer;
}

void GfxDeviceGLES::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint64_t size, const void* data,
                                 uint32_t)
{
    if (buffer != nullptr)
        AsDrawBufferGLES(buffer)->Update(usage, mode, size, data);
}

void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, uint64_t offset, uint64_t size)
{
    return buffer != nullptr ? AsDrawBufferGLES(buffer)->BeginWrite(offset, size) : nullptr;
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, uint64_t bytesWritten)
{
    if (buffer != nullptr)
        AsDrawBufferGLES(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Both calls take the live object, so they come before the delete; afterwards the device's own
    // records must no longer refer to this pointer.
    UnregisterBuffer(*buffer);
    ForgetSkinJobsOf(buffer);
    DrawBufferGLES* drawBuffer = AsDrawBufferGLES(buffer);
    KS_DELETE(drawBuffer, MemoryLabel::GfxDevice);
}
