/*
 * Runs the engine without a window or a real graphics device. The options are parsed first, then
 * RunHeadlessPlayer starts the engine in stages, loads the first scene, steps frames against a
 * monotonic clock and tears everything down. Signals and the game's own quit request meet in
 * QuitRequested, which the frame loop asks before each frame. A failed start-up stage goes through
 * the same teardown calls as a finished run.
 */
#include "Tools/kestrum-player/HeadlessPlayer.h"

#include "Classes/ScreenManagerHeadless.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Scripting/ScriptingRuntimeStartup.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace
{
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
// The frame clock's rule: no target means 30 frames per second, and it never goes past 60.
constexpr int32_t kDefaultFrameRate = 30;
constexpr int32_t kMaximumFrameRate = 60;

// Written by the signal handler and read by the frame loop; volatile sig_atomic_t is a type the
// standard lets a handler write.
volatile std::sig_atomic_t s_QuitSignalled = 0;

void OnQuitSignal(int)
{
    s_QuitSignalled = 1;
}

ScreenManager* CreateHeadlessScreen()
{
    return KS_NEW(ScreenManagerHeadless, MemoryLabel::Manager)(kScreenWidth, kScreenHeight);
}

std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    // readlink adds no terminator, which is why one byte of the buffer was held back for it. If
    // the link cannot be read, the current folder stands in.
    if (length <= 0)
        return ".";
    path[length] = '\0';
    return GetParentFolder(path);
}

// A path that cannot be resolved, such as one that does not exist, is returned as given.
std::string AbsolutePath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Asked again after each frame, so a changed target takes effect at once. A target of 0 or -1
// gives 1000000000 / 30 = 33333333 ns, and one of 120 is held to 60, giving 16666666 ns.
long FrameIntervalNanoseconds()
{
    int32_t rate = GetTargetFrameRate();
    if (rate <= 0)
        rate = kDefaultFrameRate;
    if (rate > kMaximumFrameRate)
        rate = kMaximumFrameRate;
    return 1000000000L / rate;
}

// Carries whole seconds over, since clock_nanosleep refuses a nanosecond part of 1000000000 or
// more. For example, 990000000 + 33333333 becomes one more second and 23333333 ns.
void AdvanceDeadline(timespec& deadline, long nanoseconds)
{
    deadline.tv_nsec += nanoseconds;
    while (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
}

double SecondsSince(const timespec& start)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond difference may be negative and still adds up: from 1.9 s to 3.1 s is 2 - 0.8
    // = 1.2 s.
    return static_cast<double>(now.tv_sec - start.tv_sec) + static_cast<double>(now.tv_nsec - start.tv_nsec) * 1e-9;
}

bool QuitRequested()
{
    const InputManager* input = GetInputManagerIfAny();
    return s_QuitSignalled != 0 || (input != nullptr && input->quitRequested);
}

// Runs frames at the target rate until the count is reached or quit is requested; returns how
// many ran.
long RunFrames(const HeadlessPlayerOptions& options)
{
    // Deadlines are absolute and advance from the previous deadline, not from the end of the
    // frame, so small delays do not add up. After a slow frame the next deadlines may already have
    // passed, and frames run without sleeping until they catch up.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    long frames = 0;
    while ((options.frames == 0 || frames < options.frames) && !QuitRequested())
    {
        PlayerLoop(options.batchMode, true);
        ++frames;
        AdvanceDeadline(deadline, FrameIntervalNanoseconds());
        // A signal can cut the sleep short. The same deadline is then waited for again, unless the
        // signal asked to quit.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR && s_QuitSignalled == 0)
        {
        }
    }
    return frames;
}

size_t CountLiveObjects()
{
    dynamic_array<int32_t> ids(MemoryLabel::TempAlloc);
    FindInstanceIDsOfClass(Object::kClassID, ids, FoundObjectOrder::kUnsorted);
    return ids.size();
}

// Has to be called while the caller's NullGfxDevice, if it was set, still exists, because the
// player is cleaned up before the device is unset.
int FailStartup(const char* line)
{
    PrintConsole("   %s\n", line);
    CleanupPlayer();
    SetGfxDevice(nullptr);
    RuntimeCleanup();
    return 1;
}
}

// Unknown arguments are passed over, and so is an option that lacks its value because it comes
// last. The engine reads the same argv itself in ParseCommandLine.
bool ParseHeadlessPlayerOptions(int argc, const char* const* argv, HeadlessPlayerOptions& options)
{
    options.dataFolder = AppendPathName(ExecutableFolder(), "Data");
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "-dataFolder") == 0 && hasValue)
        {
            options.dataFolder = argv[++i];
        }
        else if (std::strcmp(argv[i], "-frames") == 0 && hasValue)
        {
            char* end = nullptr;
            options.frames = std::strtol(argv[++i], &end, 10);
            // Refuses text with no digits, trailing characters as in "12x", and negative counts.
            // By now argv[i] is the value, as the call above moved i on.
            if (end == argv[i] || *end != '\0' || options.frames < 0)
            {
                std::fprintf(stderr, "kestrum-player: -frames takes a count of 0 or more, not '%s'\n", argv[i]);
                return false;
            }
        }
        else if (std::strcmp(argv[i], "-batchmode") == 0)
        {
            options.batchMode = true;
        }
    }
    options.dataFolder = AbsolutePath(options.dataFolder);
    return true;
}

int RunHeadlessPlayer(const HeadlessPlayerOptions& options, int argc, const char* const* argv)
{
    timespec start{};
    // Taken before any initialization, so the reported wall time includes start-up and, as it is
    // read last, shutdown.
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::signal(SIGINT, &OnQuitSignal);
    std::signal(SIGTERM, &OnQuitSignal);

    ParseCommandLine(argc, argv);
    RuntimeInitialize();
    const std::string& dataFolder = options.dataFolder;
    InitializeScriptingRuntime(AppendPathName(dataFolder, "Managed").c_str(), dataFolder.c_str(), argc, argv);
    SetScreenManagerFactory(&CreateHeadlessScreen);
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str(), GetParentFolder(dataFolder).c_str()))
        return FailStartup("engine intialization failed");

    // Lives on this function's stack, so each way out has to unset it with SetGfxDevice(nullptr)
    // before returning.
    NullGfxDevice device;
    SetGfxDevice(&device);
    if (!PlayerInitEngineGraphics())
        return FailStartup("gfx intialization failed");
    PlayerStartFirstScene();
    // Counted before the first frame, so objects that frames create or destroy do not change the
    // figure.
    const size_t objectsLoaded = CountLiveObjects();

    const long frames = RunFrames(options);
    CleanupPlayer();
    SetGfxDevice(nullptr);
    RuntimeCleanup();
    PrintConsole("kestrum-player: %ld frames run, %zu objects loaded, %.3f s wall time\n", frames, objectsLoaded,
                 SecondsSince(start));
    return 0;
}
