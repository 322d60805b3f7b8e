#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

class EncounterDefinition;
class HeroDefinition;
class StageRef;

// One stage row: its group (0 is the main sequence), its kind, the localization key of its name, its
// prize (the kind, the hero for a hero prize, the item for an item prize, the amount for an amount
// prize, the slot that carries it and whether the prize is active) and the encounter-table rows of
// its enemies.
class StageRow : public corvane::Object
{
    CORVANE_CLASS(StageRow, corvane::Object)

    // Rows of this kind are not regular stages.
    static constexpr int32_t kIrregularKind = 20;
    static constexpr int32_t kBossStageKind = 3;
    static constexpr int32_t kNoPrize = 0;
    static constexpr int32_t kHeroPrize = 1;
    static constexpr int32_t kItemPrize = 2;
    static constexpr int32_t kAmountPrize = 3;

    bool IsRegular() { return kind != kIrregularKind; }
    // A stage that is all boss: it is fought in the location's boss holder from the start.
    bool IsBossStage() { return kind == kBossStageKind; }
    bool HasPrize() { return prizeKind != kNoPrize; }
    bool HasActivePrize() { return prizeKind != kNoPrize && flag; }
    // The empty text for an empty key.
    corvane::String* GetLocalizedName();

    int32_t group = 0;
    int32_t kind = 0;
    corvane::String* nameKey = nullptr;
    int32_t prizeKind = kNoPrize;
    HeroDefinition* unlocksHero = nullptr;
    bool flag = false;
    int32_t prizeSlot = 0;
    int32_t prizeItemId = 0;
    int32_t prizeAmount = 0;
    // Rows of the encounter table; the last one is also the enemy of every slot of a special stage.
    corvane::Array<int32_t>* encounterIds = nullptr;
    // A boss in several parts, one after the other, is fought when both are set.
    bool multiPartFirst = false;
    bool multiPartSecond = false;
    bool IsMultiPartBoss() { return multiPartFirst && multiPartSecond; }
};
using StageTableEntry = StageRow;

// The enemies of a stage: its row, the definitions of the row's encounter ids in their order and
// the definition of the last id (null without ids).
class StageEncounters : public corvane::Object
{
    CORVANE_CLASS(StageEncounters, corvane::Object)
    using DefinitionArray = corvane::Array<EncounterDefinition*>;

    StageRow* Entry = nullptr;
    DefinitionArray* Definitions = nullptr;
    EncounterDefinition* FinalDefinition = nullptr;
};

// A hero prize and the stage number that gives it.
class HeroUnlock : public corvane::Object
{
    CORVANE_CLASS(HeroUnlock, corvane::Object)
    HeroDefinition* hero = nullptr;
    int32_t stage = 0;
};
using HeroPrizeStageRef = HeroUnlock;

// The stages, grouped on first use by their group number, with three ascending lists of stage
// numbers: the checkpoints (the first list) and two milestone lists.
class StageTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(StageTable, KestrumEngine::ScriptableObject)
    using RowList = System::Collections::Generic::List<StageRow*>;
    using GroupMap = System::Collections::Generic::Dictionary<int32_t, RowList*>;
    using PrizeList = System::Collections::Generic::List<HeroUnlock*>;

    corvane::Array<StageRow*>* rows = nullptr;
    corvane::Array<int32_t>* firstList = nullptr;
    corvane::Array<int32_t>* secondList = nullptr;
    corvane::Array<int32_t>* thirdList = nullptr;

    // The number of main-sequence stages; the highest reachable stage number is one more.
    int32_t get_Count();
    // Group 0: the row of the number, clamped to the group; another group: its row of the number,
    // or null past its rows or for a group that does not exist.
    StageRow* GetEntry(StageRef* stage);
    // In the first milestone list (useA) or the second: the first entry at least the value, the
    // last entry when none is (entry 0 of an empty list raises the index exception); and the last
    // entry at most the value, 1 when none is.
    int32_t NextMilestone(int32_t value, bool useA);
    int32_t PreviousMilestone(int32_t value, bool useA);
    // The first entry at least the stage in the milestone list of NextMilestone, or kNoMarkedStage
    // when none is: a walk over the marked stages of a range ends past the last of them.
    int32_t NextMarkedStage(int32_t stage, bool useA);
    // The first checkpoint at least the value, the last one when none is; and its position.
    int32_t FindCheckpoint(int32_t value);
    int32_t FindCheckpointIndex(int32_t value);
    // The stage number (from 1) of the first main-sequence row whose hero prize is the hero; 0 when
    // none.
    int32_t FindHeroPrizeStage(HeroDefinition* hero);
    // The hero prizes of the main-sequence stages from..to, both clamped to the group (to never
    // below from).
    PrizeList* GetHeroPrizes(int32_t from, int32_t to);
    // The enemies of the stage's row in the running game data. An id outside the encounter table is
    // logged and left out; a stage without a row has no enemies.
    static StageEncounters* GetEncounters(StageRef* stage);

    static constexpr int32_t kNoMarkedStage = INT32_MAX;
    static constexpr char kUnknownEncounterMessage[] = "A stage names an encounter the encounter table does not have: ";

    // The same queries under the names the shop and hero code use.
    StageRow* GetStage(StageRef* stage) { return GetEntry(stage); }
    int32_t GetThreshold(int32_t value, bool useSecondList) { return NextMilestone(value, useSecondList); }
    int32_t GetThresholdBelow(int32_t value, bool useSecondList) { return PreviousMilestone(value, useSecondList); }
    int32_t FindFirstAtLeast(int32_t value) { return FindCheckpointIndex(value); }
    int32_t GetFirstAtLeast(int32_t value) { return FindCheckpoint(value); }
    int32_t GetUnlockStage(HeroDefinition* hero) { return FindHeroPrizeStage(hero); }
    PrizeList* GetUnlocksBetween(int32_t first, int32_t last) { return GetHeroPrizes(first, last); }

    GroupMap* m_Groups = nullptr;

    // Whether the group has a row for the stage number (1 is its first row).
    bool HasStage(int32_t group, int32_t number);

private:
    RowList* Group(int32_t group);
};
