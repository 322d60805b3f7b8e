#pragma once

#include <string>

// How a headless run is asked for on the command line: "-dataFolder PATH" (default: "Data" beside
// the executable), "-frames N" (quit after N frames; 0 runs until quit is requested), and the
// engine's own options ("-batchmode", "-automated", "-stackTraceLogType ...").
struct HeadlessPlayerOptions
{
    std::string dataFolder;
    long frames = 0;
    bool batchMode = false;
};

// False (with a message on standard error) for a malformed option value.
bool ParseHeadlessPlayerOptions(int argc, const char* const* argv, HeadlessPlayerOptions& options);

// Starts the player on the data folder, runs its frames paced to the target frame rate, shuts it
// down and returns the process exit status: 0, or 1 when start-up failed.
int RunHeadlessPlayer(const HeadlessPlayerOptions& options, int argc, const char* const* argv);
