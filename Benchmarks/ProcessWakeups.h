#pragma once

#include "Tests/Support/ThreadSwitchCounts.h"

#include <benchmark/benchmark.h>

#include <sys/types.h>

// The wake-ups of a player process over the frames between two readings: the voluntary context
// switches of its threads (each a sleep that a wake-up ended), per frame, in all and for the
// engine's own threads that wake most, beside the renderer's.
struct ProcessWakeups
{
    int process = 0;
    std::vector<kestrum::test::ThreadSwitchCount> threads;
};

ProcessWakeups ReadProcessWakeups(pid_t process);

// Counters "wake-ups a frame" (every thread), "main wake-ups a frame", "job worker wake-ups a frame",
// "batch delete wake-ups a frame" and "renderer wake-ups a frame" (the driver's rasteriser threads),
// from the two readings; a thread born between them counts from zero. Nothing is added when the
// readings are of different processes, empty or the frames not positive.
void AddWakeupCounters(benchmark::State& state, const ProcessWakeups& start, const ProcessWakeups& end, int frames);
