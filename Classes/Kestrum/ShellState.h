#pragma once

// The shell's process-wide state, set by the application controller and read by the other shell
// parts on the main thread.

// Which system versions the running one reaches (a numeric comparison of the version texts).
struct OSVersionFlagsRecord
{
    bool atLeast7_0 = false;
    bool atLeast8_0 = false;
    bool atLeast8_1 = false;
    bool atLeast8_2 = false;
    bool atLeast9_0 = false;
    bool atLeast9_1 = false;
    bool atLeast10_0 = false;
};

// The flags of a version text ("9.3", "10.0.2"); all false for null.
OSVersionFlagsRecord OSVersionFlagsFromVersion(const char* version);
// Compares two dotted version texts number by number (missing numbers count as 0): <0, 0 or >0.
int CompareVersionNumbers(const char* a, const char* b);

extern OSVersionFlagsRecord OSVersionFlags;
// The engine runs with graphics and the game view is shown.
extern bool engineReady;
// The graphics device exists and the main display's rendering is initialised.
extern bool renderingReady;
// The frame being run must not be presented.
extern bool suppressPresent;
// From resign-active (or a quit request) until the next become-active: no frame runs or presents.
extern bool resignedActive;
