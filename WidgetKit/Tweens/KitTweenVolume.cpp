/*
 * Fades an audio source's volume and switches the source on and off to match. Volume access goes
 * through Source, which caches the component and disables the tween when there is none. Begin
 * reads the start value through it, so a missing source is reported before the first step.
 */
#include "WidgetKit/Tweens/KitTweenVolume.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::AudioSource;

KitTweenVolume* KitTweenVolume::Begin(KestrumEngine::GameObject* target, float duration, float volume)
{
    KitTweenVolume* tween = KitTweener::Begin<KitTweenVolume>(target, duration);
    if (tween == nullptr)
        return nullptr;
    // Without a source this gives 0 and leaves the tween disabled, yet Begin still returns it.
    tween->startValue = tween->get_value();
    tween->endValue = volume;
    return tween;
}

AudioSource* KitTweenVolume::Source()
{
    if (KitAlive(tweenedSource))
        return tweenedSource;
    // Also reached when the cached source was destroyed, so a replacement is picked up.
    tweenedSource = GetComponent<AudioSource>();
    if (KitAlive(tweenedSource))
        return tweenedSource;
    KestrumEngine::Debug::LogError(corvane::String::New(kNoSourceError), this);
    // Disabling ends the updates, which would otherwise log the error on each one.
    set_enabled(false);
    return nullptr;
}

float KitTweenVolume::get_value()
{
    AudioSource* source = Source();
    return source != nullptr ? source->get_volume() : 0.0f;
}

void KitTweenVolume::set_value(float volume)
{
    if (AudioSource* source = Source())
        source->set_volume(volume);
}

void KitTweenVolume::ApplyProgress(float factor, bool)
{
    AudioSource* source = Source();
    if (source == nullptr)
        return;
    source->set_volume(BlendUnclamped(startValue, endValue, factor));
    // The flag is written on every step: fading 1 to 0, factor 0.995 leaves 0.005 and turns the
    // source off, while 0.02 turns it on.
    source->set_enabled(source->get_volume() > kAudibleVolume);
}

CORVANE_DEFINE_CLASS(KitTweenVolume, WidgetKitAssembly, "", "KitTweenVolume", corvane::kClassPublic,
                     corvane::ClassAttributes(
                         corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Tween/Tween Volume")),
                     CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
                     CORVANE_FIELD(tweenedSource, corvane::kFieldPrivate), CORVANE_METHOD(CaptureStart),
                     CORVANE_METHOD(CaptureEnd), CORVANE_METHOD(Begin), CORVANE_METHOD(get_value),
                     CORVANE_METHOD(set_value))
