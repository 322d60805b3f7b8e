// The frames of Benchmarks/PlayerLoopBenchmarksGame.cpp shown in the player's window, against the same
// frames headless: the CPU a frame of the battle being tapped and of the empty scene, each with the
// window's present (the frame read back and written into the window's pixels, which the window
// system takes through shared memory) on top. The window opens on the display of DISPLAY (an X
// server with its MIT-SHM extension, e.g. `Xvfb :81 &` then DISPLAY=:81), else on SDL's offscreen
// driver, which keeps the read-back and the copy but hands the pixels to no window system. The empty
// scene's ratio is the present's cost against a frame of almost nothing else.

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PlayerLoopGameRuns.h"
#include "Benchmarks/TappedBattleEvents.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace windowed_present_benchmarks
{
using namespace player_loop_game_benchmarks;

// Without a display the windowed players use SDL's offscreen driver, for as long as the run lasts.
class VideoDriverForTheRun
{
public:
    explicit VideoDriverForTheRun(benchmark::State& state)
    {
        const char* display = std::getenv("DISPLAY");
        if ((display != nullptr && display[0] != '\0') || std::getenv("SDL_VIDEODRIVER") != nullptr)
            return;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_Set = true;
        state.SetLabel("offscreen: no DISPLAY");
    }
    ~VideoDriverForTheRun()
    {
        if (m_Set)
            unsetenv("SDL_VIDEODRIVER");
    }
    VideoDriverForTheRun(const VideoDriverForTheRun&) = delete;
    VideoDriverForTheRun& operator=(const VideoDriverForTheRun&) = delete;

private:
    bool m_Set = false;
};

void BM_WindowedBattleFrameCpu(benchmark::State& state)
{
    const VideoDriverForTheRun driver(state);
    FrameCpu(state, GameData(), TappedBattleEvents(), true, true);
}
BENCHMARK(BM_WindowedBattleFrameCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowedEmptySceneFrameCpu(benchmark::State& state)
{
    const VideoDriverForTheRun driver(state);
    FrameCpu(state, EmptyData(), "refresh 700\n", false, true);
}
BENCHMARK(BM_WindowedEmptySceneFrameCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

KS_BENCHMARK_RATIO(BM_WindowedBattleFrameCpu, BM_BattleFrameCpu);
KS_BENCHMARK_RATIO(BM_WindowedEmptySceneFrameCpu, BM_EmptySceneFrameCpuBaseline);
}
