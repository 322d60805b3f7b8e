/*
 * Announces the first showing of a reward: MarkShown turns the reward's own flag on and passes the
 * reward to the static Shown event, shared by all rewards.
 */
#include "Game/Model/Screens/Reward.h"

#include "Game/Base/GameAssembly.h"

void RewardShownEvent::Invoke(Reward* reward)
{
    void* arguments[] = {reward};
    MulticastDelegate::Invoke(arguments);
}

void Reward::MarkShown()
{
    if (shown)
        return;
    // Set before the event, so a handler that calls MarkShown on the same reward returns at once
    // instead of raising Shown again.
    shown = true;
    if (RewardShownEvent* handlers = Shown)
        handlers->Invoke(this);
}

CORVANE_DEFINE_CLASS(RewardShownEvent, GameAssembly, "", "RewardShownEvent",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(Reward*)>("Invoke"))
CORVANE_DEFINE_CLASS(Reward, GameAssembly, "", "Reward", corvane::kClassPublic,
                     CORVANE_FIELD(shown, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Shown, corvane::kFieldPublic),
                     CORVANE_METHOD(MarkShown), CORVANE_METHOD(get_FirstNumber), CORVANE_METHOD(get_SecondNumber),
                     CORVANE_METHOD(get_FirstFlag), CORVANE_METHOD(get_ThirdNumber), CORVANE_METHOD(get_SecondFlag))
