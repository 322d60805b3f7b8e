/*
 * Hands out a chest's rewards in list order, with nextReward as the cursor and shown as the reward
 * currently on display. A request is remembered in openRequested and served by Update once
 * get_IsReady allows it, which ties the pace to Dismiss. Listeners learn of each step through two
 * static events shared by all chests, and both events for a reward carry the same record.
 */
#include "Game/Views/Screens/ChestReward.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Screens/Reward.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

#include <algorithm>

using KestrumEngine::Object;

ChestRewardRecord* ChestRewardRecord::New(RewardItem* item, bool skipWait, int32_t slot)
{
    auto* record = static_cast<ChestRewardRecord*>(corvane::NewObject(corvane::ClassOf<ChestRewardRecord>()));
    record->item = item;
    record->skipWait = skipWait;
    record->slot = slot;
    return record;
}

void ChestReward::ShowIdle(int32_t variant)
{
    // Variant 5 becomes 2 and -1 becomes 0. The value is stored even without an animator.
    idleVariant = std::clamp(variant, 0, kIdleVariants - 1);
    if (Object::op_Implicit(animator))
        animator->SetInteger(KestrumEngine::Animator::StringToHash(corvane::String::New(kIdleParameter)), idleVariant);
}

bool ChestReward::get_IsReady()
{
    return shown == nullptr && rewards != nullptr && nextReward < rewards->get_Count();
}

// Calling Update directly opens a ready chest within this call; otherwise the flag stays set for a
// later frame. Repeated requests before an opening count as one.
void ChestReward::RequestOpen()
{
    openRequested = true;
    Update();
}

void ChestReward::Update()
{
    if (openRequested && get_IsReady())
        OpenNow();
}

void ChestReward::OpenNow()
{
    // One request opens one reward, and it is used up even when none is left.
    openRequested = false;
    if (rewards == nullptr || nextReward >= rewards->get_Count())
        return;
    // With three rewards the slots are 0, 1 and 2; the cursor then stands at 3 and nothing more
    // opens. The cursor and shown are both updated before the event, so a listener already sees
    // the new state.
    const int32_t slot = nextReward++;
    shown = ChestRewardRecord::New(rewards->get_Item(slot), skipWait, slot);
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kOpenTrigger));
    if (RewardRevealed != nullptr)
        RewardRevealed->Invoke(shown);
}

void ChestReward::Dismiss()
{
    ChestRewardRecord* dismissed = shown;
    if (dismissed == nullptr)
        return;
    // Cleared before the event, so a listener that calls RequestOpen gets the next reward at once.
    // The local copy keeps the record for the event.
    shown = nullptr;
    if (RewardDismissed != nullptr)
        RewardDismissed->Invoke(dismissed);
}

void ChestRewardEvent::Invoke(ChestRewardRecord* record)
{
    void* arguments[] = {record};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(ChestRewardRecord, GameAssembly, "", "ChestRewardRecord", corvane::kClassPublic,
                     CORVANE_FIELD(item, corvane::kFieldPublic), CORVANE_FIELD(skipWait, corvane::kFieldPublic),
                     CORVANE_FIELD(slot, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ChestRewardEvent, GameAssembly, "", "ChestRewardEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(ChestRewardRecord*)>("Invoke"))
CORVANE_DEFINE_CLASS(ChestReward, GameAssembly, "", "ChestReward", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(rewards, corvane::kFieldPublic),
                     CORVANE_FIELD(skipWait, corvane::kFieldPublic), CORVANE_FIELD(notice, corvane::kFieldPublic),
                     CORVANE_FIELD(idleVariant, corvane::kFieldPublic),
                     CORVANE_FIELD(nextReward, corvane::kFieldPublic), CORVANE_FIELD(shown, corvane::kFieldPublic),
                     CORVANE_FIELD(openRequested, corvane::kFieldPublic), CORVANE_METHOD(ShowIdle),
                     CORVANE_METHOD(get_Notice), CORVANE_METHOD(get_IsReady), CORVANE_METHOD(RequestOpen),
                     CORVANE_METHOD(OpenNow), CORVANE_METHOD(Dismiss), CORVANE_METHOD(Update))
