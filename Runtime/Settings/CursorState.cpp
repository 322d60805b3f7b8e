#include "Runtime/Settings/CursorState.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

namespace
{
// Main thread only.
CursorState* s_CursorState = nullptr;
}

CursorState& GetCursorState()
{
    if (s_CursorState == nullptr)
        s_CursorState = KS_NEW(CursorState, MemoryLabel::Utility)();
    return *s_CursorState;
}

void SetDefaultCursor(int32_t textureInstanceID, const Vector2f& hotspot)
{
    CursorState& state = GetCursorState();
    state.defaultCursor = CursorImage{textureInstanceID, hotspot};
    state.currentCursor = state.defaultCursor;
    state.dirty = true;
}

void CleanupCursorState()
{
    KS_DELETE(s_CursorState, MemoryLabel::Utility);
    s_CursorState = nullptr;
}
