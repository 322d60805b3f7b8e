/*
 * Starts a group of particle systems over as one effect: Clear goes before Play so that particles
 * left from the former run do not linger among the new ones.
 */
#include "Game/Views/Presentation/EffectList.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Particles/ParticleSystem.h"

void EffectList::Restart()
{
    if (systems == nullptr)
        return;
    for (KestrumEngine::ParticleSystem* system : *systems)
    {
        if (!Object::op_Implicit(system))
            continue;
        system->Clear(true);
        system->Play(true);
    }
}

CORVANE_DEFINE_CLASS(EffectList, GameAssembly, "", "EffectList", corvane::kClassPublic,
                     CORVANE_FIELD(systems, corvane::kFieldPublic), CORVANE_METHOD(Restart))
