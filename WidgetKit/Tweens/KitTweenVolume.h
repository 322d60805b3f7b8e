#pragma once

#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class AudioSource;
class GameObject;
}

// Tweens the volume of the object's audio source, which plays only while it can be heard.
class KitTweenVolume : public KitTweener
{
    CORVANE_CLASS(KitTweenVolume, KitTweener)

    static constexpr char kNoSourceError[] = "A volume tween needs an audio source on its object";
    // Below this the source is switched off rather than left playing unheard.
    static constexpr float kAudibleVolume = 0.01f;

    // Starts from the current volume even with no duration: the fade runs from its first step.
    static KitTweenVolume* Begin(KestrumEngine::GameObject* target, float duration, float volume);
    // 0 and no write without a source.
    float get_value();
    void set_value(float volume);
    void ApplyProgress(float factor, bool finished) override;
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }

    float startValue = 1.0f;
    float endValue = 1.0f;
    KestrumEngine::AudioSource* tweenedSource = nullptr;

private:
    // The object's source; without one the tween reports it and stops.
    KestrumEngine::AudioSource* Source();
};
