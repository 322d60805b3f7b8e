/*
 * Makes the records that carry a store's results: a retrieved product, a failed purchase and the
 * event handed to the game. Each New allocates the object through its script class and stores the
 * arguments as they come, so a null stays null and no value is checked.
 */
#include "Game/Model/Purchasing/Core/StoreRecords.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"

// The two-argument overload ends here with null for both receipt and transaction id, so a record
// made that way describes a product without an open purchase.
StoreProductRecord* StoreProductRecord::New(corvane::String* storeSpecificId, ProductMetadata* metadata,
                                            corvane::String* receipt, corvane::String* transactionId)
{
    auto* made = static_cast<StoreProductRecord*>(corvane::NewObject(corvane::ClassOf<StoreProductRecord>()));
    made->m_StoreSpecificId = storeSpecificId;
    made->m_Metadata = metadata;
    made->m_Receipt = receipt;
    made->m_TransactionId = transactionId;
    return made;
}

// The given kind overwrites the field's initial PurchasingUnavailable, which would otherwise read
// as a real reason.
PurchaseFailureRecord* PurchaseFailureRecord::New(corvane::String* productId, PurchaseFailureKind kind,
                                                  corvane::String* message)
{
    auto* made = static_cast<PurchaseFailureRecord*>(corvane::NewObject(corvane::ClassOf<PurchaseFailureRecord>()));
    made->m_ProductId = productId;
    made->m_Kind = kind;
    made->m_Message = message;
    return made;
}

// The event keeps a pointer to the product, not a copy, so its reader sees later changes to that
// product.
PurchaseEvent* PurchaseEvent::New(Product* purchasedProduct)
{
    auto* made = static_cast<PurchaseEvent*>(corvane::NewObject(corvane::ClassOf<PurchaseEvent>()));
    made->m_PurchasedProduct = purchasedProduct;
    return made;
}

CORVANE_DEFINE_CLASS(StoreProductRecord, GameAssembly, "", "StoreProductRecord", corvane::kClassPublic,
                     CORVANE_FIELD(m_StoreSpecificId, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Metadata, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Receipt, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_TransactionId, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(PurchaseFailureRecord, GameAssembly, "", "PurchaseFailureRecord", corvane::kClassPublic,
                     CORVANE_FIELD(m_ProductId, corvane::kFieldPrivate), CORVANE_FIELD(m_Kind, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Message, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(PurchaseEvent, GameAssembly, "", "PurchaseEvent", corvane::kClassPublic,
                     CORVANE_FIELD(m_PurchasedProduct, corvane::kFieldPrivate))
