/*
 * Passes the seed to the engine's random numbers once, in Awake; changing the field later has no
 * effect here.
 */
#include "Samples/Scripts/RandomSeed.h"

#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Services/Random.h"

namespace Showcase
{
void RandomSeed::Awake()
{
    KestrumEngine::Random::set_seed(seed);
}
}

CORVANE_DEFINE_CLASS(Showcase::RandomSeed, SamplesAssembly, "Showcase", "RandomSeed", corvane::kClassPublic,
                     CORVANE_FIELD(seed, corvane::kFieldPublic), CORVANE_METHOD(Awake))
