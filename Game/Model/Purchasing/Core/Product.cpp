/*
 * Holds the state of one product and answers two questions derived from it: whether there is a
 * receipt, and which id the game uses. The rest is plain storage that other code fills in through
 * the setters as the store reports.
 */
#include "Game/Model/Purchasing/Core/Product.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

// The arguments are stored unchecked, so a null definition goes unnoticed until get_Id is called.
Product* Product::New(ProductDefinition* definition, ProductMetadata* metadata, corvane::String* receipt)
{
    auto* made = static_cast<Product*>(corvane::NewObject(corvane::ClassOf<Product>()));
    made->m_Definition = definition;
    made->m_Metadata = metadata;
    made->m_Receipt = receipt;
    return made;
}

bool Product::get_hasReceipt()
{
    return m_Receipt != nullptr && m_Receipt->GetLength() > 0;
}

corvane::String* Product::get_Id()
{
    // Read from the definition each time, so replacing the definition or its id changes the result
    // at once.
    return corvane::Required(m_Definition).get_id();
}

CORVANE_DEFINE_CLASS(Product, GameAssembly, "", "Product", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Definition, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Metadata, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Purchasable, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_TransactionId, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Receipt, corvane::kFieldPrivate), CORVANE_METHOD(get_definition),
                     CORVANE_METHOD(get_metadata), CORVANE_METHOD(get_hasReceipt), CORVANE_METHOD(get_Id))
