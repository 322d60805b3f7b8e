#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}
class ProductDefinition;
class ProductMetadata;

// A live catalogue entry: what the game declared, what the store said about it, and the latest
// purchase of it (transaction id and receipt envelope).
class Product : public corvane::Object
{
    CORVANE_CLASS(Product, corvane::Object)

    // Not purchasable, no transaction id.
    static Product* New(ProductDefinition* definition, ProductMetadata* metadata, corvane::String* receipt);
    static Product* New(ProductDefinition* definition, ProductMetadata* metadata)
    {
        return New(definition, metadata, nullptr);
    }

    ProductDefinition* get_definition() { return m_Definition; }
    void set_definition(ProductDefinition* value) { m_Definition = value; }
    ProductMetadata* get_metadata() { return m_Metadata; }
    void set_metadata(ProductMetadata* value) { m_Metadata = value; }
    bool get_purchasable() { return m_Purchasable; }
    void set_purchasable(bool value) { m_Purchasable = value; }
    corvane::String* get_transactionId() { return m_TransactionId; }
    void set_transactionId(corvane::String* value) { m_TransactionId = value; }
    corvane::String* get_receipt() { return m_Receipt; }
    void set_receipt(corvane::String* value) { m_Receipt = value; }
    // A receipt that is neither null nor empty.
    bool get_hasReceipt();

    // The definition's id (the game's own).
    corvane::String* get_Id();

    ProductDefinition* m_Definition = nullptr;
    ProductMetadata* m_Metadata = nullptr;
    bool m_Purchasable = false;
    corvane::String* m_TransactionId = nullptr;
    corvane::String* m_Receipt = nullptr;
};
