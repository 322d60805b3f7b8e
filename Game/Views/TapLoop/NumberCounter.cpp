/*
 * Rolls a shown number towards a target that is read afresh on each Tick. A changed target starts
 * a roll from the value now on screen; later ticks move shownValue along the curve, and the tick
 * after the roll's end sets the exact target and finishes. GetText formats shownValue and caches
 * the result, while SetValue and Refresh skip the roll.
 */
#include "Game/Views/TapLoop/NumberCounter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

using KestrumEngine::AnimationCurve;
using KestrumEngine::Keyframe;

AnimationCurve* NumberCounter::NewEaseInOut()
{
    // Flat tangents at both keys: slow at the start and at the end of the roll.
    auto* keys = corvane::Array<Keyframe>::New(2);
    (*keys)[0] = Keyframe{0.0f, 0.0f, 0.0f, 0.0f};
    (*keys)[1] = Keyframe{1.0f, 1.0f, 0.0f, 0.0f};
    return AnimationCurve::New(keys);
}

double NumberCounter::GetTarget()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins()).get_Amount();
}

corvane::String* NumberCounter::GetText()
{
    // The null test is needed beside the comparison: a shown value of -1 would otherwise match the
    // marker for no text.
    if (cachedText != nullptr && shownValue == formattedValue)
        return cachedText;
    cachedText = FormatValue(shownValue);
    formattedValue = shownValue;
    return cachedText;
}

corvane::String* NumberCounter::FormatValue(double value)
{
    return NumberFormat::FormatShort(corvane::String::New(kTextFormat), value);
}

void NumberCounter::SetValue(double v)
{
    // With all three equal, a roll under way runs from v to v and so keeps showing v.
    fromValue = targetValue = shownValue = v;
}

void NumberCounter::Refresh()
{
    const double v = GetTarget();
    fromValue = targetValue = shownValue = v;
    elapsed = rollTime;
    formattedValue = -1.0;
    cachedText = nullptr;
    // Reset before Finish, so that the counter ends up finished.
    ResetFinished();
    Finish();
}

double NumberCounter::Lerp(double from, double to, float t)
{
    // A curve value of 0.25 between 100 and 200 gives 125.
    return from + (to - from) * static_cast<double>(corvane::Required(curve).Evaluate(t));
}

void NumberCounter::Tick()
{
    const double target = GetTarget();
    // Compared approximately, so a tiny rounding difference does not start a new roll.
    if (!NumberFormat::ApproximatelyEqual(target, targetValue))
    {
        // Starts from the number on screen, so a change in mid-roll does not jump: at 150 on the
        // way to 200, a new target of 300 rolls from 150 to 300.
        fromValue = shownValue;
        targetValue = target;
        // Must be read before ClearDurationOverride below, or an override meant for this roll
        // would be lost.
        rollTime = get_Duration();
        elapsed = 0.0f;
        ClearDurationOverride();
        if (rollTime == 0.0f)
            shownValue = target;
        changed = true;
        ResetFinished();
    }
    // The last step may overshoot: with a roll time of 1, 0.98 plus 0.04 is clamped to 1 and shows
    // the target, and the next tick finishes.
    if (elapsed <= rollTime)
    {
        elapsed += KestrumEngine::Time::get_deltaTime();
        // A roll of no length is over at once (and 0 / 0 is no fraction).
        const float u = rollTime > 0.0f ? std::clamp(elapsed / rollTime, 0.0f, 1.0f) : 1.0f;
        shownValue = Lerp(fromValue, targetValue, u);
    }
    else if (!get_IsFinished())
    {
        shownValue = targetValue;
        Finish();
    }
    // Waits until the number has left its starting value, so each change of target punches at the
    // first visible movement and not again during the roll.
    if (changed && shownValue != fromValue)
    {
        PlayPunch();
        changed = false;
    }
}

CORVANE_DEFINE_CLASS(NumberCounter, GameAssembly, "", "NumberCounter", corvane::kClassPublic,
                     CORVANE_FIELD(curve, corvane::kFieldPrivate), CORVANE_FIELD(fromValue, corvane::kFieldPrivate),
                     CORVANE_FIELD(targetValue, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownValue, corvane::kFieldPrivate), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_FIELD(rollTime, corvane::kFieldPrivate), CORVANE_FIELD(changed, corvane::kFieldPrivate),
                     CORVANE_FIELD(formattedValue, corvane::kFieldPrivate),
                     CORVANE_FIELD(cachedText, corvane::kFieldPrivate), CORVANE_METHOD(GetTarget),
                     CORVANE_METHOD(SetValue), CORVANE_METHOD(Snap), CORVANE_METHOD(OnDisable))
