/*
 * Finds objectives by row index or by the name of their enum value, and counts how many share a
 * group key. Both lookups end in GetByIndex, so the enum's numbers must match the order of the
 * rows.
 */
#include "Game/Model/SceneFlow/ObjectiveTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <limits>

ObjectiveRow* ObjectiveTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, "No objective ", corvane::ClassOf<ObjectiveId>());
}

// The text is parsed as an ObjectiveId and its number used as the row index; the id field of the
// rows is not compared. Text that does not parse gives null without reaching the warning in
// GetByIndex.
ObjectiveRow* ObjectiveTable::GetById(corvane::String* id)
{
    int64_t value = 0;
    // The range is tested before narrowing, since a value such as 4,294,967,296 would otherwise
    // wrap to row 0.
    if (id == nullptr || !System::EnumServices::TryParse(corvane::ClassOf<ObjectiveId>(), id, false, value) ||
        value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return nullptr;
    return GetByIndex(static_cast<int32_t>(value));
}

ObjectiveTable::CountMap* ObjectiveTable::CountByKey()
{
    CountMap* counts = CountMap::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        ObjectiveRow* row = rows->UncheckedAt(static_cast<size_t>(i));
        if (row == nullptr)
            continue;
        // Stays 0 for a key not met before, so rows with the keys A, A and B end as A = 2 and B =
        // 1.
        int32_t count = 0;
        counts->TryGetValue(row->groupKey, &count);
        counts->set_Item(row->groupKey, count + 1);
    }
    return counts;
}

CORVANE_DEFINE_ENUM(ObjectiveId, GameAssembly, "", "ObjectiveId", corvane::kClassPublic, CORVANE_ENUM_VALUE(FirstTap),
                    CORVANE_ENUM_VALUE(ReachStage10), CORVANE_ENUM_VALUE(HireHero), CORVANE_ENUM_VALUE(DefeatBoss))
CORVANE_DEFINE_CLASS(ObjectiveRow, GameAssembly, "", "ObjectiveRow",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(order, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(groupKey, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ObjectiveTable, GameAssembly, "", "ObjectiveTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
