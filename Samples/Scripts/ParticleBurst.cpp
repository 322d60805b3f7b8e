/*
 * Emits a burst from the assigned particle system each time it is called and logs the number asked
 * for, or logs an error when no system is there.
 */
#include "Samples/Scripts/ParticleBurst.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Particles/ParticleSystem.h"

#include <string>

namespace Showcase
{
void ParticleBurst::Burst()
{
    // The check stands before the first use of the pointer, and its early return keeps the
    // "emitted" line out of the log when nothing was emitted.
    if (!KestrumEngine::Object::op_Implicit(particles))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("ParticleBurst: the particle system is missing"));
        return;
    }
    particles->Emit(count);
    const std::string line = "ParticleBurst: emitted " + std::to_string(count);
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::ParticleBurst, SamplesAssembly, "Showcase", "ParticleBurst", corvane::kClassPublic,
                     CORVANE_FIELD(particles, corvane::kFieldPublic), CORVANE_FIELD(count, corvane::kFieldPublic),
                     CORVANE_METHOD(Burst))
