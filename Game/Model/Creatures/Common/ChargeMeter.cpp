/*
 * Keeps one static charge value and moves it in response to game events. Initialize clears the
 * state and connects the handlers; from then on ticks arrive in Add, collected earnings in Fill,
 * and taps and started modifiers may lead to Reset. StatFactor reads the result and changes
 * nothing. The handlers are kept in static fields so that Unsubscribe can remove exactly what was
 * connected.
 */
#include "Game/Model/Creatures/Common/ChargeMeter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Math/Mathf.h"

namespace
{
System::MulticastDelegate* ChargeMeterHandler(const corvane::Class& eventClass, const char* method, int arguments)
{
    // The method is found by name and argument count and the result is dereferenced at once, so
    // both must match a method registered at the end of the file.
    return System::MulticastDelegate::New(eventClass, nullptr,
                                          *corvane::ClassOf<ChargeMeter>().FindMethod(method, arguments));
}
}

float ChargeMeter::get_Fraction()
{
    // Add does not cap value, so it can pass 15: 15.5 / 15 is about 1.03 and is clamped to 1.
    return KestrumEngine::Mathf::Clamp01(value / kFullValue);
}

void ChargeMeter::Add(float amount)
{
    // The state is taken before the change so that filled is raised only on the step to full:
    // going from 14.5 to 15.5 raises it, going on to 16.5 does not.
    const bool wasFull = get_IsFull();
    value += amount;
    if (get_IsFull() && !wasFull && filled != nullptr)
        filled->Invoke();
}

void ChargeMeter::Fill(CollectedEarnings*)
{
    const bool wasFull = get_IsFull();
    value = kFullValue;
    if (!wasFull && filled != nullptr)
        filled->Invoke();
}

void ChargeMeter::Reset()
{
    value = 0.0f;
    if (emptied != nullptr)
        emptied->Invoke();
}

void ChargeMeter::OnTap(TapHit*)
{
    const System::DateTime now = System::DateTime::get_UtcNow();
    const System::TimeSpan elapsed = now - lastTapTime;
    // Stored for every tap, quick or not, so each tap is measured against the one just before it.
    // Taps at 0, 1.5 and 3 seconds empty the meter twice; a gap of exactly 2 seconds leaves it
    // alone.
    lastTapTime = now;
    if (elapsed.get_TotalSeconds() < kQuickTapSeconds)
        Reset();
}

float ChargeMeter::StatFactor(int32_t statId, PlayerStats* stats)
{
    // Stats 43 and 42 fail this test themselves, so asking for their factor gives 1 and reads no
    // further stat.
    if ((statId != 8 && statId != 40) || stats == nullptr || !get_IsFull())
        return 1.0f;
    return stats->GetStat(statId == 8 ? 43 : 42);
}

void ChargeMeter::Initialize()
{
    value = 0.0f;
    // The earliest possible date makes the first tap's gap huge, so it cannot count as quick.
    lastTapTime = System::DateTime::get_MinValue();
    // Works from the stored handlers, so it has to run before they are replaced below.
    Unsubscribe();
    SubscribeTapEvents();
    tickHandler = ChargeMeterHandler(corvane::ClassOf<GameClockTick>(), "Add", 1);
    EventSubscription::Connect(SessionClock::Ticked, tickHandler);
    collectedHandler = ChargeMeterHandler(corvane::ClassOf<EarningsCollectedHandler>(), "Fill", 1);
    EventSubscription::Connect(OfflineEarnings::Collected, collectedHandler);
}

void ChargeMeter::SubscribeTapEvents()
{
    tapHandler = ChargeMeterHandler(corvane::ClassOf<TapHitEvent>(), "OnTap", 1);
    EventSubscription::Connect(TapModel::TapDamage, tapHandler);
    // Unlike the other handlers, this one is made once and reused.
    if (modifierHandler == nullptr)
        modifierHandler = ChargeMeterHandler(corvane::ClassOf<StatModifierStarted>(), "OnModifierStarted", 1);
    // Combine returns a new delegate, so the result must be stored back. It also adds a handler
    // that is already there a second time, which is why Initialize unsubscribes first.
    StatModifier::Started =
        static_cast<StatModifierStarted*>(System::MulticastDelegate::Combine(StatModifier::Started, modifierHandler));
}

void ChargeMeter::Unsubscribe()
{
    EventSubscription::Disconnect(SessionClock::Ticked, tickHandler);
    EventSubscription::Disconnect(OfflineEarnings::Collected, collectedHandler);
    EventSubscription::Disconnect(TapModel::TapDamage, tapHandler);
    EventSubscription::Disconnect(StatModifier::Started, modifierHandler);
}

// Add, Fill, OnTap and OnModifierStarted are looked up by these names; renaming one means changing
// the string passed to ChargeMeterHandler as well.
CORVANE_DEFINE_CLASS(
    ChargeMeter, GameAssembly, "", "ChargeMeter", corvane::kClassPublic | corvane::kClassSealed,
    CORVANE_STATIC_FIELD(filled, corvane::kFieldPublic), CORVANE_STATIC_FIELD(emptied, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(lastTapTime, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(value, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(tickHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(tapHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(modifierHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(collectedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Add), CORVANE_METHOD(Fill),
    CORVANE_METHOD(Reset), CORVANE_METHOD(OnTap), CORVANE_METHOD(OnModifierStarted))
