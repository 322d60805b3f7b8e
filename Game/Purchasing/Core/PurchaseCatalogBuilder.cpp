/*
 * Creates the builder around a binder. The binder is stored unchecked, so a null one shows up
 * later, when StoreConfigure is called.
 */
#include "Game/Purchasing/Core/PurchaseCatalogBuilder.h"

#include "Game/GameAssembly.h"

PurchaseCatalogBuilder* PurchaseCatalogBuilder::New(StoreModuleBinder* binder)
{
    auto* made = static_cast<PurchaseCatalogBuilder*>(corvane::NewObject(corvane::ClassOf<PurchaseCatalogBuilder>()));
    made->m_Binder = binder;
    return made;
}

CORVANE_DEFINE_CLASS(PurchaseCatalogBuilder, GameAssembly, "", "PurchaseCatalogBuilder", corvane::kClassPublic,
                     CORVANE_FIELD(m_Binder, corvane::kFieldPrivate))
