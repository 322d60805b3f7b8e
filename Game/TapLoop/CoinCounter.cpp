/*
 * Rolls the displayed coin total towards the wallet's amount. Every Update hands the frame time to
 * Tick, which reads the wallet afresh, starts a roll if the amount changed and moves shownValue
 * between fromValue and targetValue. An elapsed time that has reached rollTime means the counter
 * is at rest, and SetValue puts it in that state directly.
 */
#include "Game/TapLoop/CoinCounter.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Wallet/Wallet.h"
#include "Game/GameAssembly.h"
#include "Game/TapLoop/CoinAmountView.h"
#include "Game/TapLoop/Currency.h"
#include "Game/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

namespace
{
// Slow at both ends of the roll.
double EaseInOut(double t)
{
    // Gives 0 at 0, 0.5 at 0.5 and 1 at 1, but only 0.0625 x 2.5 = 0.15625 at 0.25. Tick calls it
    // only for u below 1.
    return t * t * (3.0 - 2.0 * t);
}
}

double CoinCounter::GetTarget()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins()).get_Amount();
}

void CoinCounter::SetValue(double value)
{
    // Making all three equal and marking the roll as finished keeps the next Tick from animating
    // unless the wallet changes again.
    fromValue = targetValue = shownValue = value;
    elapsed = rollTime;
    corvane::Required(view).SetAmount(true, shownValue);
}

void CoinCounter::Update()
{
    Tick(KestrumEngine::Time::get_deltaTime());
}

void CoinCounter::Tick(float seconds)
{
    const double target = GetTarget();
    // A tolerant comparison keeps a negligible difference from restarting the roll.
    if (!NumberFormat::ApproximatelyEqual(target, targetValue))
    {
        // Starting from the amount on display avoids a jump. A roll from 100 to 200 shows 150
        // after 0.75 seconds; if the wallet then holds 300, the new roll runs from 150 to 300 over
        // a full 1.5 seconds.
        fromValue = shownValue;
        targetValue = target;
        rollTime = kRollSeconds;
        elapsed = 0.0f;
    }
    if (elapsed >= rollTime)
        return;
    // Capped at rollTime so that u ends at exactly 1: at 1.4 seconds, a frame of 0.2 gives 1.5,
    // not 1.6.
    elapsed = std::min(rollTime, elapsed + seconds);
    const double u = rollTime > 0.0f ? elapsed / rollTime : 1.0;
    // The roll ends on the target itself, never a rounding short of it.
    shownValue = u >= 1.0 ? targetValue : fromValue + (targetValue - fromValue) * EaseInOut(u);
    corvane::Required(view).SetAmount(false, shownValue);
}

CORVANE_DEFINE_CLASS(CoinCounter, GameAssembly, "", "CoinCounter", corvane::kClassPublic,
                     CORVANE_FIELD(view, corvane::kFieldPublic), CORVANE_FIELD(fromValue, corvane::kFieldPrivate),
                     CORVANE_FIELD(targetValue, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownValue, corvane::kFieldPrivate), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_FIELD(rollTime, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(Update),
                     CORVANE_METHOD(GetTarget), CORVANE_METHOD(SetValue), CORVANE_METHOD(Snap), CORVANE_METHOD(Tick))
