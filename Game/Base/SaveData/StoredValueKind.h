#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "ScriptAPI/Objects/Object.h"

#include <cstdint>
#include <type_traits>

// The kinds a key-value store maps a value type onto, decided from the type alone. The order of
// the tests is part of the save-data format: a value written by one build is read back by another
// only if both classify its type alike.
namespace StoredValueKind
{
enum class Kind
{
    kDateTime,
    kPlain,
    kList,
    kEngineObject,
    kRecord,
};

template<class T>
struct ListTraits : std::false_type
{
};
template<class E>
struct ListTraits<System::Collections::Generic::List<E>*> : std::true_type
{
    using Element = E;
};

template<class T>
concept List = ListTraits<T>::value;

// The non-generic list interface: deleted as a list, written and read as a record.
template<class T>
concept UntypedList = std::is_same_v<T, System::Collections::IList*>;

template<class T>
concept DateTime = std::is_same_v<T, System::DateTime>;

template<class T>
concept EngineObject = std::is_pointer_v<T> && std::is_base_of_v<KestrumEngine::Object, std::remove_pointer_t<T>>;

template<class T>
concept Int32Enum = std::is_enum_v<T> && std::is_same_v<std::underlying_type_t<T>, int32_t>;

// The four kinds every back end holds, and double, kept as its text.
template<class T>
concept Primitive = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, corvane::String*> || Int32Enum<T>;

// Scalars no back end holds: they classify as plain values and raise the invalid-cast error.
template<class T>
concept Unsupported = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!Primitive<T>;

template<class T>
concept Plain = Primitive<T> || Unsupported<T>;

// A record type declares the fields it keeps (PersistedFields.h): a script class, held by
// pointer, or a value structure.
template<class T>
concept RecordClass = std::is_pointer_v<T> && std::is_base_of_v<corvane::Object, std::remove_pointer_t<T>> && requires
{
    std::remove_pointer_t<T>::PersistedFields();
};
template<class T>
concept RecordStructure = std::is_class_v<T> && requires
{
    T::PersistedFields();
};
template<class T>
concept Record =
    !List<T> && !DateTime<T> && !EngineObject<T> && (RecordClass<T> || RecordStructure<T> || UntypedList<T>);

// Lists and records are kept under keys derived from the caller's; the other kinds under it.
template<class T>
concept Compound = List<T> || Record<T>;

template<class T>
constexpr Kind KindOf()
{
    if constexpr (DateTime<T>)
        return Kind::kDateTime;
    else if constexpr (Plain<T>)
        return Kind::kPlain;
    else if constexpr (List<T>)
        return Kind::kList;
    else if constexpr (EngineObject<T>)
        return Kind::kEngineObject;
    else
    {
        static_assert(Record<T>, "a record type declares its PersistedFields()");
        return Kind::kRecord;
    }
}
}
