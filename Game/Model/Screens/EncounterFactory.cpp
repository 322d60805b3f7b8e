/*
 * Turns a stage's pool of enemy definitions into Encounter objects at a location's transforms. The
 * Build methods share the same ingredients: the stage's row, a chosen definition, and health and
 * reward from Progression, the reward being worked out from the health. Random picks for ordinary
 * stages and waves go through a deck that lives for one call, so nothing drawn is remembered
 * between calls. Special stages, preferred ids and slot prizes are dealt with in BuildStage alone.
 * A draw from an empty pool is logged and leads to an empty array, not to null.
 */
#include "Game/Model/Screens/EncounterFactory.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Configuration/PresentationConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroPrize.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/TieredEncounter.h"
#include "Game/Model/Screens/AmountPrize.h"
#include "Game/Model/Screens/ItemPrize.h"
#include "Game/Model/Screens/Locations/StageLocation.h"
#include "Game/Model/Screens/PortalEncounter.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

#include <string>

namespace
{
void LogError(const std::string& text)
{
    GameLog::Error(corvane::String::New(text.c_str()));
}

// Takes a random definition out of the deck, refilled from the pool once it is used up; null, after
// a logged error, when the pool is empty.
EncounterDefinition* Draw(EncounterFactory::Deck*& deck, StageEncounters* pool, StageRef* stage)
{
    // A null deck and a used-up deck are treated alike, so callers may start from null. With a
    // pool of 3 and 7 draws the deck is filled before draws 1, 4 and 7; the first enemy after a
    // refill may equal the last one before it.
    if (deck == nullptr || deck->get_Count() == 0)
        deck = EncounterFactory::CopyPool(pool);
    // Still empty after the refill means that the pool itself has no definitions. Returning here
    // keeps the lines below from picking an entry of an empty list.
    if (deck->get_Count() == 0)
    {
        LogError(EncounterFactory::kEmptyPoolMessage + stage->ToString()->ToUtf8());
        return nullptr;
    }
    const int32_t index = KestrumEngine::Random::Range(0, deck->get_Count());
    EncounterDefinition* definition = deck->get_Item(index);
    // Removing the entry is what prevents repeats. The pool keeps it, because CopyPool made a
    // separate list.
    deck->RemoveAt(index);
    return definition;
}

// Gives null when no presentation config is current, so the row count has to be tested before an
// id is read.
corvane::Array<int32_t>* PreferredIds()
{
    PresentationConfig* config = PresentationConfig::get_Current();
    return config != nullptr ? config->preferredEnemyIds : nullptr;
}

// The wanted count of a special stage: two slots when its prize is active, one otherwise; a
// location with fewer anchors is logged and gives what it has.
int32_t UsedAnchors(int32_t available, bool special, bool twoSlots)
{
    if (!special)
        return available;
    const int32_t wanted = twoSlots ? 2 : 1;
    if (available >= wanted)
        return wanted;
    // With an active prize and one anchor, this logs 2 wanted and 1 available and returns 1. Slot
    // 1, the one that can carry a special stage's prize, is then not built.
    LogError(EncounterFactory::kTooFewAnchorsOpening + std::to_string(wanted) + EncounterFactory::kTooFewAnchorsMiddle +
             std::to_string(available) + EncounterFactory::kTooFewAnchorsClosing);
    return available;
}

// Attaches the encounter and hands the same pointer back, so that callers can store it in one
// expression.
Encounter* Place(Encounter* encounter, KestrumEngine::Transform* anchor)
{
    encounter->Attach(anchor);
    return encounter;
}
}

// Builds one encounter per used anchor, slot i standing at spawn anchor i. A special stage repeats
// the pool's FinalDefinition, stage 1 of group 0 follows the preferred ids if there are some, and
// other stages draw from the deck. The kind of encounter is settled afterwards for each slot:
// tiered, else portal, else ordinary.
EncounterFactory::EncounterArray* EncounterFactory::BuildStage(StagePlay* play, IStageLocation& location,
                                                               StageEncounters* pool)
{
    StageRef* stage = play->Stage;
    StageRow* content = GetStageContent(stage);
    const bool special = play->Mode == kSpecialMode;
    // The row may be missing; a special stage then gets one slot.
    const bool twoSlots = special && content != nullptr && content->HasActivePrize();
    const int32_t available = location.get_SpawnAnchors()->get_Count();
    const int32_t n = UsedAnchors(available, special, twoSlots);
    location.ShowSpawnAnchors(n);
    const int32_t number = stage->number;
    const double timer = Progression::GetBaseBossTime(number);
    corvane::Array<int32_t>* preferred = PreferredIds();
    // Preferred ids apply only if all three tests fail. The row count test also keeps last from
    // becoming -1 below, which would give std::clamp an upper bound under its lower one.
    const bool useRandom = stage->group != 0 || number != 1 || GameDataLookup::RowCount(preferred) == 0;
    Deck* deck = nullptr;
    auto* placed = System::Collections::Generic::List<Encounter*>::New();
    for (int32_t i = 0; i < n; ++i)
    {
        EncounterDefinition* definition = nullptr;
        bool bonus = false;
        if (special)
        {
            definition = pool->FinalDefinition;
            bonus = play->ContinuesAfterStage();
        }
        else if (useRandom)
        {
            definition = Draw(deck, pool, stage);
            if (definition == nullptr)
                break;
            // The table's pick for the stage, if there is one, replaces the drawn definition,
            // which has left the deck all the same. With an empty pool the loop ends before the
            // table is asked.
            if (EncounterDefinition* other = GameData::get_Instance()->encounterTable->PickFor(stage))
                definition = other;
        }
        else
        {
            // Slots past the list repeat its last id: with 2 ids and 4 anchors the indexes are 0,
            // 1, 1, 1.
            const int32_t last = preferred->get_Length() - 1;
            definition = Encounter::GetDefinition(preferred->UncheckedAt(static_cast<size_t>(std::clamp(i, 0, last))));
        }
        const double health = Progression::GetEnemyHealth(number, i, special);
        // The reward takes this slot's health as input, so health has to be worked out first.
        const double reward = Progression::GetCoinReward(stage, special, OptionalDouble{health, true});
        SlotPrize* prize = MakeSlotPrize(content, i, special);
        Encounter* encounter = nullptr;
        // The bonus test comes first, so a special stage that continues gets tiered encounters
        // even in a slot for which a prize was made. A portal encounter takes the prize in place
        // of a definition, health, reward and timer.
        if (bonus)
            encounter = TieredEncounter::New(definition, content, play->Mode, special, nullptr, health, reward, timer);
        else if (prize != nullptr)
            encounter = PortalEncounter::New(prize, content, play->Mode, i);
        else
            encounter =
                Encounter::New(definition, content, play->Mode, special, nullptr, false, i, health, reward, timer);
        placed->Add(Place(encounter, location.get_SpawnAnchors()->get_Item(i)));
    }
    return placed->ToArray();
}

// One deck serves all waves in turn, so an enemy does not come back in a later wave until the pool
// has been gone through. With an empty pool each wave still adds an empty array, which keeps entry
// w of the result matched to wave w.
EncounterFactory::WaveEncounters* EncounterFactory::BuildWaveEncounters(StagePlay* play, IStageLocation& location,
                                                                        StageEncounters* pool)
{
    StageRef* stage = play->Stage;
    StageRow* content = GetStageContent(stage);
    Deck* deck = CopyPool(pool);
    WaveEncounters* waves = WaveEncounters::New();
    for (int32_t w = 0; w < location.get_WaveCount(); ++w)
    {
        corvane::Array<KestrumEngine::Transform*>* anchors = location.GetWaveAnchors(w);
        auto* placed = System::Collections::Generic::List<Encounter*>::New();
        for (int32_t j = 0; j < GameDataLookup::RowCount(anchors); ++j)
        {
            // The slot index starts at 0 again in each wave, so health depends on the place within
            // the wave and not on the wave's number.
            const double health = Progression::GetEnemyHealth(stage->number, j, false);
            const double reward = Progression::GetCoinReward(stage, false, OptionalDouble{health, true});
            EncounterDefinition* definition = Draw(deck, pool, stage);
            if (definition == nullptr)
                break;
            Encounter* encounter =
                Encounter::New(definition, content, play->Mode, false, nullptr, true, j, health, reward, 0.0);
            placed->Add(Place(encounter, anchors->UncheckedAt(static_cast<size_t>(j))));
        }
        waves->Add(placed->ToArray());
    }
    return waves;
}

// Picks straight from the pool without a deck, as a single pick cannot repeat. An empty pool
// returns before PresentBoss, so the location is not touched. Place is not called: putting the
// boss in position is left to the location.
EncounterFactory::EncounterArray* EncounterFactory::BuildBoss(StagePlay* play, StageEncounters* pool,
                                                              IStageLocation& location, bool alternate)
{
    StageRef* stage = play->Stage;
    StageRow* content = GetStageContent(stage);
    const int32_t count = GameDataLookup::RowCount(pool->Definitions);
    if (count == 0)
    {
        LogError(kEmptyPoolMessage + stage->ToString()->ToUtf8());
        return EncounterArray::New(0);
    }
    EncounterDefinition* definition =
        pool->Definitions->UncheckedAt(static_cast<size_t>(KestrumEngine::Random::Range(0, count)));
    // Health and reward are asked for with special as false and slot 0, as for the first enemy of
    // an ordinary stage; only the constructor below is given true.
    const double health = Progression::GetEnemyHealth(stage->number, 0, false);
    const double reward = Progression::GetCoinReward(stage, false, OptionalDouble{health, true});
    const double timer = Progression::GetBaseBossTime(stage->number);
    // Built as a boss, so that it gets its time limit and leaves when that runs out.
    Encounter* boss = Encounter::New(definition, content, play->Mode, true, nullptr, false, 0, health, reward, timer);
    location.PresentBoss(boss, alternate);
    EncounterArray* result = EncounterArray::New(1);
    (*result)[0] = boss;
    return result;
}

EncounterFactory::EncounterArray* EncounterFactory::BuildRepeatWave(StagePlay* play, IStageLocation& location,
                                                                    StageEncounters* pool)
{
    StageRef* stage = play->Stage;
    if (location.get_SpawnAnchors()->get_Count() == 0)
    {
        LogError(kNoSpawnAnchorMessage + stage->ToString()->ToUtf8());
        return EncounterArray::New(0);
    }
    Deck* deck = nullptr;
    EncounterDefinition* definition = Draw(deck, pool, stage);
    if (definition == nullptr)
        return EncounterArray::New(0);
    // Comes after the anchor check and the draw, so a call that ends up empty does not change
    // which anchors are shown.
    location.ShowSpawnAnchors(1);
    const double health = Progression::GetEnemyHealth(stage->number, 0, false);
    const double reward = Progression::GetCoinReward(stage, false, OptionalDouble{health, true});
    Encounter* encounter =
        Encounter::New(definition, GetStageContent(stage), play->Mode, false, nullptr, true, 0, health, reward, 0.0);
    EncounterArray* result = EncounterArray::New(1);
    (*result)[0] = Place(encounter, location.get_SpawnAnchors()->get_Item(0));
    return result;
}

// Asks in turn whether the row has a prize, whether this slot carries it and of which kind it is.
// On null, BuildStage places an enemy in the slot instead of a portal. Items and heroes the player
// already has are replaced by an amount of 1.
SlotPrize* EncounterFactory::MakeSlotPrize(StageRow* content, int32_t slot, bool special)
{
    if (content == nullptr || !content->HasPrize())
        return nullptr;
    // Groups as special ? (slot != 1 || !flag) : (slot != prizeSlot). A special stage ignores
    // prizeSlot. An ordinary stage with prizeSlot 3 needs at least 4 anchors, as slots count from
    // 0; with 3 the prize does not appear.
    if (special ? slot != 1 || !content->flag : slot != content->prizeSlot)
        return nullptr;
    switch (content->prizeKind)
    {
    case StageRow::kAmountPrize: return AmountPrize::New(false, content->prizeAmount);
    case StageRow::kItemPrize:
    {
        ItemCollection* items = Game::get_Progress()->get_OwnedItems();
        if (items->FindByDefinitionId(content->prizeItemId) != nullptr)
            return AmountPrize::New(false, 1);
        UpgradeItem* item = items->GetItem(content->prizeItemId);
        // Without an item there is nothing to give, so after the log the slot falls back to an
        // enemy.
        if (item == nullptr)
        {
            LogError(kNoPrizeItemMessage + std::to_string(content->prizeItemId));
            return nullptr;
        }
        return ItemPrize::New(item);
    }
    case StageRow::kHeroPrize:
    {
        HeroDefinition* hero = content->unlocksHero;
        // The null test comes first, so IsOwned is not asked about a missing hero. A missing hero
        // and an owned one both end in the amount of 1.
        if (!KestrumEngine::Object::op_Equality(hero, nullptr) && !Game::get_Progress()->get_Heroes()->IsOwned(hero))
            return HeroPrize::New(hero);
        return AmountPrize::New(false, 1);
    }
    default: return nullptr;
    }
}

StageRow* EncounterFactory::GetStageContent(StageRef* stage)
{
    return corvane::Required(GameData::get_Instance()->stageTable).GetEntry(stage);
}

// Makes a new list on each call, so that Draw can remove entries without shrinking the stage's
// pool. The definitions themselves are shared, not cloned.
EncounterFactory::Deck* EncounterFactory::CopyPool(StageEncounters* pool)
{
    Deck* deck = Deck::New();
    corvane::Array<EncounterDefinition*>* definitions = corvane::Required(pool).Definitions;
    for (int32_t i = 0; i < GameDataLookup::RowCount(definitions); ++i)
        deck->Add(definitions->UncheckedAt(static_cast<size_t>(i)));
    return deck;
}

int32_t EncounterFactory::CountOf(EncounterArray* built)
{
    return built != nullptr ? static_cast<int32_t>(built->GetLength()) : 0;
}

Encounter* EncounterFactory::EncounterAt(EncounterArray* built, int32_t index)
{
    // CountOf gives 0 for a null array, so each index is outside it and the array is not read.
    if (index < 0 || index >= CountOf(built))
        return nullptr;
    return built->UncheckedAt(static_cast<size_t>(index));
}

CORVANE_DEFINE_CLASS(EncounterFactory, GameAssembly, "", "EncounterFactory",
                     corvane::kClassPublic | corvane::kClassSealed)
