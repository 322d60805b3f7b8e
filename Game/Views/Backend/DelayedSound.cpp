/*
 * Plays one sound through the shared game audio, either directly or from a coroutine after a wait.
 */
#include "Game/Views/Backend/DelayedSound.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"

namespace
{
corvane::Enumerator PlayAfter(DelayedSound* owner, float delay)
{
    co_yield KestrumEngine::WaitForSeconds::New(delay);
    owner->PlayNow();
}
}

void DelayedSound::Play()
{
    // Only exactly -1 skips the coroutine; a delay of 0.5 waits half a second, scaled by game
    // time.
    if (delay == -1.0f)
        PlayNow();
    else
        StartCoroutine(PlayAfter(this, delay));
}

void DelayedSound::PlayNow()
{
    // Checked at playing time, so a delayed sound also finds the audio ready.
    if (!GameAudio::get_IsInitialized())
        GameAudio::Initialize();
    GameAudio::PlaySound(sound);
}

CORVANE_DEFINE_CLASS(DelayedSound, GameAssembly, "", "DelayedSound", corvane::kClassPublic,
                     CORVANE_FIELD(sound, corvane::kFieldPublic), CORVANE_FIELD(delay, corvane::kFieldPublic),
                     CORVANE_METHOD(Play), CORVANE_METHOD(PlayNow))
