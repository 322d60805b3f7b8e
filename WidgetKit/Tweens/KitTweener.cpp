/*
 * Advances a progress value over time and hands its shaped form to a subclass. Update waits out
 * the delay, adds rate times delta, then wraps, reflects or ends the run according to the repeat
 * mode. Sample turns the progress into the eased value and calls ApplyProgress. A run that ends is
 * disabled first and then reported through NotifyFinished. The sign of rate holds the direction,
 * so code that sets a direction first calls get_rate to bring the magnitude in line with length.
 */
#include "WidgetKit/Tweens/KitTweener.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::AnimationCurve;
using KestrumEngine::Keyframe;
using KestrumEngine::Mathf;
using KestrumEngine::Time;

namespace
{
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// The rate of a tween without length: it completes in its first update.
constexpr float kInstantRate = 1000.0f;
}

// Recomputes only when length differs from cachedLength, and keeps the sign: a length of 0.5 gives
// 2, or -2 while playing backward. A zero or negative length gets kInstantRate. The initial
// cachedLength of 0 and rate of 1000 already agree with each other.
float KitTweener::get_rate()
{
    if (cachedLength != length)
    {
        cachedLength = length;
        const float magnitude = length > 0.0f ? Mathf::Abs(1.0f / length) : kInstantRate;
        rate = rate < 0.0f ? -magnitude : magnitude;
    }
    return rate;
}

AnimationCurve* KitTweener::NewStraightCurve()
{
    // The slopes between the keys, out of the first and into the second, are both 1, which makes
    // the segment straight.
    auto* keys = corvane::Array<Keyframe>::New(2);
    (*keys)[0] = Keyframe{0.0f, 0.0f, 0.0f, 1.0f};
    (*keys)[1] = Keyframe{1.0f, 1.0f, 1.0f, 0.0f};
    return AnimationCurve::New(keys);
}

// Easing, delay, clock, group and finishedCallbacks are not reset, so a reused tween keeps them.
void KitTweener::ResetForBegin(float duration)
{
    started = false;
    // Must precede get_rate below, which derives the rate from it: 0.25 gives 4 per second.
    length = duration;
    progress = 0.0f;
    // Always forward, whatever the direction the tween last played in.
    rate = Mathf::Abs(get_rate());
    repeatMode = 0;
    shapeCurve = NewStraightCurve();
    legacyReceiver = nullptr;
    legacyFinishMessage = nullptr;
}

// Only stores the value; the property changes at the next Update or Sample.
void KitTweener::set_progress(float value)
{
    progress = Mathf::Saturate(value);
}

int32_t KitTweener::CurrentDirection()
{
    return get_rate() < 0.0f ? -1 : 1;
}

void KitTweener::PlayTowards(bool forward)
{
    const float magnitude = Mathf::Abs(get_rate());
    rate = forward ? magnitude : -magnitude;
    set_enabled(true);
    // Once past the delay, a play-once tween already at its far end completes here as soon as the
    // clock has a nonzero delta, and is disabled again.
    Update();
}

// Neither enables nor disables the tween, and samples with finished false, so no callback runs.
void KitTweener::RewindToStart()
{
    started = false;
    progress = get_rate() < 0.0f ? 1.0f : 0.0f;
    Sample(progress, false);
}

// The progress decides the direction, not the present sign: above 0 the tween plays backward, at 0
// forward. The first step waits for the next Update.
void KitTweener::FlipDirection()
{
    const float magnitude = Mathf::Abs(get_rate());
    rate = progress > 0.0f ? -magnitude : magnitude;
    set_enabled(true);
}

// Four parabolas that meet near 1, with low points of 0.75, 0.9375 and 0.984375 between the
// joints. For example, 0.5 falls in the second and gives about 0.766.
float KitTweener::BounceCurve(float x)
{
    if (x < 0.363636f)
        return 7.5625f * x * x;
    if (x < 0.727272f)
        return 7.5625f * (x - 0.545454f) * (x - 0.545454f) + 0.75f;
    if (x < 0.90909f)
        return 7.5625f * (x - 0.818181f) * (x - 0.818181f) + 0.9375f;
    return 7.5625f * (x - 0.9545454f) * (x - 0.9545454f) + 0.984375f;
}

// Leaves progress unchanged, so any value can be previewed without moving the run.
void KitTweener::Sample(float value, bool finished)
{
    float v = Mathf::Saturate(value);
    switch (easing)
    {
    case 1:
        // 0.5 gives about 0.293, and squared about 0.086.
        v = 1.0f - Mathf::Sin(kHalfPi * (1.0f - v));
        if (sharperEasing)
            v *= v;
        break;
    case 2:
        // 0.5 gives about 0.707, and about 0.914 when sharper.
        v = Mathf::Sin(kHalfPi * v);
        if (sharperEasing)
            v = 1.0f - (1.0f - v) * (1.0f - v);
        break;
    case 3:
        v -= Mathf::Sin(kTwoPi * v) / kTwoPi;
        if (sharperEasing)
        {
            // Maps v to -1..1 so that both halves bend alike around the middle: 0.25 is about
            // 0.091 after the sine and about 0.017 after this.
            const float t = v * 2.0f - 1.0f;
            const float bent = 1.0f - (1.0f - Mathf::Abs(t)) * (1.0f - Mathf::Abs(t));
            v = Mathf::Sign(t) * bent * 0.5f + 0.5f;
        }
        break;
    // Here the bounces fall near progress 1. Case 5 turns the curve about its centre, which puts
    // them near 0: at 0.5 the two give about 0.766 and 0.234.
    case 4: v = BounceCurve(v); break;
    case 5: v = 1.0f - BounceCurve(1.0f - v); break;
    default: break;
    }
    // The result is not clamped again, so a curve rising above 1 passes a value above 1 to
    // ApplyProgress.
    if (shapeCurve != nullptr)
        v = shapeCurve->Evaluate(v);
    ApplyProgress(v, finished);
}

void KitTweener::Update()
{
    const float delta = unscaledTime ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
    const float now = unscaledTime ? Time::get_unscaledTime() : Time::get_time();
    if (!started)
    {
        started = true;
        // OnDisable clears started, so the delay is counted anew after the tween was disabled.
        startTime = now + startDelay;
    }
    if (now < startTime)
        return;
    progress += get_rate() * delta;
    if (repeatMode == 1)
    {
        // 1.25 becomes 0.25, while exactly 1 is still sampled as the end.
        if (progress > 1.0f)
            progress -= Mathf::Floor(progress);
    }
    else if (repeatMode == 2)
    {
        if (progress > 1.0f)
        {
            // Reflects the overshoot: 1.25 becomes 0.75 and the direction turns. Below 0, -0.25
            // becomes 0.25.
            progress = 1.0f - (progress - Mathf::Floor(progress));
            rate = -rate;
        }
        else if (progress < 0.0f)
        {
            progress = -progress;
            progress -= Mathf::Floor(progress);
            rate = -rate;
        }
    }
    // Play-once progress of exactly 0 or 1 still counts as running; the run completes in the
    // update that passes the end. A length of 0 goes straight to completion.
    if (repeatMode == 1 || repeatMode == 2 || (length != 0.0f && progress >= 0.0f && progress <= 1.0f))
    {
        Sample(progress, false);
        return;
    }
    progress = Mathf::Saturate(progress);
    Sample(progress, true);
    // Disabled before the callbacks run, so a callback can enable the tween again and it stays
    // enabled.
    if (length == 0.0f || (progress == 1.0f && rate > 0.0f) || (progress == 0.0f && rate < 0.0f))
        set_enabled(false);
    NotifyFinished();
}

void KitTweener::SetFinishedCallback(EventDelegate::Callback* callback)
{
    EventDelegate::Set(finishedCallbacks, callback);
}

void KitTweener::SetFinishedCallback(EventDelegate* entry)
{
    finishedCallbacks->Clear();
    EventDelegate::Add(finishedCallbacks, entry);
}

void KitTweener::AddFinishedCallback(EventDelegate::Callback* callback)
{
    EventDelegate::Add(finishedCallbacks, callback);
}

// Hands on the entry's own one-shot flag; a null entry is passed with false.
void KitTweener::AddFinishedCallback(EventDelegate* entry)
{
    EventDelegate::Add(finishedCallbacks, entry, entry != nullptr && entry->removeAfterCall);
}

void KitTweener::RemoveFinishedCallback(EventDelegate* entry)
{
    // During a completion the entries sit in finishingCopy and finishedCallbacks is a fresh list,
    // so both are searched.
    EventDelegate::Erase(finishedCallbacks, entry);
    if (finishingCopy != nullptr)
        EventDelegate::Erase(finishingCopy, entry);
}

void KitTweener::NotifyFinished()
{
    // A completion inside another tween's completion notifies nobody.
    if (finishing != nullptr)
        return;
    // The guard is static and so shared by all tweens, not just this one.
    finishing = this;
    if (finishedCallbacks != nullptr)
    {
        // Swapping the lists keeps callbacks added during the run out of the list being called.
        // Afterwards the entries that are not one-shot are added to the fresh list.
        finishingCopy = finishedCallbacks;
        finishedCallbacks = EventDelegate::List::New();
        EventDelegate::CallAll(finishingCopy);
        for (int32_t i = 0; i < finishingCopy->get_Count(); ++i)
        {
            EventDelegate* entry = finishingCopy->get_Item(i);
            if (entry != nullptr && !entry->removeAfterCall)
                EventDelegate::Add(finishedCallbacks, entry, false);
        }
        finishingCopy = nullptr;
    }
    // Sent after the callback list has run, so a callback can still change or clear the receiver.
    if (KitAlive(legacyReceiver) && legacyFinishMessage != nullptr && legacyFinishMessage->GetLength() > 0)
        legacyReceiver->SendMessage(legacyFinishMessage, this, KestrumEngine::SendMessageOptions::DontRequireReceiver);
    finishing = nullptr;
}

CORVANE_DEFINE_CLASS(
    KitTweener, WidgetKitAssembly, "", "KitTweener", corvane::kClassPublic | corvane::kClassAbstract,
    CORVANE_FIELD(easing, corvane::kFieldPublic), CORVANE_FIELD(repeatMode, corvane::kFieldPublic),
    CORVANE_FIELD(shapeCurve, corvane::kFieldPublic), CORVANE_FIELD(unscaledTime, corvane::kFieldPublic),
    CORVANE_FIELD(startDelay, corvane::kFieldPublic), CORVANE_FIELD(length, corvane::kFieldPublic),
    CORVANE_FIELD(sharperEasing, corvane::kFieldPublic), CORVANE_FIELD(groupId, corvane::kFieldPublic),
    CORVANE_FIELD(finishedCallbacks, corvane::kFieldPublic), CORVANE_FIELD(legacyReceiver, corvane::kFieldPublic),
    CORVANE_FIELD(legacyFinishMessage, corvane::kFieldPublic), CORVANE_METHOD(Update, corvane::kMethodPrivate),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(PlayForward), CORVANE_METHOD(PlayBackward),
    CORVANE_METHOD_NAMED("AddFinishedCallback",
                         static_cast<void (KitTweener::*)(EventDelegate::Callback*)>(&KitTweener::AddFinishedCallback)),
    CORVANE_METHOD_NAMED("AddFinishedCallback",
                         static_cast<void (KitTweener::*)(EventDelegate*)>(&KitTweener::AddFinishedCallback)),
    CORVANE_METHOD(ApplyProgress), CORVANE_METHOD(BounceCurve), CORVANE_METHOD(RemoveFinishedCallback),
    CORVANE_METHOD(RewindToStart), CORVANE_METHOD(Sample),
    CORVANE_METHOD_NAMED("SetFinishedCallback",
                         static_cast<void (KitTweener::*)(EventDelegate::Callback*)>(&KitTweener::SetFinishedCallback)),
    CORVANE_METHOD_NAMED("SetFinishedCallback",
                         static_cast<void (KitTweener::*)(EventDelegate*)>(&KitTweener::SetFinishedCallback)),
    CORVANE_METHOD(get_progress), CORVANE_METHOD(get_rate), CORVANE_METHOD(set_progress))
