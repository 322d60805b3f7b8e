/*
 * Passes its assigned sounds to GameAudio, either the single one or one chosen by index.
 */
#include "Game/Views/TapLoop/SoundTrigger.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Presentation/GameAudio.h"

void SoundTrigger::Play()
{
    if (Object::op_Implicit(Sound))
        GameAudio::PlaySound(Sound);
}

void SoundTrigger::PlayAt(int32_t index)
{
    // The sign and the null list are tested before the length is read; a list of three accepts 0
    // to 2.
    if (index >= 0 && Sounds != nullptr && index < Sounds->get_Length())
        GameAudio::PlaySound((*Sounds)[index]);
}

CORVANE_DEFINE_CLASS(SoundTrigger, GameAssembly, "", "SoundTrigger", corvane::kClassPublic,
                     CORVANE_FIELD(Sound, corvane::kFieldPublic), CORVANE_FIELD(Sounds, corvane::kFieldPublic),
                     CORVANE_METHOD(Play), CORVANE_METHOD(PlayAt))
