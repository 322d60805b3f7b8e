/*
 * Destroys the sound service's game object while s_Instance still leads to it, then clears both
 * statics, which would otherwise outlive the test.
 */
#include "Tests/Support/GameAudioTestSupport.h"

#include "Game/Views/Presentation/GameAudio.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace kestrum::test
{
void ForgetGameAudio()
{
    if (GameAudio::get_IsInitialized())
        KestrumEngine::Object::DestroyImmediate(GameAudio::s_Instance->get_gameObject());
    GameAudio::s_Instance = nullptr;
    GameAudio::s_Recording = nullptr;
}
}
