/*
 * Answers questions about stages from one flat array of rows and three integer lists. The first
 * lookup by group sorts the rows into a list for each group and keeps them in m_Groups, which the
 * stage and hero queries share; the threshold queries scan their lists directly. Stage numbers
 * start at 1 and list positions at 0, so the queries convert between the two.
 */
#include "Game/Screens/StageTable.h"

#include "Game/Creatures/Heroes/HeroDefinition.h"
#include "Game/GameAssembly.h"
#include "Game/GameData/TableRowLookup.h"

#include <algorithm>

// Returns the group's rows in table order, or null for a group without rows. The grouping is built
// once, so later changes to the rows array do not show here.
StageTable::RowList* StageTable::Group(int32_t group)
{
    if (m_Groups == nullptr)
    {
        GroupMap* groups = GroupMap::New();
        for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
        {
            StageRow* row = rows->UncheckedAt(static_cast<size_t>(i));
            // Empty slots take no stage number: a row, an empty slot and another row of the same
            // group become stages 1 and 2.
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
        // Stored only when filled, so a failure on the way leaves m_Groups null and the next call
        // builds it again.
        m_Groups = groups;
    }
    RowList* members = nullptr;
    return m_Groups->TryGetValue(group, &members) ? members : nullptr;
}

int32_t StageTable::get_Count()
{
    RowList* main = Group(0);
    return main != nullptr ? main->get_Count() : 0;
}

StageRow* StageTable::GetStage(StageRef stage)
{
    RowList* members = Group(stage.group);
    if (members == nullptr || members->get_Count() == 0)
        return nullptr;
    // Widened to 64 bits so that subtracting 1 from the smallest number cannot overflow.
    const int64_t position = static_cast<int64_t>(stage.number) - 1;
    // With 10 main stages, number 0 gives position -1 and the first row, while number 12 gives
    // position 11 and the tenth row.
    if (stage.group == 0)
        return members->get_Item(static_cast<int32_t>(std::clamp<int64_t>(position, 0, members->get_Count() - 1)));
    if (position < 0 || position >= members->get_Count())
        return nullptr;
    return members->get_Item(static_cast<int32_t>(position));
}

int32_t StageTable::GetThreshold(int32_t value, bool useSecondList)
{
    corvane::Array<int32_t>* list = useSecondList ? secondList : thirdList;
    for (int32_t i = 0; i < GameDataLookup::RowCount(list); ++i)
    {
        // The first match is the nearest one only if the list ascends. For 10, 20, 30 a value of
        // 15 gives 20, and 35 matches nothing and gives the last entry, 30.
        if (list->UncheckedAt(static_cast<size_t>(i)) >= value)
            return list->UncheckedAt(static_cast<size_t>(i));
    }
    return GameDataLookup::RowOrRaise(list, GameDataLookup::RowCount(list) - 1);
}

int32_t StageTable::GetThresholdBelow(int32_t value, bool useSecondList)
{
    corvane::Array<int32_t>* list = useSecondList ? secondList : thirdList;
    // Scanning from the end finds the largest entry not above the value in an ascending list: for
    // 10, 20, 30 a value of 25 gives 20, and 5 falls through to 1.
    for (int32_t i = GameDataLookup::RowCount(list) - 1; i >= 0; --i)
    {
        if (list->UncheckedAt(static_cast<size_t>(i)) <= value)
            return list->UncheckedAt(static_cast<size_t>(i));
    }
    return 1;
}

int32_t StageTable::FindFirstAtLeast(int32_t value)
{
    const int32_t count = GameDataLookup::RowCount(firstList);
    for (int32_t i = 0; i < count; ++i)
    {
        if (firstList->UncheckedAt(static_cast<size_t>(i)) >= value)
            return i;
    }
    // For an empty list this is -1, which GetFirstAtLeast passes on to RowOrRaise.
    return count - 1;
}

int32_t StageTable::GetFirstAtLeast(int32_t value)
{
    return GameDataLookup::RowOrRaise(firstList, FindFirstAtLeast(value));
}

int32_t StageTable::GetUnlockStage(HeroDefinition* hero)
{
    RowList* main = Group(0);
    for (int32_t i = 0; main != nullptr && i < main->get_Count(); ++i)
    {
        HeroDefinition* unlocked = main->get_Item(i)->unlocksHero;
        // Rows that unlock nothing are ruled out first; otherwise a null hero would match them
        // instead of giving 0.
        if (!KestrumEngine::Object::op_Equality(unlocked, nullptr) &&
            KestrumEngine::Object::op_Equality(unlocked, hero))
            return i + 1;
    }
    return 0;
}

System::Collections::Generic::List<HeroUnlock*>* StageTable::GetUnlocksBetween(int32_t first, int32_t last)
{
    auto* unlocks = System::Collections::Generic::List<HeroUnlock*>::New();
    RowList* main = Group(0);
    if (main == nullptr || main->get_Count() == 0)
        return unlocks;
    // A range beyond the table collapses onto its edge: with 10 stages, 12 to 15 becomes 10 to 10
    // and still reports the hero of stage 10. If first stays above last, the result is an empty
    // list.
    const int32_t from = std::clamp(first, 1, main->get_Count());
    const int32_t to = std::clamp(last, 1, main->get_Count());
    for (int32_t number = from; number <= to; ++number)
    {
        HeroDefinition* hero = main->get_Item(number - 1)->unlocksHero;
        if (KestrumEngine::Object::op_Equality(hero, nullptr))
            continue;
        auto* unlock = static_cast<HeroUnlock*>(corvane::NewObject(corvane::ClassOf<HeroUnlock>()));
        unlock->hero = hero;
        unlock->stage = number;
        unlocks->Add(unlock);
    }
    return unlocks;
}

CORVANE_DEFINE_CLASS(StageRow, GameAssembly, "", "StageRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(group, corvane::kFieldPublic), CORVANE_FIELD(unlocksHero, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroUnlock, GameAssembly, "", "HeroUnlock", corvane::kClassPublic,
                     CORVANE_FIELD(hero, corvane::kFieldPublic), CORVANE_FIELD(stage, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StageTable, GameAssembly, "", "StageTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_FIELD(firstList, corvane::kFieldPublic),
                     CORVANE_FIELD(secondList, corvane::kFieldPublic), CORVANE_FIELD(thirdList, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Groups, corvane::kFieldPrivate))
