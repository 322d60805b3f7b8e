/*
 * Shows how full the charge meter is on a slider and an animator, but only while one of two stats
 * gives a bonus. RefreshBoost decides that on enabling and at each stats change and keeps the
 * answer in boostShown, which Update checks before it reads the meter. The meter's emptied event
 * sets a trigger on the animator whatever that flag says.
 */
#include "Game/Views/Creatures/Common/ChargeMeterView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/ChargeMeter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "UISystem/Controls/Slider.h"

namespace
{
corvane::String* ChargeMeterText(const char* text)
{
    return corvane::String::New(text);
}
}

void ChargeMeterView::OnEnable()
{
    // The handlers are found by name, so Trigger and RefreshBoost must stay in the method table at
    // the end of the file. They are kept in fields so that OnDisable disconnects the very ones
    // connected here.
    emptiedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Trigger", 0);
    EventSubscription::Connect(ChargeMeter::emptied, emptiedHandler);
    statsHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "RefreshBoost", 0);
    EventSubscription::Connect(PlayerStats::Changed, statsHandler);
    // Stats changes during a disabled spell were not heard, so the flag is worked out afresh.
    RefreshBoost();
}

void ChargeMeterView::OnDisable()
{
    EventSubscription::Disconnect(ChargeMeter::emptied, emptiedHandler);
    EventSubscription::Disconnect(PlayerStats::Changed, statsHandler);
}

void ChargeMeterView::RefreshBoost()
{
    // The view may wake before the game session starts: no progress, no bonus.
    PlayerProgress* progress = Game::progress;
    PlayerStats* stats = progress != nullptr ? progress->get_Stats() : nullptr;
    // Either stat is enough, but it must be above 1: values of 1.0 and 1.0 hide the meter, 1.0 and
    // 1.2 show it.
    boostShown = stats != nullptr && (stats->GetStat(42) > 1.0f || stats->GetStat(43) > 1.0f);
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(ChargeMeterText(kBoostParameter), boostShown);
}

void ChargeMeterView::Update()
{
    if (!boostShown)
        return;
    const float fraction = ChargeMeter::get_Fraction();
    // An exact comparison will do, as it only skips repeats. The last value is kept while the
    // bonus is away, so a fraction that changed meanwhile is written at the first Update after it
    // returns.
    if (fraction == lastShown)
        return;
    if (KestrumEngine::Object::op_Implicit(fillControl))
        fillControl->set_value(fraction);
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetFloat(ChargeMeterText(kFillParameter), fraction);
    lastShown = fraction;
}

void ChargeMeterView::Trigger()
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(ChargeMeterText(kEmptiedTrigger));
}

void ChargeMeterView::ResetTrigger()
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->ResetTrigger(ChargeMeterText(kEmptiedTrigger));
}

CORVANE_DEFINE_CLASS(ChargeMeterView, GameAssembly, "", "ChargeMeterView", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(fillControl, corvane::kFieldPublic),
                     CORVANE_FIELD(lastShown, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(boostShown, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(emptiedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(statsHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update),
                     CORVANE_METHOD(RefreshBoost), CORVANE_METHOD(Trigger), CORVANE_METHOD(ResetTrigger))
