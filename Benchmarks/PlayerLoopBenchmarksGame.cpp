// The game of Samples/Game in the real player, headless at 1024 x 768 on llvmpipe with 2 threads,
// one player process per iteration:
// - start-up: the CPU time of the process (every thread, the driver's included) from its start to
//   the first tap the battle takes, the fastest new player's way there (each tap in the first frame
//   its button takes it: the notice's confirm, the world map's play button, the guide's welcome
//   confirm, then the enemy), its wall time, the part of the CPU time the driver's rasteriser
//   threads spent (the pixel work) and the CPU time to the end of each phase of the way beside it;
//   the run fails when a tap did not land;
//   baseline: the player on a data folder of one empty scene to the summary of a one-frame run (its
//   shut-down included);
// - one battle frame: the CPU time a frame of the process (every thread, the driver's included)
//   over 300 frames of the battle being tapped as a player taps it (the guide's welcome dialog
//   confirmed, then a tap every other frame on the enemy), the mean of the player's progress lines
//   for them; the run fails when no tap hit the enemy; baseline: the same frames of the empty scene.
// The figures are manual times; the ratios are printed after the run, with the ratios of both frames
// to the floor under them (the same pixels drawn by the least program, Benchmarks/GLESFloorBenchmarks.cpp).

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/GameDataFolder.h"
#include "Benchmarks/PlayerLoopGameRuns.h"
#include "Benchmarks/ProcessWakeups.h"
#include "Benchmarks/TappedBattleEvents.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace player_loop_game_benchmarks
{
constexpr char kEmptyScene[] = R"({"version": "3.1.0f1", "graphicsAPIs": ["OpenGLES3", "OpenGLES2"],
 "qualityLevel": "Good", "scenes": ["Assets/Scenes/Empty.scene"],
 "objects": [{"name": "Camera", "camera": {"clearFlags": 2, "background": [0, 0, 0, 1]}}]})";
// The fastest new player's way to the battle's first tap, each tap (down, a frame, up) as soon as
// its button takes it; a display refresh is half a frame at the game's 30 frames a second. The
// notice's confirm takes taps from the first frame, the world map's play button 4 frames after the
// notice is confirmed, the guide's welcome confirm 77 frames after play (the battle's load, its intro
// and the guide's second's wait). The battle takes taps once that dialog is confirmed: the guide
// locks the game's input from the intro until the welcome dialog is closed, so a tap on the enemy
// before then does nothing; the enemy takes the tap the frame after the confirm.
constexpr char kFastestToTheFirstTap[] = "touch-down 1 622 508\nrefresh 2\ntouch-up 1 622 508\nrefresh 8\n"
                                         "touch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 154\n"
                                         "touch-down 1 622 508\nrefresh 2\ntouch-up 1 622 508\nrefresh 2\n"
                                         "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\nrefresh 100\n";
// A verbose run's line for every tap that hit the enemy.
constexpr char kTapHit[] = "Stage run: a tap hit for ";
// The battle (or the empty scene) from frame 301 to frame 600 is measured, in the player's windows
// of 60 frames. The events count display refreshes, two to a frame at the game's 30 frames a second:
// the taps, one every 4 refreshes, run from about frame 190 to frame 660. A single window (frames 181 to 240) came out
// at a third of the battle's cost in about a third of the runs, with the next window as much
// dearer: the process's CPU time does not fall evenly into the windows.
constexpr char kProgressLine[] = "kestrum-player: frame ";
constexpr int kFramesAWindow = 60;
constexpr int kFirstMeasuredWindowEnd = 360;
constexpr int kLastMeasuredFrame = 600;
constexpr char kCpuBefore[] = " fps, ";
constexpr char kCpuAfter[] = " ms CPU a frame";
// The driver's rasteriser threads are named by this and their number.
constexpr char kRendererThreadPrefix[] = "llvmpipe-";
// A player asked for a window that it cannot open runs headless after this line.
constexpr char kNoWindow[] = "kestrum-player: no window (";

// A folder of its own, removed at the end of the program.
struct Folders
{
    Folders()
    {
        char pattern[] = "/tmp/kestrum-player-bench-XXXXXX";
        root = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~Folders()
    {
        if (!root.empty())
            std::system(("rm -rf '" + root + "'").c_str());
    }
    std::string root;
};

Folders& Work()
{
    static Folders folders;
    return folders;
}

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// The data folder built from the description once; empty when it cannot be built.
std::string DataFolder(const std::string& name, const std::string& description)
{
    const std::string data = Work().root + "/" + name + "/Data";
    std::ifstream built(data + "/enginemanagers");
    if (built.good())
        return data;
    if (!Run(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + description + "' '" + data + "' >/dev/null 2>&1"))
        return std::string();
    return data;
}

std::string GameData()
{
    return GameDataFolder();
}

std::string EmptyData()
{
    const std::string description = Work().root + "/empty.json";
    std::ofstream(description) << kEmptyScene;
    return DataFolder("empty", description);
}

// A line the player prints on its way to the marker, and the counter of the CPU time up to it (none
// where only the threads' sleeps are read there).
struct Milestone
{
    const char* line;
    const char* counter;
};

// The game's start-up by phase, each counter the CPU time from the process's start: the engine
// started (the process, the script runtime, the data folder's managers, the graphics device); the
// game started (its first scene loaded, the notice confirmed, the world map loaded); the world map's
// play button pressed (the battle's load begins); the battle loaded and its first stage begun.
// The time to the first tap is the rest: the battle's intro and the guide's welcome.
const std::vector<Milestone> kStartUpPhases = {{"Initialize engine version: ", "engine ms"},
                                               {"The game started in ", "map ms"},
                                               {"Loading the scene 'Stage'", "play ms"},
                                               {"Stage run: stage 1 in mode ", "battle ms"}};

struct PlayerRun
{
    bool sawMarker = false;
    // From the start of the process to the marker's line: wall time, and the CPU time of all its
    // threads (negative when it could not be read).
    double secondsToMarker = 0.0;
    double cpuSecondsToMarker = -1.0;
    // The part of it the driver's rasteriser threads spent.
    double rendererCpuSecondsToMarker = -1.0;
    // The CPU time up to each milestone's line, in the milestones' order; negative when it never showed.
    std::vector<double> cpuSecondsToMilestones;
    // The threads' sleeps at each milestone's line (empty when it never showed) and at the marker's.
    std::vector<ProcessWakeups> wakeupsAtMilestones;
    ProcessWakeups wakeupsAtMarker;
    std::string output;
};

// A stat line's command name and user and system time in seconds (negative when it cannot be
// read): of a process, all its threads' time so far, of a thread, its own.
struct StatTimes
{
    std::string name;
    double cpuSeconds = -1.0;
};

StatTimes ReadStatTimes(const std::string& statPath)
{
    StatTimes times;
    std::ifstream stat(statPath);
    std::string line;
    if (!std::getline(stat, line))
        return times;
    // The command name in parentheses may hold spaces; the fields after it are space-separated,
    // user time the 12th and system time the 13th of them, in clock ticks.
    const size_t nameStart = line.find('(');
    const size_t nameEnd = line.rfind(')');
    if (nameStart == std::string::npos || nameEnd == std::string::npos || nameEnd < nameStart)
        return times;
    times.name = line.substr(nameStart + 1, nameEnd - nameStart - 1);
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int skipped = 0; skipped < 11 && fields >> field; ++skipped)
    {
    }
    unsigned long long userTicks = 0, systemTicks = 0;
    if (fields >> userTicks >> systemTicks)
        times.cpuSeconds = static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return times;
}

double ProcessCpuSeconds(pid_t process)
{
    return ReadStatTimes("/proc/" + std::to_string(process) + "/stat").cpuSeconds;
}

// The CPU time of the driver's rasteriser threads so far (the pixel work), in seconds; negative
// when the process's threads cannot be listed.
double RendererCpuSeconds(pid_t process)
{
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr)
        return -1.0;
    double seconds = 0.0;
    while (const dirent* entry = readdir(folder))
    {
        if (entry->d_name[0] == '.')
            continue;
        const StatTimes thread = ReadStatTimes(tasks + "/" + entry->d_name + "/stat");
        if (thread.cpuSeconds > 0.0 && thread.name.rfind(kRendererThreadPrefix, 0) == 0)
            seconds += thread.cpuSeconds;
    }
    closedir(folder);
    return seconds;
}

// Starts the player headless (or windowed) on the data with the events as a new player (no saved
// preferences), reads its output until the marker or its end, then ends it.
PlayerRun RunPlayer(const std::string& data, const std::string& events, long frames, const std::string& marker,
                    const std::string& options = std::string(),
                    const std::vector<Milestone>& milestones = std::vector<Milestone>(), bool windowed = false)
{
    PlayerRun run;
    run.cpuSecondsToMilestones.assign(milestones.size(), -1.0);
    run.wakeupsAtMilestones.resize(milestones.size());
    const std::string eventsPath = Work().root + "/events.txt";
    std::ofstream(eventsPath) << events;
    Run("rm -rf '" + Work().root + "/config'");
    const std::string command = "exec env LP_NUM_THREADS=2 XDG_CONFIG_HOME='" + Work().root + "/config' " +
                                KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + data + (windowed ? "'" : "' -headless") +
                                " -frames " + std::to_string(frames) + " -events '" + eventsPath + "'" + options +
                                " 2>&1";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, const_cast<char*>(command.c_str()), nullptr};
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, shell, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0)
    {
        close(pipeEnds[0]);
        return run;
    }
    char buffer[4096];
    ssize_t got = 0;
    while (!run.sawMarker && (got = read(pipeEnds[0], buffer, sizeof(buffer))) != 0)
    {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        run.output.append(buffer, static_cast<size_t>(got));
        for (size_t milestone = 0; milestone < milestones.size(); ++milestone)
        {
            if (run.cpuSecondsToMilestones[milestone] < 0.0 &&
                run.output.find(milestones[milestone].line) != std::string::npos)
            {
                run.cpuSecondsToMilestones[milestone] = ProcessCpuSeconds(child);
                run.wakeupsAtMilestones[milestone] = ReadProcessWakeups(child);
            }
        }
        if (run.output.find(marker) != std::string::npos)
        {
            run.sawMarker = true;
            run.secondsToMarker = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.cpuSecondsToMarker = ProcessCpuSeconds(child);
            run.rendererCpuSecondsToMarker = RendererCpuSeconds(child);
            run.wakeupsAtMarker = ReadProcessWakeups(child);
        }
    }
    kill(child, SIGKILL);
    close(pipeEnds[0]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    return run;
}

void SkipNeverShown(benchmark::State& state, const std::string& line, const std::string& output)
{
    state.SkipWithError(("the player never showed \"" + line + "\":\n" + output).c_str());
}

// The run fails when the marker never shows: for the game, a tap that did not land.
void StartUp(benchmark::State& state, const std::string& data, const std::string& events, long frames,
             const std::string& marker, const std::string& options = std::string(),
             const std::vector<Milestone>& phases = std::vector<Milestone>())
{
    if (data.empty())
    {
        state.SkipWithError("the data folder could not be built");
        return;
    }
    for (auto _ : state)
    {
        const PlayerRun run = RunPlayer(data, events, frames, marker, options, phases);
        if (!run.sawMarker)
        {
            SkipNeverShown(state, marker, run.output);
            return;
        }
        if (run.cpuSecondsToMarker < 0.0)
        {
            state.SkipWithError("the player's CPU time could not be read");
            return;
        }
        state.counters["wall ms"] = run.secondsToMarker * 1000.0;
        if (run.rendererCpuSecondsToMarker >= 0.0)
            state.counters["renderer ms"] = run.rendererCpuSecondsToMarker * 1000.0;
        for (size_t phase = 0; phase < phases.size(); ++phase)
        {
            if (run.cpuSecondsToMilestones[phase] < 0.0)
            {
                SkipNeverShown(state, phases[phase].line, run.output);
                return;
            }
            state.counters[phases[phase].counter] = run.cpuSecondsToMilestones[phase] * 1000.0;
        }
        state.SetIterationTime(run.cpuSecondsToMarker);
    }
}

// The CPU time a frame the player reported for the measured frames (the mean of their windows), in
// seconds; negative when a window's line is missing.
double ReportedFrameCpu(const std::string& output)
{
    double milliseconds = 0.0;
    for (int end = kFirstMeasuredWindowEnd; end <= kLastMeasuredFrame; end += kFramesAWindow)
    {
        const size_t line = output.find(kProgressLine + std::to_string(end) + ", ");
        if (line == std::string::npos)
            return -1.0;
        const size_t figure = output.find(kCpuBefore, line);
        const size_t lineEnd = output.find('\n', line);
        if (figure == std::string::npos || figure > lineEnd || output.find(kCpuAfter, figure) > lineEnd)
            return -1.0;
        milliseconds += std::strtod(output.c_str() + figure + sizeof(kCpuBefore) - 1, nullptr);
    }
    const int windows = (kLastMeasuredFrame - kFirstMeasuredWindowEnd) / kFramesAWindow + 1;
    return milliseconds / windows / 1000.0;
}

// The number of lines of the output that begin with the text.
size_t CountLines(const std::string& output, const std::string& start)
{
    size_t count = output.compare(0, start.size(), start) == 0 ? 1 : 0;
    for (size_t at = output.find("\n" + start); at != std::string::npos; at = output.find("\n" + start, at + 1))
        ++count;
    return count;
}

// tapsMustHit: the run plays the game, whose measured frames are only a player's when its taps hit.
void FrameCpu(benchmark::State& state, const std::string& data, const std::string& events, bool tapsMustHit,
              bool windowed)
{
    if (data.empty())
    {
        state.SkipWithError("the data folder could not be built");
        return;
    }
    // The line before the first measured frame, where the wake-ups start to count.
    const int firstMeasuredFrame = kFirstMeasuredWindowEnd - kFramesAWindow + 1;
    const std::string beforeMeasuring = kProgressLine + std::to_string(firstMeasuredFrame - 1) + ", ";
    const std::vector<Milestone> measuring = {{beforeMeasuring.c_str(), nullptr}};
    for (auto _ : state)
    {
        const PlayerRun run =
            RunPlayer(data, events, kLastMeasuredFrame + kFramesAWindow,
                      kProgressLine + std::to_string(kLastMeasuredFrame) + ", ", " -verbose", measuring, windowed);
        if (windowed && run.output.find(kNoWindow) != std::string::npos)
        {
            state.SkipWithError(("the player opened no window:\n" + run.output).c_str());
            return;
        }
        const double seconds = ReportedFrameCpu(run.output);
        if (seconds < 0.0)
        {
            state.SkipWithError(("the player reported no CPU time for its frames 301 to 600:\n" + run.output).c_str());
            return;
        }
        const size_t hits = CountLines(run.output, kTapHit);
        if (tapsMustHit && hits == 0)
        {
            state.SkipWithError(("no tap hit the enemy:\n" + run.output).c_str());
            return;
        }
        state.counters["tap hits"] = static_cast<double>(hits);
        AddWakeupCounters(state, run.wakeupsAtMilestones.front(), run.wakeupsAtMarker,
                          kLastMeasuredFrame - firstMeasuredFrame + 1);
        state.SetIterationTime(seconds);
    }
}

void BM_GameStartUpToTheBattle(benchmark::State& state)
{
    StartUp(state, GameData(), kFastestToTheFirstTap, 200, kTapHit, " -verbose", kStartUpPhases);
}
BENCHMARK(BM_GameStartUpToTheBattle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmptySceneStartUpBaseline(benchmark::State& state)
{
    // The summary of a one-frame run, printed once its frame is done.
    StartUp(state, EmptyData(), "refresh 4\n", 1, " frames run, ");
}
BENCHMARK(BM_EmptySceneStartUpBaseline)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BattleFrameCpu(benchmark::State& state)
{
    FrameCpu(state, GameData(), TappedBattleEvents(), true);
}
BENCHMARK(BM_BattleFrameCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmptySceneFrameCpuBaseline(benchmark::State& state)
{
    FrameCpu(state, EmptyData(), "refresh 700\n", false);
}
BENCHMARK(BM_EmptySceneFrameCpuBaseline)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

KS_BENCHMARK_RATIO(BM_GameStartUpToTheBattle, BM_EmptySceneStartUpBaseline);
KS_BENCHMARK_RATIO(BM_BattleFrameCpu, BM_EmptySceneFrameCpuBaseline);
}
