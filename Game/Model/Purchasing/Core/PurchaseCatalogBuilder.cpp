/*
 * Collects the product definitions for purchasing in a set, next to the binder that knows the
 * store. AddProduct asks the binder for the store's name only when an id table is passed, so a
 * builder without a binder can still declare products that have no store-specific ids.
 */
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/StoreSpecificIds.h"

PurchaseCatalogBuilder* PurchaseCatalogBuilder::Create(StoreModuleBase* module,
                                                       corvane::Array<StoreModuleBase*>* furtherModules)
{
    return New(StoreModuleBinder::New(module, furtherModules));
}

PurchaseCatalogBuilder* PurchaseCatalogBuilder::New(StoreModuleBinder* binder)
{
    auto* made = static_cast<PurchaseCatalogBuilder*>(corvane::NewObject(corvane::ClassOf<PurchaseCatalogBuilder>()));
    made->m_Binder = binder;
    made->m_Definitions = DefinitionSet::New();
    return made;
}

PurchaseCatalogBuilder* PurchaseCatalogBuilder::AddProduct(corvane::String* id, ProductKind kind, StoreSpecificIds* ids)
{
    corvane::String* storeSpecificId = id;
    // For an id "gems", a null table gives "gems" as the store-specific id too, while a table is
    // asked for the bound store's entry with "gems" as the fallback.
    if (ids != nullptr)
        storeSpecificId = ids->SpecificIdForStore(corvane::Required(m_Binder).get_StoreName(), id);
    m_Definitions->Add(ProductDefinition::New(id, storeSpecificId, kind));
    return this;
}

CORVANE_DEFINE_CLASS(PurchaseCatalogBuilder, GameAssembly, "", "PurchaseCatalogBuilder", corvane::kClassPublic,
                     CORVANE_FIELD(m_Binder, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Definitions, corvane::kFieldPrivate))
