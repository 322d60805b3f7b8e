#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SoundDefinition;
namespace KestrumEngine
{
class Camera;
class Transform;
}

// Plays the sounds of world objects only while they are on screen: a world position inside a
// rectangle of the main camera's viewport (border included, in front of the camera) plays its
// sound through the game audio service. One instance survives scene loads.
class OnScreenSoundPlayer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OnScreenSoundPlayer, KestrumEngine::CorvaneBehaviour)

    // Made on first use when none lives.
    static OnScreenSoundPlayer* get_Instance();
    void Awake();
    bool PlayIfVisible(SoundDefinition* sound, KestrumEngine::Vector3 position, KestrumEngine::Rect rect);
    bool PlayIfVisible(SoundDefinition* sound, KestrumEngine::Vector3 position)
    {
        return PlayIfVisible(sound, position, defaultRect);
    }

    static constexpr char kObjectName[] = "On-screen sounds";

    KestrumEngine::Rect defaultRect{0.0f, 0.0f, 1.0f, 0.7f};
    KestrumEngine::Camera* mainCamera = nullptr;

    static inline OnScreenSoundPlayer* instance = nullptr;
};

// One of its sounds on request, while its object is on screen.
class ScreenSoundSet : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScreenSoundSet, KestrumEngine::CorvaneBehaviour)

    void Play(int32_t index);

    corvane::Array<SoundDefinition*>* sounds = nullptr;
    KestrumEngine::Transform* cachedTransform = nullptr;
    bool useCustomRect = false;
    KestrumEngine::Rect customRect{0.0f, 0.0f, 1.0f, 0.7f};
};

// A random one of its sounds at intervals: first after the initial delay, then after the played
// interval when it played, or the retry interval when its object was off screen.
class AmbientSound : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AmbientSound, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void OnEnable() { timer = initialDelay; }
    void Update();
    void RestartPlayedInterval() { timer = playedInterval; }
    void RestartRetryInterval() { timer = retryInterval; }

    corvane::Array<SoundDefinition*>* sounds = nullptr;
    float initialDelay = 5.0f;
    float playedInterval = 30.0f;
    float retryInterval = 1.0f;
    bool useCustomRect = true;
    KestrumEngine::Rect customRect{0.1f, 0.4f, 0.8f, 0.2f};
    float timer = 0.0f;
    KestrumEngine::Transform* cachedTransform = nullptr;
};
