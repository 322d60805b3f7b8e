/*
 * Finds a catalogue entry by the name of its id, across the catalogue items and the bonus items.
 * One static map holds both tables, keyed by enumeration member name; it is built on the first
 * lookup that finds game data, or by calling Build directly.
 */
#include "Game/Model/Scenes/Rewards/Catalogue.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Rewards/CatalogueItemTable.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace
{
// Both enumerations share one set of names, while the number is unique only within its own, so
// entries are keyed by name. On a duplicate the first entry stays and an error is logged.
void AddEntry(Catalogue::EntryMap& entries, const corvane::Class& idEnumeration, int32_t id, corvane::Object* row)
{
    auto* entry = static_cast<CatalogueEntry*>(corvane::NewObject(corvane::ClassOf<CatalogueEntry>()));
    entry->idName = System::EnumServices::ToString(idEnumeration, id);
    entry->id = id;
    entry->row = row;
    if (entries.ContainsKey(entry->idName))
    {
        const std::string text = "The catalogue has two entries named " + entry->idName->ToUtf8() + ".";
        KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()));
        return;
    }
    entries.Add(entry->idName, entry);
}
}

void Catalogue::Build(CatalogueItemTable* items, BonusItemTable* bonusItems)
{
    EntryMap* entries = EntryMap::New();
    // Items go in before bonus items, so an item wins over a bonus item of the same name. A null
    // table or row is skipped.
    for (int32_t i = 0; items != nullptr && i < GameDataLookup::RowCount(items->rows); ++i)
    {
        if (CatalogueItemRow* row = items->rows->UncheckedAt(static_cast<size_t>(i)))
            AddEntry(*entries, corvane::ClassOf<CatalogueItemId>(), static_cast<int32_t>(row->id), row);
    }
    for (int32_t i = 0; bonusItems != nullptr && i < GameDataLookup::RowCount(bonusItems->rows); ++i)
    {
        if (BonusItemRow* row = bonusItems->rows->UncheckedAt(static_cast<size_t>(i)))
            AddEntry(*entries, corvane::ClassOf<BonusItemId>(), static_cast<int32_t>(row->id), row);
    }
    // The map is published only when complete, and a repeated Build replaces the old one. Even an
    // empty map counts as built, so FindById does not build again after it.
    s_EntriesByName = entries;
}

CatalogueEntry* Catalogue::FindById(corvane::String* id)
{
    // An empty id is answered before the map is needed, so it never triggers a build.
    if (id == nullptr || id->GetLength() == 0)
        return nullptr;
    if (s_EntriesByName == nullptr)
    {
        // Without game data there is nothing to build from yet; a later call tries again.
        GameData* data = GameData::get_Instance();
        if (data == nullptr)
            return nullptr;
        Build(data->catalogueItemTable, data->bonusItemTable);
    }
    CatalogueEntry* entry = nullptr;
    // An unknown name gives null without any log message.
    return s_EntriesByName->TryGetValue(id, &entry) ? entry : nullptr;
}

CORVANE_DEFINE_CLASS(CatalogueEntry, GameAssembly, "", "CatalogueEntry", corvane::kClassPublic,
                     CORVANE_FIELD(idName, corvane::kFieldPublic), CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(row, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(Catalogue, GameAssembly, "", "Catalogue", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_EntriesByName, corvane::kFieldPrivate))
