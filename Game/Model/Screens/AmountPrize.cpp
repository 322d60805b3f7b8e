/*
 * Pays a stage prize by rolling one chest drop, handing the result to the reward system and then
 * reporting it through the static Granted event. The grant record carries the same reward array
 * that was paid, so listeners can show what came out. Grant leaves the claimed flag alone; marking
 * the prize claimed is a separate call.
 */
#include "Game/Model/Screens/AmountPrize.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Platform/Corvane/String.h"

void AmountPrizeGranted::Invoke(AmountPrizeGrant* grant)
{
    void* arguments[] = {grant};
    MulticastDelegate::Invoke(arguments);
}

AmountPrize* AmountPrize::New(bool claimedValue, int32_t amountValue)
{
    AmountPrize* prize = static_cast<AmountPrize*>(corvane::NewObject(corvane::ClassOf<AmountPrize>()));
    prize->claimed = claimedValue;
    prize->amount = amountValue;
    return prize;
}

void AmountPrize::Grant(bool flag, int32_t mode)
{
    // A chest whose drop is unknown is logged by the roll and pays nothing.
    RewardItem* reward = Rewards::CreateItem(Rewards::RollLoot(amount), nullptr);
    // With no reward the array is empty rather than null, so the grant call and the listeners
    // still get an array to walk.
    auto* rewards = corvane::Array<RewardItem*>::New(reward != nullptr ? 1 : 0);
    if (reward != nullptr)
        (*rewards)[0] = reward;
    Rewards::Grant(rewards, corvane::String::New(kGrantSource), true, nullptr);
    // The payment is done by now; without listeners just the report is skipped.
    AmountPrizeGranted* handlers = Granted;
    if (handlers == nullptr)
        return;
    auto* grant = static_cast<AmountPrizeGrant*>(corvane::NewObject(corvane::ClassOf<AmountPrizeGrant>()));
    grant->prize = this;
    grant->rewards = rewards;
    grant->flag = flag ? 1 : 0;
    // Listeners cannot tell modes 1 and 3 apart, while a mode such as 2 passes unchanged.
    grant->mode = mode == 3 ? 1 : mode;
    handlers->Invoke(grant);
}

CORVANE_DEFINE_CLASS(AmountPrizeGranted, GameAssembly, "", "AmountPrizeGranted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(AmountPrizeGrant*)>("Invoke"))
CORVANE_DEFINE_CLASS(AmountPrizeGrant, GameAssembly, "", "AmountPrizeGrant", corvane::kClassPublic,
                     CORVANE_FIELD(prize, corvane::kFieldPublic), CORVANE_FIELD(rewards, corvane::kFieldPublic),
                     CORVANE_FIELD(flag, corvane::kFieldPublic), CORVANE_FIELD(mode, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(AmountPrize, GameAssembly, "", "AmountPrize", corvane::kClassPublic,
                     CORVANE_FIELD(claimed, corvane::kFieldPrivate), CORVANE_FIELD(amount, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Granted, corvane::kFieldPublic), CORVANE_METHOD(Grant))
