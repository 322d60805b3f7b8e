#pragma once

#include "Platform/FMOD/AudioKitTest.h"
#include "Platform/FMOD/KitObjects.h"

namespace akit::detail
{
// The drivers the system offers now: the test's list, or "null" plus SDL's devices.
std::vector<Test::Driver> CurrentDrivers();
bool ManualClock();

// Where mixed blocks go. Start begins pulling blocks from the system's mixer.
class Output
{
public:
    virtual ~Output() = default;
    virtual Result Start() = 0;
    virtual void Stop() = 0;
    // The manual clock's path: mix and deliver frames now.
    virtual void Advance(unsigned int frames) = 0;
    virtual std::vector<float> TakeCaptured() { return {}; }
};

// Opens the output for a driver (null: the no-sound output).
Result CreateOutput(SystemImpl& system, const Test::Driver* driver, bool noSound, Output** output);
}
