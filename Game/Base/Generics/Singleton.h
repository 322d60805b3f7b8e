#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/Transform.h"

class SingletonDefinition : public corvane::Object
{
    CORVANE_CLASS(SingletonDefinition, corvane::Object)
};

// The base of game components of which one instance lives at a time: Instance finds the loaded
// one (kept across scene loads when it is a root object), and a second instance destroys its
// own game object when it wakes. T is the deriving component.
template<class T>
class Singleton : public KestrumEngine::CorvaneBehaviour
{
public:
    using CorvaneSelf = Singleton;
    using Super = KestrumEngine::CorvaneBehaviour;
    static const corvane::Class& CorvaneStaticClass();

    // Reaching the instance is enough to make it exist; nothing else happens.
    void Touch() {}
    void DestroyIfDuplicate()
    {
        if (KestrumEngine::Object::op_Inequality(Instance(), this))
            KestrumEngine::Object::Destroy(get_gameObject());
    }
    // Waking runs the duplicate check first, before the component's own code relies on it.
    void Awake() { DestroyIfDuplicate(); }

    // Looks again at every call while no live instance is held.
    static T* Instance()
    {
        if (KestrumEngine::Object::op_Equality(s_Instance, nullptr))
        {
            s_Instance = KestrumEngine::Object::FindObjectOfType<T>();
            if (KestrumEngine::Object::op_Implicit(s_Instance) &&
                KestrumEngine::Object::op_Equality(s_Instance->get_transform()->get_parent(), nullptr))
                KestrumEngine::Object::DontDestroyOnLoad(s_Instance);
        }
        return s_Instance;
    }

    // The instance, made on a new root object named after the class when none is loaded (its
    // waking keeps it across scene loads through Instance).
    static T* get_Instance()
    {
        if (KestrumEngine::Object::op_Implicit(Instance()))
            return s_Instance;
        auto* host = KestrumEngine::GameObject::New(corvane::String::New(corvane::ClassOf<T>().GetName()));
        s_Instance = host->template AddComponent<T>();
        KestrumEngine::Object::DontDestroyOnLoad(host);
        return s_Instance;
    }

    static inline T* s_Instance = nullptr;
};

template<class T>
const corvane::Class& Singleton<T>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Singleton>(
        &GameAssembly().GetImage(), "", "Singleton`1", corvane::kClassPublic | corvane::kClassAbstract,
        CORVANE_DESCRIBE(Singleton, CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(Touch),
                         CORVANE_METHOD(DestroyIfDuplicate), CORVANE_METHOD(Awake), CORVANE_METHOD(Instance),
                         CORVANE_METHOD(get_Instance)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<SingletonDefinition>(), {corvane::TypeOf<T>()}});
    return klass;
}
