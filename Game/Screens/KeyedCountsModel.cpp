/*
 * Counts occurrences by integer key in a table that the first count creates; reading alone never
 * creates it.
 */
#include "Game/Screens/KeyedCountsModel.h"

#include "Game/GameAssembly.h"

int32_t KeyedCountsModel::GetOrDefault(int32_t key)
{
    int32_t count = 0;
    if (counts != nullptr)
        counts->TryGetValue(key, &count);
    return count;
}

void KeyedCountsModel::CountUp(int32_t key)
{
    if (counts == nullptr)
        counts = CountTable::New();
    // A new key reads as 0 and is stored as 1.
    counts->set_Item(key, GetOrDefault(key) + 1);
}

CORVANE_DEFINE_CLASS(KeyedCountsModel, GameAssembly, "", "KeyedCountsModel", corvane::kClassPublic,
                     CORVANE_FIELD(counts, corvane::kFieldPrivate), CORVANE_METHOD(GetOrDefault),
                     CORVANE_METHOD(CountUp))
