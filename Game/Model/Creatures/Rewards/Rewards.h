#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
template<class T>
class Array;
}
class DropEntry;
class PlayerProgress;
class RewardItem;
class StageRef;

// How chests, quests, gifts and the like pay the player: a drop of the game data picks, by weighted
// chance, one of its entries; an entry becomes a reward item; granting items adds coins to the
// wallet's coins and secondary currencies through the wallet. Wherever a progress is taken, null
// means the running game's.
class Rewards : public corvane::Object
{
    CORVANE_CLASS(Rewards, corvane::Object)

    // The id of the entry the drop picks: a tier by the drop's tier weights, then an entry of that
    // group and tier by the entries' weights (a diminishing currency weighs less with each grant,
    // the currency gated by id flag 16 nothing before it). An entry that rolls again in another
    // drop gives that drop's pick. -1, after a logged warning, for an unknown drop, a tier without
    // entries or a chain of drops deeper than kMaxDropChain (cyclic data).
    static int32_t RollLoot(int32_t lootIndex);
    // Null for an unknown entry id.
    static RewardItem* CreateItem(int32_t id, PlayerProgress* p);
    // One item for every entry of the drop's group, in table order; empty for an unknown drop.
    static corvane::Array<RewardItem*>* CreateItems(int32_t lootIndex, PlayerProgress* p);
    // The same, keeping only entries of weight above 0 whose tier weighs above 0 in the drop.
    static corvane::Array<RewardItem*>* CreateAvailableItems(int32_t lootIndex, PlayerProgress* p);
    // Coins go to the wallet's coins item by item; currencies are summed per kind, rounded half to
    // even and added once per kind through their definitions (a kind without one is skipped). With
    // allowDouble, the diminishing currency may be doubled by stat 41's chance, shown on the reward
    // screen.
    static void Grant(corvane::Array<RewardItem*>* items, corvane::Object* reason, bool allowDouble, PlayerProgress* p);
    static void GrantOne(RewardItem* item, corvane::Object* reason, bool allowDouble, PlayerProgress* p);
    // Adds the item's amount to the wallet's coins and answers it.
    static double GrantCoins(RewardItem* item, PlayerProgress* p);
    // The entry's amount of the stage's normal coin reward times stat 8's base; a null stage is
    // the current one.
    static double ComputeCoinAmount(RewardItem* item, StageRef* s, PlayerProgress* p);
    // The entry's amount (currency kind 4 grows with the stage), rounded half to even, at least 1.
    static double ComputeCurrencyAmount(RewardItem* item, StageRef* s, PlayerProgress* p);
    // The heroes' coins over the entry's amount in days.
    static double ComputeHeroCoins(RewardItem* item, PlayerProgress* p);

    // How often the diminishing currency was granted, under this name of the named flags.
    static constexpr char kDiminishingCountName[] = "DiminishingCurrencyGrants";
    static constexpr int32_t kDiminishingCurrency = 3;
    static constexpr int32_t kGrowingCurrency = 4;
    static constexpr int32_t kGatedCurrency = 5;
    static constexpr int32_t kGatedCurrencyFlag = 16;
    static constexpr int32_t kDiminishingBaseRow = 63;
    static constexpr int32_t kDoubleChanceStat = 41;
    static constexpr int32_t kCoinRewardStat = 8;
    static constexpr int32_t kMaxDropChain = 8;
    static constexpr char kDropChainTooDeep[] = "A drop rolls again more than 8 times (cyclic drop data?); drop ";
    static constexpr char kNoCandidates[] = "A drop's tier has no entries to pick from; drop ";
};
