/*
 * Plays sounds tied to world objects when their position falls inside a part of the camera's view.
 * ScreenSoundSet plays a chosen sound on request and AmbientSound a random one on its own timer;
 * both pass position and rectangle to the one shared OnScreenSoundPlayer, which does the test and
 * hands the sound to GameAudio. Its answer, played or not, sets how long AmbientSound waits before
 * the next try.
 */
#include "Game/Views/Scenes/WorldMap/OnScreenSounds.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Object;

OnScreenSoundPlayer* OnScreenSoundPlayer::get_Instance()
{
    // This check also fails for a destroyed object, so a dead instance is replaced by a new one.
    if (!Object::op_Implicit(instance))
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New(kObjectName));
        instance = host->AddComponent<OnScreenSoundPlayer>();
    }
    return instance;
}

// A second player removes its whole game object and leaves the static instance alone. The
// comparison with this keeps the registered player from removing itself.
void OnScreenSoundPlayer::Awake()
{
    if (Object::op_Implicit(instance) && instance != this)
    {
        Object::DestroyImmediate(get_gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(get_gameObject());
    mainCamera = KestrumEngine::Camera::get_main();
}

bool OnScreenSoundPlayer::PlayIfVisible(SoundDefinition* sound, KestrumEngine::Vector3 position,
                                        KestrumEngine::Rect rect)
{
    if (!Object::op_Implicit(mainCamera))
        return false;
    const KestrumEngine::Vector3 v = mainCamera->WorldToViewportPoint(position);
    // A point behind the camera can still have x and y inside the rectangle, so depth is tested
    // first. Written as a negation, the test also refuses a depth that is not a number.
    if (!(v.z > 0.0f))
        return false;
    // With the default rectangle, 0 to 1 across and 0 to 0.7 up, a point at (0.5, 0.6) plays and
    // one at (0.5, 0.8) does not.
    if (!(rect.get_xMin() <= v.x && v.x <= rect.get_xMax() && rect.get_yMin() <= v.y && v.y <= rect.get_yMax()))
        return false;
    GameAudio::PlaySound(sound);
    return true;
}

void ScreenSoundSet::Play(int32_t index)
{
    if (sounds == nullptr || index < 0 || index >= sounds->get_Length())
        return;
    // Fetched only when unset, so a transform assigned to the public field decides the position
    // instead of this object's own.
    if (!Object::op_Implicit(cachedTransform))
        cachedTransform = get_transform();
    OnScreenSoundPlayer* player = OnScreenSoundPlayer::get_Instance();
    const KestrumEngine::Rect rect = useCustomRect ? customRect : player->defaultRect;
    // The result is dropped: a request made off screen is lost, not played later.
    player->PlayIfVisible(sounds->UncheckedAt(static_cast<size_t>(index)), cachedTransform->get_position(), rect);
}

void AmbientSound::Awake()
{
    cachedTransform = get_transform();
}

void AmbientSound::Update()
{
    // The frame that uses up the timer only counts: from 0.01 with a step of 0.02 it goes to
    // -0.01, and the next update tries a sound.
    if (timer > 0.0f)
    {
        timer -= KestrumEngine::Time::get_deltaTime();
        return;
    }
    // Without sounds there is nothing to pick: the emitter waits as if it had been off screen.
    if (sounds == nullptr || sounds->get_Length() == 0)
    {
        timer = retryInterval;
        return;
    }
    // The upper bound is exclusive, so three sounds give 0 to 2. Each retry picks anew and may
    // choose another sound.
    const int32_t i = KestrumEngine::Random::Range(0, sounds->get_Length());
    OnScreenSoundPlayer* player = OnScreenSoundPlayer::get_Instance();
    const bool played =
        player->PlayIfVisible(sounds->UncheckedAt(static_cast<size_t>(i)), cachedTransform->get_position(),
                              useCustomRect ? customRect : player->defaultRect);
    timer = played ? playedInterval : retryInterval;
}

CORVANE_DEFINE_CLASS(OnScreenSoundPlayer, GameAssembly, "", "OnScreenSoundPlayer", corvane::kClassPublic,
                     CORVANE_FIELD(defaultRect, corvane::kFieldPublic),
                     CORVANE_FIELD(mainCamera, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(Awake))
CORVANE_DEFINE_CLASS(ScreenSoundSet, GameAssembly, "", "ScreenSoundSet", corvane::kClassPublic,
                     CORVANE_FIELD(sounds, corvane::kFieldPublic),
                     CORVANE_FIELD(cachedTransform, corvane::kFieldPublic),
                     CORVANE_FIELD(useCustomRect, corvane::kFieldPublic),
                     CORVANE_FIELD(customRect, corvane::kFieldPublic), CORVANE_METHOD(Play))
CORVANE_DEFINE_CLASS(AmbientSound, GameAssembly, "", "AmbientSound", corvane::kClassPublic,
                     CORVANE_FIELD(sounds, corvane::kFieldPublic), CORVANE_FIELD(initialDelay, corvane::kFieldPublic),
                     CORVANE_FIELD(playedInterval, corvane::kFieldPublic),
                     CORVANE_FIELD(retryInterval, corvane::kFieldPublic),
                     CORVANE_FIELD(useCustomRect, corvane::kFieldPublic),
                     CORVANE_FIELD(customRect, corvane::kFieldPublic), CORVANE_FIELD(timer, corvane::kFieldPrivate),
                     CORVANE_FIELD(cachedTransform, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(Update), CORVANE_METHOD(RestartPlayedInterval),
                     CORVANE_METHOD(RestartRetryInterval))
