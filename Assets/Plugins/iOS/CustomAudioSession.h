#pragma once

#include <cstdint>
#include <string>

namespace shell
{
class AudioSession;
}

// The audio-session guard: while the process starts, the shared audio session's category setter
// with options is exchanged with the replacement below, so that every caller in the process (the
// engine and every client library) keeps the category the game chose. The setter without options
// is untouched and stays the way to change the category.
namespace CustomAudioSession
{
inline constexpr char kSetCategoryMixed[] = "setCategoryMixed:withOptions:error:";
inline constexpr char kGuardLine[] = "swizzling:):):):):):):)";

// The replacement body: logs its fixed line and answers true; the session and the error stay as
// they were.
bool SetCategoryMixed(shell::AudioSession& session, const std::string& category, uint64_t options, std::string* error);
// Exchanges the two setters once (the class-load hook runs it at process start); later calls do
// nothing. True once the guard is in force.
bool Install();
bool IsInstalled();
}
