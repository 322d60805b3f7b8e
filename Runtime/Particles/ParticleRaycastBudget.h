#pragma once

#include <cstddef>
#include <cstdint>

struct ParticleRaycastBookkeeping;

// One system's claim on the frame's collision rays.
struct ParticleRaycastRequest
{
    ParticleRaycastBookkeeping* rays;
    // The collision module's quality: 0 high, 1 medium, 2 low.
    int32_t quality;
    // Collision on, against the world, on an active game object.
    bool wantsWorldRays;
    size_t particleCount;
    // Set here: the system shares the budget with the other medium and low ones.
    bool candidate;
};

// A low-quality system asks for rays on one frame in this many.
constexpr int32_t kLowQualityRaycastInterval = 4;

// Sets every request's raycastBudget for this frame: a high-quality system gets one ray per
// particle, the others share the budget evenly, then the leftover in request order.
void ShareRaycastBudget(ParticleRaycastRequest* requests, size_t count, int32_t budget);
