#pragma once

#include "Game/Model/Creatures/Progress/Progression.h"
#include "Platform/Corvane/DeclarationKit.h"

class DropEntry;
class StageRef;

// A reward ready to be shown and granted: a drop entry whose amount depends on the stage, the
// heroes or the stats. Stage coins and currencies compute their amount once and keep it; hero
// earnings are computed on every read.
class RewardItem : public corvane::Object
{
    CORVANE_CLASS(RewardItem, corvane::Object)

    static RewardItem* New(DropEntry* definition);
    // The source is the object that produced the reward, kept for its users.
    static RewardItem* New(DropEntry* definition, corvane::Object* source);

    // Hero coins as they are now; stage coins and currencies from the kept amount times the
    // multiplier. Another kind has no amount: the invalid-operation exception.
    double GetAmount();
    // The coins a coin reward shows: its amount now.
    double GetCoinValue() { return GetAmount(); }
    // A null stage means the player's current one; the kept amount is computed again.
    void SetStage(StageRef* s);
    double get_Multiplier() { return multiplier; }
    void set_Multiplier(double value) { multiplier = value; }
    void MultiplyBy(double x) { multiplier *= x; }

    static constexpr char kNoAmountMessage[] = "This kind of reward has no amount";
    static constexpr char kNoDefinitionMessage[] = "A reward item without its drop entry has no amount";

    DropEntry* definition = nullptr;
    bool hasSource = false;
    corvane::Object* source = nullptr;
    StageRef* stage = nullptr;
    OptionalDouble cachedAmount{};
    double multiplier = 1.0;
    // A special reward is revealed on its own, after the others.
    bool isSpecial = false;
};
