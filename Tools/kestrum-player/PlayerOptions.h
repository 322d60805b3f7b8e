#pragma once

#include <string>

// How the player is asked to run on the command line: "-dataFolder PATH" (default: "Data" beside
// the executable), "-frames N" (end after N frames, at least the two of the start; 0 runs until quit is
// requested or a stop signal arrives), "-events
// FILE" (a life-cycle script injected after the first activation), "-headless" (no window even
// when a display exists) and the engine's own options ("-batchmode", which also runs without a
// window, "-automated", "-stackTraceLogType ...").
struct PlayerOptions
{
    std::string dataFolder;
    // The text of the event script; empty without one.
    std::string eventScript;
    long frames = 0;
    bool windowed = true;
};

// False, with a message on standard error, for a malformed option value or an unreadable event
// script.
bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options);
