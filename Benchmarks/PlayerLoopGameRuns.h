#pragma once

// The player runs of Benchmarks/PlayerLoopBenchmarksGame.cpp, for the benchmarks of other files that
// measure the same frames another way.

#include <benchmark/benchmark.h>

#include <string>

namespace player_loop_game_benchmarks
{
// The game's data folder, and one of a single empty scene; empty when it cannot be built.
std::string GameData();
std::string EmptyData();
// One player run an iteration on the data with the events; the iteration's time is the CPU a frame
// the player reported for its frames 301 to 600. tapsMustHit: the run fails when no tap hit the
// enemy. windowed: the player opens its window (on the display of DISPLAY, else SDL's offscreen
// driver) and shows every frame in it, instead of running headless.
void FrameCpu(benchmark::State& state, const std::string& data, const std::string& events, bool tapsMustHit,
              bool windowed = false);
}
