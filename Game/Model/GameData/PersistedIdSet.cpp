/*
 * Keeps a list of prefixed text entries in memory and copies it to and from a key-value store.
 * Construction loads the list; lookups and changes then work on memory until Save writes the whole
 * list back. Lookups and changes build the entry text with EntryOf and find it with IndexOf, so
 * the prefix is applied the same way throughout.
 */
#include "Game/Model/GameData/PersistedIdSet.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

PersistedIdSet* PersistedIdSet::New(corvane::String* key, KeyValueStore* store)
{
    auto* set = static_cast<PersistedIdSet*>(corvane::NewObject(corvane::ClassOf<PersistedIdSet>()));
    set->key = key;
    set->store = store;
    // Has to follow the two assignments, since loading uses both the key and the store.
    set->Load();
    return set;
}

corvane::String* PersistedIdSet::StorageKey()
{
    // A key of "seen" gives "seenPersistedIds".
    return corvane::String::Concat(key, corvane::String::New(kStorageKeySuffix));
}

corvane::String* PersistedIdSet::EntryOf(corvane::String* id)
{
    return corvane::String::Concat(corvane::String::New(kEntryPrefix), id);
}

KeyValueStore* PersistedIdSet::RequireStore()
{
    // Raising with null produces the null-reference exception, so callers can use the result
    // unchecked.
    if (store == nullptr)
        corvane::Raise(nullptr);
    return store;
}

void PersistedIdSet::Load()
{
    Items* stored = RequireStore()->GetList<corvane::String*>(StorageKey());
    // With nothing stored the set starts with an empty list, so items is not null for the other
    // methods.
    items = stored != nullptr ? stored : Items::New();
}

int32_t PersistedIdSet::IndexOf(corvane::String* entry)
{
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        // Compares text rather than pointers, because EntryOf builds a new string for each call.
        if (corvane::String::op_Equality(items->get_Item(i), entry))
            return i;
    }
    return -1;
}

bool PersistedIdSet::Contains(corvane::String* id)
{
    return IndexOf(EntryOf(id)) >= 0;
}

void PersistedIdSet::SetPresent(corvane::String* id, bool present)
{
    corvane::String* entry = EntryOf(id);
    const int32_t index = IndexOf(entry);
    if (present && index < 0)
        items->Add(entry);
    else if (!present && index >= 0)
        items->RemoveAt(index);
}

void PersistedIdSet::Delete()
{
    RequireStore()->DeleteKey<Items*>(StorageKey());
    items->Clear();
}

void PersistedIdSet::Save()
{
    KeyValueStore* target = RequireStore();
    // The list must be handed over before the store's own save, or that save would miss the latest
    // changes.
    target->SetArray(StorageKey(), items);
    target->Save();
}

CORVANE_DEFINE_CLASS(PersistedIdSet, GameAssembly, "", "PersistedIdSet", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPrivate), CORVANE_FIELD(items, corvane::kFieldPrivate),
                     CORVANE_FIELD(store, corvane::kFieldPrivate), CORVANE_METHOD(get_Store), CORVANE_METHOD(set_Store),
                     CORVANE_METHOD(Contains), CORVANE_METHOD(Add), CORVANE_METHOD(SetPresent), CORVANE_METHOD(Delete),
                     CORVANE_METHOD(Save))
