/*
 * Drives the engine's touch input from scripted finger events: a script line is parsed, stamped
 * with a running clock and injected, and the injector's receiver passes the resulting touches to
 * ProcessTouchEvents.
 */
#include "Tests/Support/InjectedTouches.h"

#include "Classes/TouchInput.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/Support/FakePlayerLoop.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
InjectedTouches::InjectedTouches(const shell::View& view)
{
    InitTouchInput();
    m_Injector = std::make_unique<shell::TouchInjector>(view);
    m_Injector->SetReceiver([](std::span<const shell::TouchRef> touches, std::span<const shell::TouchRef> all) {
        ProcessTouchEvents(touches, all);
    });
}

InjectedTouches::~InjectedTouches()
{
    // Reset by hand because members are destroyed only after this body, and the injector that
    // feeds the touch input must be gone before it shuts down.
    m_Injector.reset();
    ShutdownTouchInput();
}

void InjectedTouches::Run(const std::vector<std::string>& script, const std::function<void()>& frame)
{
    for (const std::string& step : script)
    {
        if (step == "frame")
        {
            frame();
            continue;
        }
        shell::FingerEvent event;
        std::string error;
        // A bad line fails the test and leaves Run, skipping the rest of the script; the calling
        // test itself goes on.
        ASSERT_TRUE(shell::ParseFingerEventLine(step, event, error)) << error;
        // Advances per event, not per "frame", and carries over between calls of Run: the first
        // event is at 1.001, the next at 1.002.
        m_TouchClock += 0.001;
        m_Injector->Inject(event, m_TouchClock);
    }
}

void RunInputFrame(InputManager& input, FakePlayerLoop& loop, float seconds)
{
    EndTouchFrame();
    input.ProcessInput(seconds);
    loop.RunFrame();
    input.InputEndFrame();
}
}
