#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
class Object;
}

// One secondary currency of the design data: its id, its name text (the id text the accounts are
// made with), its icon and whether it is marked unusable.
class CurrencyDefinition : public corvane::Object
{
    CORVANE_CLASS(CurrencyDefinition, corvane::Object)
    int32_t id = 0;
    corvane::String* name = nullptr;
    KestrumEngine::Object* icon = nullptr;
    bool unusable = false;
};

// The currency definitions the game data provides, installed by whoever loads the data.
class CurrencyDefinitions : public corvane::Object
{
    CORVANE_CLASS(CurrencyDefinitions, corvane::Object)
    using DefinitionList = System::Collections::Generic::List<CurrencyDefinition*>;

    // The definition with the id, or null.
    static CurrencyDefinition* Find(int32_t id);
    // The definition named by the text, or null.
    static CurrencyDefinition* FindByName(corvane::String* name);

    static inline DefinitionList* definitions = nullptr;
};
