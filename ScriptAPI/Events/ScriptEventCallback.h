/*
 * Defines the delegate type of event callbacks for zero to four arguments. Its typed Invoke
 * gathers the arguments into an array of untyped pointers, which the multicast base takes for all
 * the combined functions.
 */
#pragma once

#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Events/EventsGenerics.h"

namespace KestrumEngine
{
// A callback of an event: functions with their targets, called in the order they were
// combined, with the event's arguments.
template<class... Arguments>
class ScriptEventCallback final : public System::MulticastDelegate
{
public:
    using CorvaneSelf = ScriptEventCallback;
    using Super = System::MulticastDelegate;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::EventsClass<ScriptEventCallback, KestrumEngine::ScriptEventCallback, Arguments...>(
            corvane::kClassPublic | corvane::kClassSealed, [](corvane::detail::ClassBuilder& builder) {
                // Registered by signature alone, with no function attached; C++ callers use the
                // typed Invoke below.
                builder.Add(corvane::AbstractMethod<void(Arguments...)>("Invoke"));
            });
    }

    void Invoke(Arguments... values)
    {
        // The trailing null keeps the array from being empty when there are no arguments.
        void* arguments[] = {System::detail::InvokeArgument(values)..., nullptr};
        MulticastDelegate::Invoke(arguments);
    }
};

template<>
struct detail::EventsFamilyNames<ScriptEventCallback>
{
    static constexpr const char* kNames[] = {"ScriptEventCallback", "ScriptEventCallback`1", "ScriptEventCallback`2",
                                             "ScriptEventCallback`3", "ScriptEventCallback`4"};
};
}
