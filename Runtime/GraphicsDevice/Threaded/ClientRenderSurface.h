#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// The client device's render surface record: the common fields, the real device's surface (filled
// by the thread that executes the allocation) and how the surface was used since it was bound.
struct ClientRenderSurface : RenderSurfaceBase
{
    enum UseState : int32_t
    {
        kFresh = 0,
        kCleared = 1,
        kDrawn = 2,
        kSwitchedAway = 3,
    };

    RenderSurfaceBase* m_RealSurface;
    int32_t m_UseState;
};
static_assert(sizeof(ClientRenderSurface) == 48);

inline RenderSurfaceBase* GetRealSurface(RenderSurfaceBase* surface)
{
    return surface != nullptr ? static_cast<ClientRenderSurface*>(surface)->m_RealSurface : nullptr;
}
