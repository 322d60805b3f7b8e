/*
 * Collects what the purchasing modules register and answers lookups by type. New makes both maps
 * before any module is configured, and the modules then write into the same binder one after
 * another. A lookup asks the registered store first and turns to the map only when the store is
 * not of the wanted type.
 */
#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/StoreModuleBase.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"

#include <string>

StoreModuleBinder* StoreModuleBinder::New()
{
    auto* made = static_cast<StoreModuleBinder*>(corvane::NewObject(corvane::ClassOf<StoreModuleBinder>()));
    made->m_Configurations = TypeMap::New();
    made->m_Extensions = TypeMap::New();
    return made;
}

StoreModuleBinder* StoreModuleBinder::New(StoreModuleBase* module, corvane::Array<StoreModuleBase*>* furtherModules)
{
    StoreModuleBinder* made = New();
    corvane::Required(module).Configure(made);
    // The array is checked only here, so a null one raises after the first module has already been
    // configured.
    for (StoreModuleBase* further : corvane::Required(furtherModules))
        corvane::Required(further).Configure(made);
    return made;
}

void StoreModuleBinder::RegisterStore(corvane::String* name, corvane::Object* store)
{
    // A null store does not take the place, so a later module can still supply one. The name is
    // stored only with the winning store: after A and then B, both store and name are A's.
    if (store == nullptr || m_Store != nullptr)
        return;
    m_Store = store;
    m_StoreName = name;
}

corvane::Object* StoreModuleBinder::get_Store()
{
    if (m_Store == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "No purchasing module registered a store.");
    return m_Store;
}

void StoreModuleBinder::RegisterConfiguration(System::Type* type, corvane::Object* configuration)
{
    m_Configurations->set_Item(type, configuration);
}

void StoreModuleBinder::RegisterExtension(System::Type* type, corvane::Object* extension)
{
    m_Extensions->set_Item(type, extension);
}

System::Type* StoreModuleBinder::TypeOfBinding(const corvane::Class& type)
{
    return System::Type::From(type);
}

corvane::Object* StoreModuleBinder::Lookup(TypeMap* map, const corvane::Class& wanted, const char* missingText)
{
    // Raises when no store is registered, even if the map holds the wanted type.
    corvane::Object* store = get_Store();
    if (KestrumEngine::detail::IsInstanceOf(store, wanted))
        return store;
    corvane::Object* found = nullptr;
    // Tests for the key, not the value: a type bound to null is found and gives null, while an
    // unbound type raises.
    if (!map->TryGetValue(System::Type::From(wanted), &found))
    {
        const std::string message = std::string(missingText) + wanted.GetFullName();
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
    }
    return found;
}

CORVANE_DEFINE_CLASS(StoreModuleBinder, GameAssembly, "", "StoreModuleBinder", corvane::kClassPublic,
                     CORVANE_FIELD(m_Configurations, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Extensions, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Store, corvane::kFieldPrivate), CORVANE_FIELD(m_StoreName, corvane::kFieldPrivate))
