#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Seeds the engine's random numbers when it wakes, before any behaviour's start draws from them,
// so that a sample's random choices repeat from run to run.
class RandomSeed : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomSeed, KestrumEngine::CorvaneBehaviour)

    void Awake();

    int32_t seed = 1;
};
}
