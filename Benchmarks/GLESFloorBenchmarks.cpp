// The floor under the battle frame: the battle's pixels drawn by the least OpenGL ES 3 program
// (Benchmarks/GLESFloorFrame.h) in a process of its own per iteration, on llvmpipe with 2 threads as
// the player's runs are, and measured as they are: the process's CPU time a frame over frames 301
// to 600. The battle frame and the empty scene's frame are printed as ratios to it after the run;
// the counters give the pixels a frame the floor draws, its draws and the CPU a frame of its own
// thread and the driver's rasteriser threads, beside the battle's. The run fails when the floor's
// picture lacks any of its kinds of work.

#include "Benchmarks/BenchmarkChildProcess.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/GLESFloorFrame.h"

#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gles_floor_benchmarks
{
constexpr char kChildName[] = "gles-floor";
// As the player's measured frames: 300 frames first, then 300 measured.
constexpr int kWarmUpFrames = 300;
constexpr int kMeasuredFrames = 300;

// The child: one floor run, printed as "<CPU seconds a frame> <pixels a frame> <draws> <storage>
// <main seconds a frame> <renderer seconds a frame> <renderer wake-ups a frame>", the storage "BGRA"
// or "RGBA".
int FloorChild(const char*)
{
    // The driver reads its thread count when the display opens.
    setenv("LP_NUM_THREADS", "2", 1);
    const GLESFloorFrameRun run = RunGLESFloorFrames(kWarmUpFrames, kMeasuredFrames);
    if (!run.ok)
    {
        printf("%s\n", run.error.c_str());
        return 1;
    }
    printf("%.9f %" PRId64 " %d %s %.9f %.9f %.3f\n", run.cpuSecondsAFrame, run.pixelsAFrame, run.draws,
           run.pixelOrder == shell::DrawablePixelOrder::kBGRA ? "BGRA" : "RGBA", run.mainSecondsAFrame,
           run.rendererSecondsAFrame, run.rendererWakeupsAFrame);
    return 0;
}
KS_BENCHMARK_CHILD(kChildName, FloorChild);

void BM_GLESFloorFrameCpu(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::string output;
        if (!RunBenchmarkChild(kChildName, "", output))
        {
            state.SkipWithError(("the floor program failed: " + output).c_str());
            return;
        }
        double seconds = 0.0;
        int64_t pixels = 0;
        int draws = 0;
        char storage[8] = {};
        double mainSeconds = 0.0;
        double rendererSeconds = 0.0;
        double rendererWakeups = 0.0;
        if (sscanf(output.c_str(), "%lf %" SCNd64 " %d %7s %lf %lf %lf", &seconds, &pixels, &draws, storage,
                   &mainSeconds, &rendererSeconds, &rendererWakeups) != 7)
        {
            state.SkipWithError(("the floor program printed no figures: " + output).c_str());
            return;
        }
        state.counters["pixels a frame"] = static_cast<double>(pixels);
        state.counters["draws"] = draws;
        state.counters["main ms a frame"] = mainSeconds * 1000.0;
        state.counters["renderer ms a frame"] = rendererSeconds * 1000.0;
        state.counters["renderer wake-ups a frame"] = rendererWakeups;
        // The player's display logs its own storage, the same choice on the same driver.
        state.SetLabel(std::string(storage) + " target");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_GLESFloorFrameCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

KS_BENCHMARK_RATIO(BM_BattleFrameCpu, BM_GLESFloorFrameCpu);
KS_BENCHMARK_RATIO(BM_EmptySceneFrameCpuBaseline, BM_GLESFloorFrameCpu);
}
