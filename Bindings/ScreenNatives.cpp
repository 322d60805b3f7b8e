// The screen and the cursor for scripts, answered by the screen manager.

#include "Bindings/NativeFamilies.h"
#include "Runtime/Settings/ScreenManager.h"

namespace
{
// A process that has no screen (yet) answers a screen of nothing and drops the requests, so a
// script that asks early does not bring the process down.
void Cursor_set_visible(bool visible)
{
    if (ScreenManager* screen = GetScreenManager())
        screen->SetShowCursor(visible);
}

Resolution Screen_get_currentResolution()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetCurrentResolution() : Resolution{};
}

void Screen_SetResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManager())
        screen->SetRequestedResolution(width, height, fullScreen ? 1 : 0, preferredRefreshRate);
}

int32_t Screen_get_width()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int32_t Screen_get_height()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetHeight() : 0;
}

float Screen_get_dpi()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

bool Screen_get_fullScreen()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->GetIsFullscreen();
}

void Screen_set_fullScreen(bool fullScreen)
{
    if (GetScreenManager() == nullptr)
        return;
    ScreenManager& screen = *GetScreenManager();
    // A pending request counts as the state: the last request wins and repeats add nothing.
    const int32_t pending = screen.GetRequestedFullscreen();
    const bool current = pending != -1 ? pending != 0 : screen.GetIsFullscreen();
    if (current != fullScreen)
        screen.RequestSetFullscreen(fullScreen);
}

#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kScreenNatives[] = {
    NATIVE(Cursor, set_visible),    NATIVE(Screen, get_currentResolution),
    NATIVE(Screen, SetResolution),  NATIVE(Screen, get_width),
    NATIVE(Screen, get_height),     NATIVE(Screen, get_dpi),
    NATIVE(Screen, get_fullScreen), NATIVE(Screen, set_fullScreen),
};
#undef NATIVE
}

InternalCallFamily GetScreenNatives()
{
    return MakeInternalCallFamily(kScreenNatives);
}
