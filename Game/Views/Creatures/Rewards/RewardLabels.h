#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
class RewardItem;
class Text;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Animator;
}

// Takes the item type of the reward whose marker was placed.
class RewardItemTypeEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(RewardItemTypeEvent, System::MulticastDelegate)
    void Invoke(int32_t itemType);
};

// What a reward is worth, as text: the item amount in the short number form for an item, else the
// coin amount in the current coin type.
namespace RewardAmountText
{
corvane::String* Of(RewardItem* reward);
corvane::String* Coins(double coins);
}

// A label that shows what a reward is worth and plays its entrance.
class RewardAmountLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardAmountLabel, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kShowTrigger[] = "Show";

    void ShowReward(RewardItem* reward);

    Text* amountText = nullptr;
    KestrumEngine::Animator* animator = nullptr;
};

// A label of a reward's coins that can also put a floating marker over the reward's target.
class RewardMarkerLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardMarkerLabel, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kPlayTrigger[] = "Play";

    // Remembers the reward and shows its coins in the label's own form.
    void SetReward(RewardItem* value);
    // The two first arguments are not read; the completion runs once the trigger is set.
    void Play(corvane::Object* unusedA, corvane::Object* unusedB, System::Action* onDone);
    // The marker under the target at the label's position, anchored to the target, emitting the
    // reward's particles. None without a marker prefab.
    AttachToAnchor* Spawn(KestrumEngine::Component* target);

    Text* amountText = nullptr;
    AttachToAnchor* markerPrefab = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    RewardItem* reward = nullptr;

protected:
    virtual corvane::String* CoinText(double coins) = 0;
    virtual void MarkerPlaced() {}
};

// The coins in the current coin type.
class RewardCoinLabel final : public RewardMarkerLabel
{
    CORVANE_CLASS(RewardCoinLabel, RewardMarkerLabel)

protected:
    corvane::String* CoinText(double coins) override { return RewardAmountText::Coins(coins); }
};

// The coins in the short number form; a placed marker is announced with the reward's item type.
class RewardShortLabel final : public RewardMarkerLabel
{
    CORVANE_CLASS(RewardShortLabel, RewardMarkerLabel)

public:
    static inline RewardItemTypeEvent* MarkerSpawned = nullptr;

protected:
    corvane::String* CoinText(double coins) override;
    void MarkerPlaced() override;
};
