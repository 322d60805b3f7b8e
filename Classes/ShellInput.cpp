#include "Classes/ShellInput.h"

#include "Classes/Kestrum/EnginePlayerEntryPoints.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/GameControllerFramework.h"
#include "Platform/Shell/MotionHardware.h"
#include "Platform/Shell/SdlHost.h"
#include "Platform/Shell/SdlInputTranslation.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Settings/Input/InputManager.h"

namespace
{
// The engine's codes of the keys that end a line.
constexpr int32_t kReturnKey = 13;
constexpr int32_t kKeypadEnterKey = 271;

// Return and keypad Enter end the line of the input that has the focus: a line feed for it, and
// then not a key for the game. False when no input took the key.
bool OfferLineEnd(int32_t key, bool down)
{
    return (key == kReturnKey || key == kKeypadEnterKey) && down && KeyboardInjectText("\n");
}

// A key of the host's keyboard, scripted or the window's: a line end for the focused input, or the
// game's key.
void DeliverKey(int32_t key, bool down)
{
    if (OfferLineEnd(key, down))
        return;
    if (InputManager* input = GetInputManagerIfAny())
        input->SetKeyState(key, down);
}
}

ShellInput::ShellInput(shell::HeadlessHost& host)
    : m_Host(host),
      m_MainView(
          shell::Rect{0, 0, static_cast<double>(host.GetSurfaceWidth()), static_cast<double>(host.GetSurfaceHeight())}),
      m_Touches(m_MainView)
{
    SetTouchMainView(&m_MainView);
    ReceiveTouchesFrom(m_Touches);
    SetFrameInputStep(&ShellUpdateInput);
    host.SetKeySink(&DeliverKey);
    // Text typed on the host's keyboard goes to the on-screen keyboard's input, if one is open.
    host.SetTextSink([](const std::string& text) { KeyboardInjectText(text.c_str()); });

    auto* window = dynamic_cast<shell::SdlHost*>(&host);
    if (window == nullptr)
        return;
    m_Translation = std::make_unique<shell::SdlInputTranslation>(m_Touches, shell::GetGameControllerFramework(),
                                                                 shell::GetMotionHardware());
    if (!m_Translation->OpenDevices())
        WarningStringF("Game controllers and sensors are not available: %s", SDL_GetError());
    SDL_Window* sdlWindow = window->GetWindow();
    shell::SetInputEventHandler([this, sdlWindow](const SDL_Event& event) {
        // The window's text events carry no line ends: its Return keys give them.
        if (event.type == SDL_TEXTINPUT)
        {
            KeyboardInjectText(event.text.text);
            return;
        }
        // A held key's repeats are not new presses.
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
        {
            if (event.key.repeat == 0)
                if (const int32_t key = shell::EngineKeyCode(event.key.keysym.sym); key != 0)
                    DeliverKey(key, event.type == SDL_KEYDOWN);
            return;
        }
        // The fallback view follows the window's size in points; the window may have been resized.
        int width = 0, height = 0;
        SDL_GetWindowSize(sdlWindow, &width, &height);
        const shell::Rect frame{0, 0, static_cast<double>(width), static_cast<double>(height)};
        if (!(m_MainView.GetFrame() == frame))
            m_MainView.SetFrame(frame);
        m_Translation->SetWindowSize(static_cast<float>(width), static_cast<float>(height));
        m_Translation->Translate(event);
    });
}

ShellInput::~ShellInput()
{
    if (m_Translation != nullptr)
        shell::SetInputEventHandler(nullptr);
    m_Host.SetKeySink(nullptr);
    m_Host.SetTextSink(nullptr);
    SetFrameInputStep(nullptr);
    SetTouchMainView(nullptr);
    m_Touches.SetReceiver(nullptr);
}
