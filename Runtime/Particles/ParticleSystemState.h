#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"

#include <cstdint>

// The main settings of a particle system.
struct ParticleSystemReadOnlyState
{
    ParticleSystemReadOnlyState();

    // The cycle within [0.1, 100000] seconds, the delay's scalar and the speed at least 0.
    void CheckConsistency();
    // Version 1 data held the delay as a plain number and no scaling mode (then 2).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Seconds to wait after play before emitting.
    MinMaxCurve startDelay;
    // One cycle's duration.
    float lengthInSec;
    // Simulation speed; negative values act as 0.
    float speed;
    // 0 lets each module take a fresh seed from NextRandomSeed.
    uint32_t randomSeed;
    uint8_t looping;
    uint8_t prewarm;
    uint8_t playOnAwake;
    // Particles live in the emitter's local space (1) or in world space (0).
    uint8_t moveWithTransform;
    // 0 the full world matrix, 1 the local scale only, 2 the scale given to the shape only.
    int32_t scalingMode;
};

// What one step of a procedural fast-forward emitted: its particles are rebuilt in closed form
// from these numbers instead of being simulated.
struct EmissionBatch
{
    // The loop time at the end of the emitting step, and the time passed since.
    float emissionTime;
    float age;
    // The emission carry at the step's start, and the seconds between two rate-spread births.
    float offset;
    float interval;
    int32_t count;
    // How many of count were spread over the step by the rate (the rest are bursts at its end).
    uint64_t continuousCount;
    uint32_t reserved;
};

// One wind zone as the external forces see it for one frame.
struct ParticleWindSource
{
    Vector3f position;
    // The zone's forward axis, scale included.
    Vector3f direction;
    int32_t mode;
    float radius;
    // The main strength with this frame's pulse.
    float strength;
};

// A plane the particles collide with, n.x + distance = 0 with a unit normal.
struct ParticleCollisionPlane
{
    Vector3f normal;
    float distance;
};

// The playback state of a system.
struct ParticleSystemRuntimeState
{
    ParticleSystemRuntimeState();

    // Scaled time the job accumulated and has not stepped yet.
    float unsimulatedTime = 0.0f;
    float delayLeft = 0.0f;
    // The system counts as playing (the script's "isPlaying").
    uint8_t playing = 0;
    // The next play starts a new cycle.
    uint8_t stopped = 1;
    uint8_t stopEmitting = 0;
    // Rays the collision step may still cast in this update, and where its ray window starts.
    int64_t raycastBudgetLeft = 0;
    int64_t nextRayIndex = 0;
    // Fed by another system's sub-emitter slot; play does not restart it.
    uint8_t isSubEmitter = 0;
    // Set while the frame update has the system prepared for its job.
    uint8_t updateScheduled = 0;
    uint8_t procedural = 1;
    // Particles or emission were changed from outside since the last new cycle.
    uint8_t externallyModified = 0;
    uint8_t scalingModeChanged = 0;
    // The last step hit the cap of sub-steps per update; the finish reports it.
    uint8_t stepsCapped = 0;
    uint8_t culled = 0;
    // The next update draws the start delay.
    uint8_t needsInit = 1;
    double cullTime = 0.0;
    double stopTime = 0.0;
    int32_t loopCount = 0;
    float maxScriptSize = 0.0f;
    // The emitter matrix (simulation space to world for the shape and emission) and its inverse.
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    // World units per second; zero while particles move with the emitter.
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    // The scale the shape applies to its offsets, and the emitter's own.
    Vector3f shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    // The particles' box in simulation space.
    Vector3f boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    // Time within the current cycle.
    float loopTime = 0.0f;
    // This frame's gravity acceleration in simulation space, read on the main thread (the
    // physics module may only be asked there).
    Vector3f gravity = Vector3f(0.0f, 0.0f, 0.0f);
    dynamic_array<EmissionBatch> emissionBatches;
    // The fraction of a particle the emission rate has owed since the last whole one.
    float emissionAccumulator[2] = {0.0f, 0.0f};
    // The scene's wind sources, taken for this frame's update and released when it finishes.
    dynamic_array<ParticleWindSource> windSources;
    // The collision planes of this frame's update, in slot order.
    dynamic_array<ParticleCollisionPlane> collisionPlanes;
};
