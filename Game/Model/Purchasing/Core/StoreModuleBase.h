#pragma once

#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

// A purchasing module: configured against the binder while the catalogue builder is made, it
// registers the store to use and its configurations and extensions.
class StoreModuleBase : public corvane::Object
{
    CORVANE_CLASS(StoreModuleBase, corvane::Object)

    // Keeps the binder, then runs the module's own Configure.
    virtual void Configure(StoreModuleBinder* binder);
    virtual void Configure() = 0;

    StoreModuleBinder* get_Binder() { return m_Binder; }

    StoreModuleBinder* m_Binder = nullptr;

    // Publish the object under T through the binder; before the module has a binder the
    // null-reference error is raised and nothing is stored. A null object is passed on as well.
    template<class T>
    void BindExtension(corvane::Object* extension)
    {
        corvane::Required(m_Binder).template RegisterExtension<T>(extension);
    }
    template<class T>
    void BindConfiguration(corvane::Object* configuration)
    {
        corvane::Required(m_Binder).template RegisterConfiguration<T>(configuration);
    }

protected:
    void RegisterStore(corvane::String* name, corvane::Object* store);
};

// What store implementations derive from; they implement IPurchaseStore.
class StoreBase : public corvane::Object
{
    CORVANE_CLASS(StoreBase, corvane::Object)
};
