/*
 * Shows the active content's remaining time and marks time gained. Refresh runs every frame and on
 * content changes, reading the timer anew through ReadContent. A gain takes two steps: OnGain
 * stores the amount with the timer's state at that moment, and the next Refresh draws it once and
 * clears it. Tap and burst events bypass this and only fire animator triggers.
 */
#include "Game/Views/Creatures/Hud/ContentTimerBar.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Controls/Slider.h"

#include <algorithm>
#include <cmath>

bool ContentTimerBar::ReadContent(double& total, double& used)
{
    Encounter* content = ActiveContent::get_Instance()->Query();
    EncounterTimer* timer = content != nullptr ? content->get_Timer() : nullptr;
    if (timer == nullptr)
        return false;
    total = timer->get_Duration();
    used = total * (1.0 - timer->GetFraction());
    return true;
}

void ContentTimerBar::Awake()
{
    pulseTrigger = KestrumEngine::Animator::StringToHash(corvane::String::New(kPulseTriggerName));
    altTrigger = KestrumEngine::Animator::StringToHash(corvane::String::New(kAltTriggerName));
    gainTrigger = KestrumEngine::Animator::StringToHash(corvane::String::New(kGainTriggerName));
}

void ContentTimerBar::OnEnable()
{
    SetFill(0.0f);
    const corvane::Class& action = corvane::ClassOf<System::Action>();
    // Kept in fields because OnDisable must disconnect the same delegates that were connected
    // here.
    gainHandler = EventSubscription::HandlerOf(corvane::ClassOf<TapAmountEvent>(), this, "OnGain", 1);
    contentHandler = EventSubscription::HandlerOf(action, this, "Refresh", 0);
    criticalHandler = EventSubscription::HandlerOf(action, this, "OnCriticalHit", 0);
    damageHandler = EventSubscription::HandlerOf(corvane::ClassOf<TapHitEvent>(), this, "OnTapDamage", 1);
    burstHandler = EventSubscription::HandlerOf(action, this, "OnBurstStarted", 0);
    EventSubscription::Connect(TapModel::BoostReleased, gainHandler);
    EventSubscription::Connect(ActiveContent::ContentChanged, contentHandler);
    EventSubscription::Connect(TapModel::CriticalHit, criticalHandler);
    EventSubscription::Connect(TapModel::TapDamage, damageHandler);
    EventSubscription::Connect(TapModel::BurstStarted, burstHandler);
}

void ContentTimerBar::OnDisable()
{
    EventSubscription::Disconnect(TapModel::BoostReleased, gainHandler);
    EventSubscription::Disconnect(ActiveContent::ContentChanged, contentHandler);
    EventSubscription::Disconnect(TapModel::CriticalHit, criticalHandler);
    EventSubscription::Disconnect(TapModel::TapDamage, damageHandler);
    EventSubscription::Disconnect(TapModel::BurstStarted, burstHandler);
}

void ContentTimerBar::SetFill(float value)
{
    // Compared with the slider's own value, so small steps add up: from 0.500, a target of 0.497
    // is skipped but 0.494 is set.
    if (KestrumEngine::Object::op_Implicit(slider) && std::fabs(value - slider->get_value()) > kFillTolerance)
        slider->set_value(value);
}

void ContentTimerBar::Refresh()
{
    double total = 0.0;
    double used = 0.0;
    // The test for a positive total guards the division below.
    if (ReadContent(total, used) && total > 0.0)
    {
        const float fill = 1.0f - static_cast<float>(used / total);
        SetFill(fill);
        ShowGain(hasPendingGain, pendingGain, pendingValue, fill, total);
    }
    else
    {
        // Without timed content the bar is full, and a waiting gain is measured against the total
        // saved when it arrived. If that was untimed too, the total is 0 and ShowGain does
        // nothing.
        SetFill(1.0f);
        ShowGain(hasPendingGain, pendingGain, pendingValue, 1.0f, pendingTotal);
    }
    // Cleared on both paths, so a gain plays once and not on every frame.
    hasPendingGain = false;
}

// A second gain before the next Refresh replaces the first; amounts are not summed.
void ContentTimerBar::OnGain(double amount)
{
    hasPendingGain = true;
    pendingGain = amount;
    double total = 0.0;
    double used = 0.0;
    const bool timed = ReadContent(total, used);
    pendingTotal = timed ? total : 0.0;
    pendingValue = timed ? used : 0.0;
}

void ContentTimerBar::ShowGain(bool hasGain, double amount, double value, float fill, double total)
{
    // Written as a negated comparison so that a NaN total is turned away as well.
    if (!hasGain || !(total > 0.0))
        return;
    // No more can be won back than had been used.
    const double gained = std::min(amount, value);
    // The gain as a share of the filled part, not of the whole bar. With total 30, used 10, amount
    // 6 and fill 0.8, it is 6 / 30 / 0.8 = 0.25, which puts the marker's left anchor at 0.75. An
    // empty bar gives 0 and so the minimum marker, anchored at 0.98.
    const double share = fill > 0.0f ? (gained / total) / fill : 0.0;
    const double marker = std::max(std::clamp(share, 0.0, 1.0), kMinimumMarker);
    if (KestrumEngine::Object::op_Implicit(gainMarker))
        gainMarker->set_anchorMin(KestrumEngine::Vector2(static_cast<float>(1.0 - marker), 0.0f));
    // Plays even when no marker is assigned.
    Play(gainTrigger);
}

void ContentTimerBar::Play(int32_t trigger)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(trigger);
}

// The handler names passed as strings in OnEnable appear here too and must change together with
// the methods.
CORVANE_DEFINE_CLASS(
    ContentTimerBar, GameAssembly, "", "ContentTimerBar", corvane::kClassPublic,
    CORVANE_FIELD(slider, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
    CORVANE_FIELD(gainMarker, corvane::kFieldPublic), CORVANE_FIELD(pulseTrigger, corvane::kFieldPrivate),
    CORVANE_FIELD(altTrigger, corvane::kFieldPrivate), CORVANE_FIELD(gainTrigger, corvane::kFieldPrivate),
    CORVANE_FIELD(hasPendingGain, corvane::kFieldPrivate), CORVANE_FIELD(pendingGain, corvane::kFieldPrivate),
    CORVANE_FIELD(pendingTotal, corvane::kFieldPrivate), CORVANE_FIELD(pendingValue, corvane::kFieldPrivate),
    CORVANE_FIELD(gainHandler, corvane::kFieldPrivate), CORVANE_FIELD(contentHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(criticalHandler, corvane::kFieldPrivate), CORVANE_FIELD(damageHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(burstHandler, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable),
    CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(SetFill), CORVANE_METHOD(Refresh),
    CORVANE_METHOD(OnGain), CORVANE_METHOD(OnCriticalHit), CORVANE_METHOD(OnTapDamage), CORVANE_METHOD(OnBurstStarted))
