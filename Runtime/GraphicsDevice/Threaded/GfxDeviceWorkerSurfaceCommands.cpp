/*
 * Turns the surface and texture commands of the stream into calls on the real device.
 * ExecuteSurfaceCommand switches on a command id, reads the arguments in the order they lie in the
 * stream, and hands render targets and texture uploads to their own methods. Client surfaces are
 * replaced by the real surfaces stored in them, so AllocRenderSurface has to be played before a
 * command that needs the real one, and DeallocRenderSurface last. Failure to create a platform
 * surface is recorded as a flag on the surfaces, not returned to the caller.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedBuffer.h"

#include <cstring>

namespace
{
// The text of a label after its length word; null when the stream could not serve it.
const char* ReadLabel(GfxCommandReader& reader, uint32_t lengthWithZero)
{
    // The length counts the terminating zero, so "abc" travels as 4 and its zero is text[3]. A
    // length of 0 has to be turned away here, because the check below reads text[lengthWithZero -
    // 1] and would wrap to a huge index.
    if (lengthWithZero == 0 || lengthWithZero > CommandStreamBuffer::kMaxSize)
    {
        ErrorStringF("A label of %u bytes is refused", lengthWithZero);
        return nullptr;
    }
    const char* text = static_cast<const char*>(reader.ReadInPlace(lengthWithZero));
    // The name must end inside its place: a label is never read past its own bytes.
    if (text == nullptr || text[lengthWithZero - 1] != '\0')
        return nullptr;
    return text;
}

// Sets the flag on both halves, since the client surface and the real one each hold their own
// flags field. The real half may be missing, which is itself one of the reasons for failing.
void MarkPlatformFailed(ClientRenderSurface& surface)
{
    surface.flags |= kRenderSurfacePlatformFailed;
    if (surface.m_RealSurface != nullptr)
        surface.m_RealSurface->flags |= kRenderSurfacePlatformFailed;
}
}

// The result says only whether the id is one of those handled here. A command that is refused or
// fails still answers true; false comes from the default case alone, before anything has been read
// from the reader.
bool GfxDeviceWorker::ExecuteSurfaceCommand(uint32_t id, GfxCommandReader& reader)
{
    GfxDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmd_CreateColorRenderSurfacePlatform:
    case kGfxCmd_CreateDepthRenderSurfacePlatform:
    {
        // Surface, then format: both are read before the test for a real surface, so the early
        // return leaves the reader past the whole command.
        ClientRenderSurface* surface = reader.ReadPointer<ClientRenderSurface>();
        const int32_t format = reader.ReadI32();
        RenderSurfaceBase* real = surface->m_RealSurface;
        if (real == nullptr)
        {
            MarkPlatformFailed(*surface);
            return true;
        }
        // Brings the real surface up to date with the description held by the client. Only the
        // RenderSurfaceBase part is copied: whatever a device's own surface type adds behind it
        // stays as it was, and so does m_RealSurface, which belongs to the client type. The copy
        // overwrites the real surface's flags too, so a failure has to be marked after it.
        memcpy(static_cast<void*>(real), static_cast<const RenderSurfaceBase*>(surface), sizeof(RenderSurfaceBase));
        const bool created = id == kGfxCmd_CreateColorRenderSurfacePlatform
                                 ? device.CreateColorRenderSurfacePlatform(real, format)
                                 : device.CreateDepthRenderSurfacePlatform(real, format);
        if (!created)
            MarkPlatformFailed(*surface);
        return true;
    }
    // Only the platform side goes here. The surface objects themselves live on until
    // kGfxCmd_DeallocRenderSurface, and a surface without a real one has nothing to destroy.
    case kGfxCmd_DestroyRenderSurfacePlatform:
        if (RenderSurfaceBase* real = GetRealSurface(reader.ReadPointer<RenderSurfaceBase>()))
            device.DestroyRenderSurfacePlatform(real);
        return true;
    case kGfxCmd_DiscardContents:
    {
        ClientRenderSurface* surface = reader.ReadPointer<ClientRenderSurface>();
        if (surface != nullptr)
            device.DiscardContents(surface->m_RealSurface);
        return true;
    }
    case kGfxCmd_SetRenderTargets: SetRenderTargets(reader); return true;
    case kGfxCmd_ResolveColorSurface:
    {
        // The source is read in a statement of its own. C++ leaves the order of evaluating
        // function arguments open, so two reads inside one call could swap source and destination.
        RenderSurfaceBase* source = GetRealSurface(reader.ReadPointer<RenderSurfaceBase>());
        device.ResolveColorSurface(source, GetRealSurface(reader.ReadPointer<RenderSurfaceBase>()));
        return true;
    }
    case kGfxCmd_ResolveDepthIntoTexture:
    {
        const GfxSurfacePairRecord record = reader.ReadAlignedCopy<GfxSurfacePairRecord>();
        device.ResolveDepthIntoTexture(GetRealSurface(record.first), GetRealSurface(record.second));
        return true;
    }
    case kGfxCmd_UpdateSurfaceFlags:
    {
        const GfxSurfaceFlagsRecord record = reader.ReadAlignedCopy<GfxSurfaceFlagsRecord>();
        // The hint carries a value and a mask, both passed on unchanged; a surface with no real
        // one is passed over.
        if (RenderSurfaceBase* real = GetRealSurface(record.surface))
            device.SurfaceHint(real, record.value, record.mask);
        return true;
    }
    case kGfxCmd_CopyFramebufferToTexture:
    {
        const GfxGrabRecord record = reader.ReadAlignedCopy<GfxGrabRecord>();
        device.GrabIntoRenderTexture(GetRealSurface(record.colorSurface), GetRealSurface(record.depthSurface), record.x,
                                     record.y, record.width, record.height);
        reader.Release();
        return true;
    }
    case kGfxCmd_AllocRenderSurface:
    {
        ClientRenderSurface* surface = reader.ReadPointer<ClientRenderSurface>();
        // Links the two halves: later commands name the client surface and reach the real one
        // through this field. The pointer comes first in the stream and the byte after it, and any
        // byte other than zero counts as true.
        surface->m_RealSurface = device.AllocRenderSurface(reader.ReadByte() != 0);
        return true;
    }
    case kGfxCmd_AliasRenderSurfacePlatform:
    {
        // Target first, then source, each read in its own statement to keep the stream's order.
        // Aliasing needs both real surfaces, so the command does nothing when either is missing.
        RenderSurfaceBase* target = GetRealSurface(reader.ReadPointer<RenderSurfaceBase>());
        const RenderSurfaceBase* source = GetRealSurface(reader.ReadPointer<RenderSurfaceBase>());
        if (target != nullptr && source != nullptr)
            device.AliasRenderSurfacePlatform(target, source);
        return true;
    }
    case kGfxCmd_DeallocRenderSurface:
    {
        // The worker frees the client surface itself, because commands queued earlier still point
        // at it. The real surface goes first, as its pointer is stored in the memory freed next.
        // No command queued after this one may name the surface.
        ClientRenderSurface* surface = reader.ReadPointer<ClientRenderSurface>();
        if (surface->m_RealSurface != nullptr)
            device.DeallocRenderSurface(surface->m_RealSurface);
        KS_FREE(surface, MemoryLabel::GfxDevice);
        return true;
    }
    case kGfxCmd_SetBackBufferColorDepthSurface:
    {
        // Colour is read before the call for the same reason as in ResolveColorSurface: as two
        // arguments the reads could happen in either order.
        RenderSurfaceBase* color = GetRealSurface(reader.ReadPointer<RenderSurfaceBase>());
        device.SetBackBufferColorDepthSurface(color, GetRealSurface(reader.ReadPointer<RenderSurfaceBase>()));
        reader.Release();
        return true;
    }
    case kGfxCmd_RegisterNativeTexture:
    {
        // The record is a local copy, so its fields stay valid whatever happens to the stream's
        // bytes after Release.
        const GfxNativeTextureRecord record = reader.ReadAlignedCopy<GfxNativeTextureRecord>();
        device.RegisterNativeTexture(TextureID{record.texture}, reinterpret_cast<void*>(record.nativeTexture),
                                     record.dimension);
        reader.Release();
        return true;
    }
    case kGfxCmd_UnregisterNativeTexture:
        device.UnregisterNativeTexture(TextureID{reader.ReadU32()});
        reader.Release();
        return true;
    case kGfxCmd_UploadTexture2D:
    case kGfxCmd_UploadTextureSubData2D:
    case kGfxCmd_UploadTextureCube:
    case kGfxCmd_UploadTexture3D:
    case kGfxCmd_UploadSparseTextureTile: UploadTexture(id, reader); return true;
    case kGfxCmd_DeleteTexture: device.DeleteTexture(TextureID{reader.ReadU32()}); return true;
    case kGfxCmd_CreateSparseTexture:
    {
        const GfxCreateSparseTextureRecord record = reader.ReadAlignedCopy<GfxCreateSparseTextureRecord>();
        // The result is stored before the semaphore is signalled, so a thread that waits for the
        // reply finds it complete. The signal is sent even when no result pointer was given;
        // without it a waiting thread would stay blocked.
        const SparseTextureTileSize tile = device.CreateSparseTexture(TextureID{record.texture}, record.width,
                                                                      record.height, record.format, record.mipCount);
        if (record.result != nullptr)
            *record.result = tile;
        reader.Release();
        m_ReplySemaphore.Signal();
        return true;
    }
    case kGfxCmd_LabelTexture:
    {
        // One 64-bit word holds two values: the texture id in the low half and the label's length
        // in the high half. 0x0000000400000007 is texture 7 with a label of 4 bytes, its zero
        // included.
        const uint64_t packed = reader.ReadUnaligned64();
        const uint32_t texture = static_cast<uint32_t>(packed);
        if (const char* name = ReadLabel(reader, static_cast<uint32_t>(packed >> 32)))
            device.SetTextureName(TextureID{texture}, name);
        return true;
    }
    case kGfxCmd_LabelRenderSurface:
    case kGfxCmd_LabelBuffer:
    case kGfxCmd_LabelGpuProgram:
    {
        void* object = reader.ReadPointer<void>();
        const uint32_t lengthWithZero = reader.ReadU32();
        // This word is read only to step over it: the text starts behind it, and without the read
        // the label would begin four bytes too early.
        reader.ReadU32();
        const char* name = ReadLabel(reader, lengthWithZero);
        if (name == nullptr)
            return true;
        // Surfaces and buffers arrive as client objects and are exchanged for their real ones,
        // while a program pointer goes to the device as it came.
        if (id == kGfxCmd_LabelRenderSurface)
            device.SetRenderSurfaceName(GetRealSurface(static_cast<RenderSurfaceBase*>(object)), name);
        else if (id == kGfxCmd_LabelBuffer)
            device.SetBufferName(GetRealBuffer(static_cast<GfxBuffer*>(object)), name);
        else
            device.SetGpuProgramName(static_cast<GpuProgram*>(object), name);
        return true;
    }
    default: return false;
    }
}

void GfxDeviceWorker::SetRenderTargets(GfxCommandReader& reader)
{
    // Not const, because the client surfaces in it are replaced in place by real ones before the
    // device sees it.
    RenderTargetSetup setup = reader.ReadAlignedCopy<RenderTargetSetup>();
    reader.Release();
    // The count bounds the loop over setup.color, so it is checked before any entry is touched.
    // Zero is accepted: the loop then does nothing and only the depth surface is resolved. Entries
    // from colorCount on are not translated.
    if (setup.colorCount < 0 || setup.colorCount > RenderTargetSetup::kMaxColorSurfaces)
    {
        ErrorStringF("Render targets with %d colour surfaces are refused", setup.colorCount);
        return;
    }
    // A surface that is not there, or whose real surface was never made, means the back buffer's.
    for (int32_t i = 0; i < setup.colorCount; ++i)
    {
        RenderSurfaceBase* real = GetRealSurface(setup.color[i]);
        setup.color[i] = real != nullptr ? real : m_Device->GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = GetRealSurface(setup.depth);
    setup.depth = depth != nullptr ? depth : m_Device->GetBackBufferDepthSurface();
    m_Device->SetRenderTargets(setup);
}

// In each branch the record comes first in the stream, and its dataSize says how many bytes of
// data follow. The data may lie in the worker's temporary buffer, which is freed at the end, so
// the device call has to come before that and the pointer must not be kept.
void GfxDeviceWorker::UploadTexture(uint32_t id, GfxCommandReader& reader)
{
    GfxDevice& device = *m_Device;
    if (id == kGfxCmd_UploadTextureSubData2D)
    {
        const GfxTextureSubUploadRecord record = reader.ReadCopy<GfxTextureSubUploadRecord>();
        const void* data = ReadBufferData(reader, record.dataSize, false);
        GfxTextureSubUpload upload;
        upload.data = static_cast<const uint8_t*>(data);
        upload.size = record.dataSize;
        upload.mipLevel = record.mipLevel;
        upload.x = record.x;
        upload.y = record.y;
        upload.width = record.width;
        upload.height = record.height;
        upload.format = record.format;
        upload.colorSpace = record.colorSpace;
        // Null data is acceptable only for an empty upload. When bytes were announced but could
        // not be read, the device is not called.
        if (data != nullptr || record.dataSize == 0)
            device.UploadTextureSubData2D(TextureID{record.texture}, upload);
    }
    else if (id == kGfxCmd_UploadSparseTextureTile)
    {
        const GfxSparseTileRecord record = reader.ReadCopy<GfxSparseTileRecord>();
        // With no data ReadBufferData is not called, and this branch releases the reader itself.
        // The device is still called, with a null pointer and a size of 0.
        const void* data = record.dataSize != 0 ? ReadBufferData(reader, record.dataSize, false) : nullptr;
        if (record.dataSize == 0)
            reader.Release();
        device.UploadSparseTextureTile(TextureID{record.texture}, record.tileX, record.tileY, record.mipLevel,
                                       static_cast<const uint8_t*>(data), record.dataSize, record.rowPitch);
    }
    else
    {
        const GfxTextureUploadRecord record = reader.ReadCopy<GfxTextureUploadRecord>();
        // Only the lowest bit of uploadFlags is looked at here: flags of 3 pass true, flags of 2
        // pass false. The whole word still reaches the device in upload.uploadFlags.
        const void* data = ReadBufferData(reader, record.dataSize, (record.uploadFlags & 1) != 0);
        GfxTextureUpload upload;
        upload.data = static_cast<const uint8_t*>(data);
        upload.size = record.dataSize;
        upload.width = record.width;
        upload.height = record.height;
        upload.mipCount = record.mipCount;
        upload.format = record.format;
        upload.uploadFlags = record.uploadFlags;
        upload.usageMode = record.usageMode;
        upload.colorSpace = record.colorSpace;
        upload.mipLimit = record.mipLimit;
        // An upload with a dataSize of 0 goes on to the device with null data; only announced
        // bytes that are missing stop it. Of the three calls, just the 3D one needs the record's
        // depth.
        if (data == nullptr && record.dataSize != 0)
            ErrorStringF("Texture %u: its %u bytes of data could not be read", record.texture, record.dataSize);
        else if (id == kGfxCmd_UploadTexture2D)
            device.UploadTexture2D(TextureID{record.texture}, upload);
        else if (id == kGfxCmd_UploadTextureCube)
            device.UploadTextureCube(TextureID{record.texture}, upload);
        else
            device.UploadTexture3D(TextureID{record.texture}, upload, record.depth);
    }
    // A large upload gives its memory back at once.
    FreeTempBuffer();
}
