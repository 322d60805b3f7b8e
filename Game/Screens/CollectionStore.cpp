/*
 * Keeps the collected counts in one dictionary backed by the model's store, built on first use and
 * shared by the methods from then on. Get and the requirement check read through it, while Set
 * changes one entry and then saves. Write, Load and Delete demand a store before they touch it.
 */
#include "Game/Screens/CollectionStore.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"

CollectedCount* CollectedCount::New(int32_t count)
{
    auto* made = static_cast<CollectedCount*>(corvane::NewObject(corvane::ClassOf<CollectedCount>()));
    made->Count = count;
    return made;
}

CollectionStore* CollectionStore::New(KeyValueStore* store, bool passive)
{
    CollectionStore* model = FeatureModel::Create<CollectionStore>(store, passive);
    // The result is dropped: the call only makes the dictionary exist before the model is handed
    // out.
    model->GetCounts();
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
    // With a target of 5, a count of 5 passes and 4 fails; a key without a count fails even a
    // target of 0.
    return count != nullptr && count->Count >= requirement->target;
}

void CollectionStore::Write()
{
    RequireStore();
    GetCounts()->Save();
}

void CollectionStore::Load()
{
    RequireStore();
    // Cached entries go first, so none outlives the reload; naming the base calls its Clear
    // without virtual dispatch.
    GetCounts()->Counts::Base::Clear();
    GetCounts()->Load();
}

void CollectionStore::Delete()
{
    RequireStore();
    GetCounts()->Delete();
}

void CollectionStore::Reset()
{
    // GetCounts builds a dictionary only when the pointer is null.
    counts = nullptr;
    GetCounts();
}

CORVANE_DEFINE_CLASS(CollectedCount, GameAssembly, "", "CollectedCount", corvane::kClassPublic,
                     CORVANE_FIELD(Count, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CollectionRequirement, GameAssembly, "", "CollectionRequirement", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CollectionStore, GameAssembly, "", "CollectionStore", corvane::kClassPublic,
                     CORVANE_FIELD(counts, corvane::kFieldPrivate), CORVANE_METHOD(Get), CORVANE_METHOD(Set),
                     CORVANE_METHOD(IsRequirementMet))
