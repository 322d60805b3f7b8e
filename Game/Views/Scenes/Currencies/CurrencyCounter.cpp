/*
 * Rolls a displayed number towards the player's balance of one currency and turns it into label
 * text. Tick compares the balance with the value it is heading for, starts a new roll when they
 * differ, and moves the current value along a curve until the time is up. GetText rounds, caps and
 * formats that value, and rebuilds the string only when the rounded number changes. While enabled,
 * the counter also listens for added balances, to announce a new currency; the roll itself relies
 * on polling, not on that event.
 */
#include "Game/Views/Scenes/Currencies/CurrencyCounter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Views/CurrencyAnnouncement.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

// Without progress or balances the target is zero, so a counter shown before they exist starts at
// 0 and rolls up once they appear.
double CurrencyCounter::GetTarget()
{
    PlayerProgress* progress = Game::progress;
    CurrencyBalances* balances = progress != nullptr ? progress->get_CurrencyBalances() : nullptr;
    return balances != nullptr ? balances->GetBalance(currencyId) : 0.0;
}

void CurrencyCounter::ResetValue()
{
    // With all three equal, the next Tick finds no difference and starts no roll.
    current = from = to = GetTarget();
}

void CurrencyCounter::Refresh()
{
    ResetValue();
    // Puts the clock at the end of the roll, so the value stands at its target at once, with no
    // animation.
    elapsedSeconds = durationSeconds;
    ResetFinished();
    Finish();
}

void CurrencyCounter::Tick()
{
    const double target = GetTarget();
    if (target != to)
    {
        // Starts from the value on display, not from the old target: a roll from 100 to 200 that
        // has reached 150 when the balance becomes 300 goes on from 150 without a jump.
        from = current;
        to = target;
        // Read before the override is cleared, so that an override applies to this roll alone.
        durationSeconds = get_Duration();
        elapsedSeconds = 0.0f;
        ClearDurationOverride();
        if (durationSeconds == 0.0f)
            current = to;
        ResetFinished();
    }
    // With a duration of 0.5 and frames of 0.2 the elapsed time goes 0.2, 0.4, 0.6; the last is
    // clamped to a fraction of 1, and the Tick after it finishes the roll.
    if (elapsedSeconds <= durationSeconds)
    {
        elapsedSeconds += KestrumEngine::Time::get_deltaTime();
        // A roll of no length is over at once (and 0 / 0 is no fraction).
        const float t = durationSeconds > 0.0f ? std::clamp(elapsedSeconds / durationSeconds, 0.0f, 1.0f) : 1.0f;
        // The clamp keeps a curve that overshoots from showing more than the target or less than
        // the start.
        const double eased = std::clamp(static_cast<double>(corvane::Required(curve).Evaluate(t)), 0.0, 1.0);
        current = from + (to - from) * eased;
    }
    else if (!get_IsFinished())
    {
        // Set exactly, since the curve need not end at 1 and the interpolation can leave a
        // rounding error.
        current = to;
        Finish();
    }
}

void CurrencyCounter::OnEnable()
{
    ValueLabel::OnEnable();
    if (addedHandler == nullptr)
        addedHandler =
            EventSubscription::HandlerOf(corvane::ClassOf<CurrencyBalanceAdded>(), this, "OnBalanceAdded", 3);
    EventSubscription::Connect(CurrencyBalances::Added, addedHandler);
}

void CurrencyCounter::OnDisable()
{
    EventSubscription::Disconnect(CurrencyBalances::Added, addedHandler);
    NumberCounter::OnDisable();
}

void CurrencyCounter::OnBalanceAdded(CurrencyDefinition* definition, bool isNew, double /*amount*/)
{
    if (!isNew || definition == nullptr || static_cast<int32_t>(definition->currencyId) != currencyId ||
        !KestrumEngine::Object::op_Implicit(announcementPrefab))
        return;
    // Without an anchor of its own, the announcement appears at the counter.
    KestrumEngine::Transform* at =
        KestrumEngine::Object::op_Implicit(announcementAnchor) ? announcementAnchor : get_transform();
    CurrencyAnnouncement::Show(at, announcementPrefab, definition, false);
}

corvane::String* CurrencyCounter::GetText()
{
    // Rounded before the cap test and the cache test: with a cap of 999, a value of 999.4 counts
    // as 999 and is not capped, and a roll passing 120.2 and 120.4 reuses one string.
    double v = System::Math::Round(current);
    bool capped = false;
    if (capEnabled && v > cap)
    {
        v = cap;
        capped = true;
    }
    if (text != nullptr && v == lastShown)
        return text;
    corvane::String* shown = nullptr;
    // The threshold is tested against the capped value: with a cap of 5000 and a threshold of
    // 10000, a balance of 20000 is written in the plain format.
    if (useShortFormat && v >= shortThreshold)
        shown = NumberFormat::FormatShort(corvane::String::New(kShortFormat), v);
    else
        shown = corvane::String::New(corvane::FormatNumber(corvane::NumberValue::Of(v), kPlainFormat).c_str());
    if (capped)
        shown = corvane::String::Format(corvane::String::New(kCappedFormat), shown);
    text = shown;
    lastShown = v;
    return text;
}

CORVANE_DEFINE_CLASS(CurrencyCounter, GameAssembly, "", "CurrencyCounter", corvane::kClassPublic,
                     CORVANE_FIELD(currencyId, corvane::kFieldPublic),
                     CORVANE_FIELD(useShortFormat, corvane::kFieldPublic),
                     CORVANE_FIELD(shortThreshold, corvane::kFieldPublic),
                     CORVANE_FIELD(capEnabled, corvane::kFieldPublic), CORVANE_FIELD(cap, corvane::kFieldPublic),
                     CORVANE_FIELD(current, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(from, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(to, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(elapsedSeconds, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(durationSeconds, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(lastShown, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(text, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(announcementPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(announcementAnchor, corvane::kFieldPublic),
                     CORVANE_FIELD(addedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(ResetValue), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnBalanceAdded))
