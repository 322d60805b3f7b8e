#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Events/ScriptEventCallback.h"

#include <tuple>
#include <utility>

namespace KestrumEngine
{
// One call of an event: a callback run with the event's arguments when the event is raised.
class EventListenerCallBase : public corvane::Object
{
    CORVANE_CLASS(EventListenerCallBase, corvane::Object)

    virtual void Invoke(corvane::Array<corvane::Object*>* args) = 0;
    // True when the call runs that method on that very target.
    virtual bool Find(corvane::Object* target, const corvane::Method* method) = 0;

    // Whether the callback may run: its target is null, not an engine object, or an engine
    // object that still exists. A null callback raises NullReferenceException.
    static bool CanInvokeDelegate(System::MulticastDelegate* callback);
    // A null value or an instance of the class passes; anything else raises ArgumentException.
    static void CheckArgumentType(corvane::Object* value, const corvane::Class& expected);
    template<class T>
    static void CheckArgumentType(corvane::Object* value)
    {
        CheckArgumentType(value, corvane::ClassOf<T>());
    }

protected:
    // The callback of the class over the method on the target. A null target or method raises
    // ArgumentNullException (target first); a static method or one whose parameters do not
    // take the given classes raises ArgumentException.
    static System::MulticastDelegate* MakeCallback(const corvane::Class& callbackClass, corvane::Object* target,
                                                   const corvane::Method* method,
                                                   const corvane::Class* const* parameterClasses, int count);
    // The argument count a typed call demands; other counts (and a null array) raise.
    static void CheckArgumentCount(corvane::Array<corvane::Object*>* args, int32_t expected);
};

namespace detail
{
// One raised argument as the callback takes it: a reference as it is, a value unboxed (a null
// value raises NullReferenceException).
template<class T>
T EventArgumentAs(corvane::Object* value)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(value);
    else
    {
        if (value == nullptr)
            corvane::Raise(nullptr);
        return *static_cast<T*>(corvane::Unbox(value));
    }
}
}

// A call of a callback with the given argument types.
template<class... Arguments>
class EventListenerCall : public EventListenerCallBase
{
public:
    using CorvaneSelf = EventListenerCall;
    using Super = EventListenerCallBase;
    using Callback = ScriptEventCallback<Arguments...>;
    static constexpr int kArgumentCount = static_cast<int>(sizeof...(Arguments));
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::EventsClass<EventListenerCall, KestrumEngine::EventListenerCall, Arguments...>(
            corvane::kClassPublic, [](corvane::detail::ClassBuilder& builder) {
                using Self = EventListenerCall;
                CORVANE_QUIET_OFFSETOF_BEGIN
                builder.Add(CORVANE_FIELD(m_Callback, corvane::kFieldPrivate));
                CORVANE_QUIET_OFFSETOF_END
            });
    }

    static EventListenerCall* New(Callback* callback)
    {
        auto* made = static_cast<EventListenerCall*>(corvane::NewObject(CorvaneStaticClass()));
        made->m_Callback = callback;
        return made;
    }
    static EventListenerCall* New(corvane::Object* target, const corvane::Method* method)
    {
        auto* made = static_cast<EventListenerCall*>(corvane::NewObject(CorvaneStaticClass()));
        made->Bind(target, method, {&corvane::ClassOf<Arguments>()...});
        return made;
    }

    void Invoke(corvane::Array<corvane::Object*>* args) override
    {
        if constexpr (kArgumentCount > 0)
        {
            CheckArgumentCount(args, kArgumentCount);
            CheckArguments(args, std::index_sequence_for<Arguments...>());
        }
        if (!CanInvokeDelegate(m_Callback))
            return;
        if constexpr (kArgumentCount > 0)
            InvokeWith(args, std::index_sequence_for<Arguments...>());
        else
            m_Callback->Invoke();
    }

    bool Find(corvane::Object* target, const corvane::Method* method) override
    {
        if (m_Callback == nullptr)
            corvane::Raise(nullptr);
        return m_Callback->get_Target() == target && m_Callback->GetMethod() == method;
    }

    Callback* GetCallback() { return m_Callback; }

protected:
    // parameterClasses: what the method must take, one class per argument.
    void Bind(corvane::Object* target, const corvane::Method* method,
              std::initializer_list<const corvane::Class*> parameterClasses)
    {
        m_Callback =
            static_cast<Callback*>(MakeCallback(corvane::ClassOf<Callback>(), target, method, parameterClasses.begin(),
                                                static_cast<int>(parameterClasses.size())));
    }

private:
    template<size_t... I>
    void CheckArguments(corvane::Array<corvane::Object*>* args, std::index_sequence<I...>)
    {
        (CheckArgumentType<Arguments>(args->UncheckedAt(I)), ...);
    }
    template<size_t... I>
    void InvokeWith(corvane::Array<corvane::Object*>* args, std::index_sequence<I...>)
    {
        m_Callback->Invoke(detail::EventArgumentAs<Arguments>(args->UncheckedAt(I))...);
    }

    Callback* m_Callback = nullptr;
};

template<>
struct detail::EventsFamilyNames<EventListenerCall>
{
    static constexpr const char* kNames[] = {"EventListenerCall", "EventListenerCall`1", "EventListenerCall`2",
                                             "EventListenerCall`3", "EventListenerCall`4"};
};

// A call that always passes its one fixed argument, whatever the event was raised with.
template<class T>
class CachedArgumentCall final : public EventListenerCall<T>
{
public:
    using CorvaneSelf = CachedArgumentCall;
    using Super = EventListenerCall<T>;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::EventsClass<CachedArgumentCall, KestrumEngine::CachedArgumentCall, T>(
            corvane::kClassPublic | corvane::kClassSealed, [](corvane::detail::ClassBuilder& builder) {
                using Self = CachedArgumentCall;
                CORVANE_QUIET_OFFSETOF_BEGIN
                builder.Add(CORVANE_FIELD(m_FixedArguments, corvane::kFieldPrivate));
                CORVANE_QUIET_OFFSETOF_END
            });
    }

    // value: the fixed argument, boxed for value types.
    static CachedArgumentCall* New(corvane::Object* target, const corvane::Method* method, corvane::Object* value)
    {
        return New(target, method, value, corvane::ClassOf<T>());
    }
    // Over System.Object: the method's parameter is the class given, known only at run time.
    static CachedArgumentCall* New(corvane::Object* target, const corvane::Method* method, corvane::Object* value,
                                   const corvane::Class& argumentClass)
    {
        auto* made = static_cast<CachedArgumentCall*>(corvane::NewObject(CorvaneStaticClass()));
        made->m_FixedArguments = corvane::Array<corvane::Object*>::New(1);
        made->Bind(target, method, {&argumentClass});
        (*made->m_FixedArguments)[0] = value;
        return made;
    }

    void Invoke(corvane::Array<corvane::Object*>*) override { EventListenerCall<T>::Invoke(m_FixedArguments); }

private:
    corvane::Array<corvane::Object*>* m_FixedArguments = nullptr;
};

template<>
struct detail::EventsFamilyNames<CachedArgumentCall>
{
    static constexpr const char* kNames[] = {"CachedArgumentCall", "CachedArgumentCall`1", "CachedArgumentCall`2",
                                             "CachedArgumentCall`3", "CachedArgumentCall`4"};
};
}
