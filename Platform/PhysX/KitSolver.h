#pragma once

#include "Platform/PhysX/KitStepPipeline.h"

// The sequential-impulse solver of a scene step: forces and gravity, contacts with friction and
// restitution (speculative contacts stop fast bodies before they pass through), then integration.
namespace kit3d
{
struct SolverSettings
{
    float elapsedTime;
    Vec3 gravity;
    float bounceThreshold;
};

// Steps the bodies (awake dynamic and kinematic ones) with the pairs' contacts; shapes name their
// body by its index in bodies (a static or resting body counts as immovable). Writes the new poses
// and velocities to the actors and each pair's impulses back into its state.
void SolveAndIntegrate(const KitArray<RigidDynamic*>& bodies, const KitArray<StepShape>& shapes,
                       const KitArray<int32_t>& shapeBodies, KitArray<StepPair>& pairs, const SolverSettings& settings);
}
