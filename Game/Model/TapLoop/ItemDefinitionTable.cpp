/*
 * Finds an upgradable item's definition by id, or by a name that is first parsed into that id.
 */
#include "Game/Model/TapLoop/ItemDefinitionTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/UpgradeItemTable.h"
#include "Platform/Corvane/String.h"

// A failed parse ends here with its own warning, so the id of 0 it leaves is not used to fetch the
// first row.
ItemDefinition* ItemDefinitionTable::GetByName(corvane::String* text)
{
    int32_t id = 0;
    return ItemDefinition::TryParseId(text, id) ? GetByIndex(id) : nullptr;
}

ItemDefinition* ItemDefinitionTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(definitions, index, "No item definition ", corvane::ClassOf<UpgradeItemId>());
}

CORVANE_DEFINE_CLASS(ItemDefinitionTable, GameAssembly, "", "ItemDefinitionTable", corvane::kClassPublic,
                     CORVANE_FIELD(definitions, corvane::kFieldPublic), CORVANE_METHOD(GetByName),
                     CORVANE_METHOD(GetByIndex))
