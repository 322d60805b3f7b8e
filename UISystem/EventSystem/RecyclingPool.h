#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericQueueStack.h"
#include "ScriptAPI/Events/ScriptEventCallback.h"
#include "UISystem/UISystemAssembly.h"

#include <type_traits>

// A stack of reusable objects. Objects are made only when the stack is empty and are never
// destroyed by the pool; the optional actions run on every get and every release.

class RecyclingPoolDefinition : public corvane::Object
{
    CORVANE_CLASS(RecyclingPoolDefinition, corvane::Object)
};

namespace detail
{
// Logs that the object came back to the pool while it was already there.
void LogReleasedTwice(corvane::Object* element);
}

template<class T>
class RecyclingPool : public corvane::Object
{
    static_assert(std::is_pointer_v<T>, "the pool makes and hands out script objects");

public:
    using CorvaneSelf = RecyclingPool;
    using Super = corvane::Object;
    using Action = KestrumEngine::ScriptEventCallback<T>;
    static const corvane::Class& CorvaneStaticClass();

    static RecyclingPool* New(Action* actionOnGet, Action* actionOnRelease)
    {
        auto* made = static_cast<RecyclingPool*>(corvane::NewObject(CorvaneStaticClass()));
        made->m_Stack = System::Collections::Generic::Stack<T>::New();
        made->m_ActionOnGet = actionOnGet;
        made->m_ActionOnRelease = actionOnRelease;
        return made;
    }

    T Get()
    {
        T element;
        if (m_Stack->get_Count() == 0)
        {
            element = std::remove_pointer_t<T>::New();
            ++m_CountAll;
        }
        else
            element = m_Stack->Pop();
        if (m_ActionOnGet != nullptr)
            m_ActionOnGet->Invoke(element);
        return element;
    }
    // An element that is already the top of the stack is logged and not taken again: pushing it
    // twice would later hand the same object to two users.
    void Release(T element)
    {
        if (m_Stack->get_Count() > 0 && m_Stack->Peek() == element)
        {
            detail::LogReleasedTwice(element);
            return;
        }
        if (m_ActionOnRelease != nullptr)
            m_ActionOnRelease->Invoke(element);
        m_Stack->Push(element);
    }

    int32_t get_countAll() { return m_CountAll; }
    int32_t get_countInactive() { return m_Stack->get_Count(); }
    int32_t get_countActive() { return m_CountAll - get_countInactive(); }

    System::Collections::Generic::Stack<T>* m_Stack = nullptr;
    Action* m_ActionOnGet = nullptr;
    Action* m_ActionOnRelease = nullptr;
    int32_t m_CountAll = 0;
};

template<class T>
const corvane::Class& RecyclingPool<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<RecyclingPool>(
        &UISystemAssembly().GetImage(), "KestrumEngine.UI", "RecyclingPool`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(RecyclingPool, CORVANE_FIELD(m_Stack, corvane::kFieldPrivate),
                         CORVANE_FIELD(m_ActionOnGet, corvane::kFieldPrivate),
                         CORVANE_FIELD(m_ActionOnRelease, corvane::kFieldPrivate),
                         CORVANE_FIELD(m_CountAll, corvane::kFieldPrivate), CORVANE_METHOD(Get),
                         CORVANE_METHOD(Release), CORVANE_METHOD(get_countAll), CORVANE_METHOD(get_countActive),
                         CORVANE_METHOD(get_countInactive)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<RecyclingPoolDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
