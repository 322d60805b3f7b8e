/*
 * Runs one chest slot from setup to collection. Setup stores the reward and builds its content,
 * Reveal hides the slot until its triggers are applied, and Open plays the opening. Collect passes
 * the claim to the content, whose completion returns in OnContentDone; from there the owner's
 * handler gets the reward. Two static events tell the slots when a special reward is opened and
 * when it is collected. Clear ends the cycle and drops reward, content and handler.
 */
#include "Game/Views/Creatures/Rewards/RewardSlot.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Views/Creatures/Rewards/RewardContent.h"
#include "Game/Views/Creatures/Rewards/RewardLabels.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"

using KestrumEngine::Object;

namespace
{
void SlotTrigger(KestrumEngine::Animator* animator, const char* name)
{
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(name));
}

void RaiseSlotEvent(System::Action* event)
{
    if (event != nullptr)
        event->Invoke();
}
}

void RewardCollected::Invoke(RewardItem* reward)
{
    // A reward is already a pointer, so it goes into the argument array as it is, without taking
    // an address.
    void* arguments[] = {reward};
    MulticastDelegate::Invoke(arguments);
}

void RewardSlot::Setup(RewardItem* value, bool single, RewardCollected* collected)
{
    reward = value;
    onCollected = collected;
    isSingle = single;
    // The setup trigger is not fired here but left for ApplyPendingTriggers, so a Reveal that
    // follows at once can still put the animator in its hidden state.
    setupPending = true;
    opened = false;
    // A slot set up again (a replayed row) drops the content it showed before.
    if (Object::op_Implicit(content))
        Object::Destroy(content->get_gameObject());
    content = nullptr;
    // With no content set, or no prefab for this reward, the slot keeps a null content; Collect
    // and Dismiss allow for that.
    RewardContent* prefab = Object::op_Implicit(contentSet) ? contentSet->PrefabFor(value) : nullptr;
    if (Object::op_Implicit(prefab))
    {
        content = static_cast<RewardContent*>(Object::Instantiate(prefab));
        // The content takes its place relative to the slot; the anchored position and scale are
        // then set outright, so the prefab's own values do not shift or resize it.
        content->get_transform()->SetParent(get_transform(), false);
        content->Setup(value);
        if (auto* rect = dynamic_cast<KestrumEngine::RectTransform*>(content->get_transform()))
            rect->set_anchoredPosition(KestrumEngine::Vector2{0.0f, 0.0f});
        content->get_transform()->set_localScale(KestrumEngine::Vector3{1.0f, 1.0f, 1.0f});
    }
    Subscribe();
}

void RewardSlot::Reveal()
{
    revealPending = true;
    if (Object::op_Implicit(animator))
        animator->Play(corvane::String::New(kHiddenState));
}

// Fires what Setup and Reveal have asked for, each request once.
void RewardSlot::ApplyPendingTriggers()
{
    if (setupPending)
    {
        SlotTrigger(animator, kSetupTrigger);
        if (get_IsSpecial())
            SlotTrigger(animator, kSpecialTrigger);
        setupPending = false;
        // A setup also uses up a waiting reveal: after Setup and Reveal in a row only the setup
        // trigger fires, plus the special one if it applies. The reveal trigger is for a Reveal
        // without a new Setup.
        revealPending = false;
    }
    else if (revealPending)
    {
        SlotTrigger(animator, kRevealTrigger);
        revealPending = false;
    }
}

void RewardSlot::Open()
{
    // An empty slot has nothing to open, and a blocked one ignores the call and is not marked as
    // opened.
    if (reward == nullptr || blocked)
        return;
    opened = true;
    if (reward->isSpecial)
    {
        // Set before the event goes out, so a listener that calls Open again on this slot is
        // turned away.
        blocked = true;
        RaiseSlotEvent(SpecialOpened);
    }
    SlotTrigger(animator, kOpenTrigger);
    // A special reward shows no amount label when it opens.
    if (!reward->isSpecial && Object::op_Implicit(amountLabel))
        amountLabel->ShowReward(reward);
}

void RewardSlot::Collect()
{
    // OnContentDone is bound by its name as text, so the string has to follow a rename.
    auto* done = static_cast<System::Action*>(
        EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnContentDone", 0));
    if (Object::op_Implicit(content))
        content->Collect(source, isSingle, done);
    else
        done->Invoke();
}

void RewardSlot::Dismiss(corvane::Object* value)
{
    if (Object::op_Implicit(content))
        content->Dismiss(value);
    // Clear comes second, because it drops the content that is hidden just before.
    Clear();
}

void RewardSlot::OnContentDone()
{
    // Kept in a local because the owner's handler may finish the row and clear this slot, which
    // would leave the field null for the check below.
    RewardItem* collected = reward;
    if (onCollected != nullptr)
        onCollected->Invoke(collected);
    // The owner is told first, so its count is already up to date when the special event goes out.
    if (collected != nullptr && collected->isSpecial)
        RaiseSlotEvent(SpecialCollected);
}

void RewardSlot::Clear()
{
    if (Object::op_Implicit(content))
        Object::Destroy(content->get_gameObject());
    // With the handler gone, a content completion that arrives late no longer reaches the owner.
    onCollected = nullptr;
    content = nullptr;
    reward = nullptr;
    Unsubscribe();
}

bool RewardSlot::get_IsSpecial()
{
    // An empty slot counts as not special, so callers need not check the reward first.
    return reward != nullptr && reward->isSpecial;
}

void RewardSlot::Subscribe()
{
    if (openedHandler != nullptr)
        return;
    // Both handlers are kept in fields because Unsubscribe needs the same objects to take them off
    // the static events.
    openedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnSpecialOpened", 0);
    collectedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnSpecialCollected", 0);
    EventSubscription::Connect(SpecialOpened, openedHandler);
    EventSubscription::Connect(SpecialCollected, collectedHandler);
}

void RewardSlot::Unsubscribe()
{
    // The events are static and outlive the slot, so a slot that is done has to be taken off both.
    EventSubscription::Disconnect(SpecialOpened, openedHandler);
    EventSubscription::Disconnect(SpecialCollected, collectedHandler);
}

CORVANE_DEFINE_CLASS(RewardCollected, GameAssembly, "", "RewardCollected",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(RewardItem*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    RewardSlot, GameAssembly, "", "RewardSlot", corvane::kClassPublic, CORVANE_FIELD(contentSet, corvane::kFieldPublic),
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(amountLabel, corvane::kFieldPublic),
    CORVANE_FIELD(source, corvane::kFieldPublic), CORVANE_FIELD(setupPending, corvane::kFieldPrivate),
    CORVANE_FIELD(revealPending, corvane::kFieldPrivate), CORVANE_FIELD(reward, corvane::kFieldPrivate),
    CORVANE_FIELD(onCollected, corvane::kFieldPrivate), CORVANE_FIELD(content, corvane::kFieldPrivate),
    CORVANE_FIELD(isSingle, corvane::kFieldPrivate), CORVANE_FIELD(blocked, corvane::kFieldPrivate),
    CORVANE_FIELD(opened, corvane::kFieldPrivate), CORVANE_FIELD(openedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(collectedHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(SpecialOpened, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(SpecialCollected, corvane::kFieldPublic), CORVANE_METHOD(Setup), CORVANE_METHOD(Reveal),
    CORVANE_METHOD(ApplyPendingTriggers), CORVANE_METHOD(Update), CORVANE_METHOD(Open), CORVANE_METHOD(Collect),
    CORVANE_METHOD(Dismiss), CORVANE_METHOD(OnContentDone), CORVANE_METHOD(Clear), CORVANE_METHOD(OnSpecialOpened),
    CORVANE_METHOD(OnSpecialCollected), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
    CORVANE_METHOD(get_IsOpened), CORVANE_METHOD(set_IsOpened), CORVANE_METHOD(get_IsSpecial),
    CORVANE_METHOD(set_Source))
