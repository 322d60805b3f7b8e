#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class ItemDefinition;

// The upgradable items' definitions, indexed by the upgrade item id.
class ItemDefinitionTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(ItemDefinitionTable, KestrumEngine::ScriptableObject)

    // The definition of the id the text names; a text that names no id is a warning and null.
    ItemDefinition* GetByName(corvane::String* text);
    // Null with a warning naming the index when it lies outside the definitions.
    ItemDefinition* GetByIndex(int32_t index);

    corvane::Array<ItemDefinition*>* definitions = nullptr;
};
