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
// What a declared method's C++ signature tells the runtime: its result, whether it takes a
// receiver and its parameter types. One constant per distinct signature, shared by every method
// of that signature, so that declaring a method instantiates nothing of its own beyond its invoker.
struct MethodShape
{
    TypeReference returnType;
    ResultKind resultKind;
    bool isStatic;
    const TypeReference* parameters;
    size_t parameterCount;
};

template<class R>
constexpr ResultKind ResultKindOf()
{
    if constexpr (std::is_void_v<R>)
        return ResultKind::kVoid;
    else if constexpr (ScriptReference<std::remove_cvref_t<R>>)
        return ResultKind::kReference;
    else
        return ResultKind::kValue;
}

// One entry more than there are parameters, so that a method without any has an array too.
template<class... A>
inline constexpr TypeReference kParameterTypes[sizeof...(A) + 1] = {TypeOf<A>()..., TypeReference{}};

template<class R, bool IsStatic, class... A>
inline constexpr MethodShape kMethodShape{TypeOf<R>(), ResultKindOf<R>(), IsStatic, kParameterTypes<A...>,
                                          sizeof...(A)};

template<class F>
struct FunctionTraits;

template<class R, class... A>
struct FunctionTraits<R (*)(A...)>
{
    using Result = R;
    using Owner = void;
    using Arguments = std::tuple<A...>;
    static constexpr bool kIsStatic = true;
    static constexpr const MethodShape& kShape = kMethodShape<R, true, A...>;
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
    static constexpr const MethodShape& kShape = kMethodShape<R, false, A...>;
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

// Writes a method's result into the caller's slot when the caller gave one: the object for a
// reference, else the value's bytes (a boolean as 0 or 1).
template<class R>
void WriteResult(R&& result, void* slot)
{
    using Plain = std::remove_cvref_t<R>;
    if (slot == nullptr)
        return;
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

// The invoker of one compiled method: a single function per method that unpacks the argument
// pointers into the call (helpers per method would each be compiled and optimised on their own).
template<auto Function, class Traits = FunctionTraits<decltype(Function)>, class Arguments = typename Traits::Arguments,
         class Indices = std::make_index_sequence<std::tuple_size_v<Arguments>>>
struct MethodThunk;

template<auto Function, class Traits, class... A, size_t... I>
struct MethodThunk<Function, Traits, std::tuple<A...>, std::index_sequence<I...>>
{
    static void Invoke([[maybe_unused]] Object* self, [[maybe_unused]] void** arguments, [[maybe_unused]] void* result)
    {
        if constexpr (std::is_void_v<typename Traits::Result>)
        {
            if constexpr (Traits::kIsStatic)
                Function(ArgumentFrom<A>(arguments[I])...);
            else
                (ReceiverFrom<typename Traits::Owner>(self)->*Function)(ArgumentFrom<A>(arguments[I])...);
        }
        else if constexpr (Traits::kIsStatic)
            WriteResult(Function(ArgumentFrom<A>(arguments[I])...), result);
        else
            WriteResult((ReceiverFrom<typename Traits::Owner>(self)->*Function)(ArgumentFrom<A>(arguments[I])...),
                        result);
    }
};

// The method record of a signature; the declaration kit adds the invoker.
Method MethodFromShape(const char* name, uint16_t flags, const MethodShape& shape);

template<class Signature>
Method MethodSignature(const char* name, uint16_t flags)
{
    return MethodFromShape(name, flags, FunctionTraits<Signature>::kShape);
}
}
}
