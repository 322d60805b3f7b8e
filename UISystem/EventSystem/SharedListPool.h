/*
 * Lends out temporary lists from a static pool that each element type has to itself. Get and
 * Release both go through SharedPool, which builds the pool on the first call and gives it
 * ClearList as its release action. A list is therefore emptied before it goes back on the stack,
 * and its user must not touch it after Release.
 */
#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "UISystem/EventSystem/RecyclingPool.h"

// One pool of temporary lists per element type, so that per-frame work allocates no lists. A list
// is cleared when it comes back.

class SharedListPoolDefinition : public corvane::Object
{
    CORVANE_CLASS(SharedListPoolDefinition, corvane::Object)
};

template<class T>
class SharedListPool : public corvane::Object
{
public:
    using CorvaneSelf = SharedListPool;
    using Super = corvane::Object;
    using PooledList = System::Collections::Generic::List<T>;
    using Pool = RecyclingPool<PooledList*>;
    static const corvane::Class& CorvaneStaticClass();

    static PooledList* Get() { return SharedPool()->Get(); }
    static void Release(PooledList* list) { SharedPool()->Release(list); }

    // The pool's release action.
    static void ClearList(PooledList* list) { list->Clear(); }

private:
    static Pool* SharedPool()
    {
        if (s_Pool == nullptr)
        {
            // ClearList is found by its name and its one parameter, so it has to stay listed in
            // the class description below.
            const corvane::Method& clear = *CorvaneStaticClass().FindMethod("ClearList", 1);
            auto* onRelease = static_cast<typename Pool::Action*>(
                System::MulticastDelegate::New(corvane::ClassOf<typename Pool::Action>(), nullptr, clear));
            // No get action is needed, because lists are cleared on their way in.
            s_Pool = Pool::New(nullptr, onRelease);
        }
        return s_Pool;
    }

    static inline Pool* s_Pool = nullptr;
};

template<class T>
const corvane::Class& SharedListPool<T>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<SharedListPool>(
        &UISystemAssembly().GetImage(), "KestrumEngine.UI", "SharedListPool`1",
        corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
        CORVANE_DESCRIBE(SharedListPool, CORVANE_METHOD(Get), CORVANE_METHOD(Release), CORVANE_METHOD(ClearList)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<SharedListPoolDefinition>(), {corvane::TypeOf<T>()}});
    return klass;
}
