/*
 * Answers questions about stages from the rows and number lists of the game data: which row a
 * stage has, which listed number comes before or after a value, which stages give heroes and which
 * enemies a stage holds. Lookups by stage go through an index by group that the first such call
 * builds and later calls reuse. Stage numbers start at 1 and list positions at 0, so the code
 * shifts by one between them. The number lists are walked directly and must ascend.
 */
#include "Game/Model/Screens/StageTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <string>

// The index stays in m_Groups after the first call, so rows changed later are not seen while it is
// set. The result is the cached list itself, shared by the callers, and null for a group without
// rows.
StageTable::RowList* StageTable::Group(int32_t group)
{
    if (m_Groups == nullptr)
    {
        GroupMap* groups = GroupMap::New();
        for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
        {
            StageRow* row = rows->UncheckedAt(static_cast<size_t>(i));
            // A null row takes no number, so the rows after it move up: a row, a null and another
            // row in group 0 become stages 1 and 2.
            if (row == nullptr)
                continue;
            RowList* members = nullptr;
            if (!groups->TryGetValue(row->group, &members))
            {
                members = RowList::New();
                groups->Add(row->group, members);
            }
            members->Add(row);
        }
        m_Groups = groups;
    }
    RowList* members = nullptr;
    return m_Groups->TryGetValue(group, &members) ? members : nullptr;
}

bool StageTable::HasStage(int32_t group, int32_t number)
{
    RowList* members = Group(group);
    // Group 0 is not clamped here as it is in GetEntry: with 5 rows, number 5 passes and 6 fails.
    return members != nullptr && number >= 1 && number <= members->get_Count();
}

int32_t StageTable::get_Count()
{
    RowList* main = Group(0);
    return main != nullptr ? main->get_Count() : 0;
}

StageRow* StageTable::GetEntry(StageRef* stage)
{
    corvane::Required(stage);
    RowList* members = Group(stage->group);
    if (members == nullptr || members->get_Count() == 0)
        return nullptr;
    // Widened before the subtraction, so that even the lowest 32-bit number does not overflow.
    const int64_t position = static_cast<int64_t>(stage->number) - 1;
    // With 100 rows in the main sequence, number 0 gives the first row and 250 the hundredth. An
    // empty group has to return before this, since a clamp needs an upper bound that is not below
    // its lower one.
    if (stage->group == 0)
        return members->get_Item(static_cast<int32_t>(std::clamp<int64_t>(position, 0, members->get_Count() - 1)));
    if (position < 0 || position >= members->get_Count())
        return nullptr;
    return members->get_Item(static_cast<int32_t>(position));
}

// The result can lie below the value: in a list of 10, 20, 30, the value 20 gives 20, 21 gives 30,
// and 31 finds no mark and falls back to 30.
int32_t StageTable::NextMilestone(int32_t value, bool useA)
{
    const int32_t marked = NextMarkedStage(value, useA);
    if (marked != kNoMarkedStage)
        return marked;
    corvane::Array<int32_t>* list = useA ? secondList : thirdList;
    const int32_t count = GameDataLookup::RowCount(list);
    return GameDataLookup::RowOrRaise(list, count > 0 ? count - 1 : 0);
}

int32_t StageTable::NextMarkedStage(int32_t stage, bool useA)
{
    corvane::Array<int32_t>* list = useA ? secondList : thirdList;
    for (int32_t i = 0; i < GameDataLookup::RowCount(list); ++i)
    {
        if (list->UncheckedAt(static_cast<size_t>(i)) >= stage)
            return list->UncheckedAt(static_cast<size_t>(i));
    }
    return kNoMarkedStage;
}

int32_t StageTable::PreviousMilestone(int32_t value, bool useA)
{
    corvane::Array<int32_t>* list = useA ? secondList : thirdList;
    // Walks from the end, so the first hit is the largest entry that fits: in 10, 20, 30, the
    // value 25 gives 20 and 9 gives 1.
    for (int32_t i = GameDataLookup::RowCount(list) - 1; i >= 0; --i)
    {
        if (list->UncheckedAt(static_cast<size_t>(i)) <= value)
            return list->UncheckedAt(static_cast<size_t>(i));
    }
    return 1;
}

int32_t StageTable::FindCheckpointIndex(int32_t value)
{
    const int32_t count = GameDataLookup::RowCount(firstList);
    for (int32_t i = 0; i < count; ++i)
    {
        if (firstList->UncheckedAt(static_cast<size_t>(i)) >= value)
            return i;
    }
    // Above the last checkpoint the last position is the answer. For an empty list this is -1, so
    // a caller has to check before it indexes.
    return count - 1;
}

int32_t StageTable::FindCheckpoint(int32_t value)
{
    return GameDataLookup::RowOrRaise(firstList, FindCheckpointIndex(value));
}

int32_t StageTable::FindHeroPrizeStage(HeroDefinition* hero)
{
    RowList* main = Group(0);
    for (int32_t i = 0; main != nullptr && i < main->get_Count(); ++i)
    {
        StageRow* row = main->get_Item(i);
        // The null test on the row's hero keeps a lookup for a null hero from matching a hero
        // prize that names no hero.
        if (row->prizeKind == StageRow::kHeroPrize && !KestrumEngine::Object::op_Equality(row->unlocksHero, nullptr) &&
            KestrumEngine::Object::op_Equality(row->unlocksHero, hero))
            return i + 1;
    }
    return 0;
}

StageTable::PrizeList* StageTable::GetHeroPrizes(int32_t from, int32_t to)
{
    auto* prizes = PrizeList::New();
    RowList* main = Group(0);
    if (main == nullptr || main->get_Count() == 0)
        return prizes;
    const int32_t last = main->get_Count() - 1;
    const int32_t first = std::clamp(from - 1, 0, last);
    // The end is never below the start, so at least one row is looked at: with 100 rows, 1 to 40
    // covers positions 0 to 39, while 1 to 0 still covers stage 1.
    const int32_t end = std::clamp(to - 1, first, last);
    for (int32_t position = first; position <= end; ++position)
    {
        StageRow* row = main->get_Item(position);
        if (row->prizeKind != StageRow::kHeroPrize || KestrumEngine::Object::op_Equality(row->unlocksHero, nullptr))
            continue;
        auto* prize = static_cast<HeroUnlock*>(corvane::NewObject(corvane::ClassOf<HeroUnlock>()));
        prize->hero = row->unlocksHero;
        prize->stage = position + 1;
        prizes->Add(prize);
    }
    return prizes;
}

// A stage without a row still gets an object, with a null Entry and no definitions, so callers
// test the contents and not the result.
StageEncounters* StageTable::GetEncounters(StageRef* stage)
{
    auto* encounters = static_cast<StageEncounters*>(corvane::NewObject(corvane::ClassOf<StageEncounters>()));
    GameData* data = GameData::get_Instance();
    StageRow* row = data != nullptr && data->stageTable != nullptr ? data->stageTable->GetEntry(stage) : nullptr;
    encounters->Entry = row;
    System::Collections::Generic::List<EncounterDefinition*>* found =
        System::Collections::Generic::List<EncounterDefinition*>::New();
    corvane::Array<int32_t>* ids = row != nullptr ? row->encounterIds : nullptr;
    corvane::Array<EncounterDefinition*>* table =
        data != nullptr && data->encounterTable != nullptr ? data->encounterTable->rows : nullptr;
    EncounterDefinition* last = nullptr;
    for (int32_t i = 0; i < GameDataLookup::RowCount(ids); ++i)
    {
        const int32_t id = ids->UncheckedAt(static_cast<size_t>(i));
        // Set anew for each id, also to null, so an unknown last id leaves no final definition:
        // ids 4 and 999 in a table of 50 rows, with row 4 filled, give one definition and a null
        // final one.
        last = id >= 0 && id < GameDataLookup::RowCount(table) ? table->UncheckedAt(static_cast<size_t>(id)) : nullptr;
        if (last == nullptr)
        {
            const std::string text = kUnknownEncounterMessage + corvane::Required(stage).ToString()->ToUtf8() +
                                     " names " + std::to_string(id);
            GameLog::Error(corvane::String::New(text.c_str()));
            continue;
        }
        found->Add(last);
    }
    encounters->Definitions = found->ToArray();
    encounters->FinalDefinition = last;
    return encounters;
}

corvane::String* StageRow::GetLocalizedName()
{
    // A null key counts as an empty one, and neither reaches the localization lookup.
    if (nameKey == nullptr || nameKey->get_Length() == 0)
        return corvane::String::New("");
    return Localization::Get(nameKey);
}

CORVANE_DEFINE_CLASS(StageRow, GameAssembly, "", "StageRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(group, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(prizeKind, corvane::kFieldPublic),
                     CORVANE_FIELD(unlocksHero, corvane::kFieldPublic), CORVANE_FIELD(flag, corvane::kFieldPublic),
                     CORVANE_FIELD(prizeSlot, corvane::kFieldPublic), CORVANE_FIELD(prizeItemId, corvane::kFieldPublic),
                     CORVANE_FIELD(prizeAmount, corvane::kFieldPublic),
                     CORVANE_FIELD(encounterIds, corvane::kFieldPublic), CORVANE_METHOD(IsRegular),
                     CORVANE_METHOD(HasPrize), CORVANE_METHOD(HasActivePrize), CORVANE_METHOD(GetLocalizedName),
                     CORVANE_FIELD(multiPartFirst, corvane::kFieldPublic),
                     CORVANE_FIELD(multiPartSecond, corvane::kFieldPublic), CORVANE_METHOD(IsMultiPartBoss))
CORVANE_DEFINE_CLASS(StageEncounters, GameAssembly, "", "StageEncounters", corvane::kClassPublic,
                     CORVANE_FIELD(Entry, corvane::kFieldPublic), CORVANE_FIELD(Definitions, corvane::kFieldPublic),
                     CORVANE_FIELD(FinalDefinition, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroUnlock, GameAssembly, "", "HeroUnlock", corvane::kClassPublic,
                     CORVANE_FIELD(hero, corvane::kFieldPublic), CORVANE_FIELD(stage, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StageTable, GameAssembly, "", "StageTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_FIELD(firstList, corvane::kFieldPublic),
                     CORVANE_FIELD(secondList, corvane::kFieldPublic), CORVANE_FIELD(thirdList, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Groups, corvane::kFieldPrivate))
