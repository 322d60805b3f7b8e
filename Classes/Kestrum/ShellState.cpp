/*
 * Holds the shell's shared flags and works out which system versions are reached. Version texts
 * are compared number by number, and the flag record is built from such comparisons against fixed
 * thresholds.
 */
#include "Classes/Kestrum/ShellState.h"

#include <cstdlib>

OSVersionFlagsRecord OSVersionFlags;
bool engineReady = false;
bool renderingReady = false;
bool suppressPresent = false;
bool resignedActive = false;

namespace
{
// The next number of a dotted version, advancing past it and its dot; 0 at the end.
long NextVersionNumber(const char*& text)
{
    // The end is not passed, so the shorter text keeps yielding 0 while the longer one is read
    // out.
    if (*text == '\0')
        return 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // When no digits were parsed, one character is skipped so that the text still advances and the
    // caller's loop ends.
    text = end == text ? text + 1 : end;
    // Drops any suffix of the number: "3b2.1" yields 3, then 1.
    while (*text != '\0' && *text != '.')
        ++text;
    if (*text == '.')
        ++text;
    return number;
}
}

int CompareVersionNumbers(const char* a, const char* b)
{
    // Runs until both texts are used up, so "8" equals "8.0". Comparing numbers puts "10.0" above
    // "9.1", which a plain text comparison would not.
    while (*a != '\0' || *b != '\0')
    {
        const long left = NextVersionNumber(a);
        const long right = NextVersionNumber(b);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

OSVersionFlagsRecord OSVersionFlagsFromVersion(const char* version)
{
    OSVersionFlagsRecord flags;
    if (version == nullptr)
        return flags;
    // For "8.1.3" the 8.1 threshold gives 3 against a missing 0, so it is reached; 8.2 gives 1
    // against 2, so it is not.
    const auto atLeast = [version](const char* threshold) { return CompareVersionNumbers(version, threshold) >= 0; };
    flags.atLeast7_0 = atLeast("7.0");
    flags.atLeast8_0 = atLeast("8.0");
    flags.atLeast8_1 = atLeast("8.1");
    flags.atLeast8_2 = atLeast("8.2");
    flags.atLeast9_0 = atLeast("9.0");
    flags.atLeast9_1 = atLeast("9.1");
    flags.atLeast10_0 = atLeast("10.0");
    return flags;
}
