#include "Game/Model/Screens/CollectionStore.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/GameData.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

CollectedCount* CollectedCount::New(int32_t count)
{
    auto* made = static_cast<CollectedCount*>(corvane::NewObject(corvane::ClassOf<CollectedCount>()));
    made->Count = count;
    return made;
}

CollectionStore* CollectionStore::New(KeyValueStore* store, bool passive)
{
    CollectionStore* model = FeatureModel::Create<CollectionStore>(store, passive);
    model->GetCounts();
    model->GetEntries();
    model->pending = ItemList::New();
    return model;
}

CollectionStore::Counts* CollectionStore::GetCounts()
{
    if (counts == nullptr)
        counts = Counts::New(get_Store(), corvane::String::New(kStoreKey));
    return counts;
}

CollectedCount* CollectionStore::Get(corvane::String* key)
{
    return GetCounts()->Get(key, nullptr);
}

void CollectionStore::Set(corvane::String* key, CollectedCount* count)
{
    if (count == nullptr || key == nullptr)
        return;
    GetCounts()->Set(key, count);
    Save();
}

bool CollectionStore::IsRequirementMet(CollectionRequirement* requirement)
{
    if (requirement == nullptr || requirement->kind != CollectionRequirement::kCollectionKind)
        return false;
    CollectedCount* count = Get(requirement->key);
    return count != nullptr && count->Count >= requirement->target;
}

CollectionStore::Entries* CollectionStore::GetEntries()
{
    if (entries == nullptr)
        entries = Entries::New(get_Store(), corvane::String::New(kEntriesKey));
    return entries;
}

CollectionTable* CollectionStore::GetTable()
{
    GameData* data = GameData::get_Instance();
    CollectionTable* table = data != nullptr ? data->collectionTable : nullptr;
    if (KestrumEngine::Object::op_Equality(table, nullptr))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoTableMessage));
        return nullptr;
    }
    return table;
}

CollectionItem* CollectionStore::GetItem(corvane::String* itemId)
{
    CollectionTable* table = GetTable();
    return table != nullptr ? table->GetItem(itemId) : nullptr;
}

CollectionItem* CollectionStore::GetNextClaimable()
{
    CollectionTable* table = GetTable();
    if (table == nullptr || table->items == nullptr)
        return nullptr;
    for (CollectionItem* item : *table->items)
    {
        CollectionEntry* entry = GetEntry(item);
        if (entry != nullptr && entry->get_IsReady())
            return item;
    }
    return nullptr;
}

CollectionEntry* CollectionStore::GetEntry(CollectionItem* item)
{
    if (item == nullptr || item->id == nullptr)
        return nullptr;
    return GetEntries()->Get(item->id, nullptr);
}

void CollectionStore::SetEntry(CollectionItem* item, CollectionEntry* entry)
{
    if (item == nullptr || item->id == nullptr || entry == nullptr)
        return;
    GetEntries()->Set(item->id, entry);
    if (IsWaiting(entry) && !pending->Contains(item))
        pending->Add(item);
    PrunePending();
    Save();
}

bool CollectionStore::IsWaiting(CollectionEntry* entry)
{
    return entry != nullptr && entry->get_State() == CollectionEntryState::Running && !entry->get_IsReady();
}

void CollectionStore::PrunePending()
{
    for (int32_t i = pending->get_Count() - 1; i >= 0; --i)
    {
        if (!IsWaiting(GetEntry(pending->get_Item(i))))
            pending->RemoveAt(i);
    }
}

void CollectionStore::RebuildPending()
{
    pending->Clear();
    CollectionTable* table = nullptr;
    for (auto pair : *GetEntries())
    {
        if (!IsWaiting(pair.get_Value()))
            continue;
        if (table == nullptr && (table = GetTable()) == nullptr)
            return;
        // An entry whose item left the table has nothing to show and stays out of the list.
        if (CollectionItem* item = table->FindItem(pair.get_Key()))
            pending->Add(item);
    }
}

int32_t CollectionStore::ComparePending(CollectionItem* first, CollectionItem* second)
{
    CollectionEntry* firstEntry = GetEntry(first);
    CollectionEntry* secondEntry = GetEntry(second);
    const int64_t firstReady = firstEntry != nullptr ? firstEntry->GetReadyTime().get_Ticks() : 0;
    const int64_t secondReady = secondEntry != nullptr ? secondEntry->GetReadyTime().get_Ticks() : 0;
    if (firstReady != secondReady)
        return firstReady < secondReady ? -1 : 1;
    if (first->order != second->order)
        return first->order < second->order ? -1 : 1;
    return corvane::String::CompareOrdinal(first->id, second->id);
}

CollectionItem* CollectionStore::GetNextPending()
{
    PrunePending();
    if (pending->get_Count() == 0)
        return nullptr;
    pending->Sort([this](CollectionItem* first, CollectionItem* second) { return ComparePending(first, second); });
    return pending->get_Item(0);
}

CollectionItem* CollectionStore::GetFirstReadyOfKind(int32_t kind)
{
    CollectionTable* table = nullptr;
    for (auto pair : *GetEntries())
    {
        CollectionEntry* entry = pair.get_Value();
        if (entry == nullptr || !entry->get_IsReady())
            continue;
        if (table == nullptr && (table = GetTable()) == nullptr)
            return nullptr;
        CollectionItem* item = table->FindItem(pair.get_Key());
        if (item != nullptr && item->kind == kind)
            return item;
    }
    return nullptr;
}

void CollectionStore::Write()
{
    RequireStore();
    GetCounts()->Save();
    GetEntries()->Save();
}

void CollectionStore::Load()
{
    RequireStore();
    GetCounts()->Counts::Base::Clear();
    GetCounts()->Load();
    GetEntries()->Entries::Base::Clear();
    GetEntries()->Load();
    RebuildPending();
}

void CollectionStore::Delete()
{
    RequireStore();
    GetCounts()->Delete();
    GetEntries()->Delete();
}

void CollectionStore::Reset()
{
    counts = nullptr;
    GetCounts();
    entries = nullptr;
    GetEntries();
    pending->Clear();
}

CORVANE_DEFINE_CLASS(CollectedCount, GameAssembly, "", "CollectedCount", corvane::kClassPublic,
                     CORVANE_FIELD(Count, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CollectionRequirement, GameAssembly, "", "CollectionRequirement", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CollectionStore, GameAssembly, "", "CollectionStore", corvane::kClassPublic,
                     CORVANE_FIELD(counts, corvane::kFieldPrivate), CORVANE_FIELD(entries, corvane::kFieldPrivate),
                     CORVANE_FIELD(pending, corvane::kFieldPrivate), CORVANE_METHOD(Get), CORVANE_METHOD(Set),
                     CORVANE_METHOD(IsRequirementMet), CORVANE_METHOD(GetEntry), CORVANE_METHOD(SetEntry),
                     CORVANE_METHOD(GetNextPending), CORVANE_METHOD(GetFirstReadyOfKind),
                     CORVANE_METHOD(GetNextClaimable))
