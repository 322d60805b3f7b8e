#pragma once

#include <cstdint>

// Script allocations per frame, from the runtime's own statistics: a steady frame (the scene loaded,
// its screens built) makes none, so that the collector has nothing to do while the game runs.

// Frames after the runtime starts that may still allocate: loading, building screens, first uses.
constexpr int kSteadyFrameWarmUp = 300;

// Notes the end of a frame on the main thread (the player loop's finalizer step calls it). In a
// debug build, the first frame past the warm-up that made script allocations is warned about once.
void NoteScriptFrameEnd();
// The script allocations the main thread made between the last two frame ends.
uint64_t GetScriptAllocationsInLastFrame();
