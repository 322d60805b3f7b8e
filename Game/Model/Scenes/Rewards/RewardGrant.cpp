/*
 * Pairs a reward with a multiplier, reports the resulting amount and pays it out at most once. The
 * reward object is borrowed: its multiplier is changed for the payment and put back afterwards.
 */
#include "Game/Model/Scenes/Rewards/RewardGrant.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

RewardGrant* RewardGrant::New(RewardItem* reward, double multiplier)
{
    auto* grant = static_cast<RewardGrant*>(corvane::NewObject(corvane::ClassOf<RewardGrant>()));
    grant->reward = reward;
    grant->multiplier = multiplier;
    return grant;
}

double RewardGrant::GetAmount()
{
    // A reward amount of 10 at a multiplier of 2.5 shows 25.
    return corvane::Required(reward).GetAmount() * multiplier;
}

void RewardGrant::Grant(PlayerProgress* progress)
{
    if (granted)
        return;
    // Set before the payment, so a call to Grant made while the payment is running returns at the
    // check above.
    granted = true;
    RewardItem& paid = corvane::Required(reward);
    const double before = paid.get_Multiplier();
    paid.MultiplyBy(multiplier);
    Rewards::GrantOne(&paid, corvane::String::New(kGrantSource), false, progress);
    paid.set_Multiplier(before);
}

CORVANE_DEFINE_CLASS(RewardGrant, GameAssembly, "", "RewardGrant", corvane::kClassPublic,
                     CORVANE_FIELD(reward, corvane::kFieldPublic), CORVANE_FIELD(multiplier, corvane::kFieldPublic),
                     CORVANE_FIELD(granted, corvane::kFieldPrivate), CORVANE_METHOD(GetAmount), CORVANE_METHOD(Grant))
