// The host's input in a window: SDL events reach the engine's touches and the on-screen keyboard.

#include "Classes/ShellInput.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ScreenKeyboard.h"
#include "Platform/Shell/SdlHost.h"
#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"
#include "Tests/Classes/ShellInputTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace kestrum::test;

namespace
{
class ShellInputWindowTest : public ShellInputTest
{
protected:
    void SetUp() override
    {
        ShellInputTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        m_Host = shell::SdlHost::Open("test", 320, 480, error);
        if (m_Host == nullptr)
            GTEST_SKIP() << "SDL cannot open a video driver here: " << error;
        m_Views.willStartWithViewController(m_Root);
        m_Window.AddSubview(m_GameView);
        SetKestrumViewHandling(&m_Views);
    }
    void TearDown() override
    {
        KeyboardDelegate::Destroy();
        SetKestrumViewHandling(nullptr);
        shell::SetInputEventHandler(nullptr);
        ShellInputTest::TearDown();
    }
    void PushText(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(m_Host->GetWindow());
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<shell::SdlHost> m_Host;
    shell::Window m_Window{shell::Rect{0, 0, 320, 480}};
    shell::View m_GameView{shell::Rect{0, 0, 320, 480}};
    shell::ViewController m_Root;
    KestrumViewHandling m_Views{m_Window, m_GameView};
};

TEST_F(ShellInputWindowTest, TypedTextReachesTheOpenKeyboardOnly)
{
    ShellInput input(*m_Host);
    // Nothing is open: the text goes nowhere and nothing fails.
    PushText("lost");
    EXPECT_EQ(m_Host->PumpEvents(), 1);

    ScreenKeyboard keyboard(nullptr, 0, true, false, false, false, "name");
    PlayerRunDeferredKeyboardShow();
    shell::DeliverSyntheticKeyboardEvents();
    PushText("ab");
    PushText("c");
    EXPECT_EQ(m_Host->PumpEvents(), 2);
    EXPECT_EQ(keyboard.GetText(), "abc");
}
}
