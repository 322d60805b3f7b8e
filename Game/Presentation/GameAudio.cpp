#include "Game/Presentation/GameAudio.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"

bool GameAudio::get_IsInitialized()
{
    return KestrumEngine::Object::op_Implicit(s_Instance);
}

void GameAudio::Initialize()
{
    if (get_IsInitialized())
        return;
    auto* host = KestrumEngine::GameObject::New(corvane::String::New(kGameObjectName));
    s_Instance = host->AddComponent<GameAudio>();
    KestrumEngine::Object::DontDestroyOnLoad(host);
}

CORVANE_DEFINE_CLASS(GameAudio, GameAssembly, "", "GameAudio", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_IsInitialized),
                     CORVANE_METHOD(Initialize))
