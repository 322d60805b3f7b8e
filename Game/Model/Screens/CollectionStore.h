#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
class GameObject;
}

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

// The player's collections: the collected count of each collection goal, by the goal's key, and
// the player's entry of each item of the game data's collection table, by the item's id; each kept
// in the store under its own entry. The items started and not yet ready wait in the pending list.
class CollectionStore : public FeatureModel
{
    CORVANE_CLASS(CollectionStore, FeatureModel)

    using Counts = StoredDictionary<corvane::String*, CollectedCount*>;
    using Entries = StoredDictionary<corvane::String*, CollectionEntry*>;
    using ItemList = System::Collections::Generic::List<CollectionItem*>;

    static CollectionStore* New(KeyValueStore* store, bool passive);

    // The stored count of the key, or null.
    CollectedCount* Get(corvane::String* key);
    // Stores the count under the key and saves the store; a null count changes and writes nothing.
    void Set(corvane::String* key, CollectedCount* count);
    bool IsRequirementMet(CollectionRequirement* requirement);

    // The game data's collection table, or null (logged) when the game data has none.
    static CollectionTable* GetTable();
    // The item of the id in the game data's collection table; unknown ids are logged, null.
    static CollectionItem* GetItem(corvane::String* itemId);
    // The player's entry of the item, or null when the item has none (or no item is given).
    CollectionEntry* GetEntry(CollectionItem* item);
    // Stores the item's entry and saves the store; the pending list follows. A null item or entry
    // changes nothing.
    void SetEntry(CollectionItem* item, CollectionEntry* entry);
    // The first of the pending items, sorted in place by ComparePending; null when none waits.
    // Items that became ready or left the running state since leave the list first.
    CollectionItem* GetNextPending();
    // In the entries' order, the first item of the kind whose entry is running and ready; null
    // when none is.
    CollectionItem* GetFirstReadyOfKind(int32_t kind);
    // The item the player is offered next: in table order, the first whose entry is running and
    // ready; null when none is.
    CollectionItem* GetNextClaimable();
    // The items started and not yet ready, as the last lookup left them.
    ItemList* get_Pending() { return pending; }
    // Sooner ready time first, then the lower order value, then the id.
    int32_t ComparePending(CollectionItem* first, CollectionItem* second);

    void Write() override;
    void Load() override;
    // The stored counts and the cached ones.
    void Delete() override;
    // No count, without touching the store.
    void Reset() override;

    static constexpr char kStoreKey[] = "collectedCounts";
    static constexpr char kEntriesKey[] = "collectionEntries";
    static constexpr char kNoTableMessage[] = "The game data has no collection table.";
    static constexpr char kCardResource[] = "CollectionCard";
    static constexpr char kNoCardMessage[] = "No collection card prefab is available; the item cannot be shown";

    // The card the scenes show items on; null: the resource.
    static inline KestrumEngine::GameObject* cardPrefab = nullptr;

    Counts* counts = nullptr;
    Entries* entries = nullptr;
    ItemList* pending = nullptr;

private:
    Counts* GetCounts();
    Entries* GetEntries();
    // The pending list again from the entries: every running item that is not yet ready.
    void RebuildPending();
    // Drops the items no longer waiting.
    void PrunePending();
    static bool IsWaiting(CollectionEntry* entry);
};
