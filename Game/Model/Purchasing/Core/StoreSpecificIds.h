#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"

#include <initializer_list>

namespace corvane
{
class String;
}

// A product's id per store, filled by the game while it declares the product; enumerates as
// (store name, id) pairs.
class StoreSpecificIds : public corvane::Object
{
    CORVANE_CLASS(StoreSpecificIds, corvane::Object)

    using IdMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    static StoreSpecificIds* New();

    // The id for each store, in order; a later Add for a store replaces its id. A null store name
    // raises System.ArgumentNullException.
    void Add(corvane::String* id, std::initializer_list<corvane::String*> storeNames);
    // The store's id, or the default (unchanged, null too) when the store has none.
    corvane::String* SpecificIdForStore(corvane::String* storeName, corvane::String* defaultValue);

    auto begin() { return m_Ids->begin(); }
    auto end() { return m_Ids->end(); }

    IdMap* m_Ids = nullptr;
};
