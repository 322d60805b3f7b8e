/*
 * Turns play and stop calls into requests in one shared recording. PlaySound filters out what must
 * not sound, makes the service component if there is none, and hands over to Record, which
 * StopSound also uses. The state is static, so the recording and the sound switch do not depend on
 * the component being alive.
 */
#include "Game/Presentation/GameAudio.h"

#include "Game/GameAssembly.h"
#include "Game/Presentation/GameAudioRecording.h"
#include "Game/Presentation/SoundDefinition.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

bool GameAudio::get_IsInitialized()
{
    return KestrumEngine::Object::op_Implicit(s_Instance);
}

void GameAudio::Initialize()
{
    // A destroyed instance counts as none, so a later call makes a new host object and component.
    if (get_IsInitialized())
        return;
    auto* host = KestrumEngine::GameObject::New(corvane::String::New(kGameObjectName));
    s_Instance = host->AddComponent<GameAudio>();
    KestrumEngine::Object::DontDestroyOnLoad(host);
}

GameAudioRecording* GameAudio::get_Recording()
{
    if (s_Recording == nullptr)
        s_Recording = GameAudioRecording::New();
    return s_Recording;
}

void GameAudio::PlaySound(SoundDefinition* definition)
{
    // The definition is tested first because the second test reads its clip.
    if (!KestrumEngine::Object::op_Implicit(definition) || !KestrumEngine::Object::op_Implicit(definition->clip) ||
        !s_SoundOn)
        return;
    if (!get_IsInitialized())
        Initialize();
    Record(definition, definition->volume, false);
}

void GameAudio::StopSound(SoundDefinition* definition)
{
    // Unlike PlaySound, this neither looks at the sound switch nor makes the service, so a stop is
    // recorded even while sound is off.
    if (!KestrumEngine::Object::op_Implicit(definition))
        return;
    Record(definition, definition->volume, true);
}

void GameAudio::Record(SoundDefinition* definition, float volume, bool stop)
{
    // The flag is static and is not reset here, so the message is logged for the first request and
    // not for later ones.
    if (!s_NoOutputReported)
    {
        s_NoOutputReported = true;
        KestrumEngine::Debug::Log(corvane::String::New(kNoOutputMessage));
    }
    get_Recording()->Add(
        GameAudioRequest::New(definition, volume, stop, KestrumEngine::Time::get_realtimeSinceStartup()));
}

CORVANE_DEFINE_CLASS(GameAudio, GameAssembly, "", "GameAudio", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Recording, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_SoundOn, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_NoOutputReported, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_IsInitialized), CORVANE_METHOD(Initialize), CORVANE_METHOD(PlaySound),
                     CORVANE_METHOD(StopSound), CORVANE_METHOD(get_SoundOn), CORVANE_METHOD(set_SoundOn),
                     CORVANE_METHOD(get_Recording))
