/*
 * Works out what a drop entry is worth by passing the item to the Rewards function for its kind.
 * Stage coins and currencies keep that result without the multiplier, which is applied on each
 * read, so changing the multiplier needs no new computation. Changing the stage does, and SetStage
 * clears the kept amount for it.
 */
#include "Game/Model/Creatures/Rewards/RewardItem.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Platform/Corvane/Exceptions.h"

RewardItem* RewardItem::New(DropEntry* definition)
{
    auto* item = static_cast<RewardItem*>(corvane::NewObject(corvane::ClassOf<RewardItem>()));
    item->definition = definition;
    return item;
}

RewardItem* RewardItem::New(DropEntry* definition, corvane::Object* source)
{
    RewardItem* item = New(definition);
    // Set even for a null source, so the flag tells which New was used.
    item->hasSource = true;
    item->source = source;
    return item;
}

double RewardItem::GetAmount()
{
    if (definition == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NullReferenceException",
                                kNoDefinitionMessage);
    // Returns before the kept amount and the multiplier come in, so MultiplyBy does not change
    // hero coins.
    if (definition->kind == DropEntry::kHeroCoins)
        return Rewards::ComputeHeroCoins(this, nullptr);
    // With a null stage the amount belongs to the stage that was current at the first read, and
    // stays so until SetStage is called.
    if (!cachedAmount.hasValue && definition->kind == DropEntry::kCurrency)
        cachedAmount = OptionalDouble{Rewards::ComputeCurrencyAmount(this, stage, nullptr), true};
    if (!cachedAmount.hasValue && definition->kind == DropEntry::kStageCoins)
        cachedAmount = OptionalDouble{Rewards::ComputeCoinAmount(this, stage, nullptr), true};
    if (!cachedAmount.hasValue)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                kNoAmountMessage);
    // A kept 120 with a multiplier of 1.5 reads as 180; after MultiplyBy(2) it reads as 360.
    return cachedAmount.value * multiplier;
}

void RewardItem::SetStage(StageRef* s)
{
    stage = s;
    cachedAmount = OptionalDouble{};
}

CORVANE_DEFINE_CLASS(RewardItem, GameAssembly, "", "RewardItem", corvane::kClassPublic,
                     CORVANE_FIELD(definition, corvane::kFieldPublic), CORVANE_FIELD(hasSource, corvane::kFieldPublic),
                     CORVANE_FIELD(source, corvane::kFieldPublic), CORVANE_FIELD(stage, corvane::kFieldPublic),
                     CORVANE_FIELD(cachedAmount, corvane::kFieldPublic),
                     CORVANE_FIELD(multiplier, corvane::kFieldPublic), CORVANE_FIELD(isSpecial, corvane::kFieldPublic),
                     CORVANE_METHOD(GetAmount), CORVANE_METHOD(GetCoinValue), CORVANE_METHOD(SetStage),
                     CORVANE_METHOD(get_Multiplier), CORVANE_METHOD(set_Multiplier), CORVANE_METHOD(MultiplyBy))
