#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace shell
{
// The phone's shared audio session: one category (with its option flags) for the whole process.
// Its category setters are looked up by selector in a process-wide method table, so that code
// loaded into the process can add a setter and exchange two setters' implementations, which then
// holds for every caller on every thread.
class AudioSession
{
public:
    static constexpr char kSetCategoryWithOptions[] = "setCategory:withOptions:error:";
    static constexpr char kCategoryAmbient[] = "AVAudioSessionCategoryAmbient";
    static constexpr char kCategorySoloAmbient[] = "AVAudioSessionCategorySoloAmbient";
    static constexpr char kCategoryPlayback[] = "AVAudioSessionCategoryPlayback";
    static constexpr char kCategoryPlayAndRecord[] = "AVAudioSessionCategoryPlayAndRecord";
    // The option that lets the application's sound play along with other applications' audio.
    static constexpr uint64_t kCategoryOptionMixWithOthers = 1;

    // A category setter with options: (session, category, option flags, error out or null) ->
    // success. The error is written only on failure.
    using CategoryWithOptionsMethod = bool (*)(AudioSession& session, const std::string& category, uint64_t options,
                                               std::string* error);

    static AudioSession& SharedInstance();

    // Changes the category and clears the options; an empty category is refused (false, error).
    bool SetCategory(const std::string& category, std::string* error);
    // Runs whatever implementation the method table holds for "setCategory:withOptions:error:".
    bool SetCategory(const std::string& category, uint64_t options, std::string* error);
    // Runs the implementation under any selector; false, with the error written, when none is held.
    bool Perform(const std::string& selector, const std::string& category, uint64_t options, std::string* error);

    std::string GetCategory() const;
    uint64_t GetCategoryOptions() const;

    // Adds a setter under a new selector; false when the selector is taken already.
    static bool AddMethod(const std::string& selector, CategoryWithOptionsMethod method);
    // Swaps the implementations of two held selectors; false (nothing changed) when either is missing.
    static bool ExchangeImplementations(const std::string& first, const std::string& second);
    static bool HasMethod(const std::string& selector);

    // The session's own implementation of the options setter (also reachable by selector).
    static bool SetCategoryWithOptionsBody(AudioSession& session, const std::string& category, uint64_t options,
                                           std::string* error);

private:
    AudioSession() = default;

    mutable std::mutex m_Lock;
    std::string m_Category = kCategorySoloAmbient;
    uint64_t m_Options = 0;
};

// The device's console: lines written by native platform code (the phone's system log). Each line
// goes to the standard output stream, beside the engine's own console lines (standard error is
// the player's stream for errors and warnings), and is kept, the last few hundred, for whoever
// inspects them.
class DeviceConsole
{
public:
    static void Write(const std::string& line);
    static std::vector<std::string> GetRecentLines();
    static int64_t CountLinesEqualTo(const std::string& line);
};
}
