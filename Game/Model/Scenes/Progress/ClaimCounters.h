#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"

class ClaimCounter;

// Takes the counter that changed.
class ClaimCounterChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(ClaimCounterChanged, System::MulticastDelegate)
    void Invoke(ClaimCounter* counter);
};

// How often the repeatable reward of one id was claimed, up to the limit.
class ClaimCounter : public corvane::Object
{
    CORVANE_CLASS(ClaimCounter, corvane::Object)

    static ClaimCounter* New(int32_t id);

    int32_t get_Id() { return id; }
    void set_Id(int32_t value) { id = value; }
    // One more claim, announced; nothing at all once the limit is reached.
    void Increment();
    bool get_CanClaim() { return count < kClaimLimit; }
    int32_t get_Remaining();

    static constexpr int32_t kClaimLimit = 5;
    static auto PersistedFields()
    {
        return std::tuple{Persist("count", &ClaimCounter::count), Persist("id", &ClaimCounter::id)};
    }

    static inline ClaimCounterChanged* Changed = nullptr;

    int32_t count = 0;
    // Taken from the entry's key when loaded, never trusted from storage.
    int32_t id = 0;
};

// The claim counters of the progress, by id: a changed counter is saved at once, and every
// counter starts again from zero after a progress reset.
class ClaimCounters : public FeatureModel
{
    CORVANE_CLASS(ClaimCounters, FeatureModel)

    using Counters = StoredDictionary<int32_t, ClaimCounter*>;

    static ClaimCounters* New(KeyValueStore* store, bool passive);

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;

    // The id's counter, made (and not yet stored) when it has none.
    ClaimCounter* Get(int32_t id);
    ClaimCounter* Create(int32_t id);
    // Saves when the counter is the one this model holds for its id; a counter of another model
    // (or an id this model does not hold) is ignored and makes no entry here.
    void SaveIfOwned(ClaimCounter* counter);
    void ClearAfterReset();

    static constexpr char kStorageKey[] = "claimCounters";

    Counters* counters = nullptr;
    System::MulticastDelegate* changedHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};
