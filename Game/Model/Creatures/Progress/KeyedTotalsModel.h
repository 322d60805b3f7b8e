#pragma once

#include "Game/Model/Generics/KeyedCounterModel.h"

// A second set of counts of the progress under integer keys, kept in the progress store beside the
// keyed counts: a key never counted reads 0.
class KeyedTotalsModel : public KeyedCounterModel<int32_t>
{
public:
    using CorvaneSelf = KeyedTotalsModel;
    using Super = KeyedCounterModel<int32_t>;
    static const corvane::Class& CorvaneStaticClass();

    static KeyedTotalsModel* New(KeyValueStore* store, bool passive);

    static constexpr char kStoreKey[] = "keyedTotals";
};
