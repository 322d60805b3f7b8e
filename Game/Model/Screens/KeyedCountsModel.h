#pragma once

#include "Game/Model/Generics/KeyedCounterModel.h"
#include "Platform/Corvane/System/Delegate.h"

// Takes (the key whose count went up).
class KeyedCountChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(KeyedCountChanged, System::MulticastDelegate)
    void Invoke(int32_t key);
};

// Counters of the progress under integer keys (0 a progress milestone, 3 tap targets tapped, 4
// guided tap hints completed, 5 time warps bought, 19 the shop's third page visited...), kept in
// the progress store. Changed hears of every count that goes up.
class KeyedCountsModel : public KeyedCounterModel<int32_t>
{
    CORVANE_CLASS(KeyedCountsModel, KeyedCounterModel<int32_t>)

    static KeyedCountsModel* New(KeyValueStore* store, bool passive);

    // Adds one under the key, written to the store, then tells Changed.
    void CountUp(int32_t key);
    // The same through the base's second setter, whose store is saved at the end of the frame.
    void IncrementAlternate(int32_t key);
    void Increment(int32_t key) { CountUp(key); }
    // Whether the key was counted: its count is above 0.
    bool HasCount(int32_t key) { return GetOrDefault(key) > 0; }
    // Batched kill reports count through the second entry point.
    void IncrementKill(int32_t key) { IncrementAlternate(key); }

    static constexpr char kStoreKey[] = "keyedCounts";

    KeyedCountChanged* Changed = nullptr;

private:
    void Announce(int32_t key);
};
