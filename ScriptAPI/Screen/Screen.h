#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

#include <cstdint>

namespace KestrumEngine
{
// A screen size in pixels and its refresh rate in hertz.
struct Resolution
{
    CORVANE_VALUE_TYPE(Resolution)
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_RefreshRate;

    int32_t get_width() const { return m_Width; }
    int32_t get_height() const { return m_Height; }
    int32_t get_refreshRate() const { return m_RefreshRate; }
    // "1920 x 1080 @ 60Hz".
    corvane::String* ToString() const;
};
static_assert(sizeof(Resolution) == 12);

// The screen: its size, density, resolution and full-screen mode.
class Screen : public corvane::Object
{
    CORVANE_CLASS(Screen, corvane::Object)
    static int32_t get_width();
    static int32_t get_height();
    static float get_dpi();
    static Resolution get_currentResolution();
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate);
    static void SetResolution(int32_t width, int32_t height, bool fullscreen)
    {
        SetResolution(width, height, fullscreen, 0);
    }
    static bool get_fullScreen();
    // Setting the current value again does nothing.
    static void set_fullScreen(bool fullScreen);
};

// The pointer on the screen.
class Cursor : public corvane::Object
{
    CORVANE_CLASS(Cursor, corvane::Object)
    static void set_visible(bool visible);
};
}
