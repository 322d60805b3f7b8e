#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}
class StoreModuleBinder;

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

protected:
    void RegisterStore(corvane::String* name, corvane::Object* store);
};

// What store implementations derive from; they implement IPurchaseStore.
class StoreBase : public corvane::Object
{
    CORVANE_CLASS(StoreBase, corvane::Object)
};
