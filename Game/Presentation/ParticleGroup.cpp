/*
 * Restarts a group of particle systems in array order, skipping entries that are null or
 * destroyed.
 */
#include "Game/Presentation/ParticleGroup.h"

#include "Game/GameAssembly.h"
#include "ScriptAPI/Particles/ParticleSystem.h"

void ParticleGroup::Replay()
{
    if (systems == nullptr)
        return;
    for (KestrumEngine::ParticleSystem* system : *systems)
    {
        if (!KestrumEngine::Object::op_Implicit(system))
            continue;
        // Emission comes on before Play, so a system whose emission was switched off emits again
        // on replay.
        system->get_emission().set_enabled(true);
        system->Stop();
        system->Play();
    }
}

CORVANE_DEFINE_CLASS(ParticleGroup, GameAssembly, "", "ParticleGroup", corvane::kClassPublic,
                     CORVANE_FIELD(systems, corvane::kFieldPublic), CORVANE_METHOD(Replay))
