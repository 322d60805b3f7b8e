/*
 * Fire runs the whole sequence in one call and reads the engine's answers between the steps, so
 * the order of the lines decides what each answer means. The results are gathered into a single
 * log line at the end.
 */
#include "Samples/Scripts/EffectsProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Particles/ParticleSystem.h"

#include <string>

namespace Showcase
{
void EffectsProbe::Fire()
{
    using KestrumEngine::Object;
    // All three references are needed; if one is missing nothing is emitted or played, and an
    // error is logged instead.
    if (!Object::op_Implicit(animator) || !Object::op_Implicit(particles) || !Object::op_Implicit(childParticles))
    {
        KestrumEngine::Debug::LogError(
            corvane::String::New("EffectsProbe: an animator or a particle system is missing"));
        return;
    }
    particles->Emit(burst);
    // Read before Play, so it reflects the burst alone.
    const bool burstPlaying = particles->get_isPlaying();
    particles->Play();
    // childParticles is not played directly here, so this shows whether Play on the other system
    // reached it.
    const bool childPlaying = childParticles->get_isPlaying();
    animator->SetTrigger(triggerName);
    animator->Play(stateName);
    const bool matches = animator->GetCurrentAnimatorStateInfo(0).MatchesName(stateName);
    // to_string prints a bool as 0 or 1, and a null state name is logged as empty text.
    const std::string line = "EffectsProbe: burst playing " + std::to_string(burstPlaying) + ", child playing " +
                             std::to_string(childPlaying) + ", state " +
                             (stateName != nullptr ? stateName->ToUtf8() : std::string()) + " matches " +
                             std::to_string(matches);
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::EffectsProbe, SamplesAssembly, "Showcase", "EffectsProbe", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(particles, corvane::kFieldPublic),
                     CORVANE_FIELD(childParticles, corvane::kFieldPublic), CORVANE_FIELD(burst, corvane::kFieldPublic),
                     CORVANE_FIELD(triggerName, corvane::kFieldPublic), CORVANE_FIELD(stateName, corvane::kFieldPublic),
                     CORVANE_METHOD(Fire))
