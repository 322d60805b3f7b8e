#pragma once

#include "Platform/Shell/TouchInjector.h"
#include "Platform/Shell/TouchObjects.h"

#include <memory>

namespace shell
{
class HeadlessHost;
class SdlInputTranslation;
}

// The host's input connected to the engine for the life of the object: a view over the host's
// surface that touches land on until the user interface's window is made, the frame's input step, and on a host with
// a window SDL's touches, mouse, game controllers and sensors through the host's input hook; a script's
// key lines reach the input manager's keys. Typed text, the window's or a script's, reaches the
// on-screen keyboard's input, and so does Return (or keypad Enter) while an input has the focus.
// One at a time, on the main thread.
class ShellInput
{
public:
    explicit ShellInput(shell::HeadlessHost& host);
    ~ShellInput();
    ShellInput(const ShellInput&) = delete;
    ShellInput& operator=(const ShellInput&) = delete;

    // Where injected touches (input scripts, tests) enter.
    shell::TouchInjector& GetTouches() { return m_Touches; }
    const shell::View& GetMainView() const { return m_MainView; }

private:
    shell::HeadlessHost& m_Host;
    shell::View m_MainView;
    shell::TouchInjector m_Touches;
    std::unique_ptr<shell::SdlInputTranslation> m_Translation;
};
