/*
 * Fills a new table with one row of identical numbers for each id below kLevelledEntryIdCount,
 * then hangs the table on the given game data in place of the one it held.
 */
#include "Tests/Game/Views/TapLoop/LevelledEntryTestSupport.h"

#include "Game/Model/GameData/GameData.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Platform/Corvane/Array.h"

namespace kestrum::test
{
LevelledEntryTable* InstallLevelledEntryTable(GameData* data)
{
    auto* table = KestrumEngine::ScriptableObject::CreateInstance<LevelledEntryTable>();
    table->definitions = corvane::Array<LevelledEntryDefinition*>::New(kLevelledEntryIdCount);
    for (int32_t id = 0; id < kLevelledEntryIdCount; ++id)
    {
        auto* row =
            static_cast<LevelledEntryDefinition*>(corvane::NewObject(corvane::ClassOf<LevelledEntryDefinition>()));
        // Slot and id agree, so row 0 carries id 0 and row 1 carries id 1.
        row->id = static_cast<LevelledEntryId>(id);
        row->requiredStage = 5;
        row->hasMaximum = true;
        row->maximumLevel = 10;
        row->baseCost = 10.0;
        row->costExponent = 1.0;
        row->costAddend = 5.0;
        row->resetFactor = 0.5;
        (*table->definitions)[id] = row;
    }
    data->levelledEntryTable = table;
    return table;
}
}
