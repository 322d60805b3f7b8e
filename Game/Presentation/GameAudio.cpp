#include "Game/Presentation/GameAudio.h"

#include "Game/GameAssembly.h"

void GameAudio::Initialize()
{
    if (initialized)
        return;
    initialized = true;
}

CORVANE_DEFINE_CLASS(GameAudio, GameAssembly, "", "GameAudio", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(initialized, corvane::kFieldPrivate), CORVANE_METHOD(Initialize))
