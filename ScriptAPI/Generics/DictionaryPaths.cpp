/*
 * Reads a value from nested dictionaries by opening one level per key, and turns a dotted path
 * into the key array that walk needs.
 */
#include "ScriptAPI/Generics/DictionaryPaths.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"

namespace KestrumEngine::detail
{
corvane::Object* ValueAtKeys(ObjectDictionary* dictionary, corvane::Array<corvane::String*>* keys,
                             const corvane::Class& wanted)
{
    if (dictionary == nullptr || keys == nullptr || keys->GetLength() == 0)
        corvane::Raise(nullptr);
    ObjectDictionary* level = dictionary;
    // With keys a, b and c, the loop opens a and b as dictionaries and c is read after it. A
    // single key skips the loop.
    const size_t last = keys->GetLength() - 1;
    for (size_t i = 0; i < last; ++i)
    {
        level = StrictCast<ObjectDictionary>(level->get_Item((*keys)[i]));
        if (level == nullptr)
            corvane::Raise(nullptr);
    }
    return System::Convert::ChangeType(level->get_Item((*keys)[last]), wanted);
}

corvane::Array<corvane::String*>* SplitPath(corvane::String* path)
{
    if (path == nullptr)
        corvane::Raise(nullptr);
    auto* separators = corvane::Array<char16_t>::New(1);
    (*separators)[0] = u'.';
    return path->Split(separators);
}
}
