#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The decoration sets a kind of enemy may wear, by the key its stage gives.
class DecorationSetGroup : public corvane::Object
{
    CORVANE_CLASS(DecorationSetGroup, corvane::Object)

public:
    corvane::String* key = nullptr;
    System::Collections::Generic::List<corvane::String*>* names = nullptr;
};

// The game configuration's decoration-set groups by key, gathered on the first lookup.
class DecorationSets : public corvane::Object
{
    CORVANE_CLASS(DecorationSets, corvane::Object)

public:
    using Table = System::Collections::Generic::Dictionary<corvane::String*, DecorationSetGroup*>;

    // Null for a key no group has (and for a null key).
    static DecorationSetGroup* FindGroup(corvane::String* key);
    static System::Collections::Generic::List<corvane::String*>* GetNames(DecorationSetGroup* group);

    // Null until the first lookup gathers it.
    static inline Table* groups = nullptr;

private:
    static Table* Build();
};
