// The client device's render surfaces and targets: surface records whose real surfaces the worker
// fills, the active targets kept on the main thread and how each surface was used.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

#include <cstring>

namespace
{
// The cast is unchecked: every surface handed to this device must be one of its own client
// records, never a real device's surface. Null passes through as null.
ClientRenderSurface* AsClient(RenderSurfaceBase* surface)
{
    return static_cast<ClientRenderSurface*>(surface);
}

// The surfaces of the client's records in a setup, the real back buffer where a slot has none.
RenderTargetSetup MakeRealSetup(const RenderTargetSetup& setup, GfxDevice& real)
{
    // Used on the direct path, where the real surfaces can be read at once. With a colorCount of
    // 1, slot 0 gets a real surface and all later slots are nulled, so stale pointers beyond the
    // count never reach the real device.
    RenderTargetSetup result = setup;
    for (int slot = 0; slot < RenderTargetSetup::kMaxColorSurfaces; ++slot)
    {
        if (slot >= setup.colorCount)
        {
            result.color[slot] = nullptr;
            continue;
        }
        RenderSurfaceBase* surface = GetRealSurface(setup.color[slot]);
        result.color[slot] = surface != nullptr ? surface : real.GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = GetRealSurface(setup.depth);
    // The depth slot is never left empty: a setup without depth gets the real back buffer's depth
    // surface.
    result.depth = depth != nullptr ? depth : real.GetBackBufferDepthSurface();
    return result;
}
}

void GfxDeviceClient::SetUseState(RenderSurfaceBase* surface, int32_t state)
{
    // Accepting null lets callers walk the active slots without testing for empty ones.
    if (surface != nullptr)
        AsClient(surface)->m_UseState = state;
}

void GfxDeviceClient::MarkActiveTargets(bool colors, bool depth, int32_t state)
{
    if (colors)
    {
        // Bounded by the array size as well as by the count, because m_ActiveColorCount is taken
        // from the caller's setup unchecked.
        for (int slot = 0; slot < m_ActiveColorCount && slot < RenderTargetSetup::kMaxColorSurfaces; ++slot)
            SetUseState(m_ActiveColorSurfaces[slot], state);
    }
    if (depth)
        SetUseState(m_ActiveDepthSurface, state);
}

void GfxDeviceClient::BeforeDrawCall()
{
    // Every active surface counts as drawn, whether or not the coming draw writes to it; the depth
    // surface is marked even if depth writes are off.
    if (m_SurfaceTracking)
        MarkActiveTargets(true, true, ClientRenderSurface::kDrawn);
}

void GfxDeviceClient::ResetActiveTargetsUseState()
{
    MarkActiveTargets(true, true, ClientRenderSurface::kFresh);
}

void GfxDeviceClient::ResetSurfaceUseState(RenderSurfaceBase* surface)
{
    SetUseState(surface, ClientRenderSurface::kFresh);
}

// Compares the outgoing targets with the incoming setup, so it must run while the active members
// still hold the old targets. The comparison is slot by slot: a color surface that moves from slot
// 0 to slot 1 is still marked as switched away. Surfaces that are still kFresh keep that state,
// since nothing was cleared or drawn in them.
void GfxDeviceClient::MarkTargetsSwitchedAway(const RenderTargetSetup& setup)
{
    for (int slot = 0; slot < m_ActiveColorCount && slot < RenderTargetSetup::kMaxColorSurfaces; ++slot)
    {
        ClientRenderSurface* active = m_ActiveColorSurfaces[slot];
        const bool kept = slot < setup.colorCount && setup.color[slot] == active;
        if (active != nullptr && !kept && active->m_UseState != ClientRenderSurface::kFresh)
            active->m_UseState = ClientRenderSurface::kSwitchedAway;
    }
    if (m_ActiveDepthSurface != nullptr && setup.depth != m_ActiveDepthSurface &&
        m_ActiveDepthSurface->m_UseState != ClientRenderSurface::kFresh)
        m_ActiveDepthSurface->m_UseState = ClientRenderSurface::kSwitchedAway;
}

// Only reports a mismatch; the switch goes ahead regardless. Color slot 0 alone is compared, and
// the check is skipped when that is a back buffer or when either surface is absent. A 512x512
// color surface with a 512x256 depth surface logs the error.
void GfxDeviceClient::CheckTargetDimensions() const
{
    const ClientRenderSurface* color = m_ActiveColorSurfaces[0];
    const ClientRenderSurface* depth = m_ActiveDepthSurface;
    if (color == nullptr || color->backBuffer != 0 || depth == nullptr)
        return;
    if (color->width != depth->width || color->height != depth->height)
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");
}

// Forgets the active targets on the main thread only. No command is written, so the real device
// keeps the targets it has.
void GfxDeviceClient::ClearRenderTargetMirrors()
{
    for (ClientRenderSurface*& surface : m_ActiveColorSurfaces)
        surface = nullptr;
    m_ActiveDepthSurface = nullptr;
    m_ActiveColorCount = 0;
}

void GfxDeviceClient::SetRenderTargets(const RenderTargetSetup& setup)
{
    // Must come before the members below are overwritten, because it reads the old targets from
    // them.
    if (m_SurfaceTracking)
        MarkTargetsSwitchedAway(setup);
    // Slots past the count are nulled here, so GetActiveRenderColorSurface can be asked for any
    // slot and does not return a leftover surface.
    for (int slot = 0; slot < RenderTargetSetup::kMaxColorSurfaces; ++slot)
        m_ActiveColorSurfaces[slot] = slot < setup.colorCount ? AsClient(setup.color[slot]) : nullptr;
    m_ActiveDepthSurface = AsClient(setup.depth);
    m_ActiveColorCount = setup.colorCount;
    CheckTargetDimensions();

    if (!m_Serialize)
        return Real().SetRenderTargets(MakeRealSetup(setup, Real()));
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetRenderTargets>();
    // The setup is sent with the client's records in it. They cannot be turned into real surfaces
    // here, because the worker may not have filled m_RealSurface yet.
    writer.WriteAligned(&setup, sizeof(setup));
    writer.Submit();
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int32_t index) const
{
    // A negative or too large index gives null, as does an unused slot.
    return index >= 0 && index < RenderTargetSetup::kMaxColorSurfaces ? m_ActiveColorSurfaces[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderDepthSurface() const
{
    return m_ActiveDepthSurface;
}

// Answers from color slot 0 alone: 0 without a color target, otherwise the record's own width. A
// record whose width is 0 falls back to its real surface, and to 0 again if it has none. The
// height follows the same steps.
int32_t GfxDeviceClient::GetCurrentTargetWidth() const
{
    const ClientRenderSurface* color = m_ActiveColorSurfaces[0];
    if (color == nullptr)
        return 0;
    if (color->width != 0)
        return color->width;
    return color->m_RealSurface != nullptr ? color->m_RealSurface->width : 0;
}

int32_t GfxDeviceClient::GetCurrentTargetHeight() const
{
    const ClientRenderSurface* color = m_ActiveColorSurfaces[0];
    if (color == nullptr)
        return 0;
    if (color->height != 0)
        return color->height;
    return color->m_RealSurface != nullptr ? color->m_RealSurface->height : 0;
}

RenderSurfaceBase* GfxDeviceClient::GetBackBufferColorSurface() const
{
    return m_BackBufferColor;
}

RenderSurfaceBase* GfxDeviceClient::GetBackBufferDepthSurface() const
{
    return m_BackBufferDepth;
}

// The client's two back buffer records keep their addresses and only take over the contents of the
// given surfaces, so pointers obtained earlier from the back buffer getters stay usable. A null
// argument leaves the matching record as it was.
void GfxDeviceClient::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (m_Serialize)
    {
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<kGfxCmd_SetBackBufferColorDepthSurface>();
        writer.WritePointer(color);
        writer.WritePointer(depth);
        // This command is finished before the aliasing below, which writes commands of its own to
        // the same stream when serializing.
        writer.Submit();
    }
    else
        Real().SetBackBufferColorDepthSurface(GetRealSurface(color), GetRealSurface(depth));
    if (color != nullptr)
    {
        AliasRenderSurfacePlatform(m_BackBufferColor, color);
        // Set after the aliasing, since that overwrites the whole record including this field.
        // CheckTargetDimensions depends on it to skip back buffers.
        m_BackBufferColor->backBuffer = 1;
    }
    if (depth != nullptr)
    {
        AliasRenderSurfacePlatform(m_BackBufferDepth, depth);
        m_BackBufferDepth->backBuffer = 1;
    }
}

size_t GfxDeviceClient::GetRenderSurfaceStructSize() const
{
    // Reports the size of the client's record rather than of the base type; AllocRenderSurface
    // treats what the base allocates as a ClientRenderSurface, so the memory must be at least this
    // large.
    return sizeof(ClientRenderSurface);
}

RenderSurfaceBase* GfxDeviceClient::AllocRenderSurface(bool color)
{
    auto* surface = AsClient(GfxDevice::AllocRenderSurface(color));
    // Surfaces are made and freed once: a replay would repeat either on the same record.
    MarkRecordingInvalid();
    if (!m_Serialize)
    {
        surface->m_RealSurface = Real().AllocRenderSurface(color);
        return surface;
    }
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_AllocRenderSurface>();
    writer.WritePointer(surface);
    writer.WriteByte(color ? 1 : 0);
    // Returned without waiting for the worker, so the main thread may use the record as a handle
    // but must not expect its real surface to exist yet.
    return surface;
}

void GfxDeviceClient::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // The back buffer records stay with the device: freeing one would leave the getters and later
    // aliasing with a dangling pointer. Such a call is ignored, like one with null.
    if (surface == m_BackBufferColor || surface == m_BackBufferDepth)
        return;
    MarkRecordingInvalid();
    if (!m_Serialize)
    {
        // The real surface goes first: the record names it until then.
        if (AsClient(surface)->m_RealSurface != nullptr)
            Real().DeallocRenderSurface(AsClient(surface)->m_RealSurface);
        GfxDevice::DeallocRenderSurface(surface);
        return;
    }
    // The worker frees the record after the real surface.
    WriteFields<kGfxCmd_DeallocRenderSurface>(surface);
}

bool GfxDeviceClient::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format)
{
    if (m_Serialize)
    {
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<kGfxCmd_CreateColorRenderSurfacePlatform>();
        writer.WritePointer(surface);
        writer.WriteI32(format);
        // The real result is not known yet, so true here means only that the command was queued. A
        // caller that needs to know about failure cannot learn it from this return value when
        // serializing.
        return true;
    }
    RenderSurfaceBase* real = GetRealSurface(surface);
    // Copies only the shared base part, so the real surface gets the record's description before
    // it is created, while fields that lie beyond the base are left alone. The surface must
    // already have a real counterpart from AllocRenderSurface.
    memcpy(static_cast<void*>(real), surface, sizeof(RenderSurfaceBase));
    const bool created = Real().CreateColorRenderSurfacePlatform(real, format);
    // The failure is noted on the client's record, the one callers hold, as well as being
    // returned.
    if (!created)
        surface->flags |= kRenderSurfacePlatformFailed;
    return created;
}

bool GfxDeviceClient::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat)
{
    if (m_Serialize)
    {
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<kGfxCmd_CreateDepthRenderSurfacePlatform>();
        writer.WritePointer(surface);
        writer.WriteI32(depthFormat);
        return true;
    }
    RenderSurfaceBase* real = GetRealSurface(surface);
    // Same order as for color: the description is copied to the real surface first, then the
    // platform part is created from it.
    memcpy(static_cast<void*>(real), surface, sizeof(RenderSurfaceBase));
    const bool created = Real().CreateDepthRenderSurfacePlatform(real, depthFormat);
    if (!created)
        surface->flags |= kRenderSurfacePlatformFailed;
    return created;
}

void GfxDeviceClient::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    if (!m_Serialize)
        return Real().DestroyRenderSurfacePlatform(GetRealSurface(surface));
    WriteFields<kGfxCmd_DestroyRenderSurfacePlatform>(surface);
}

void GfxDeviceClient::AliasRenderSurfacePlatform(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    ClientRenderSurface* target = AsClient(destination);
    // The copy below takes everything, including the source's m_RealSurface. Without saving and
    // restoring this pointer, both records would name one real surface and the destination's own
    // would be lost. The use state and the back buffer mark are carried over from the source.
    RenderSurfaceBase* keptReal = target->m_RealSurface;
    memcpy(static_cast<void*>(target), source, sizeof(ClientRenderSurface));
    target->m_RealSurface = keptReal;
    if (!m_Serialize)
    {
        RenderSurfaceBase* realSource = static_cast<const ClientRenderSurface*>(source)->m_RealSurface;
        // The real surfaces are aliased only if both exist; otherwise just the client's records
        // end up alike.
        if (keptReal != nullptr && realSource != nullptr)
            Real().AliasRenderSurfacePlatform(keptReal, realSource);
        return;
    }
    WriteFields<kGfxCmd_AliasRenderSurfacePlatform>(destination, source);
}

void GfxDeviceClient::SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask)
{
    if (!m_Serialize)
        return Real().SurfaceHint(GetRealSurface(surface), value, mask);
    GfxSurfaceFlagsRecord record = {surface, value, mask};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_UpdateSurfaceFlags>();
    writer.WriteAligned(&record, sizeof(record));
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (!m_Serialize)
        return Real().ResolveColorSurface(GetRealSurface(source), GetRealSurface(destination));
    WriteFields<kGfxCmd_ResolveColorSurface>(source, destination);
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    if (!m_Serialize)
        return Real().ResolveDepthIntoTexture(GetRealSurface(colorSurface), GetRealSurface(depthSurface));
    GfxSurfacePairRecord record = {colorSurface, depthSurface};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ResolveDepthIntoTexture>();
    writer.WriteAligned(&record, sizeof(record));
}

void GfxDeviceClient::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    // With its contents given up, the surface counts as unused again, so a later target switch
    // does not mark it as switched away.
    AsClient(surface)->m_UseState = ClientRenderSurface::kFresh;
    // The record's own field is passed, not a copy, because the parameter is a reference to a
    // pointer: if the real device changes the pointer, the record sees it.
    if (!m_Serialize)
        return Real().DiscardContents(AsClient(surface)->m_RealSurface);
    WriteFields<kGfxCmd_DiscardContents>(surface);
}

void GfxDeviceClient::RenderTargetHintA()
{
    // Does nothing when serializing: no command is written, so the hint reaches the real device on
    // the direct path only. RenderTargetHintB behaves the same way.
    if (!m_Serialize)
        Real().RenderTargetHintA();
}

void GfxDeviceClient::RenderTargetHintB()
{
    if (!m_Serialize)
        Real().RenderTargetHintB();
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int32_t x,
                                            int32_t y, int32_t width, int32_t height)
{
    if (!m_Serialize)
        return Real().GrabIntoRenderTexture(GetRealSurface(colorSurface), GetRealSurface(depthSurface), x, y, width,
                                            height);
    // Bundles the client's records and the rectangle into one block, which is written whole; the
    // real surfaces are looked up here only on the direct path.
    GfxGrabRecord record = {colorSurface, depthSurface, x, y, width, height};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_CopyFramebufferToTexture>();
    writer.WriteAligned(&record, sizeof(record));
    writer.Submit();
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (!m_Serialize)
        return Real().SetRenderSurfaceName(GetRealSurface(surface), name);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_LabelRenderSurface>();
    // Adds the surface and name behind the command just written, so nothing else may be written to
    // the stream between the two.
    WriteObjectLabel(surface, name);
}
