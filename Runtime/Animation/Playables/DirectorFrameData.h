#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

// A graph's clock and state, handed by address to every PrepareFrame and ProcessFrame of its trees.
struct DirectorFrameData
{
    // Set by a prepare whose tree changed since the last one; cleared by every time advance.
    static constexpr uint32_t kTopologyChanged = 1u << 0;

    // 0 at bind, one more at every time advance.
    uint32_t frameId = 0;
    double time = 0.0;
    // The time before the last advance.
    double previousTime = 0.0;
    // The time manager's time scale at the last advance.
    float timeScale = 1.0f;
    // Every playable reachable from the roots may be prepared on a worker thread.
    bool jobSafe = true;
    uint32_t flags = 0;
    // The object passed to the player's Play, looked up when the graph registers (may be null).
    ScriptingObjectPtr userObject = nullptr;
};
