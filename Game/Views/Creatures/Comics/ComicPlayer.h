#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ComicPlayer;
class RenderSettingsSnapshot;
namespace KestrumEngine
{
class Animator;
}

// Takes (the comic player that raised it).
class ComicPlayerEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(ComicPlayerEvent, System::MulticastDelegate)
    void Invoke(ComicPlayer* player);
};

// Plays a story comic as an animator clip: the clip's events stop it at each panel until the
// player taps, let taps speed it up (after the clip allows it, where it must), and finish it, after
// which the object can remove itself after a delay.
class ComicPlayer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ComicPlayer, KestrumEngine::CorvaneBehaviour)

public:
    // What a tap does.
    static constexpr int32_t kTapsContinue = 0;
    static constexpr int32_t kTapsSpeedUp = 1;
    static constexpr int32_t kTapsContinueAndSpeedUp = 2;

    void Start() { Begin(); }
    void OnEnable() { Prepare(); }
    void OnDisable() { StopAllCoroutines(); }
    void Begin();
    void Prepare();
    void Update();

    // The clip's events.
    void PausePanel();
    void NormalSpeed();
    void AllowSpeedUp() { speedUpAllowed = true; }
    void ResetSpeedUp() { speedUpAllowed = !speedUpNeedsPermission; }
    void Finish();

    void Resume();
    void SpeedUp();
    bool get_Paused() { return paused; }
    static bool TouchBeganThisFrame();
    static bool AnyTouch();

    static inline ComicPlayerEvent* Started = nullptr;
    static inline ComicPlayerEvent* Finished = nullptr;
    static inline ComicPlayerEvent* Paused = nullptr;
    static inline ComicPlayerEvent* Resumed = nullptr;

    KestrumEngine::Animator* animator = nullptr;
    bool destroyOnFinish = true;
    float destroyDelay = 1.0f;
    bool resumeOnTap = true;
    float resumeGuard = 0.1f;
    corvane::String* startState = nullptr;
    float fastSpeed = 10.0f;
    bool speedUpNeedsPermission = false;
    int32_t tapMode = kTapsContinue;
    bool applyLighting = false;
    RenderSettingsSnapshot* lighting = nullptr;
    bool paused = false;
    float resumeTimer = 0.0f;
    bool speedUpAllowed = true;

private:
    bool TapsContinue() const { return tapMode == kTapsContinue || tapMode == kTapsContinueAndSpeedUp; }
    bool TapsSpeedUp(bool pausedNow) const
    {
        return tapMode == kTapsSpeedUp || (tapMode == kTapsContinueAndSpeedUp && !pausedNow);
    }
    corvane::Enumerator DestroyLater();
    static void Raise(ComicPlayerEvent* event, ComicPlayer* player);
};
