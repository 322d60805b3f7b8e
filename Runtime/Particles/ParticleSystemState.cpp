/*
 * Gives a particle system's main settings and playback state their starting values and keeps the
 * settings in range; ParticleSystem::Transfer runs the range check after each visit of the
 * settings.
 */
#include "Runtime/Particles/ParticleSystemState.h"

#include <algorithm>

ParticleSystemReadOnlyState::ParticleSystemReadOnlyState()
    : lengthInSec(5.0f),
      speed(1.0f),
      randomSeed(0),
      looping(1),
      prewarm(0),
      playOnAwake(1),
      moveWithTransform(1),
      scalingMode(1)
{
    startDelay.SetScalar(0.0f);
    startDelay.BuildSplitCubics();
}

void ParticleSystemReadOnlyState::CheckConsistency()
{
    // NaN lands on the shortest cycle, like every value at or below it.
    lengthInSec = lengthInSec > 0.1f ? std::min(lengthInSec, 100000.0f) : 0.1f;
    // A NaN delay fails the comparison and becomes 0.
    startDelay.SetScalar(startDelay.GetScalar() > 0.0f ? startDelay.GetScalar() : 0.0f);
    startDelay.BuildSplitCubics();
    speed = speed > 0.0f ? speed : 0.0f;
}

ParticleSystemRuntimeState::ParticleSystemRuntimeState()
{
    localToWorld.SetIdentity();
    worldToLocal.SetIdentity();
}
