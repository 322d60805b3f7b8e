#pragma once

#include <string>

// How the player is asked to run on the command line (PlayerUsage lists the options): the data
// folder (default: "Data" beside the executable), a frame limit, an event script, a screenshot of
// the last frame, a capture of the sound, whether a window may open, and the engine's own options, which the engine reads from the command line itself.
struct PlayerOptions
{
    std::string dataFolder;
    // The text of the event script; empty without one.
    std::string eventScript;
    // 0 runs until quit is requested or a stop signal arrives.
    long frames = 0;
    // Where the last frame's back buffer is written as a PNG; empty for none.
    std::string screenshotPath;
    // "-drawOnlyShots": only the frames a screenshot writes are drawn, the others run undrawn (the
    // cameras updated as in a batch run).
    bool drawOnlyShots = false;
    // "-audioCapture": where the run's sound, mixed on the frame clock, is written as a WAV file
    // when the run ends; empty for none (the sound then goes to the host's device or nowhere).
    std::string audioCapturePath;
    // "-startTime": the Unix seconds the game's clock starts at, advancing with the frames; -1
    // leaves it on the system clock.
    long long startTime = -1;
    bool windowed = true;
    // "-batchmode": nothing is drawn.
    bool batchMode = false;
};

enum class PlayerOptionsOutcome
{
    kRun,
    // "--help": the usage is printed, nothing runs.
    kHelp,
    // An unknown option, a missing or malformed value, or an event script that cannot be read:
    // one line on standard error.
    kRefused,
};

PlayerOptionsOutcome ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options);
// The options, one a line, for "--help".
const char* PlayerUsage();
