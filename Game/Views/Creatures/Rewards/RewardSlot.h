#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class RewardAmountLabel;
class RewardContent;
class RewardContentSet;
class RewardItem;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Animator;
}

// Takes the reward that was collected.
class RewardCollected : public System::MulticastDelegate
{
    CORVANE_CLASS(RewardCollected, System::MulticastDelegate)
    void Invoke(RewardItem* reward);
};

// One chest of a row of rewards: set up with its reward's content, revealed, opened by a tap and
// collected. While a special reward is being revealed in any slot, every slot is blocked.
class RewardSlot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardSlot, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kSetupTrigger[] = "Setup";
    static constexpr char kSpecialTrigger[] = "Special";
    static constexpr char kRevealTrigger[] = "Reveal";
    static constexpr char kOpenTrigger[] = "Open";
    static constexpr char kHiddenState[] = "Hidden";

    void Setup(RewardItem* value, bool single, RewardCollected* collected);
    void Reveal();
    // The triggers wait for the frame after set-up, when the slot's animator runs.
    void ApplyPendingTriggers();
    void Update() { ApplyPendingTriggers(); }
    // Nothing without a reward or while blocked.
    void Open();
    void Collect();
    void Dismiss(corvane::Object* value);
    void OnContentDone();
    void Clear();
    void OnSpecialOpened() { blocked = true; }
    void OnSpecialCollected() { blocked = false; }
    void OnDisable() { Unsubscribe(); }
    void OnDestroy() { Unsubscribe(); }

    bool get_IsOpened() { return opened; }
    void set_IsOpened(bool value) { opened = value; }
    bool get_IsSpecial();
    void set_Source(int32_t value) { source = value; }

    RewardContentSet* contentSet = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    RewardAmountLabel* amountLabel = nullptr;
    int32_t source = 0;
    bool setupPending = false;
    bool revealPending = false;
    RewardItem* reward = nullptr;
    RewardCollected* onCollected = nullptr;
    RewardContent* content = nullptr;
    bool isSingle = false;
    bool blocked = false;
    bool opened = false;
    System::MulticastDelegate* openedHandler = nullptr;
    System::MulticastDelegate* collectedHandler = nullptr;

    static inline System::Action* SpecialOpened = nullptr;
    static inline System::Action* SpecialCollected = nullptr;

private:
    void Subscribe();
    void Unsubscribe();
};
