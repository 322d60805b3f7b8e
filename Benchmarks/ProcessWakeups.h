#pragma once

#include "Tests/Support/ThreadSwitchCounts.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include <sys/types.h>

// The wake-ups of a player process over the frames between two readings: the voluntary context
// switches of its threads (each a sleep that a wake-up ended), per frame, in all and for the
// engine's own threads that wake most, beside the renderer's; and what each of those spent on a CPU.
struct ProcessWakeups
{
    int process = 0;
    std::vector<kestrum::test::ThreadSwitchCount> threads;
};

ProcessWakeups ReadProcessWakeups(pid_t process);

enum class ThreadRole
{
    kMain,
    kJobWorker,
    kBatchDelete,
    // The driver's rasteriser threads.
    kRenderer,
    kOther
};

// What the threads of one role did between two readings.
struct ThreadRoleShare
{
    long wakeups = 0;
    long long runNanoseconds = 0;
};

// Every role's share between the two readings; a thread born between them counts from zero. None
// when the readings are of different processes or either is empty.
std::map<ThreadRole, ThreadRoleShare> ThreadRoleSharesBetween(const ProcessWakeups& start, const ProcessWakeups& end);

// Counters "wake-ups a frame" (every thread), "main wake-ups a frame", "job worker wake-ups a frame",
// "batch delete wake-ups a frame" and "renderer wake-ups a frame", and "main ms a frame", "job
// worker ms a frame", "renderer ms a frame" of CPU, from the two readings. Nothing is added when
// the readings give no shares or the frames are not positive.
void AddWakeupCounters(benchmark::State& state, const ProcessWakeups& start, const ProcessWakeups& end, int frames);
