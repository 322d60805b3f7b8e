#pragma once

#include "Game/Model/Purchasing/Core/PurchaseEnumerations.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

// One product the game sells: its own id, the id the store knows it by, and its kind. Equal to
// another definition of the same id (ordinal), whatever the other two say, so a set of
// definitions holds one per id.
class ProductDefinition : public corvane::Object
{
    CORVANE_CLASS(ProductDefinition, corvane::Object)

    static ProductDefinition* New(corvane::String* id, corvane::String* storeSpecificId, ProductKind type);
    // The store-specific id is the id.
    static ProductDefinition* New(corvane::String* id, ProductKind type);

    corvane::String* get_id() { return m_Id; }
    void set_id(corvane::String* value) { m_Id = value; }
    corvane::String* get_storeSpecificId() { return m_StoreSpecificId; }
    void set_storeSpecificId(corvane::String* value) { m_StoreSpecificId = value; }
    ProductKind get_type() { return m_Type; }
    void set_type(ProductKind value) { m_Type = value; }

    bool Equals(corvane::Object* other) override;
    // The id's hash; a null id raises System.NullReferenceException.
    int32_t GetHashCode() override;

    corvane::String* m_Id = nullptr;
    corvane::String* m_StoreSpecificId = nullptr;
    ProductKind m_Type = ProductKind::Consumable;
};
