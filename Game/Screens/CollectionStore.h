#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Game/Generics/StoredDictionary.h"
#include "Game/SaveData/PersistedFields.h"

// How many pieces of one collection were collected.
class CollectedCount : public corvane::Object
{
    CORVANE_CLASS(CollectedCount, corvane::Object)

    static CollectedCount* New(int32_t count);

    static auto PersistedFields() { return std::tuple{Persist("Count", &CollectedCount::Count)}; }

    int32_t Count = 0;
};

// What a goal asks of a collection: at least `target` pieces under `key`, for a requirement of the
// collection kind.
class CollectionRequirement : public corvane::Object
{
    CORVANE_CLASS(CollectionRequirement, corvane::Object)

    static constexpr int32_t kCollectionKind = 4;

    corvane::String* key = nullptr;
    int32_t kind = 0;
    int32_t target = 0;
};

// The player's collections: the collected count of each collection goal, by the goal's key, each
// kept in the store under its own entry.
class CollectionStore : public FeatureModel
{
    CORVANE_CLASS(CollectionStore, FeatureModel)

    using Counts = StoredDictionary<corvane::String*, CollectedCount*>;

    static CollectionStore* New(KeyValueStore* store, bool passive);

    // The stored count of the key, or null.
    CollectedCount* Get(corvane::String* key);
    // Stores the count under the key and saves the store; a null count changes and writes nothing.
    void Set(corvane::String* key, CollectedCount* count);
    bool IsRequirementMet(CollectionRequirement* requirement);

    void Write() override;
    void Load() override;
    // The stored counts and the cached ones.
    void Delete() override;
    // No count, without touching the store.
    void Reset() override;

    static constexpr char kStoreKey[] = "collectedCounts";

    Counts* counts = nullptr;

private:
    Counts* GetCounts();
};
