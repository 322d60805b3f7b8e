/*
 * Leads from a loot index to changes in the wallet. RollLoot picks an entry id, CreateItem wraps
 * the entry in an item, and Grant pays items out; the item's GetAmount calls back into the Compute
 * functions here. Grant and the roll also share a named counter: each diminishing item granted
 * raises it, which lowers that currency's weight in later rolls. Where a progress is used, null
 * stands for the running game's.
 */
#include "Game/Model/Creatures/Rewards/Rewards.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Common/GameMath.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/Math.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
PlayerProgress* ProgressOr(PlayerProgress* p)
{
    return p != nullptr ? p : Game::get_Progress();
}

DropEntryTable* Entries()
{
    return GameData::get_Instance()->dropEntryTable;
}

corvane::String* DiminishingCountName()
{
    return corvane::String::New(Rewards::kDiminishingCountName);
}

void WarnAboutDrop(const char* what, int32_t lootIndex)
{
    GameLog::Warning(corvane::String::Concat(corvane::String::New(what), NumberFormat::ToInvariantText(lootIndex)));
}

// The candidates' weights as the roll sees them: the diminishing currency divided by the row-63
// base once per earlier grant, the gated currency nothing before its id flag.
corvane::Array<float>* RollWeights(corvane::Array<DropEntry*>* candidates, PlayerProgress* p)
{
    // Kept parallel to the candidates, because the roll uses the picked index on both arrays.
    auto* weights = corvane::Array<float>::New(candidates->get_Length());
    for (int32_t i = 0; i < candidates->get_Length(); ++i)
    {
        DropEntry* candidate = (*candidates)[i];
        // The changes are made to a copy, so the table's own weight stays as it is.
        float weight = candidate->weight;
        if (candidate->kind == DropEntry::kCurrency)
        {
            const int32_t currency = candidate->get_CurrencyKind();
            if (currency == Rewards::kDiminishingCurrency && candidate->get_Diminishing())
            {
                const auto base =
                    static_cast<float>(GameData::get_Instance()->tuningTable->GetValueAt(Rewards::kDiminishingBaseRow));
                const auto grants = static_cast<float>(p->get_NamedFlags()->GetFlag(DiminishingCountName()));
                // With a weight of 8, a base of 2 and 3 earlier grants, the weight is 8 / 2^3 = 1.
                // With no earlier grants the power is 1 and the weight is unchanged.
                weight /= std::pow(base, grants);
            }
            else if (currency == Rewards::kGatedCurrency && !p->get_IdFlags()->Contains(Rewards::kGatedCurrencyFlag))
                weight = 0.0f;
        }
        (*weights)[i] = weight;
    }
    return weights;
}

// Rolls one drop and follows nested ones. The result is an entry id, or -1 when nothing drops.
int32_t RollLootWithin(int32_t lootIndex, int32_t depth)
{
    // Stops drops that lead back to each other from recursing without end. The first roll has
    // depth 0, so a chain may follow as many nested drops as the limit says.
    if (depth > Rewards::kMaxDropChain)
    {
        WarnAboutDrop(Rewards::kDropChainTooDeep, lootIndex);
        return -1;
    }
    DropTableRow* entry = GameData::get_Instance()->dropTable->GetByIndex(lootIndex);
    if (entry == nullptr)
        return -1;
    // The tier is fixed before the entries are looked at. If the group has none in that tier, the
    // roll ends with -1 and no other tier is tried.
    const int32_t tier = GameMath::WeightedPick(entry->tierWeights);
    corvane::Array<DropEntry*>* candidates = Entries()->FindByGroupAndTier(entry->groupKey, tier);
    if (candidates->get_Length() == 0)
    {
        WarnAboutDrop(Rewards::kNoCandidates, lootIndex);
        return -1;
    }
    DropEntry* chosen = (*candidates)[GameMath::WeightedPick(RollWeights(candidates, ProgressOr(nullptr)))];
    DropEntry* definition = Entries()->GetByIndex(chosen->id);
    // A nested entry is no reward itself: it names another loot index, which is rolled in its
    // place one level deeper.
    if (definition != nullptr && definition->kind == DropEntry::kNestedDrop)
        return RollLootWithin(definition->get_LootIndex(), depth + 1);
    return chosen->id;
}

float TierWeight(DropTableRow* entry, int32_t tier)
{
    // Missing weights or a tier outside them count as 0, which makes CreateAvailableItems leave
    // the entry out.
    corvane::Array<float>* weights = entry->tierWeights;
    return weights != nullptr && tier >= 0 && tier < weights->get_Length() ? (*weights)[tier] : 0.0f;
}

// Builds an item for each entry in the drop's group that the test accepts. An unknown loot index
// gives an empty array, not null.
template<class Keep>
corvane::Array<RewardItem*>* ItemsOfDrop(int32_t lootIndex, Keep keep)
{
    auto* items = System::Collections::Generic::List<RewardItem*>::New();
    DropTableRow* entry = GameData::get_Instance()->dropTable->GetByIndex(lootIndex);
    if (entry == nullptr)
        return items->ToArray();
    for (DropEntry* definition : *Entries()->FindByGroup(entry->groupKey))
        if (keep(entry, definition))
            items->Add(RewardItem::New(definition));
    return items->ToArray();
}

corvane::String* KindName(int32_t kind)
{
    // The enum member's name doubles as the key of the currency's definition in Grant, so renaming
    // a member changes which definition is found.
    return System::EnumServices::ToString(corvane::ClassOf<CurrencyKind>(), kind);
}
}

int32_t Rewards::RollLoot(int32_t lootIndex)
{
    return RollLootWithin(lootIndex, 0);
}

RewardItem* Rewards::CreateItem(int32_t id, PlayerProgress*)
{
    // An unknown id gives null instead of an item without a definition.
    DropEntry* definition = Entries()->GetByIndex(id);
    return definition == nullptr ? nullptr : RewardItem::New(definition);
}

corvane::Array<RewardItem*>* Rewards::CreateItems(int32_t lootIndex, PlayerProgress*)
{
    return ItemsOfDrop(lootIndex, [](DropTableRow*, DropEntry*) { return true; });
}

corvane::Array<RewardItem*>* Rewards::CreateAvailableItems(int32_t lootIndex, PlayerProgress*)
{
    return ItemsOfDrop(lootIndex, [](DropTableRow* entry, DropEntry* definition) {
        // Tests the weights as the table has them, not those RollWeights adjusts to the player's
        // progress.
        return definition->weight > 0.0f && TierWeight(entry, definition->tier) > 0.0f;
    });
}

// Pays coins item by item, but adds currencies up by kind first and pays each kind once. Entries
// of other kinds, nested drops among them, are passed over.
void Rewards::Grant(corvane::Array<RewardItem*>* items, corvane::Object* reason, bool allowDouble, PlayerProgress* p)
{
    if (items == nullptr)
        return;
    PlayerProgress* progress = ProgressOr(p);
    // Per currency kind, in the order the kinds first appear.
    std::vector<std::pair<int32_t, double>> sums;
    for (RewardItem* item : *items)
    {
        DropEntry* definition = item->definition;
        if (definition->kind == DropEntry::kStageCoins || definition->kind == DropEntry::kHeroCoins)
        {
            GrantCoins(item, progress);
            continue;
        }
        if (definition->kind != DropEntry::kCurrency)
            continue;
        const int32_t kind = definition->get_CurrencyKind();
        auto sum = std::find_if(sums.begin(), sums.end(), [kind](const auto& entry) { return entry.first == kind; });
        if (sum == sums.end())
            sum = sums.insert(sums.end(), {kind, 0.0});
        // Summed unrounded, so fractions from multipliers add up across items: two items of 1.3
        // make 2.6 and pay 3, where rounding each alone would pay 2.
        sum->second += item->GetAmount();
        if (kind == kDiminishingCurrency && definition->get_Diminishing())
        {
            // Counts granted items, not the amount: one item worth 5 raises the counter by 1.
            NamedFlagsModel* counts = progress->get_NamedFlags();
            counts->SetFlag(DiminishingCountName(), counts->GetFlag(DiminishingCountName()) + 1);
        }
    }
    for (const auto& [kind, sum] : sums)
    {
        CurrencyDefinition* currency = CurrencyDefinition::GetByKey(KindName(kind));
        double amount = System::Math::Round(sum);
        const float doubleChance = progress->get_Stats()->GetStat(kDoubleChanceStat);
        // The zero test keeps a random value of 0 from passing with no chance at all. The random
        // value is drawn last, so none is used up when doubling is ruled out already. A stat of
        // 0.25 doubles on a value of 0.25 or lower.
        if (kind == kDiminishingCurrency && allowDouble && doubleChance != 0.0f &&
            doubleChance >= GameDataLookup::NextRandomValue())
        {
            // The view gets the amount before doubling: for a sum of 10 it opens with 10, and the
            // wallet receives 20.
            ViewRequests::OpenReward(amount);
            amount *= 2.0;
        }
        // A kind without a definition, or with a rounded sum of 0 or less, pays nothing.
        if (currency != nullptr && amount > 0.0)
            progress->get_Wallet()->AddByDefinition(currency, reason, amount);
    }
}

void Rewards::GrantOne(RewardItem* item, corvane::Object* reason, bool allowDouble, PlayerProgress* p)
{
    // Goes through Grant, so a single item gets the same rounding, counting and chance of
    // doubling.
    auto* items = corvane::Array<RewardItem*>::New(1);
    (*items)[0] = item;
    Grant(items, reason, allowDouble, p);
}

double Rewards::GrantCoins(RewardItem* item, PlayerProgress* p)
{
    // Coins are added as computed, without rounding. The progress given here selects only the
    // wallet; the amount comes from the item itself.
    const double amount = item->GetAmount();
    ProgressOr(p)->get_Wallet()->get_Coins()->Add(amount);
    return amount;
}

double Rewards::ComputeCoinAmount(RewardItem* item, StageRef* s, PlayerProgress* p)
{
    PlayerProgress* progress = ProgressOr(p);
    StageRef* stage = s != nullptr ? s : progress->get_StageProgress()->get_CurrentStage();
    // An entry amount of 2, a stage reward of 100 and a base value of 1.5 give 300. The item's
    // multiplier is not included, since GetAmount applies it afterwards.
    return item->definition->get_Amount() * Progression::GetCoinReward(stage, false, OptionalDouble{}) *
           progress->get_Stats()->GetBaseValue(kCoinRewardStat);
}

double Rewards::ComputeCurrencyAmount(RewardItem* item, StageRef* s, PlayerProgress* p)
{
    double amount = item->definition->get_Amount();
    if (item->definition->get_CurrencyKind() == kGrowingCurrency)
    {
        StageRef* stage = s != nullptr ? s : ProgressOr(p)->get_StageProgress()->get_CurrentStage();
        // An amount of 5 at a growth of 7 gives 5 * 0.1 * 7 = 3.5, cut down to 3. The other
        // currencies skip this and do not depend on the stage.
        amount = std::floor(amount * 0.1 * Progression::GetRepeatedGrowthForLevel(stage->get_Number()));
    }
    // Rounding or the cut above can reach 0, so a currency item is kept at 1 or more before its
    // multiplier: 5 at a growth of 1 gives 0.5, then 0, then 1.
    return std::max(1.0, System::Math::Round(amount));
}

double Rewards::ComputeHeroCoins(RewardItem* item, PlayerProgress* p)
{
    // For this kind the entry's amount is a number of days, not of coins.
    return ProgressOr(p)->get_Heroes()->GetCoinsForDays(item->definition->get_Amount());
}

CORVANE_DEFINE_CLASS(Rewards, GameAssembly, "", "Rewards", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(RollLoot), CORVANE_METHOD(CreateItem), CORVANE_METHOD(CreateItems),
                     CORVANE_METHOD(CreateAvailableItems), CORVANE_METHOD(Grant), CORVANE_METHOD(GrantOne),
                     CORVANE_METHOD(GrantCoins), CORVANE_METHOD(ComputeCoinAmount),
                     CORVANE_METHOD(ComputeCurrencyAmount), CORVANE_METHOD(ComputeHeroCoins))
