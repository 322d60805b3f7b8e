#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

class KeyValueStore;

// A set of text identifiers kept in a key-value store as one list under the set's key and a fixed
// suffix, each identifier stored with a fixed prefix. The list is read once, when the set is made;
// changes stay in memory until Save, while Delete removes the stored list at once.
class PersistedIdSet : public corvane::Object
{
    CORVANE_CLASS(PersistedIdSet, corvane::Object)

public:
    using Items = System::Collections::Generic::List<corvane::String*>;

    // A missing store raises the null-reference exception.
    static PersistedIdSet* New(corvane::String* key, KeyValueStore* store);

    KeyValueStore* get_Store() { return store; }
    // Later saves and deletes use the new store; the items are not read again.
    void set_Store(KeyValueStore* value) { store = value; }

    // A missing identifier is the empty one.
    bool Contains(corvane::String* id);
    void Add(corvane::String* id) { SetPresent(id, true); }
    // Recording appends the identifier when it is absent; removing takes its first occurrence.
    void SetPresent(corvane::String* id, bool present);
    // The stored list goes from every back end and the items are emptied; the store is not saved.
    void Delete();
    // The items under the storage key, then the store's save.
    void Save();
    // The items read again from the store, in place of those in memory.
    void Load();

    Items* get_Items() { return items; }
    corvane::String* StorageKey();

    static constexpr char kStorageKeySuffix[] = "PersistedIds";
    static constexpr char kEntryPrefix[] = "id:";

    corvane::String* key = nullptr;
    Items* items = nullptr;
    KeyValueStore* store = nullptr;

private:
    corvane::String* EntryOf(corvane::String* id);
    int32_t IndexOf(corvane::String* entry);
    KeyValueStore* RequireStore();
};
