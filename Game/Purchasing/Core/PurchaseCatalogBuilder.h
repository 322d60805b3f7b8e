#pragma once

#include "Game/Purchasing/Core/StoreModuleBinder.h"
#include "Platform/Corvane/Exceptions.h"

// What the game declares its purchasing set-up on; it reaches the modules' registrations through
// its binder.
class PurchaseCatalogBuilder : public corvane::Object
{
    CORVANE_CLASS(PurchaseCatalogBuilder, corvane::Object)

    static PurchaseCatalogBuilder* New(StoreModuleBinder* binder);

    StoreModuleBinder* get_Binder() { return m_Binder; }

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
};
