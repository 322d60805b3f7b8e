#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class RewardItem;
class RewardSlot;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Animator;
class Transform;
}

// A row of chests for rewards handed out together: the rewards are shuffled over the slots, the
// slots fly in from where the rewards came from, and taps open them one by one, the special ones
// last. The caller is told once when every reward is collected.
class RewardChestSet : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardChestSet, KestrumEngine::CorvaneBehaviour)

public:
    using RewardList = System::Collections::Generic::List<RewardItem*>;

    static constexpr char kNextTrigger[] = "Next";
    static constexpr char kFlyInTrigger[] = "FlyIn";
    static constexpr char kCloseTrigger[] = "Close";

    // No list counts as an empty one; slots beyond the rewards stay empty and hidden, and with no
    // reward at all the caller is told at once.
    void Show(RewardList* rewards, corvane::Array<KestrumEngine::Transform*>* targets, bool replay,
              System::Action* allCollected);
    void OpenNext();
    void CollectAll(corvane::Object* value);
    // Runs and forgets the completion.
    void FinishNow();
    // The fly-in's animation event; a single reward opens by itself.
    void OnFlyInDone();
    void OnSlotCollected(RewardItem* reward);
    void OnDisable() { StopAllCoroutines(); }

    KestrumEngine::Animator* animator = nullptr;
    corvane::Array<RewardSlot*>* slots = nullptr;
    float spreadProgress = 0.0f;
    System::Action* onAllCollected = nullptr;
    RewardList* pending = nullptr;
    bool animating = false;

private:
    corvane::Enumerator FlyIn(corvane::Array<KestrumEngine::Vector3>* starts);
    int32_t SlotCount();
};
