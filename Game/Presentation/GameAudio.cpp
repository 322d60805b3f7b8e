#include "Game/Presentation/GameAudio.h"

#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"

void GameAudio::Initialize()
{
    if (initialized)
        return;
    initialized = true;
    GameLog::Info(corvane::String::New(kInitialized));
}

CORVANE_DEFINE_CLASS(GameAudio, GameAssembly, "", "GameAudio", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(initialized, corvane::kFieldPrivate), CORVANE_METHOD(Initialize))
