// The base device's render surfaces, default vertex streams and buffer lists.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <cstring>

// A failure in the back end does not give null: the caller still gets the record, with
// kRenderSurfacePlatformFailed added to its flags, and gives it back through DestroyRenderSurface.
RenderSurfaceBase* GfxDevice::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height, int32_t depth,
                                                       int32_t samples, int32_t dimension, int32_t format,
                                                       uint32_t flags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(true);
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->depth = depth;
    surface->samples = samples;
    surface->dimension = dimension;
    surface->flags = flags;
    surface->backBuffer = 0;
    if (!CreateColorRenderSurfacePlatform(surface, format))
        surface->flags |= kRenderSurfacePlatformFailed;
    return surface;
}

// Takes no sample count, as a depth record is always given 1 sample; failure is reported through
// the flags as for colour surfaces.
RenderSurfaceBase* GfxDevice::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t depth,
                                                       int32_t dimension, int32_t depthFormat, uint32_t flags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(false);
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->depth = depth;
    surface->samples = 1;
    surface->dimension = dimension;
    surface->flags = flags;
    surface->backBuffer = 0;
    if (!CreateDepthRenderSurfacePlatform(surface, depthFormat))
        surface->flags |= kRenderSurfacePlatformFailed;
    return surface;
}

// The caller's pointer becomes null only when the surface is really destroyed; for a back buffer
// surface both the record and the pointer are left as they were.
void GfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr || surface->backBuffer != 0)
        return;
    // The back end goes first, while the record that describes its storage still exists.
    DestroyRenderSurfacePlatform(surface);
    DeallocRenderSurface(surface);
    surface = nullptr;
}

void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) {}

void GfxDevice::RenderTargetHintA() {}

void GfxDevice::RenderTargetHintB() {}

int32_t GfxDevice::GetCurrentTargetWidth() const
{
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->width : 0;
}

int32_t GfxDevice::GetCurrentTargetHeight() const
{
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->height : 0;
}

RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface() const
{
    return m_BackBufferColor;
}

RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface() const
{
    return m_BackBufferDepth;
}

// The device keeps its own two records and copies the given ones into them; a null argument leaves
// that record unchanged.
void GfxDevice::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    CopyIntoBackBuffer(m_BackBufferColor, color, true);
    CopyIntoBackBuffer(m_BackBufferDepth, depth, false);
}

void GfxDevice::CopyIntoBackBuffer(RenderSurfaceBase*& backBuffer, RenderSurfaceBase* given, bool color)
{
    if (given == nullptr)
        return;
    // Allocated on first use and then refilled in place, so a pointer to the back buffer record
    // stays the same over later calls.
    if (backBuffer == nullptr)
        backBuffer = AllocRenderSurface(color);
    AliasRenderSurfacePlatform(backBuffer, given);
    // Set after the copy, which overwrites the whole record. The given surface is marked too, so
    // DestroyRenderSurface leaves both alone.
    backBuffer->backBuffer = 1;
    given->backBuffer = 1;
}

RenderSurfaceBase* GfxDevice::AllocRenderSurface(bool color)
{
    const size_t size = GetRenderSurfaceStructSize();
    // A back end's record begins with RenderSurfaceBase, so a smaller size would put the writes
    // below outside the allocation.
    KS_ASSERT(size >= sizeof(RenderSurfaceBase));
    auto* surface = static_cast<RenderSurfaceBase*>(KS_MALLOC_ALIGNED(size, 16, MemoryLabel::GfxDevice));
    // Clears the back end's own fields as well as the common part.
    memset(static_cast<void*>(surface), 0, size);
    surface->depth = 1;
    surface->colorSurface = color ? 1 : 0;
    return surface;
}

void GfxDevice::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    KS_FREE(surface, MemoryLabel::GfxDevice);
}

void GfxDevice::AliasRenderSurfacePlatform(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    // Copies the back end's fields too, so both records must have the full size that
    // GetRenderSurfaceStructSize gives.
    memcpy(static_cast<void*>(destination), source, GetRenderSurfaceStructSize());
}

bool GfxDevice::IsRenderTargetSizeValid(int32_t width, int32_t height, int32_t, int32_t) const
{
    // Width and height are each held against the limit; the last two arguments play no part in the
    // base device.
    const int32_t maximum = GetGraphicsCaps().maxRenderTextureSize;
    return width <= maximum && height <= maximum;
}

// Gives a buffer of constant data with room for at least vertexCount vertices, creating it on
// first use and growing it when needed, never shrinking it. The stride is 8 even when the result
// is null because no buffer could be created.
GfxBuffer* GfxDevice::GetDefaultVertexStream(int32_t kind, int32_t vertexCount, uint32_t* stride)
{
    KS_ASSERT(kind == 0 || kind == 1);
    constexpr uint32_t kVertexBytes = 8;
    *stride = kVertexBytes;
    GfxBuffer*& buffer = m_DefaultStreams[kind];
    if (buffer == nullptr)
    {
        buffer = CreateVertexBuffer();
        if (buffer == nullptr)
            return nullptr;
    }
    // A count of 0 or less is treated as 1, so the stream has at least one vertex.
    const size_t needed = static_cast<size_t>(vertexCount > 1 ? vertexCount : 1);
    if (m_DefaultStreamBytes[kind] >= needed * kVertexBytes)
        return buffer;

    // Rounds up to a power of two so that slowly rising counts seldom cause a new upload: 5
    // vertices give 8 (64 bytes), a later 8 reuses them, and 9 gives 16 (128 bytes).
    size_t vertices = 1;
    while (vertices < needed)
        vertices *= 2;
    // White colours for kind 0; for kind 1 the default normal and tangent words.
    const uint32_t words[2][2] = {{0xFFFFFFFFu, 0u}, {0x00FF0000u, 0x000000FFu}};
    const size_t bytes = vertices * kVertexBytes;
    auto* data = static_cast<uint32_t*>(KS_MALLOC(bytes, MemoryLabel::TempAlloc));
    for (size_t i = 0; i < vertices; ++i)
    {
        data[2 * i] = words[kind][0];
        data[2 * i + 1] = words[kind][1];
    }
    UpdateBuffer(buffer, 0, 1, bytes, data, 0);
    KS_FREE(data, MemoryLabel::TempAlloc);
    m_DefaultStreamBytes[kind] = bytes;
    return buffer;
}

void GfxDevice::RegisterBuffer(GfxBuffer& buffer)
{
    m_Buffers[buffer.GetKind()].push_front(buffer.m_Link);
}

void GfxDevice::UnregisterBuffer(GfxBuffer& buffer)
{
    // The link unhooks itself, so the buffer's kind is not needed to find its list.
    buffer.m_Link.RemoveFromList();
}

size_t GfxDevice::CountRegisteredBuffers(GfxBuffer::Kind kind) const
{
    return m_Buffers[kind].size();
}
