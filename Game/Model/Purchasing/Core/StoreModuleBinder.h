#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace corvane
{
class String;
}
class StoreModuleBase;

// What the purchasing modules register: the store, and configurations and extensions by type. The
// game looks the extensions up through it.
class StoreModuleBinder : public corvane::Object, public IExtensionSource
{
    CORVANE_CLASS(StoreModuleBinder, corvane::Object)

    using TypeMap = System::Collections::Generic::Dictionary<System::Type*, corvane::Object*>;

    static StoreModuleBinder* New();
    // Configures the module, then each further one in order; a null entry among them raises
    // System.NullReferenceException, as does a null array (give an empty one).
    static StoreModuleBinder* New(StoreModuleBase* module, corvane::Array<StoreModuleBase*>* furtherModules);

    // The first non-null store registered is kept.
    void RegisterStore(corvane::String* name, corvane::Object* store);
    // The registered store; none raises System.InvalidOperationException.
    corvane::Object* get_Store();
    void set_Store(corvane::Object* store) { m_Store = store; }
    corvane::String* get_StoreName() { return m_StoreName; }
    void set_StoreName(corvane::String* name) { m_StoreName = name; }

    // A later registration under the same type replaces the earlier one.
    void RegisterConfiguration(System::Type* type, corvane::Object* configuration);
    void RegisterExtension(System::Type* type, corvane::Object* extension);
    // Under T's own type object (a class or an interface), never the object's run-time class, so
    // one object may be bound under several types; a later one under T replaces the earlier, a
    // null object is kept as a null entry. Without its map the binder raises the null-reference
    // error.
    template<class T>
    void RegisterConfiguration(corvane::Object* configuration)
    {
        corvane::Required(m_Configurations).set_Item(TypeOfBinding(corvane::ClassOf<T>()), configuration);
    }
    template<class T>
    void RegisterExtension(corvane::Object* extension)
    {
        corvane::Required(m_Extensions).set_Item(TypeOfBinding(corvane::ClassOf<T>()), extension);
    }

    // The store when it is a T, even if a configuration is registered under T; otherwise the
    // configuration registered under T (none raises the argument exception naming T).
    template<class T>
    T* GetStoreConfiguration()
    {
        return BoundAs<T>(Lookup(m_Configurations, corvane::ClassOf<T>(), kMissingConfiguration));
    }
    // The same over the extensions.
    template<class T>
    T* GetStoreExtension()
    {
        return BoundAs<T>(Lookup(m_Extensions, corvane::ClassOf<T>(), kMissingExtension));
    }

    // The extension registered under the type, as the game asks for it.
    using IExtensionSource::GetExtension;
    corvane::Object* GetExtension(const corvane::Class& type) override
    {
        return Lookup(m_Extensions, type, kMissingExtension);
    }

    TypeMap* m_Configurations = nullptr;
    TypeMap* m_Extensions = nullptr;
    corvane::Object* m_Store = nullptr;
    corvane::String* m_StoreName = nullptr;

private:
    static System::Type* TypeOfBinding(const corvane::Class& type);
    // The bound object as a T, which may be a class or an interface; an object that is not a T
    // raises the invalid-cast exception.
    template<class T>
    static T* BoundAs(corvane::Object* bound)
    {
        if (bound != nullptr && !KestrumEngine::detail::IsInstanceOf(bound, corvane::ClassOf<T>()))
            KestrumEngine::detail::RaiseInvalidCast(bound->GetClass(), corvane::ClassOf<T>());
        return dynamic_cast<T*>(bound);
    }

    static constexpr const char* kMissingConfiguration = "No store configuration is registered for ";
    static constexpr const char* kMissingExtension = "No store extension is registered for ";

    corvane::Object* Lookup(TypeMap* map, const corvane::Class& wanted, const char* missingText);
};
