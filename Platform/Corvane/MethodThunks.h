#pragma once

#include "Platform/Corvane/ClassOf.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The invokers the declaration kit makes for compiled methods: each unpacks the runtime's
// argument pointers into a C++ call and writes the result into the caller's slot.

namespace corvane
{
namespace detail
{
template<class F>
struct FunctionTraits;

template<class R, class... A>
struct FunctionTraits<R (*)(A...)>
{
    using Result = R;
    using Owner = void;
    using Arguments = std::tuple<A...>;
    static constexpr bool kIsStatic = true;
};
template<class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)>
{
};
template<class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)>
{
    using Result = R;
    using Owner = C;
    using Arguments = std::tuple<A...>;
    static constexpr bool kIsStatic = false;
};
template<class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)>
{
};
template<class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (C::*)(A...)>
{
};
template<class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (C::*)(A...)>
{
};

// One argument as the invoker receives it: a reference is the object itself; a value or a
// by-reference parameter is the address of the value. A boolean is true for any non-zero byte.
template<class A>
decltype(auto) ArgumentFrom(void* argument)
{
    if constexpr (ScriptReference<A>)
        return static_cast<A>(static_cast<Object*>(argument));
    else if constexpr (std::is_lvalue_reference_v<A>)
        return *static_cast<std::remove_reference_t<A>*>(argument);
    else if constexpr (std::is_same_v<std::remove_cv_t<A>, bool>)
        return *static_cast<const uint8_t*>(argument) != 0;
    else
        return std::remove_cv_t<A>(*static_cast<std::remove_cv_t<A>*>(argument));
}

// Writes a method's result into the caller's slot: the object for a reference, else the value's
// bytes (a boolean as 0 or 1).
template<class R>
void WriteResult(R&& result, void* slot)
{
    using Plain = std::remove_cvref_t<R>;
    if constexpr (ScriptReference<Plain>)
        *static_cast<Object**>(slot) = static_cast<Object*>(result);
    else
    {
        static_assert(std::is_trivially_copyable_v<Plain>, "a value result is a plain record");
        const Plain value = result;
        memcpy(slot, &value, sizeof(Plain));
    }
}

// The receiver of an instance method: the object itself, or a boxed value's data.
template<class Owner>
Owner* ReceiverFrom(Object* self)
{
    if constexpr (std::is_base_of_v<Object, Owner>)
        return static_cast<Owner*>(self);
    else
        return static_cast<Owner*>(Unbox(self));
}

template<auto Function>
void MethodThunk([[maybe_unused]] Object* self, [[maybe_unused]] void** arguments, [[maybe_unused]] void* result)
{
    using Traits = FunctionTraits<decltype(Function)>;
    using Result = typename Traits::Result;
    constexpr size_t kCount = std::tuple_size_v<typename Traits::Arguments>;
    [&]<size_t... I>(std::index_sequence<I...>)
    {
        auto call = [&]() -> decltype(auto) {
            if constexpr (Traits::kIsStatic)
                return Function(ArgumentFrom<std::tuple_element_t<I, typename Traits::Arguments>>(arguments[I])...);
            else
                return (ReceiverFrom<typename Traits::Owner>(self)->*Function)(
                    ArgumentFrom<std::tuple_element_t<I, typename Traits::Arguments>>(arguments[I])...);
        };
        if constexpr (std::is_void_v<Result>)
            call();
        else if (result != nullptr)
            WriteResult(call(), result);
        else
            call();
    }
    (std::make_index_sequence<kCount>{});
}

template<class... A>
std::vector<TypeReference> ParameterTypes(std::tuple<A...>*)
{
    return {TypeOf<A>()...};
}

template<class Signature>
Method MethodSignature(const char* name, uint16_t flags)
{
    using Traits = FunctionTraits<Signature>;
    Method method;
    method.name = name;
    method.flags = flags;
    using Result = typename Traits::Result;
    method.returnType = TypeOf<Result>();
    if constexpr (std::is_void_v<Result>)
        method.resultKind = ResultKind::kVoid;
    else if constexpr (ScriptReference<std::remove_cvref_t<Result>>)
        method.resultKind = ResultKind::kReference;
    else
        method.resultKind = ResultKind::kValue;
    method.parameters = ParameterTypes(static_cast<typename Traits::Arguments*>(nullptr));
    return method;
}
}
}
