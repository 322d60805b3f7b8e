/*
 * Counts its own updates and on a single one of them logs whether the particle system is playing,
 * or an error if there is none.
 */
#include "Samples/Scripts/ParticleFrameProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Particles/ParticleSystem.h"

#include <string>

namespace Showcase
{
void ParticleFrameProbe::Update()
{
    // The count rises before the test, so the first update is number 1 and a reportFrame of 60
    // reports on the 60th. Testing for equality, not for "at least", keeps it to one line.
    if (++m_Frames != reportFrame)
        return;
    if (!KestrumEngine::Object::op_Implicit(particles))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("ParticleFrameProbe: the particle system is missing"));
        return;
    }
    const std::string line = "ParticleFrameProbe: frame " + std::to_string(m_Frames) + ", playing " +
                             std::to_string(particles->get_isPlaying() ? 1 : 0);
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::ParticleFrameProbe, SamplesAssembly, "Showcase", "ParticleFrameProbe",
                     corvane::kClassPublic, CORVANE_FIELD(particles, corvane::kFieldPublic),
                     CORVANE_FIELD(reportFrame, corvane::kFieldPublic), CORVANE_FIELD(m_Frames, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update))
