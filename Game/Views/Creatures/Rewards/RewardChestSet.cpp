/*
 * Deals a list of rewards at random over an array of slots and tracks them until the last one is
 * collected. Show starts a row and resets its state; while animating holds, FlyIn keeps moving the
 * slots, and OnFlyInDone ends that phase. After that OpenNext opens slots, and each collected
 * reward comes back through OnSlotCollected, which shrinks pending and calls FinishNow once it is
 * empty. Show has to run first, because it sets both pending and the completion.
 */
#include "Game/Views/Creatures/Rewards/RewardChestSet.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Views/Creatures/Rewards/RewardSlot.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

using KestrumEngine::Object;
using KestrumEngine::Vector3;

// A missing array counts as no slots, so the loops below need no null check of their own.
int32_t RewardChestSet::SlotCount()
{
    return slots != nullptr ? slots->get_Length() : 0;
}

void RewardChestSet::Show(RewardList* rewards, corvane::Array<KestrumEngine::Transform*>* targets, bool replay,
                          System::Action* allCollected)
{
    if (Object::op_Implicit(animator))
    {
        // OpenNext may have left this trigger set during an earlier fly-in. It is cleared first so
        // that only a replay enters the new one with it set.
        corvane::String* next = corvane::String::New(kNextTrigger);
        animator->ResetTrigger(next);
        if (replay)
            animator->SetTrigger(next);
        animator->SetTrigger(corvane::String::New(kFlyInTrigger));
    }
    spreadProgress = 0.0f;
    animating = true;
    onAllCollected = allCollected;

    const int32_t rewardCount = rewards != nullptr ? rewards->get_Count() : 0;
    pending = RewardList::New(rewardCount);
    // The draw removes entries, so it works on a copy and the caller's list stays as it was.
    RewardList* pool = RewardList::New(rewardCount);
    for (int32_t i = 0; i < rewardCount; ++i)
        pool->Add(rewards->get_Item(i));
    // The handler is bound by the method's name as text, so a rename of OnSlotCollected has to
    // change this string too.
    auto* collected = static_cast<RewardCollected*>(
        EventSubscription::HandlerOf(corvane::ClassOf<RewardCollected>(), this, "OnSlotCollected", 1));
    for (int32_t i = 0; i < SlotCount(); ++i)
    {
        RewardSlot* slot = (*slots)[i];
        if (pool->get_Count() == 0)
        {
            // More slots than rewards: the spare ones show nothing.
            slot->Clear();
            slot->get_gameObject()->SetActive(false);
            continue;
        }
        slot->get_gameObject()->SetActive(true);
        // Drawing without replacement: three rewards are drawn from a pool of 3, then 2, then 1,
        // so no entry lands in two slots.
        const int32_t index = KestrumEngine::Random::Range(0, pool->get_Count());
        RewardItem* reward = pool->get_Item(index);
        // Only rewards that got a slot become pending, so the completion waits for exactly those.
        pending->Add(reward);
        slot->Setup(reward, rewardCount == 1, collected);
        slot->Reveal();
        pool->RemoveAt(index);
    }
    if (rewardCount == 0)
    {
        // There is nothing to collect, so no slot would ever report back and run the completion.
        FinishNow();
        return;
    }

    if (targets == nullptr)
        return;
    // Each slot flies from its target to the origin of its place.
    auto* starts = corvane::Array<Vector3>::New(SlotCount());
    for (int32_t i = 0; i < SlotCount(); ++i)
    {
        // A target array shorter than the row is allowed: the slots past its end get a zero offset
        // and stay at their origin.
        KestrumEngine::Transform* target = i < targets->get_Length() ? (*targets)[i] : nullptr;
        KestrumEngine::Transform* slotTransform = (*slots)[i]->get_transform();
        (*starts)[i] = Object::op_Implicit(target) ? slotTransform->InverseTransformPoint(target->get_position())
                                                   : Vector3{0.0f, 0.0f, 0.0f};
        slotTransform->set_localPosition((*starts)[i]);
    }
    StartCoroutine(FlyIn(starts));
}

// Scales each start offset by what is left of the way: with a start of (40, 0, 0) and a
// spreadProgress of 0.25 the slot stands at (30, 0, 0).
corvane::Enumerator RewardChestSet::FlyIn(corvane::Array<Vector3>* starts)
{
    while (animating)
    {
        for (int32_t i = 0; i < SlotCount() && i < starts->get_Length(); ++i)
            (*slots)[i]->get_transform()->set_localPosition((*starts)[i] * (1.0f - spreadProgress));
        co_yield nullptr;
    }
    // Once animating is off, each slot lands exactly on its origin, whatever value spreadProgress
    // stopped at.
    for (int32_t i = 0; i < SlotCount() && i < starts->get_Length(); ++i)
        (*slots)[i]->get_transform()->set_localPosition((*starts)[i] * 0.0f);
}

void RewardChestSet::OnFlyInDone()
{
    // A repeated event ends here, so it cannot open a slot a second time.
    if (!animating)
        return;
    animating = false;
    // The one slot in use (spare slots stay empty) opens by itself.
    RewardSlot* only = nullptr;
    for (int32_t i = 0; i < SlotCount(); ++i)
    {
        if ((*slots)[i]->reward == nullptr)
            continue;
        // A second filled slot means the row has a choice to make, so nothing opens by itself.
        if (only != nullptr)
            return;
        only = (*slots)[i];
    }
    if (only != nullptr)
        only->Open();
}

void RewardChestSet::OnSlotCollected(RewardItem* reward)
{
    if (pending == nullptr)
        return;
    // If the same item was dealt twice, each collection takes out one entry, so both must be
    // collected.
    pending->Remove(reward);
    if (pending->get_Count() == 0)
        FinishNow();
}

void RewardChestSet::OpenNext()
{
    // During the fly-in a tap only pushes the animator on; no slot opens before OnFlyInDone has
    // cleared animating.
    if (animating)
    {
        if (Object::op_Implicit(animator))
            animator->SetTrigger(corvane::String::New(kNextTrigger));
        return;
    }
    if (pending == nullptr || pending->get_Count() == 0)
        return;
    // The first unopened special slot is only remembered while the scan looks for an ordinary one.
    // For special, ordinary, special the calls open the second slot, then the first, then the
    // third.
    RewardSlot* special = nullptr;
    for (int32_t i = 0; i < SlotCount(); ++i)
    {
        RewardSlot* slot = (*slots)[i];
        if (slot->get_IsOpened() || slot->reward == nullptr)
            continue;
        if (!slot->get_IsSpecial())
        {
            slot->Open();
            return;
        }
        if (special == nullptr)
            special = slot;
    }
    if (special != nullptr)
        special->Open();
}

// Dismissing a slot neither pays nor reports its reward, so pending and the completion stay
// untouched here.
void RewardChestSet::CollectAll(corvane::Object* value)
{
    for (int32_t i = 0; i < SlotCount(); ++i)
        (*slots)[i]->Dismiss(value);
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kCloseTrigger));
}

void RewardChestSet::FinishNow()
{
    System::Action* done = onAllCollected;
    // Cleared before the call, so a second finish does nothing and a completion that calls Show
    // again keeps the new one it installs.
    onAllCollected = nullptr;
    if (done != nullptr)
        done->Invoke();
}

CORVANE_DEFINE_CLASS(RewardChestSet, GameAssembly, "", "RewardChestSet", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(slots, corvane::kFieldPublic),
                     CORVANE_FIELD(spreadProgress, corvane::kFieldPublic),
                     CORVANE_FIELD(onAllCollected, corvane::kFieldPrivate),
                     CORVANE_FIELD(pending, corvane::kFieldPrivate), CORVANE_FIELD(animating, corvane::kFieldPrivate),
                     CORVANE_METHOD(Show), CORVANE_METHOD(OpenNext), CORVANE_METHOD(CollectAll),
                     CORVANE_METHOD(FinishNow), CORVANE_METHOD(OnFlyInDone), CORVANE_METHOD(OnSlotCollected),
                     CORVANE_METHOD(OnDisable))
