#pragma once

#include "Game/Model/Purchasing/Core/PurchaseEnumerations.h"
#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericHashSet.h"

class ProductDefinition;
class StoreSpecificIds;

// What the game declares its purchasing set-up on; it reaches the modules' registrations through
// its binder.
class PurchaseCatalogBuilder : public corvane::Object
{
    CORVANE_CLASS(PurchaseCatalogBuilder, corvane::Object)

    using DefinitionSet = System::Collections::Generic::HashSet<ProductDefinition*>;

    // Over a binder the modules have configured (so the store and its name are known before any
    // product is declared), with no products.
    static PurchaseCatalogBuilder* Create(StoreModuleBase* module, corvane::Array<StoreModuleBase*>* furtherModules);
    static PurchaseCatalogBuilder* New(StoreModuleBinder* binder);

    StoreModuleBinder* get_Binder() { return m_Binder; }
    // One definition per id, in declaration order.
    DefinitionSet* get_Products() { return m_Definitions; }

    // Declares a product; its store-specific id is the bound store's entry in the ids, else the id.
    // A second declaration of an id changes nothing. Returns the builder, so calls chain.
    PurchaseCatalogBuilder* AddProduct(corvane::String* id, ProductKind kind, StoreSpecificIds* ids = nullptr);

    // The binder's configuration of type T; a builder without a binder raises the null-reference
    // exception.
    template<class T>
    T* StoreConfigure()
    {
        if (m_Binder == nullptr)
            corvane::Raise(nullptr);
        return m_Binder->GetStoreConfiguration<T>();
    }

    StoreModuleBinder* m_Binder = nullptr;
    DefinitionSet* m_Definitions = nullptr;
};
