// The natives of system information, the screen, the on-screen keyboard and unhandled
// exceptions, each looked up by its registered name as script code does.

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/UI/Keyboard.h"
#include "NativeTestSupport.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
using kestrum::test::Native;
using kestrum::test::RaisedBy;

class PlatformNativesTest : public kestrum::test::NativesTest
{
protected:
    // The keyboard delegate and the screen manager pointer outlive a single test, so both are
    // cleared here. FullScreenKeepsOnePendingRequest registers a manager that lives on its own
    // stack, and the pointer must be null before another test can read it.
    void TearDown() override
    {
        KeyboardDelegate::Destroy();
        SetScreenManager(nullptr);
        NativesTest::TearDown();
    }
};

// Checks both edges of the format range: 21 is the highest index the native accepts and 22 the
// first it refuses, with -1 covering the lower side. A refused format raises, while an accepted
// but unsupported one, such as 0 here, answers false.
TEST_F(PlatformNativesTest, RenderTextureFormatsOutsideTheTableAreRefused)
{
    auto supports = Native<bool (*)(int32_t)>("KestrumEngine.SystemInfo::SupportsRenderTextureFormat");
    GraphicsCapabilities& caps = GetGraphicsCaps();
    // The reference reaches the shared capabilities, so the writes below are visible beyond this
    // test. A full copy is kept and put back at the end; EXPECT failures do not return early, so
    // the restore is still reached.
    const GraphicsCapabilities saved = caps;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[21] = true;
    caps.supportsRenderTextureFormat[0] = false;
    const std::string refusal =
        "ArgumentException: Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat";
    const struct
    {
        int32_t format;
        const char* raised;
        bool supported;
    } rows[] = {{21, "none", true}, {0, "none", false}, {22, refusal.c_str(), false}, {-1, refusal.c_str(), false}};
    for (const auto& row : rows)
    {
        // Starts false for each row: when the native raises, the assignment inside the lambda is
        // not reached and false is what remains to compare.
        bool supported = false;
        EXPECT_EQ(RaisedBy([&] { supported = supports(row.format); }), row.raised) << row.format;
        EXPECT_EQ(supported, row.supported) << row.format;
    }
    // Without render textures no format is.
    caps.hasRenderToTexture = false;
    // Entry 21 of the table is still true here, so the false answer comes from hasRenderToTexture
    // alone.
    EXPECT_FALSE(supports(21));
    caps = saved;
    EXPECT_EQ(Native<int32_t (*)()>("KestrumEngine.SystemInfo::get_deviceType")(), 1);
}

TEST_F(PlatformNativesTest, SystemInfoAnswersFromTheDeviceAndTheGraphicsCapabilities)
{
    using StringNative = ScriptingStringPtr (*)();
    EXPECT_EQ(ScriptingStringToStdString(Native<StringNative>("KestrumEngine.SystemInfo::get_operatingSystem")()),
              GetOperatingSystemString());
    EXPECT_EQ(ScriptingStringToStdString(Native<StringNative>("KestrumEngine.SystemInfo::get_deviceModel")()),
              ShellDeviceModel());
    EXPECT_EQ(ScriptingStringToStdString(Native<StringNative>("KestrumEngine.SystemInfo::get_deviceName")()),
              ShellDeviceName());
    EXPECT_EQ(Native<int32_t (*)()>("KestrumEngine.SystemInfo::get_systemMemorySize")(), GetPhysicalMemoryMB());

    GraphicsCapabilities& caps = GetGraphicsCaps();
    const GraphicsCapabilities saved = caps;
    // The name and the level are planted in the shared capabilities, which shows that the natives
    // read them at call time.
    caps.rendererString = "llvmpipe";
    caps.shaderCaps = 30;
    EXPECT_EQ(ScriptingStringToStdString(Native<StringNative>("KestrumEngine.SystemInfo::get_graphicsDeviceName")()),
              "llvmpipe");
    EXPECT_EQ(Native<int32_t (*)()>("KestrumEngine.SystemInfo::get_graphicsShaderLevel")(), 30);
    auto imageEffects = Native<bool (*)()>("KestrumEngine.SystemInfo::get_supportsImageEffects");
    // Image effects need render textures at a level above 0.
    const struct
    {
        bool renderTextures;
        int32_t level;
        bool effects;
    } rows[] = {{false, 1, false}, {true, 0, false}, {true, 1, true}};
    // Each of the first two rows fails one condition only: level 1 without render textures, then
    // render textures at level 0. The third meets both and is the single row that answers true.
    for (const auto& row : rows)
    {
        caps.hasRenderToTexture = row.renderTextures;
        caps.renderTextureLevel = row.level;
        EXPECT_EQ(imageEffects(), row.effects) << row.renderTextures << " " << row.level;
    }
    caps = saved;
}

TEST_F(PlatformNativesTest, FullScreenKeepsOnePendingRequest)
{
    ScreenManagerIPhone screen;
    SetScreenManager(&screen);
    auto setFullScreen = Native<void (*)(bool)>("KestrumEngine.Screen::set_fullScreen");
    // The starting mode is read, not assumed, so the expectations below are written relative to it
    // and hold whichever mode the manager starts in.
    const bool current = screen.GetIsFullscreen();
    setFullScreen(current);
    // -1 means that no change is pending. Asking for the mode the screen already has leaves it
    // that way.
    EXPECT_EQ(screen.GetRequestedFullscreen(), -1);
    setFullScreen(!current);
    EXPECT_EQ(screen.GetRequestedFullscreen(), current ? 0 : 1);
    setFullScreen(!current);
    // Repeating a request leaves the same value pending; nothing is queued.
    EXPECT_EQ(screen.GetRequestedFullscreen(), current ? 0 : 1);
    setFullScreen(current);
    // Returning to the current mode while a change is pending replaces that request and does not
    // cancel it. If the screen started windowed, the pending value goes from -1 to 1, stays 1, and
    // ends at 0, not at -1.
    EXPECT_EQ(screen.GetRequestedFullscreen(), current ? 1 : 0);

    // One call fills all four requested values, and its fullscreen argument overwrites whatever
    // set_fullScreen left pending.
    Native<void (*)(int32_t, int32_t, bool, int32_t)>("KestrumEngine.Screen::SetResolution")(640, 1136, true, 30);
    EXPECT_EQ(screen.GetRequestedWidth(), 640);
    EXPECT_EQ(screen.GetRequestedHeight(), 1136);
    EXPECT_EQ(screen.GetRequestedFullscreen(), 1);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), 30);

    screen.UpdateScreenFromSurface(750, 1334, 1);
    // Compared with what the manager reports and not with the literal 750, so the check does not
    // depend on how a surface size is turned into a screen width.
    EXPECT_EQ(Native<int32_t (*)()>("KestrumEngine.Screen::get_width")(), screen.GetWidth());
    const Resolution resolution = Native<Resolution (*)()>("KestrumEngine.Screen::get_currentResolution")();
    EXPECT_EQ(resolution.width, screen.GetWidth());
    // The current resolution reports 60 although 30 was requested above: a requested rate does not
    // show up here.
    EXPECT_EQ(resolution.refreshRate, 60);
}

TEST_F(PlatformNativesTest, WithoutAScreenTheQueriesAnswerNothingAndRequestsAreDropped)
{
    SetScreenManager(nullptr);
    EXPECT_EQ(Native<int32_t (*)()>("KestrumEngine.Screen::get_width")(), 0);
    EXPECT_EQ(Native<int32_t (*)()>("KestrumEngine.Screen::get_height")(), 0);
    EXPECT_EQ(Native<float (*)()>("KestrumEngine.Screen::get_dpi")(), 0.0f);
    EXPECT_FALSE(Native<bool (*)()>("KestrumEngine.Screen::get_fullScreen")());
    EXPECT_EQ(Native<Resolution (*)()>("KestrumEngine.Screen::get_currentResolution")().width, 0);
    // These three calls have no result to compare. They pass by returning normally while no
    // manager is registered.
    Native<void (*)(bool)>("KestrumEngine.Screen::set_fullScreen")(true);
    Native<void (*)(int32_t, int32_t, bool, int32_t)>("KestrumEngine.Screen::SetResolution")(640, 1136, true, 30);
    Native<void (*)(bool)>("KestrumEngine.Cursor::set_visible")(false);
}

TEST_F(PlatformNativesTest, KeyboardOpensThroughItsRecordAndToleratesAMissingOne)
{
    // The native takes this block as an untyped pointer, so the order and the 32-bit width of the
    // fields are the contract. Moving a field would hand its value to a different setting without
    // a compile error.
    struct Arguments
    {
        int32_t keyboardType, autocorrection, multiline, secure, alert;
    } arguments = {3, 0, 0, 1, 0};
    auto* holder = NewHolder();
    Native<void (*)(ScriptingObjectPtr, const void*, ScriptingStringPtr, ScriptingStringPtr)>(
        "KestrumEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper")(
        holder, &arguments, ScriptingStringNew("hello"), ScriptingStringNew("placeholder"));
    // The calls that follow act on the keyboard through this record, so the test stops here if
    // none was attached.
    ASSERT_NE(holder->m_Record, nullptr);
    const TextInputTraits& traits = KeyboardDelegate::Instance().textField().traits;
    EXPECT_EQ(traits.keyboardType, 3);
    // The autocorrection flag is translated on the way: 0 in the arguments becomes trait value 1,
    // whereas keyboard type 3 arrives unchanged.
    EXPECT_EQ(traits.autocorrectionType, 1);
    EXPECT_TRUE(traits.secure);

    auto getText = Native<ScriptingStringPtr (*)(ScriptingObjectPtr)>("KestrumEngine.TouchScreenKeyboard::get_text");
    auto getActive = Native<bool (*)(ScriptingObjectPtr)>("KestrumEngine.TouchScreenKeyboard::get_active");
    auto getDone = Native<bool (*)(ScriptingObjectPtr)>("KestrumEngine.TouchScreenKeyboard::get_done");
    auto getCanceled = Native<bool (*)(ScriptingObjectPtr)>("KestrumEngine.TouchScreenKeyboard::get_wasCanceled");
    auto setActive = Native<void (*)(ScriptingObjectPtr, bool)>("KestrumEngine.TouchScreenKeyboard::set_active");
    auto setText =
        Native<void (*)(ScriptingObjectPtr, ScriptingStringPtr)>("KestrumEngine.TouchScreenKeyboard::set_text");
    auto destroy = Native<void (*)(ScriptingObjectPtr)>("KestrumEngine.TouchScreenKeyboard::Destroy");

    EXPECT_EQ(ScriptingStringToStdString(getText(holder)), "hello");
    EXPECT_TRUE(getActive(holder));
    setText(holder, ScriptingStringNew("changed"));
    EXPECT_EQ(ScriptingStringToStdString(getText(holder)), "changed");
    setActive(holder, false);
    // Deactivating an open keyboard counts as finishing it, so done turns true without any
    // separate call.
    EXPECT_TRUE(getDone(holder));

    destroy(holder);
    EXPECT_EQ(holder->m_Record, nullptr);
    // The record is already null after the first call, and a repeated Destroy must accept that.
    destroy(holder);
    // A keyboard whose record is gone reads as closed, and a null receiver as well.
    for (ScriptingObjectPtr receiver : {static_cast<ScriptingObjectPtr>(holder), ScriptingObjectPtr{}})
    {
        EXPECT_EQ(ScriptingStringToStdString(getText(receiver)), "");
        EXPECT_FALSE(getActive(receiver));
        EXPECT_FALSE(getDone(receiver));
        EXPECT_FALSE(getCanceled(receiver));
        setText(receiver, ScriptingStringNew("ignored"));
        setActive(receiver, true);
    }
    // The two rounds above wrote "ignored" through receivers without a record. The keyboard still
    // holds the text from before Destroy, so those writes never reached it.
    EXPECT_EQ(KeyboardGetText(), "changed");
}

using PlatformNativesDeathTest = PlatformNativesTest;

TEST_F(PlatformNativesDeathTest, UnhandledExceptionEndsTheProcessOnlyOnTheMainThread)
{
    // Must come before the worker starts, since the handler's behaviour depends on which thread is
    // registered as the main one.
    SetCurrentThreadAsMainThread();
    auto handler = Native<void (*)()>("KestrumEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler");
    std::thread worker(handler);
    // Getting past the join is the check for the worker: had the handler ended the process there,
    // nothing after this line would run.
    worker.join();
    // EXPECT_DEATH runs the block in a child process, so the test runner survives the exit. The
    // line printed to stderr gives the matcher a text to find and shows that execution got as far
    // as the handler call.
    EXPECT_DEATH(
        {
            std::fputs("printed before the end\n", stderr);
            handler();
        },
        "printed before the end");
}
}
