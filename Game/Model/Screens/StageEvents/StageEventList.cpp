/*
 * Finds the stage event that belongs to a stage. Entries name a zone by index, and the zone's
 * first stage becomes the key of a table shared by all callers. Find builds that table on its
 * first call and keeps it, so the configuration and the game data must be loaded by then;
 * otherwise the incomplete table stays until ForgetTable is called.
 */
#include "Game/Model/Screens/StageEvents/StageEventList.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <string>

StageEventEntry* StageEventEntry::New(int32_t zoneIndex, corvane::String* sceneName)
{
    // Only the zone and the scene are set here; the title, text, sprite and note stay null until
    // someone fills them.
    auto* entry = static_cast<StageEventEntry*>(corvane::NewObject(corvane::ClassOf<StageEventEntry>()));
    entry->zoneIndex = zoneIndex;
    entry->sceneName = sceneName;
    return entry;
}

ZoneDefinition* StageEventEntry::get_Zone()
{
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->zoneTable == nullptr)
        return nullptr;
    return data->zoneTable->Get(zoneIndex);
}

int32_t StageEventEntry::get_FirstStage()
{
    ZoneDefinition* zone = get_Zone();
    return zone != nullptr ? zone->firstStage : 0;
}

StageEventList::ByStage* StageEventList::BuildTable(StageEventList* list)
{
    ByStage* table = ByStage::New();
    if (!KestrumEngine::Object::op_Implicit(list) || list->entries == nullptr)
        return table;
    for (StageEventEntry* entry : *list->entries)
    {
        if (entry == nullptr)
            continue;
        // The key is worked out through the game data and not stored in the entry: if zone 2
        // starts at stage 21, its entry is found under 21 only, not under 22.
        const int32_t stage = entry->get_FirstStage();
        // Checked before the store because set_Item would replace the earlier entry, and the first
        // one in list order has to win.
        if (table->ContainsKey(stage))
        {
            GameLog::Warning(
                corvane::String::New((kDuplicateBefore + std::to_string(stage) + kDuplicateAfter).c_str()));
            continue;
        }
        table->set_Item(stage, entry);
    }
    return table;
}

StageEventEntry* StageEventList::Find(int32_t stage)
{
    if (byFirstStage == nullptr)
    {
        GameConfig* config = GameConfig::get_Instance();
        // Without a configuration this stores an empty table, not null, so later calls do not try
        // again.
        byFirstStage = BuildTable(config != nullptr ? config->stageEventList : nullptr);
    }
    StageEventEntry* found = nullptr;
    // A stage in the middle of a zone has no key and gives null.
    return byFirstStage->TryGetValue(stage, &found) ? found : nullptr;
}

CORVANE_DEFINE_CLASS(StageEventEntry, GameAssembly, "", "StageEventEntry",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(zoneIndex, corvane::kFieldPublic), CORVANE_FIELD(titleKey, corvane::kFieldPublic),
                     CORVANE_FIELD(textKey, corvane::kFieldPublic), CORVANE_FIELD(sprite, corvane::kFieldPublic),
                     CORVANE_FIELD(note, corvane::kFieldPublic), CORVANE_FIELD(sceneName, corvane::kFieldPublic),
                     CORVANE_METHOD(get_Zone), CORVANE_METHOD(get_FirstStage), CORVANE_METHOD(get_HasScene))
CORVANE_DEFINE_CLASS(StageEventList, GameAssembly, "", "StageEventList", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(byFirstStage, corvane::kFieldPrivate), CORVANE_METHOD(Find))
