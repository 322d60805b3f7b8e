/*
 * Builds two lookup tables over one array of products, keyed by the game's id and by the store's,
 * and answers searches from them. Both tables point to the same Product objects, and the keys are
 * read once, in New.
 */
#include "Game/Model/Purchasing/Core/ProductCatalog.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Platform/Corvane/Exceptions.h"

namespace
{
Product* Find(ProductCatalog::ProductMap* map, corvane::String* key)
{
    // Stays null when the key is absent, which is how a failed search is reported.
    Product* found = nullptr;
    map->TryGetValue(key, &found);
    return found;
}
}

ProductCatalog* ProductCatalog::New(corvane::Array<Product*>* products)
{
    auto* made = static_cast<ProductCatalog*>(corvane::NewObject(corvane::ClassOf<ProductCatalog>()));
    // The caller's array is kept, not copied: replacing an element later changes get_all but not
    // the two tables.
    made->m_All = &corvane::Required(products);
    made->m_ById = ProductMap::New();
    made->m_ByStoreSpecificId = ProductMap::New();
    for (Product* product : *products)
    {
        ProductDefinition& definition = corvane::Required(corvane::Required(product).get_definition());
        // Add refuses a key already present. Two products with different ids but one
        // store-specific id pass this line and fail at the next.
        made->m_ById->Add(definition.get_id(), product);
        made->m_ByStoreSpecificId->Add(definition.get_storeSpecificId(), product);
    }
    return made;
}

Product* ProductCatalog::WithId(corvane::String* id)
{
    return Find(m_ById, id);
}

Product* ProductCatalog::WithStoreSpecificId(corvane::String* storeSpecificId)
{
    return Find(m_ByStoreSpecificId, storeSpecificId);
}

CORVANE_DEFINE_CLASS(ProductCatalog, GameAssembly, "", "ProductCatalog", corvane::kClassPublic,
                     CORVANE_FIELD(m_All, corvane::kFieldPrivate), CORVANE_FIELD(m_ById, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_ByStoreSpecificId, corvane::kFieldPrivate), CORVANE_METHOD(get_all),
                     CORVANE_METHOD(WithId), CORVANE_METHOD(WithStoreSpecificId))
