#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"

namespace corvane
{
class String;
}
class Product;

// Every live product, in declaration order, found by the game's id or the store's.
class ProductCatalog : public corvane::Object
{
    CORVANE_CLASS(ProductCatalog, corvane::Object)

    using ProductMap = System::Collections::Generic::Dictionary<corvane::String*, Product*>;

    // Two products with one id or one store-specific id, or a null one, raise the dictionary's
    // exception and nothing is built.
    static ProductCatalog* New(corvane::Array<Product*>* products);

    corvane::Array<Product*>* get_all() { return m_All; }
    // Null when none; a null id raises System.ArgumentNullException.
    Product* WithId(corvane::String* id);
    Product* WithStoreSpecificId(corvane::String* storeSpecificId);

    corvane::Array<Product*>* m_All = nullptr;
    ProductMap* m_ById = nullptr;
    ProductMap* m_ByStoreSpecificId = nullptr;
};
