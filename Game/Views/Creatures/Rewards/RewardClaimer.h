#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CurrencyDefinition;
class RewardItem;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Transform;
}

// Pays a reward into the wallet and starts its gain label from an anchor on screen. One live
// claimer per scene that shows rewards; its fly anchor is where its gains start.
class RewardClaimer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardClaimer, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kUnsupportedKindBefore[] = "A reward of kind ";
    static constexpr char kUnsupportedKindAfter[] = " cannot be claimed; nothing was paid";
    static constexpr char kNoLabelMessage[] = "No gain label prefab is configured; a paid gain is not shown";

    static RewardClaimer* get_Instance() { return instance; }
    static void set_Instance(RewardClaimer* value) { instance = value; }
    void Awake() { instance = this; }
    void OnDestroy();

    bool Claim(RewardItem* reward, System::Action* onDone, corvane::Object* source);
    // Coins (kind 0) and items (kind 1) are paid and shown; another kind is logged, completed and
    // answered false.
    static bool ClaimAt(RewardItem* reward, KestrumEngine::Transform* anchor, System::Action* onDone,
                        corvane::Object* source);
    // Without a live claimer the completion runs and the answer is false.
    static bool ClaimWithInstance(RewardItem* reward, System::Action* onDone, corvane::Object* source);
    static void ShowCoinGain(KestrumEngine::Transform* anchor, System::Action* onDone, double coins);
    // Nothing but the completion for an unknown item, an amount below 1 or an item without the art
    // of its currency row.
    static void ShowItemGain(CurrencyDefinition* item, int32_t amount, KestrumEngine::Transform* anchor,
                             System::Action* onDone);

    KestrumEngine::Transform* flyAnchor = nullptr;

    static inline RewardClaimer* instance = nullptr;
    // Raised whenever a gain label starts.
    static inline System::Action* GainShown = nullptr;
};
