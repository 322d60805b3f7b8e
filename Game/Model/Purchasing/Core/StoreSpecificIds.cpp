/*
 * Keeps one product's ids in a map keyed by store name.
 */
#include "Game/Model/Purchasing/Core/StoreSpecificIds.h"

#include "Game/Base/GameAssembly.h"

StoreSpecificIds* StoreSpecificIds::New()
{
    auto* made = static_cast<StoreSpecificIds*>(corvane::NewObject(corvane::ClassOf<StoreSpecificIds>()));
    made->m_Ids = IdMap::New();
    return made;
}

void StoreSpecificIds::Add(corvane::String* id, std::initializer_list<corvane::String*> storeNames)
{
    // Add(x, {A, B}) followed by Add(y, {B}) leaves x under A and y under B.
    for (corvane::String* storeName : storeNames)
        m_Ids->set_Item(storeName, id);
}

corvane::String* StoreSpecificIds::SpecificIdForStore(corvane::String* storeName, corvane::String* defaultValue)
{
    corvane::String* found = nullptr;
    // The default is for a missing store only: an id stored as null counts as found and comes back
    // as null.
    return m_Ids->TryGetValue(storeName, &found) ? found : defaultValue;
}

CORVANE_DEFINE_CLASS(StoreSpecificIds, GameAssembly, "", "StoreSpecificIds", corvane::kClassPublic,
                     CORVANE_FIELD(m_Ids, corvane::kFieldPrivate))
