/*
 * Blends a bone's colour and weight over timed cycles. Start stores the two ends and loads the
 * timer, then Update is called with each time step until it returns false. The timer counts down
 * from duration to 0 while the blend position rises from 0 to 1, and Evaluate turns it into
 * currentColor and currentWeight. The saved colour and weight are only held for the caller, as
 * nothing here applies them.
 */
#include "BoneAnimation2D/BoneColorFlash.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "ScriptAPI/Math/Mathf.h"

BoneColorFlash* BoneColorFlash::New()
{
    return static_cast<BoneColorFlash*>(corvane::NewObject(corvane::ClassOf<BoneColorFlash>()));
}

void BoneColorFlash::Start(int32_t repeat, bool restore, KestrumEngine::Color from, float fromWeightValue,
                           KestrumEngine::Color to, float toWeightValue, float cycleSeconds, KestrumEngine::Color saved,
                           float savedWeightValue)
{
    repeatCount = repeat;
    restoreWhenDone = restore;
    fromColor = from;
    fromWeight = fromWeightValue;
    toColor = to;
    toWeight = toWeightValue;
    duration = cycleSeconds;
    savedColor = saved;
    savedWeight = savedWeightValue;
    // A running flash is not evaluated yet, so currentColor keeps its old value until the first
    // Update.
    if (repeat != 0)
    {
        timer = duration;
        return;
    }
    timer = 0.0f;
    Evaluate();
}

// With 2 repeats, a duration of 1 and steps of 0.6, the timer goes 0.4, 1.0, 0.4, 0 and the last
// call returns false. The blend positions are 0.6, 0, 0.6 and 1, so only the final cycle is
// certain to show the to colour.
bool BoneColorFlash::Update(float step)
{
    timer -= step;
    if (timer <= 0.0f)
    {
        // A negative count is never decremented, so the cycles go on until Stop.
        if (repeatCount < 0)
            timer = duration;
        else
        {
            const int32_t before = repeatCount--;
            if (before > 1)
                timer = duration;
            else
            {
                timer = 0.0f;
                // Matters when an idle flash is updated: the decrement above takes the count from
                // 0 to -1, and leaving it there would make the next Update treat the flash as
                // endless.
                repeatCount = 0;
            }
        }
    }
    Evaluate();
    return timer > 0.0f;
}

// Ends on the to colour, because a timer of 0 puts the blend position at 1. Going back to the
// saved colour is left to the caller.
void BoneColorFlash::Stop()
{
    timer = 0.0f;
    repeatCount = 0;
    Evaluate();
}

// A cycle of no length is always at its end, so no NaN reaches the vertex colours.
void BoneColorFlash::Evaluate()
{
    // With a duration of 2 and 0.5 left on the timer, the position is 0.75.
    const float position = duration > 0.0f ? (duration - timer) / duration : 1.0f;
    currentColor = KestrumEngine::Color::Lerp(fromColor, toColor, position);
    currentWeight = KestrumEngine::Mathf::Lerp(fromWeight, toWeight, position);
}

CORVANE_DEFINE_CLASS(BoneColorFlash, BoneAnimation2DAssembly, "", "BoneColorFlash", corvane::kClassPublic,
                     CORVANE_FIELD(fromColor, corvane::kFieldPublic), CORVANE_FIELD(fromWeight, corvane::kFieldPublic),
                     CORVANE_FIELD(toColor, corvane::kFieldPublic), CORVANE_FIELD(toWeight, corvane::kFieldPublic),
                     CORVANE_FIELD(duration, corvane::kFieldPublic), CORVANE_FIELD(repeatCount, corvane::kFieldPublic),
                     CORVANE_FIELD(restoreWhenDone, corvane::kFieldPublic),
                     CORVANE_FIELD(savedColor, corvane::kFieldPublic),
                     CORVANE_FIELD(savedWeight, corvane::kFieldPublic), CORVANE_FIELD(timer, corvane::kFieldPublic),
                     CORVANE_FIELD(currentColor, corvane::kFieldPublic),
                     CORVANE_FIELD(currentWeight, corvane::kFieldPublic), CORVANE_METHOD(Start), CORVANE_METHOD(Update),
                     CORVANE_METHOD(Stop), CORVANE_METHOD(Evaluate), CORVANE_METHOD(IsActive),
                     CORVANE_METHOD(get_restoreWhenDone), CORVANE_METHOD(get_savedColor),
                     CORVANE_METHOD(get_savedWeight))
