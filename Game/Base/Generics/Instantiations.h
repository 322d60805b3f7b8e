#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/Object.h"

#include <cstdint>

// The value types the key-value store's typed accessors (Set, Get, DeleteKey) are used with, one
// entry per stored kind: every plain value, the date-time, engine objects, and lists over each of
// them. Feature code adds its own enumerations and record types beside their owners; whatever
// these lists hold must keep working, since saved data of each kind exists.
namespace Instantiations
{
template<class... Types>
struct TypeList
{
};

template<class First, class Second>
struct Concat;
template<class... First, class... Second>
struct Concat<TypeList<First...>, TypeList<Second...>>
{
    using Type = TypeList<First..., Second...>;
};

template<class List>
struct ListsOf;
template<class... Elements>
struct ListsOf<TypeList<Elements...>>
{
    using Type = TypeList<System::Collections::Generic::List<Elements>*...>;
};

using PlainKinds = TypeList<bool, int32_t, float, double, corvane::String*>;
using ElementKinds = Concat<PlainKinds, TypeList<System::DateTime, KestrumEngine::Object*>>::Type;
using StoredKinds = Concat<ElementKinds, ListsOf<ElementKinds>::Type>::Type;
}
