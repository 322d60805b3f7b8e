/*
 * Gives a purchasing module its binder and then lets it register; a store it registers goes
 * straight on to that binder.
 */
#include "Game/Model/Purchasing/Core/StoreModuleBase.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"
#include "Platform/Corvane/Exceptions.h"

void StoreModuleBase::Configure(StoreModuleBinder* binder)
{
    // Must come before Configure(): the module's own registrations go through m_Binder, and
    // Required raises the null-reference error while it is unset.
    m_Binder = binder;
    Configure();
}

void StoreModuleBase::RegisterStore(corvane::String* name, corvane::Object* store)
{
    corvane::Required(m_Binder).RegisterStore(name, store);
}

CORVANE_DEFINE_CLASS(StoreModuleBase, GameAssembly, "", "StoreModuleBase",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(m_Binder, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(StoreBase, GameAssembly, "", "StoreBase", corvane::kClassPublic | corvane::kClassAbstract)
