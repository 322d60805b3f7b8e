#pragma once

// Hooks for the tests: a scripted driver list, a mixer clock the test advances, the frames a
// capture driver received and a gate that holds non-blocking opens.

#include "Platform/FMOD/AudioKit.h"

#include <string>
#include <vector>

namespace akit::Test
{
enum class DriverKind
{
    kNull,    // discards what it plays
    kCapture, // keeps what it plays (TakeCaptured)
    kSdl,     // a device of SDL's audio
};

struct Driver
{
    std::string name;
    Guid guid{};
    int speakerMode = kSpeakerModeStereo;
    int rate = 48000;
    DriverKind kind = DriverKind::kNull;
    // Speaker modes setSpeakerMode refuses with kErrInvalidParam, beyond those the device lacks
    // speakers for.
    std::vector<int> refusedSpeakerModes;
    // Rates setSoftwareFormat refuses with kErrInvalidParam.
    std::vector<int> refusedRates;
    // init on this driver answers kErrOutputInit.
    bool failsInit = false;
};

// Replaces the driver list; every live system receives the driver-list callback at its next update.
void SetDrivers(const std::vector<Driver>& drivers);
// Back to the host's own list ("null", and SDL devices when SDL's audio is up).
void ResetDrivers();
// With the manual clock (for systems initialised afterwards) the mixer runs only in Advance.
void SetManualClock(bool manual);
// Mixes frames (whole DSP blocks, rounded up) on the calling thread; the manual clock only.
Result Advance(System* system, unsigned int frames);
// Takes the interleaved frames a capture driver received so far.
std::vector<float> TakeCaptured(System* system);
// While held, non-blocking opens wait before they start.
void HoldOpens(bool hold);
// The rolloff callback the host installed (null for none).
RolloffCallback GetRolloffCallback(System* system);
// What listener 0 was last given; false without a system.
bool GetListenerAttributes(System* system, Vector* position, Vector* velocity, Vector* forward, Vector* up);
}
