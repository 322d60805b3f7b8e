/*
 * Gives the event base a typed front for zero to four arguments. Callbacks are wrapped as calls on
 * the base's list, and a raise packs its values into one object array kept by the event and hands
 * that to the base. The two overrides supply what the base cannot know: the argument classes a
 * stored method name is matched against, and the call class that takes the event's own arguments.
 * Construct has to run before a raise with arguments, since the array is made there.
 */
#pragma once

#include "ScriptAPI/Events/EventListenerCalls.h"
#include "ScriptAPI/Events/ScriptEventBase.h"

namespace KestrumEngine
{
// An event raised with the given argument types (none, or one to four).
template<class... Arguments>
class ScriptEvent : public ScriptEventBase
{
public:
    using CorvaneSelf = ScriptEvent;
    using Super = ScriptEventBase;
    using Callback = ScriptEventCallback<Arguments...>;
    using Call = EventListenerCall<Arguments...>;
    static constexpr int kArgumentCount = static_cast<int>(sizeof...(Arguments));

    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::EventsClass<ScriptEvent, KestrumEngine::ScriptEvent, Arguments...>(
            corvane::kClassPublic | corvane::kClassSerializable, [](corvane::detail::ClassBuilder& builder) {
                using Self = ScriptEvent;
                CORVANE_QUIET_OFFSETOF_BEGIN
                builder.Add(CORVANE_FIELD(m_ArgumentArray, corvane::kFieldPrivate),
                            CORVANE_METHOD_NAMED(".ctor", &ScriptEvent::Construct));
                CORVANE_QUIET_OFFSETOF_END
            });
    }

    static ScriptEvent* New()
    {
        auto* made = static_cast<ScriptEvent*>(corvane::NewObject(CorvaneStaticClass()));
        made->Construct();
        return made;
    }
    // The script constructor: the reused argument array, then the base's.
    void Construct()
    {
        m_ArgumentArray = corvane::Array<corvane::Object*>::New(kArgumentCount);
        ScriptEventBase::Construct();
    }

    void AddListener(Callback* callback) { AddCall(Call::New(callback)); }
    using ScriptEventBase::RemoveListener;
    // A null callback raises NullReferenceException.
    void RemoveListener(Callback* callback) requires(kArgumentCount > 0)
    {
        if (callback == nullptr)
            corvane::Raise(nullptr);
        ScriptEventBase::RemoveListener(callback->get_Target(), callback->GetMethod());
    }

    // Raises the event; the argument array is reused, only value arguments are boxed.
    void Invoke(Arguments... values)
    {
        StoreArguments(std::index_sequence_for<Arguments...>(), values...);
        ScriptEventBase::Invoke(m_ArgumentArray);
    }

    const corvane::Method* FindEventMethod(corvane::String* name, corvane::Object* target) override
    {
        // The trailing null keeps the array from having no elements when the event has no
        // arguments. The lookup is bounded by kArgumentCount and does not read the null.
        const corvane::Class* types[] = {&corvane::ClassOf<Arguments>()..., nullptr};
        return FindValidMethod(target, name, types, kArgumentCount);
    }
    EventListenerCallBase* GetDelegate(corvane::Object* target, const corvane::Method* method) override
    {
        return Call::New(target, method);
    }

private:
    template<size_t... I>
    void StoreArguments(std::index_sequence<I...>, Arguments... values)
    {
        (((*m_ArgumentArray)[I] = AsArgumentObject(values)), ...);
    }
    // For an event of an int and an object pointer, slot 0 gets the boxed int and slot 1 the
    // pointer itself.
    template<class T>
    static corvane::Object* AsArgumentObject(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return value;
        else
            return corvane::Box(corvane::ClassOf<T>(), &value);
    }

    // One slot per event argument; the values of a raise stay in it until the next raise
    // overwrites them.
    corvane::Array<corvane::Object*>* m_ArgumentArray = nullptr;
};

template<>
struct detail::EventsFamilyNames<ScriptEvent>
{
    // Indexed by argument count, so an event with two arguments is registered as ScriptEvent`2.
    static constexpr const char* kNames[] = {"ScriptEvent", "ScriptEvent`1", "ScriptEvent`2", "ScriptEvent`3",
                                             "ScriptEvent`4"};
};
}
