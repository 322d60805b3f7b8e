#pragma once

#include "Game/Model/Purchasing/Core/PurchaseEnumerations.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}
class Product;
class ProductMetadata;

// One product as a store's product retrieval reports it; receipt and transaction id belong to a
// purchase still open in the store.
class StoreProductRecord : public corvane::Object
{
    CORVANE_CLASS(StoreProductRecord, corvane::Object)

    static StoreProductRecord* New(corvane::String* storeSpecificId, ProductMetadata* metadata,
                                   corvane::String* receipt, corvane::String* transactionId);
    static StoreProductRecord* New(corvane::String* storeSpecificId, ProductMetadata* metadata)
    {
        return New(storeSpecificId, metadata, nullptr, nullptr);
    }

    corvane::String* get_storeSpecificId() { return m_StoreSpecificId; }
    void set_storeSpecificId(corvane::String* value) { m_StoreSpecificId = value; }
    ProductMetadata* get_metadata() { return m_Metadata; }
    void set_metadata(ProductMetadata* value) { m_Metadata = value; }
    corvane::String* get_receipt() { return m_Receipt; }
    void set_receipt(corvane::String* value) { m_Receipt = value; }
    corvane::String* get_transactionId() { return m_TransactionId; }
    void set_transactionId(corvane::String* value) { m_TransactionId = value; }

    corvane::String* m_StoreSpecificId = nullptr;
    ProductMetadata* m_Metadata = nullptr;
    corvane::String* m_Receipt = nullptr;
    corvane::String* m_TransactionId = nullptr;
};

// One failed purchase as a store reports it, by the product's store-specific id. The message is
// for diagnostics only.
class PurchaseFailureRecord : public corvane::Object
{
    CORVANE_CLASS(PurchaseFailureRecord, corvane::Object)

    static PurchaseFailureRecord* New(corvane::String* productId, PurchaseFailureKind kind, corvane::String* message);

    corvane::String* get_productId() { return m_ProductId; }
    void set_productId(corvane::String* value) { m_ProductId = value; }
    PurchaseFailureKind get_kind() { return m_Kind; }
    void set_kind(PurchaseFailureKind value) { m_Kind = value; }
    corvane::String* get_message() { return m_Message; }
    void set_message(corvane::String* value) { m_Message = value; }

    corvane::String* m_ProductId = nullptr;
    PurchaseFailureKind m_Kind = PurchaseFailureKind::PurchasingUnavailable;
    corvane::String* m_Message = nullptr;
};

// What the game is handed for a purchase to take.
class PurchaseEvent : public corvane::Object
{
    CORVANE_CLASS(PurchaseEvent, corvane::Object)

    static PurchaseEvent* New(Product* purchasedProduct);

    Product* get_purchasedProduct() { return m_PurchasedProduct; }
    void set_purchasedProduct(Product* value) { m_PurchasedProduct = value; }

    Product* m_PurchasedProduct = nullptr;
};
