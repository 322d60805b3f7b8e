#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Particles/ParticleSystemModules.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ParticleSystem;

// The time, step and cycle over which a collision or death sub-emitter counts its births.
constexpr float kSubEmitterEventTime = 1e-4f;

// One sub-system as a parent sees it for one frame: a copy of its emission settings and generator
// (the parent's job counts on the copy, so two parents sharing a sub-system never race on it),
// and for birth sub-emitters the window of a particle's age in which it emits.
struct SubEmitterInfo
{
    EmissionModule emission;
    float startDelay = 0.0f;
    // The sub-system's cycle, or the largest float when it loops.
    float duration = 0.0f;
    // The sub-system's instance ID: it is looked up again before anything touches it.
    int32_t systemID = 0;
};

// A birth a parent's job asked of a sub-system, performed on the main thread after the jobs.
struct SubEmission
{
    // The emission carry after counting: the seconds between rate-spread births, then the remainder.
    float interval;
    float carry;
    // The parent's particle in world space.
    Vector3f position;
    Vector3f velocity;
    int32_t kind;
    int32_t index;
    int32_t count;
    int32_t continuousCount;
    float step;
    // The sub-system's time of the birth, and the time passed since it was queued.
    float time;
    float age;
};

static_assert(sizeof(SubEmission) == 60);

// A parent's sub-emitter records of one frame and the births its job queued.
struct SubEmitterFrame
{
    static constexpr size_t kMostQueuedBirths = 1024;

    std::vector<SubEmitterInfo> records[3];
    std::vector<SubEmission> queue;
    size_t queueCapacity = 0;

    size_t RecordCount() const { return records[0].size() + records[1].size() + records[2].size(); }
    // records x the estimated births of a step, formed in 64 bits, at most kMostQueuedBirths.
    static size_t QueueCapacity(size_t recordCount, int32_t estimate);
};
