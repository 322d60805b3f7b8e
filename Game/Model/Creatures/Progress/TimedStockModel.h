#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Base/SaveData/SnapshotDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/TimeSpan.h"

class TimedStock;

// Takes the entry that changed.
class TimedStockChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(TimedStockChanged, System::MulticastDelegate)
    void Invoke(TimedStock* entry);
};

// The saved state of one producer: what it has accumulated and not yet handed over, when the next
// collection is due (the earliest date-time when never set: due at once) and how often it was used.
class TimedStock : public corvane::Object
{
    CORVANE_CLASS(TimedStock, corvane::Object)

    static TimedStock* New(corvane::String* key);

    corvane::String* get_Key() { return key; }
    void set_Key(corvane::String* value) { key = value; }
    // Adds to the stock and sets the next collection the delay from now; announced.
    void AddStock(int32_t amount, System::TimeSpan delay);
    // Hands over the whole stock and sets the next collection the minutes from now; announced.
    int32_t Collect(int32_t minutes);
    // One more use; announced.
    void CountUse();

    static auto PersistedFields()
    {
        return std::tuple{Persist("readyTime", &TimedStock::readyTime), Persist("stock", &TimedStock::stock),
                          Persist("uses", &TimedStock::uses), Persist("key", &TimedStock::key)};
    }

    static inline TimedStockChanged* Stocked = nullptr;
    static inline TimedStockChanged* Collected = nullptr;
    static inline TimedStockChanged* Counted = nullptr;

    System::DateTime readyTime = System::DateTime::get_MinValue();
    int32_t stock = 0;
    int32_t uses = 0;
    // Taken from the entry's key in the model when loaded, never trusted from storage.
    corvane::String* key = nullptr;
};

// The timed stocks of the world's producers by key, kept in one stored collection; every change of
// one of its own entries saves the store at once.
class TimedStockModel : public FeatureModel
{
    CORVANE_CLASS(TimedStockModel, FeatureModel)

    using Entries = SnapshotDictionary<corvane::String*, TimedStock*>;

    static TimedStockModel* New(KeyValueStore* store, bool passive);

    // Null for a null key or one the model does not hold.
    TimedStock* TryGet(corvane::String* key);
    // The held entry, or a new one added under the key (not yet stored). Null for a null key.
    TimedStock* GetOrCreate(corvane::String* key);
    // Holds the entry under the key (its key set to it), replacing another, and writes the
    // collection. Nothing for no entry or no key.
    void Set(corvane::String* key, TimedStock* entry);
    // The entry is the very one held under its key.
    bool Contains(TimedStock* entry);

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;

    // The handler of the three entry events: saves when the entry is one of this model's.
    void SaveIfHeld(TimedStock* entry);

    static constexpr char kStorageKey[] = "timedStocks";

    Entries* entries = nullptr;
    System::MulticastDelegate* stockedHandler = nullptr;
    System::MulticastDelegate* collectedHandler = nullptr;
    System::MulticastDelegate* countedHandler = nullptr;
};
