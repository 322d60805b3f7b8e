#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Generics/ValueCasts.h"

#include <type_traits>

// Typed reads from nested string-keyed dictionaries of objects, as parsed configuration holds them.

namespace KestrumEngine
{
using ObjectDictionary = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

namespace detail
{
// The value under the last key, after following every earlier key into a nested dictionary,
// converted to the class by the runtime's general type conversion. Raises on any failure.
corvane::Object* ValueAtKeys(ObjectDictionary* dictionary, corvane::Array<corvane::String*>* keys,
                             const corvane::Class& wanted);
corvane::Array<corvane::String*>* SplitPath(corvane::String* path);
}

// The value under the keys, or the fallback when anything on the way fails: a missing key, a value
// that is not a dictionary, a null, a failed conversion.
template<class T>
T GetValueByPath(ObjectDictionary* dictionary, corvane::Array<corvane::String*>* keys, T fallback)
{
    try
    {
        const corvane::Class& wanted = corvane::ClassOf<std::remove_pointer_t<T>>();
        return CastValue<T>(detail::ValueAtKeys(dictionary, keys, wanted));
    }
    catch (const corvane::ScriptThrow&)
    {
        return fallback;
    }
}

// The same with the keys given as one path, separated by ".".
template<class T>
T GetValueByPath(ObjectDictionary* dictionary, corvane::String* path, T fallback)
{
    try
    {
        return GetValueByPath<T>(dictionary, detail::SplitPath(path), fallback);
    }
    catch (const corvane::ScriptThrow&)
    {
        return fallback;
    }
}
}
