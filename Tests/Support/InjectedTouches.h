#pragma once

#include "Platform/Shell/TouchInjector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class InputManager;

namespace kestrum::test
{
class FakePlayerLoop;

// Real touches for tests of the engine's input: the platform's touch input started, and the
// shell's injector feeding it fingers that land in the view (the caller keeps it alive). Stops the
// touch input again when it goes.
class InjectedTouches
{
public:
    explicit InjectedTouches(const shell::View& view);
    ~InjectedTouches();
    InjectedTouches(const InjectedTouches&) = delete;
    InjectedTouches& operator=(const InjectedTouches&) = delete;

    // "touch-down|touch-move|touch-up|touch-cancel FINGER X Y" lines are injected a millisecond
    // apart; "frame" calls the frame function.
    void Run(const std::vector<std::string>& script, const std::function<void()>& frame);

private:
    std::unique_ptr<shell::TouchInjector> m_Injector;
    double m_TouchClock = 1.0;
};

// One frame of input: the touch snapshot, the input manager's frame of the given length, the
// player loop, then the end of the input frame.
void RunInputFrame(InputManager& input, FakePlayerLoop& loop, float seconds);
}
