#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"

class CatalogueItemTable;
class BonusItemTable;

// One entry of the catalogue: the id name and id of the row it comes from, and the row.
class CatalogueEntry : public corvane::Object
{
    CORVANE_CLASS(CatalogueEntry, corvane::Object)
    corvane::String* idName = nullptr;
    int32_t id = 0;
    corvane::Object* row = nullptr;
};

// The game's catalogue: the catalogue items first, then the bonus items, each found by its id
// name. Built from the game data on first use, or at start-up.
class Catalogue : public corvane::Object
{
    CORVANE_CLASS(Catalogue, corvane::Object)
    using EntryMap = System::Collections::Generic::Dictionary<corvane::String*, CatalogueEntry*>;

    // The entry of the id text; null for a missing or empty text and for one that names no entry.
    static CatalogueEntry* FindById(corvane::String* id);
    // Builds the catalogue from the two tables (a missing table adds nothing). A name already
    // taken logs an error naming it, and the later entry stays out of the name lookup.
    static void Build(CatalogueItemTable* items, BonusItemTable* bonusItems);

    static inline EntryMap* s_EntriesByName = nullptr;
};
