#pragma once

#include "Game/Model/Generics/KeyedCounterModel.h"

// The values the progress keeps beside the wallet, one per key.
enum class KeyedValueKey : int32_t
{
    SessionsStarted = 0,
    RewardsClaimed = 1,
    OffersSeen = 2,
};
CORVANE_DECLARE_ENUM(KeyedValueKey)

// Values of the progress under keys, kept with the wallet: a key without an entry reads 0.
class KeyedValuesModel : public KeyedCounterModel<KeyedValueKey>
{
public:
    using CorvaneSelf = KeyedValuesModel;
    using Super = KeyedCounterModel<KeyedValueKey>;
    static const corvane::Class& CorvaneStaticClass();

    static KeyedValuesModel* New(KeyValueStore* store, bool passive);

    static constexpr char storeKey[] = "keyedValues";
};
