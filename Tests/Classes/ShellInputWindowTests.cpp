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
// Adds a real SDL window without a display to the shell input state, along with the views that the
// on-screen keyboard needs. The helpers only queue SDL events; nothing reaches the engine until
// the test calls PumpEvents on the host.
class ShellInputWindowTest : public ShellInputTest
{
protected:
    void SetUp() override
    {
        ShellInputTest::SetUp();
        // Both variables must be set before the host opens, because SDL picks its drivers when it
        // starts. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        m_Host = shell::SdlHost::Open("test", 320, 480, error);
        // TearDown still runs after a skip here, so it must not use m_Host, which is null in that
        // case.
        if (m_Host == nullptr)
            GTEST_SKIP() << "SDL cannot open a video driver here: " << error;
        m_Views.willStartWithViewController(m_Root);
        m_Window.AddSubview(m_GameView);
        SetKestrumViewHandling(&m_Views);
    }
    void TearDown() override
    {
        // The keyboard is destroyed while the view handling is still registered and the fixture's
        // views still exist. The event handler is cleared afterwards, before the shared input
        // state goes.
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
        // The event starts zeroed and the last byte is never written, so the text stays
        // terminated. Text too long for the buffer is cut.
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative value on an error. A failed ASSERT leaves only this helper; the test itself
        // carries on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushKey(SDL_Keycode key, bool down = true, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(m_Host->GetWindow());
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void PushClick(int32_t x, int32_t y)
    {
        // Queues the press and the release together, so one PumpEvents call handles the whole
        // click.
        for (const uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        {
            SDL_Event event{};
            event.type = type;
            event.button.windowID = SDL_GetWindowID(m_Host->GetWindow());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
    }
    // Opens as a script does and runs the next frame's deferred show and the system's answer.
    std::unique_ptr<ScreenKeyboard> Open(const char* text, bool multiline)
    {
        auto keyboard = std::make_unique<ScreenKeyboard>(text, 0, true, multiline, false, false, "name");
        // The order matters: constructing the keyboard only asks for it to be shown, the deferred
        // step shows it, and the delivered events report it open. Text typed before that would not
        // reach it.
        PlayerRunDeferredKeyboardShow();
        shell::DeliverSyntheticKeyboardEvents();
        return keyboard;
    }

    std::unique_ptr<shell::SdlHost> m_Host;
    shell::Window m_Window{shell::Rect{0, 0, 320, 480}};
    shell::View m_GameView{shell::Rect{0, 0, 320, 480}};
    shell::ViewController m_Root;
    // Declared after the window and the game view because it is built from both of them.
    KestrumViewHandling m_Views{m_Window, m_GameView};
};

TEST_F(ShellInputWindowTest, TypedTextReachesTheOpenKeyboardOnly)
{
    ShellInput input(*m_Host);
    // Nothing is open: the text goes nowhere and nothing fails.
    PushText("lost");
    // The return value is the number of events handled, so the text was taken from the queue even
    // though nobody received it.
    EXPECT_EQ(m_Host->PumpEvents(), 1);

    // Null text starts as empty text, so only the typed letters are expected below.
    ScreenKeyboard keyboard(nullptr, 0, true, false, false, false, "name");
    PlayerRunDeferredKeyboardShow();
    shell::DeliverSyntheticKeyboardEvents();
    PushText("ab");
    PushText("c");
    EXPECT_EQ(m_Host->PumpEvents(), 2);
    EXPECT_EQ(keyboard.GetText(), "abc");
}

TEST_F(ShellInputWindowTest, ReturnAndKeypadEnterEndTheFieldAndBreakTheLineOfTheTextView)
{
    ShellInput input(*m_Host);
    // fromScript selects the source: windowKey is read for window rows and scriptKey for script
    // rows, and the other one is 0.
    struct Row
    {
        const char* name;
        bool fromScript;
        SDL_Keycode windowKey;
        // Scripts name a key by the engine's own code, not SDL's: 13 is Return, 271 keypad Enter
        // and 9 Tab.
        int32_t scriptKey;
        bool multiline;
        bool done;
        const char* text;
    };
    const Row rows[] = {
        {"window Return, field", false, SDLK_RETURN, 0, false, true, "ab"},
        {"window keypad Enter, field", false, SDLK_KP_ENTER, 0, false, true, "ab"},
        {"window Return, text view", false, SDLK_RETURN, 0, true, false, "ab\n"},
        {"window keypad Enter, text view", false, SDLK_KP_ENTER, 0, true, false, "ab\n"},
        {"window Tab, field", false, SDLK_TAB, 0, false, false, "ab"},
        {"script Return, field", true, 0, 13, false, true, "ab"},
        {"script keypad Enter, text view", true, 0, 271, true, false, "ab\n"},
        {"script Tab, field", true, 0, 9, false, false, "ab"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The field opens with "a" and both sources type "b" before the key. The expected text is
        // therefore "ab", with a line break added when a text view takes Return or keypad Enter.
        // Tab leaves the text and the state as they are.
        std::unique_ptr<ScreenKeyboard> keyboard = Open("a", row.multiline);
        std::string error;
        if (row.fromScript)
        {
            ASSERT_TRUE(m_Host->InjectScript("type b\nkey-down " + std::to_string(row.scriptKey) + "\n", error));
            m_Host->RunInjected();
        }
        else
        {
            PushText("b");
            PushKey(row.windowKey);
            m_Host->PumpEvents();
        }
        EXPECT_EQ(keyboard->IsDone(), row.done);
        EXPECT_EQ(keyboard->IsActive(), !row.done);
        EXPECT_EQ(keyboard->GetText(), row.text);
        // The input took the key: the game does not see it go down.
        EXPECT_FALSE(Input().GetKey(13));
        EXPECT_FALSE(Input().GetKey(271));
        // Rows that did not end the input leave the keyboard open. It is closed here and the
        // system's answer delivered, so the next row, and the check after the loop, start with no
        // input open.
        keyboard->SetActive(false);
        shell::DeliverSyntheticKeyboardEvents();
    }
    // With no input open the keys are the game's.
    std::string error;
    ASSERT_TRUE(m_Host->InjectScript("key-down 13\nkey-down 271\n", error));
    m_Host->RunInjected();
    EXPECT_TRUE(Input().GetKey(13));
    EXPECT_TRUE(Input().GetKey(271));
}

TEST_F(ShellInputWindowTest, TheWindowsKeysAreTheGamesKeysHeldUntilReleased)
{
    ShellInput input(*m_Host);
    struct Row
    {
        const char* name;
        SDL_Keycode windowKey;
        int32_t gameKey;
    };
    const Row rows[] = {
        {"Escape, the back key", SDLK_ESCAPE, 27},
        {"a letter", SDLK_q, 'q'},
        {"Space", SDLK_SPACE, 32},
        {"an arrow", SDLK_LEFT, 276},
        {"a keypad digit", SDLK_KP_7, 263},
        {"a function key", SDLK_F2, 283},
        {"a modifier", SDLK_LSHIFT, 304},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        PushKey(row.windowKey);
        m_Host->PumpEvents();
        // GetKeyDown holds for the frame of the press only, while GetKey lasts until the release.
        // That is why the check after Frame uses GetKey.
        EXPECT_TRUE(Input().GetKeyDown(row.gameKey));
        Frame();
        EXPECT_TRUE(Input().GetKey(row.gameKey)) << "held into the next frame";
        PushKey(row.windowKey, false);
        m_Host->PumpEvents();
        // The release is pumped first and the frame ended after it, so the key must then read as
        // up.
        Frame();
        EXPECT_FALSE(Input().GetKey(row.gameKey));
        // A repeat is the system's, sent while a key is held: no press of its own.
        PushKey(row.windowKey, true, true);
        m_Host->PumpEvents();
        EXPECT_FALSE(Input().GetKey(row.gameKey));
    }
    // A key the engine has no code for reaches no key.
    PushKey(SDLK_AUDIOPLAY);
    m_Host->PumpEvents();
    // Every row above ended with its key released, so a code that reads as held here could only
    // come from the audio key.
    for (int32_t key = 1; key < 330; ++key)
        EXPECT_FALSE(Input().GetKey(key)) << key;
}

TEST_F(ShellInputWindowTest, AClickOnTheToolbarsDoneOrCancelEndsInputAndNeverReachesTheGame)
{
    ShellInput input(*m_Host);
    m_Window.MakeKeyAndVisible();
    // The 320-point window's keyboard is 216 high; the one-line field's toolbar (64) sits on it
    // and the text view's toolbar rides on the keyboard itself: both span 200 to 264.
    struct Row
    {
        const char* name;
        bool multiline;
        int32_t x;
        bool done, canceled;
        const char* text;
    };
    const Row rows[] = {
        {"field, Done", false, 190, true, false, "start typed"},
        {"field, Cancel", false, 300, true, true, "start"},
        {"field's toolbar, left of Done", false, 165, false, false, "start typed"},
        {"text view, Done", true, 167, true, false, "start typed"},
        {"text view, Cancel", true, 221, true, true, "start"},
        {"text view, left of Done", true, 100, false, false, "start typed"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<ScreenKeyboard> keyboard = Open("start", row.multiline);
        // Typed before the click, so that Cancel has something to discard: it restores "start",
        // while Done keeps "start typed".
        PushText(" typed");
        // The keyboard's top edge is at 480 - 216 = 264 and the toolbar's at 264 - 64 = 200, so y
        // = 230 hits the toolbar in each row. The x alone decides between Done, Cancel and the
        // space beside them.
        PushClick(row.x, 230);
        m_Host->PumpEvents();
        // Cancel counts as done too; WasCanceled is what tells the two endings apart.
        EXPECT_EQ(keyboard->IsDone(), row.done);
        EXPECT_EQ(keyboard->WasCanceled(), row.canceled);
        EXPECT_EQ(keyboard->GetText(), row.text);
        // Touches are published only at the end of a frame, so one that slipped through to the
        // game would be counted after this call.
        Frame();
        EXPECT_EQ(GetTouchCount(), 0u) << "the toolbar keeps its touches";
        keyboard->SetActive(false);
        shell::DeliverSyntheticKeyboardEvents();
    }
}
}
