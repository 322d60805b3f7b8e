#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Slider;
class TapHit;
namespace KestrumEngine
{
class Animator;
class RectTransform;
}
namespace System
{
class MulticastDelegate;
}

// The time left of the active timed content as a slider, with the last gain marked as a segment at
// the bar's end; taps and bursts of the tap loop play its animator's triggers.
class ContentTimerBar : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ContentTimerBar, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void OnEnable();
    void OnDisable();
    // The time left shrinks every frame, not only when the content changes: the bar follows it.
    void Update() { Refresh(); }
    // Changes of 0.005 or less leave the slider alone.
    void SetFill(float value);
    void Refresh();
    // The released amount is the gain.
    void OnGain(double amount);
    // Nothing without a gain or a total; the marker never drops below 2 % of the bar.
    void ShowGain(bool hasGain, double amount, double value, float fill, double total);
    void OnCriticalHit() { Play(pulseTrigger); }
    void OnTapDamage(TapHit*) { Play(pulseTrigger); }
    void OnBurstStarted() { Play(altTrigger); }

    // The active content's timer as the bar reads it: false without timed content; the total and
    // the time used of it.
    static bool ReadContent(double& total, double& used);

    static constexpr float kFillTolerance = 0.005f;
    static constexpr double kMinimumMarker = 0.02;
    static constexpr char kPulseTriggerName[] = "Pulse";
    static constexpr char kAltTriggerName[] = "Burst";
    static constexpr char kGainTriggerName[] = "Gain";

    Slider* slider = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::RectTransform* gainMarker = nullptr;
    int32_t pulseTrigger = 0;
    int32_t altTrigger = 0;
    int32_t gainTrigger = 0;
    bool hasPendingGain = false;
    double pendingGain = 0.0;
    double pendingTotal = 0.0;
    double pendingValue = 0.0;

private:
    void Play(int32_t trigger);
    System::MulticastDelegate* gainHandler = nullptr;
    System::MulticastDelegate* contentHandler = nullptr;
    System::MulticastDelegate* criticalHandler = nullptr;
    System::MulticastDelegate* damageHandler = nullptr;
    System::MulticastDelegate* burstHandler = nullptr;
};
