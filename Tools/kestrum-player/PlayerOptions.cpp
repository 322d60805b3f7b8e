/*
 * Turns the command line into a PlayerOptions, or into one line on standard error and a refusal.
 * ParsePlayerOptions looks each argument up in the kOptions table, whose entry decides whether the
 * next argument is consumed as a value, and ApplyValue checks and stores that value. Flags without
 * a value are handled in the loop itself, and rules that span several options are checked after
 * it. The event script is read into memory here but not interpreted.
 */
#include "Tools/kestrum-player/PlayerOptions.h"

#include "Platform/Shell/QuotedText.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// This text and the kOptions table are kept in step by hand: an option listed only here is refused
// as unknown, and one added only to the table is missing from the help.
constexpr const char kUsage[] =
    "usage: kestrum-player [options]\n"
    "  -dataFolder PATH          the data folder (default: \"Data\" beside the program)\n"
    "  -frames N                 end after N frames; 0, the default, runs until stopped\n"
    "  -screenshot PATH          write the last frame's back buffer to PATH as a PNG\n"
    "  -drawOnlyShots            draw only the frames a screenshot writes: the last (-screenshot) and\n"
    "                            those of the few refreshes before each screenshot line of the event\n"
    "                            script; the others run without drawing\n"
    "  -audioCapture PATH        mix the sound on the frame clock (1/60 s a frame) instead of a\n"
    "                            device and write it to PATH as a 16-bit PCM WAV file when the run\n"
    "                            ends, so that runs with the same data and events give the same bytes\n"
    "  -events FILE              inject the life-cycle and touch events of FILE after the launch\n"
    "  -startTime SECONDS        the game's clock starts at SECONDS since 1970 (UTC) and advances\n"
    "                            1/60 s a frame, so that a run with the same data and events\n"
    "                            repeats itself (the game seeds its random numbers from it)\n"
    "  -headless                 never open a window; frames are still drawn\n"
    "  -batchmode                run without a window and without drawing\n"
    "  -automated                an automated run\n"
    "  -verbose                  also print the driver's extensions and scene unload times\n"
    "  -stackTraceLogType TYPE   None, ScriptOnly or Full\n"
    "  -debugallocator [0|1|2]   guard every allocation with pages (2: no access, the default)\n"
    "  -runNativeTests           run the engine's native tests\n"
    "  --help                    print this list\n"
    "\n"
    "An event file holds one event a line, run in order after the launch; blank lines and lines\n"
    "starting with \"#\" are skipped. A line is one of:\n"
    "  launch, activate, resign, background, foreground, memory-warning, terminate\n"
    "                            the application's life-cycle events\n"
    "  open-url URL              the application is asked to open URL\n"
    "  local-notification|remote-notification ALERT\n"
    "                            a local notification fires, or a remote one arrives, with the alert\n"
    "                            ALERT, the rest of the line\n"
    "  refresh [COUNT]           COUNT display refreshes (1, the default, to 216000)\n"
    "  touch-down|touch-move|touch-up|touch-cancel FINGER X Y\n"
    "                            a finger (any number naming it) at X, Y points from the top left\n"
    "  key-down|key-up CODE      a keyboard key by its code (0 to 1023) goes down or up\n"
    "  clipboard [TEXT]          the clipboard holds TEXT, the rest of the line (none: empty)\n"
    "  type [TEXT]               TEXT, the rest of the line, is typed on the keyboard\n"
    "  screenshot PATH           the last frame drawn is written to PATH, the rest of the line, as a PNG\n"
    "For example:\n"
    "  refresh 30\n"
    "  touch-down 1 512 384\n"
    "  refresh 2\n"
    "  touch-up 1 512 384\n"
    "  background\n"
    "  foreground\n";

// Tells ParsePlayerOptions whether to consume the argument after the option, and so which argument
// is read as the next option.
enum class ValueKind
{
    kNone,
    kRequired,
    // Taken when the next argument does not start with "-".
    kOptional,
};

// One row of kOptions. An option that stores something also needs a branch in ApplyValue or,
// without a value, in the loop of ParsePlayerOptions; a row alone only makes the name accepted.
struct OptionSpec
{
    const char* name;
    ValueKind value;
};

// Every option the player or the engine reads; names compare without regard to ASCII case, as
// the engine's own command-line lookups do.
constexpr OptionSpec kOptions[] = {
    {"-dataFolder", ValueKind::kRequired},
    {"-frames", ValueKind::kRequired},
    {"-events", ValueKind::kRequired},
    {"-startTime", ValueKind::kRequired},
    {"-screenshot", ValueKind::kRequired},
    {"-drawOnlyShots", ValueKind::kNone},
    {"-audioCapture", ValueKind::kRequired},
    {"-headless", ValueKind::kNone},
    {"-batchmode", ValueKind::kNone},
    {"-automated", ValueKind::kNone},
    {"-verbose", ValueKind::kNone},
    {"-stackTraceLogType", ValueKind::kRequired},
    {"-debugallocator", ValueKind::kOptional},
    {"-runNativeTests", ValueKind::kNone},
};

// Matches whole names, so "-FRAMES" finds "-frames" but "-frame" finds nothing. The result points
// into the constant table and stays valid for the whole run; nullptr means an unknown option.
const OptionSpec* FindOption(const char* argument)
{
    for (const OptionSpec& option : kOptions)
    {
        if (strcasecmp(argument, option.name) == 0)
            return &option;
    }
    return nullptr;
}

// Declared apart from its definition to carry the format attribute, which lets the compiler check
// the arguments against the format string.
bool Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result is false every time, so a parser can print its message and fail in a single return
// statement.
bool Refuse(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::fputs("kestrum-player: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputs("\n", stderr);
    va_end(arguments);
    return false;
}

std::string ExecutableFolder()
{
    char path[PATH_MAX];
    // readlink adds no terminating zero, so one byte of the buffer is held back for the one
    // written below.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    // Without a readable link the working directory stands in, and the default data folder becomes
    // "Data" under it.
    if (length <= 0)
        return ".";
    path[length] = '\0';
    return GetParentFolder(path);
}

// realpath needs the path to exist. For one that does not, the text comes back unchanged, so a
// wrong folder still reaches the caller under the name the user typed.
std::string AbsolutePath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

bool ParseFrameCount(const char* text, long& frames)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long count = std::strtol(text, &end, 10);
    // An empty argument leaves end at text, and "12x" leaves it at the "x". The sign test also
    // refuses "-0" and "+5", whose values alone would pass. frames is written only after all of
    // this, so a refusal keeps its old value.
    if (end == text || *end != '\0' || errno == ERANGE || count < 0 || text[0] == '-' || text[0] == '+')
        return Refuse("-frames takes a count from 0 to %ld, not %s", LONG_MAX, shell::QuoteForMessage(text).c_str());
    frames = count;
    return true;
}

// Whole seconds from 1970 to the year 9999.
bool ParseStartTime(const char* text, long long& seconds)
{
    constexpr long long kLastSecond = 253402300799LL;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < 0 || value > kLastSecond || text[0] == '+')
        return Refuse("-startTime takes whole seconds since 1970 from 0 to %lld, not %s", kLastSecond,
                      shell::QuoteForMessage(text).c_str());
    // A negative value never gets here, so a startTime of -1 can only mean that the option was not
    // given.
    seconds = value;
    return true;
}

// Replaces text only on success. Reading happens while the command line is parsed, so a bad path
// ends the run before anything starts.
bool ReadEventScript(const char* path, std::string& text)
{
    struct stat status
    {
    };
    if (stat(path, &status) != 0)
        return Refuse("cannot read the event script %s: %s", shell::QuoteForMessage(path).c_str(),
                      std::strerror(errno));
    // Checked before opening, because a directory has no text to read and opening a named pipe
    // could block waiting for a writer. stat follows symbolic links, so a link to a regular file
    // is accepted.
    if (!S_ISREG(status.st_mode))
        return Refuse("the event script %s is not a file", shell::QuoteForMessage(path).c_str());
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    // Copying through rdbuf leaves the stream's own state alone, so what shows here is a failed
    // open. An empty file sets the fail bit on contents only, and gives an empty script rather
    // than a refusal.
    if (!file.good() && !file.eof())
        return Refuse("cannot read the event script %s", shell::QuoteForMessage(path).c_str());
    text = contents.str();
    return true;
}

// Values are compared with their case, unlike option names: "Full" is accepted and "full" is
// refused.
bool IsStackTraceLogType(const char* value)
{
    return std::strcmp(value, "None") == 0 || std::strcmp(value, "ScriptOnly") == 0 || std::strcmp(value, "Full") == 0;
}

// Takes the option's value into the options; false, with the message printed, for a bad one.
bool ApplyValue(const OptionSpec& option, const char* value, PlayerOptions& options)
{
    // Compares the table's spelling, not the user's, so the branches hold however the option was
    // typed. value can be null only for a kOptional option.
    if (strcasecmp(option.name, "-dataFolder") == 0)
    {
        if (value[0] == '\0')
            return Refuse("-dataFolder takes a folder, not an empty argument");
        options.dataFolder = value;
        return true;
    }
    if (strcasecmp(option.name, "-frames") == 0)
        return ParseFrameCount(value, options.frames);
    if (strcasecmp(option.name, "-screenshot") == 0)
    {
        if (value[0] == '\0')
            return Refuse("-screenshot takes a file path, not an empty argument");
        options.screenshotPath = value;
        return true;
    }
    if (strcasecmp(option.name, "-audioCapture") == 0)
    {
        if (value[0] == '\0')
            return Refuse("-audioCapture takes a file path, not an empty argument");
        options.audioCapturePath = value;
        return true;
    }
    if (strcasecmp(option.name, "-events") == 0)
        return ReadEventScript(value, options.eventScript);
    if (strcasecmp(option.name, "-startTime") == 0)
        return ParseStartTime(value, options.startTime);
    // This option and -debugallocator are checked but not stored, since the engine reads them from
    // the command line itself. A good value falls through to the final return.
    if (strcasecmp(option.name, "-stackTraceLogType") == 0 && !IsStackTraceLogType(value))
        return Refuse("-stackTraceLogType takes None, ScriptOnly or Full, not %s",
                      shell::QuoteForMessage(value).c_str());
    // Null means the option came without a value, which is allowed. The second character is read
    // only after the first proved to be a digit, so an empty argument is refused without reading
    // past its end; "10" fails on its second character.
    if (strcasecmp(option.name, "-debugallocator") == 0 && value != nullptr &&
        !(value[0] >= '0' && value[0] <= '2' && value[1] == '\0'))
        return Refuse("-debugallocator takes 0, 1 or 2, not %s", shell::QuoteForMessage(value).c_str());
    return true;
}
}

const char* PlayerUsage()
{
    return kUsage;
}

// Works from left to right and stops at the first help request or error, leaving in options
// whatever was stored up to then, so they are complete only on kRun. A value option given twice
// keeps its last value: "-frames 5 -frames 9" runs 9 frames.
PlayerOptionsOutcome ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options)
{
    // Set before the loop so that -dataFolder simply replaces it.
    options.dataFolder = AppendPathName(ExecutableFolder(), "Data");
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        // Matched with case, and only where an option is expected: in "-dataFolder --help" the
        // second argument is taken as the folder.
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-help") == 0 ||
            std::strcmp(argument, "-h") == 0)
            return PlayerOptionsOutcome::kHelp;
        const OptionSpec* option = FindOption(argument);
        if (option == nullptr)
        {
            Refuse("unknown option %s (--help lists the options)", shell::QuoteForMessage(argument).c_str());
            return PlayerOptionsOutcome::kRefused;
        }
        const char* value = nullptr;
        const bool hasNext = i + 1 < argc;
        if (option->value == ValueKind::kRequired)
        {
            if (!hasNext)
            {
                Refuse("%s needs a value (--help lists the options)", option->name);
                return PlayerOptionsOutcome::kRefused;
            }
            // Taken whatever it starts with, so "-frames -5" is refused as a bad count and not as
            // an unknown option "-5".
            value = argv[++i];
        }
        else if (option->value == ValueKind::kOptional && hasNext && argv[i + 1][0] != '-')
        {
            // In "-debugallocator -headless" the dash keeps this from running: value stays null
            // and -headless is parsed as an option on the next pass.
            value = argv[++i];
        }
        if (option->value != ValueKind::kNone && !ApplyValue(*option, value, options))
            return PlayerOptionsOutcome::kRefused;
        // Either flag rules out a window, but only -batchmode also turns drawing off.
        if (strcasecmp(argument, "-batchmode") == 0 || strcasecmp(argument, "-headless") == 0)
            options.windowed = false;
        if (strcasecmp(argument, "-batchmode") == 0)
            options.batchMode = true;
        if (strcasecmp(argument, "-drawOnlyShots") == 0)
            options.drawOnlyShots = true;
    }
    // Has to wait until the loop is done, as the two options may come in either order.
    if (options.batchMode && !options.screenshotPath.empty())
    {
        Refuse("-batchmode draws nothing, so -screenshot has no frame to write; -headless runs without a window "
               "and draws");
        return PlayerOptionsOutcome::kRefused;
    }
    // Done last so that the default and a given folder are both resolved, a relative one against
    // the working directory at this moment.
    options.dataFolder = AbsolutePath(options.dataFolder);
    return PlayerOptionsOutcome::kRun;
}
