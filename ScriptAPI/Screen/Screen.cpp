/*
 * Exposes the screen's size, density, resolution and full-screen mode, and the cursor's
 * visibility, through engine functions named by signature text. Nothing is cached, so each read
 * asks the engine again. Resolution is the exception: it is a plain value whose text is built
 * here.
 */
#include "ScriptAPI/Screen/Screen.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/ScriptStringUtil.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

namespace KestrumEngine
{
// Fills the three placeholders in field order, so a width of 1280, a height of 720 and a rate of
// 75 give "1280 x 720 @ 75Hz".
corvane::String* Resolution::ToString() const
{
    auto* arguments = corvane::Array<corvane::Object*>::New(3);
    const int32_t fields[] = {m_Width, m_Height, m_RefreshRate};
    // The argument array holds object references, so each integer has to be boxed first. The
    // unchecked access stays in range because the loop bound equals the array length of 3.
    for (size_t i = 0; i < 3; ++i)
        arguments->UncheckedAt(i) = corvane::Box(corvane::ClassOf<int32_t>(), &fields[i]);
    return ScriptStringUtil::Format(corvane::String::New("{0} x {1} @ {2}Hz"), arguments);
}

int32_t Screen::get_width()
{
    return KS_INTERNAL_CALL("KestrumEngine.Screen::get_width()", int32_t())();
}

int32_t Screen::get_height()
{
    return KS_INTERNAL_CALL("KestrumEngine.Screen::get_height()", int32_t())();
}

float Screen::get_dpi()
{
    return KS_INTERNAL_CALL("KestrumEngine.Screen::get_dpi()", float())();
}

Resolution Screen::get_currentResolution()
{
    // Returned by value, unlike the larger engine structs that other classes receive through a
    // pointer, so Resolution must keep the layout the engine returns.
    return KS_INTERNAL_CALL("KestrumEngine.Screen::get_currentResolution()", Resolution())();
}

// The overload without a refresh rate arrives here with 0 as preferredRefreshRate.
void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    KS_INTERNAL_CALL("KestrumEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)",
                     void(int32_t, int32_t, bool, int32_t))
    (width, height, fullscreen, preferredRefreshRate);
}

bool Screen::get_fullScreen()
{
    return KS_INTERNAL_CALL("KestrumEngine.Screen::get_fullScreen()", bool())();
}

// Forwards every call without comparing it with the current mode, so ignoring a repeated value is
// left to the engine.
void Screen::set_fullScreen(bool fullScreen)
{
    KS_INTERNAL_CALL("KestrumEngine.Screen::set_fullScreen(System.Boolean)", void(bool))(fullScreen);
}

void Cursor::set_visible(bool visible)
{
    KS_INTERNAL_CALL("KestrumEngine.Cursor::set_visible(System.Boolean)", void(bool))(visible);
}
}

using KestrumEngine::Screen;
using SetResolutionWithRate = void (*)(int32_t, int32_t, bool, int32_t);
using SetResolutionWithoutRate = void (*)(int32_t, int32_t, bool);

// The 12 is the size of three 4-byte integers and agrees with the static_assert in the header;
// adding a field means changing both. SetResolution is listed once per overload, each picked by a
// cast.
CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::Resolution, 12, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                          "Resolution", corvane::kClassPublic | corvane::kClassSealed,
                          CORVANE_FIELD(m_Width, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Height, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_RefreshRate, corvane::kFieldPrivate), CORVANE_METHOD(get_width),
                          CORVANE_METHOD(get_height), CORVANE_METHOD(get_refreshRate), CORVANE_METHOD(ToString))
CORVANE_DEFINE_CLASS(KestrumEngine::Screen, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Screen",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_width),
                     CORVANE_METHOD(get_height), CORVANE_METHOD(get_dpi), CORVANE_METHOD(get_currentResolution),
                     CORVANE_METHOD_NAMED("SetResolution", static_cast<SetResolutionWithRate>(&Screen::SetResolution)),
                     CORVANE_METHOD_NAMED("SetResolution",
                                          static_cast<SetResolutionWithoutRate>(&Screen::SetResolution)),
                     CORVANE_METHOD(get_fullScreen), CORVANE_METHOD(set_fullScreen))
CORVANE_DEFINE_CLASS(KestrumEngine::Cursor, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Cursor",
                     corvane::kClassPublic, CORVANE_METHOD(set_visible))
