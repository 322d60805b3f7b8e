#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The catalogue's own items; an item's id is its row.
enum class CatalogueItemId : int32_t
{
    GemPile = 0,
    GemChest = 1,
    CoinBag = 2,
    StarterPack = 3,
};
CORVANE_DECLARE_ENUM(CatalogueItemId)

// One catalogue item: its id, price and amount.
class CatalogueItemRow : public corvane::Object
{
    CORVANE_CLASS(CatalogueItemRow, corvane::Object)
    CatalogueItemId id = CatalogueItemId::GemPile;
    int32_t price = 0;
    int32_t amount = 0;
};

// Read directly: every row becomes an entry of the catalogue.
class CatalogueItemTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(CatalogueItemTable, KestrumEngine::ScriptableObject)
    corvane::Array<CatalogueItemRow*>* rows = nullptr;
};
