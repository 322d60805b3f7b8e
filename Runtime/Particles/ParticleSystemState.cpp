#include "Runtime/Particles/ParticleSystemState.h"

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
