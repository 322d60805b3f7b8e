/*
 * Start builds one sound definition in memory and Play hands it to GameAudio each time, so Start
 * must have run first: until then definition is null.
 */
#include "Samples/Scripts/ClickSound.h"

#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
void ClickSound::Start()
{
    GameAudio::Initialize();
    definition = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
    // The clip is taken over once, so setting the field after Start does not change what Play
    // uses.
    definition->clip = clip;
    definition->channel = SoundDefinition::kEffect;
}

void ClickSound::Play()
{
    GameAudio::PlaySound(definition);
    // Raised before the log line, so the first call reports 1. It counts calls, not sounds heard.
    ++plays;
    KestrumEngine::Debug::Log(corvane::String::New(("ClickSound: played " + std::to_string(plays)).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::ClickSound, SamplesAssembly, "Showcase", "ClickSound", corvane::kClassPublic,
                     CORVANE_FIELD(clip, corvane::kFieldPublic), CORVANE_FIELD(definition, corvane::kFieldPrivate),
                     CORVANE_FIELD(plays, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Play))
