/*
 * Counts steps by kind in a dictionary; a kind without an entry counts as 0, so its first AddCount
 * stores 1.
 */
#include "Game/Screens/StepCountsModel.h"

#include "Game/GameAssembly.h"

int32_t StepCountsModel::GetCount(int32_t kind)
{
    int32_t count = 0;
    return counts->TryGetValue(kind, &count) ? count : 0;
}

void StepCountsModel::AddCount(int32_t kind)
{
    counts->set_Item(kind, GetCount(kind) + 1);
}

CORVANE_DEFINE_CLASS(StepCountsModel, GameAssembly, "", "StepCountsModel", corvane::kClassPublic,
                     CORVANE_FIELD(counts, corvane::kFieldPrivate))
