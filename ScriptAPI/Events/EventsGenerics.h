#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <utility>

// The generic classes of the events namespace (callbacks, calls and events with zero to four type
// arguments) are C++ templates over their arguments. Each family has a plain class for no
// arguments and one generic definition per argument count, whose instance over System.Object
// serves every list of reference types closed at run time.

namespace KestrumEngine::detail
{
// The names of a family by argument count: "ScriptEventCallback", "ScriptEventCallback`1"...
template<template<class...> class Family>
struct EventsFamilyNames;

template<template<class...> class Family, int N>
class EventsGenericDefinition final : public corvane::Object
{
public:
    using CorvaneSelf = EventsGenericDefinition;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();
};

// The family's instance over N arguments of System.Object.
template<template<class...> class Family, size_t... I>
const corvane::Class& SharedEventsInstance(std::index_sequence<I...>)
{
    return corvane::ClassOf<Family<decltype((void)I, static_cast<corvane::Object*>(nullptr))...>>();
}

template<template<class...> class Family, int N>
const corvane::Class& EventsGenericDefinition<Family, N>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<EventsGenericDefinition>(
        &KestrumEngineAssembly().GetImage(), "KestrumEngine.Events", EventsFamilyNames<Family>::kNames[N],
        corvane::kClassPublic, [](corvane::detail::ClassBuilder& builder) {
            builder.Add(corvane::GenericDefinition(N, []() -> const corvane::Class& {
                return SharedEventsInstance<Family>(std::make_index_sequence<N>());
            }));
        });
    return klass;
}

// The class of Self, a member of the family over the arguments.
template<class Self, template<class...> class Family, class... Arguments, class Describe>
const corvane::Class& EventsClass(uint32_t flags, Describe describe)
{
    constexpr int kCount = static_cast<int>(sizeof...(Arguments));
    static const corvane::Class& klass = [&]() -> const corvane::Class& {
        corvane::Image* image = &KestrumEngineAssembly().GetImage();
        const char* name = EventsFamilyNames<Family>::kNames[kCount];
        if constexpr (kCount == 0)
            return corvane::detail::BuildReferenceClass<Self>(image, "KestrumEngine.Events", name, flags, describe);
        else
            return corvane::detail::BuildReferenceClass<Self>(
                image, "KestrumEngine.Events", name, flags, describe,
                corvane::detail::GenericInstanceOf{&corvane::ClassOf<EventsGenericDefinition<Family, kCount>>(),
                                                   {corvane::TypeOf<Arguments>()...}});
    }();
    return klass;
}
}
