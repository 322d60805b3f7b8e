#pragma once

#include "Game/Creatures/Common/StageRef.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class HeroDefinition;

// One stage: its group (0 is the main sequence) and the hero it unlocks, if any.
class StageRow : public corvane::Object
{
    CORVANE_CLASS(StageRow, corvane::Object)
    int32_t group = 0;
    HeroDefinition* unlocksHero = nullptr;
};

// A hero and the stage number that unlocks it.
class HeroUnlock : public corvane::Object
{
    CORVANE_CLASS(HeroUnlock, corvane::Object)
    HeroDefinition* hero = nullptr;
    int32_t stage = 0;
};

// The stages, grouped on first use by their group number, with three integer lists of thresholds.
class StageTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(StageTable, KestrumEngine::ScriptableObject)
    using RowList = System::Collections::Generic::List<StageRow*>;
    using GroupMap = System::Collections::Generic::Dictionary<int32_t, RowList*>;

    corvane::Array<StageRow*>* rows = nullptr;
    corvane::Array<int32_t>* firstList = nullptr;
    corvane::Array<int32_t>* secondList = nullptr;
    corvane::Array<int32_t>* thirdList = nullptr;

    // The number of main-sequence stages; the highest reachable stage number is one more.
    int32_t get_Count();
    // Group 0: the row of the number, clamped to the group; another group: its row of the number,
    // or null past its rows or for a group that does not exist.
    StageRow* GetStage(StageRef stage);
    // In the second list (flag set) or the third: the first entry at least the value, the last
    // entry when none is; and the last entry at most the value, 1 when none is.
    int32_t GetThreshold(int32_t value, bool useSecondList);
    int32_t GetThresholdBelow(int32_t value, bool useSecondList);
    // The position, and the entry, of the first entry of the first list at least the value; the
    // last position when none is.
    int32_t FindFirstAtLeast(int32_t value);
    int32_t GetFirstAtLeast(int32_t value);
    // The stage number (from 1) of the first main-sequence row that unlocks the hero; 0 when none.
    int32_t GetUnlockStage(HeroDefinition* hero);
    // The heroes unlocked by the main-sequence stages first..last, clamped to the group.
    System::Collections::Generic::List<HeroUnlock*>* GetUnlocksBetween(int32_t first, int32_t last);

    GroupMap* m_Groups = nullptr;

private:
    RowList* Group(int32_t group);
};
