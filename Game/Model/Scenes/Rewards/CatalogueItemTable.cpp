/*
 * Registers the item id enum, the item row and the table with the runtime's type system under
 * GameAssembly, so that the table's rows and each row's id, price and amount are known there as
 * public fields.
 */
#include "Game/Model/Scenes/Rewards/CatalogueItemTable.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_ENUM(CatalogueItemId, GameAssembly, "", "CatalogueItemId", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(GemPile), CORVANE_ENUM_VALUE(GemChest), CORVANE_ENUM_VALUE(CoinBag),
                    CORVANE_ENUM_VALUE(StarterPack))
CORVANE_DEFINE_CLASS(CatalogueItemRow, GameAssembly, "", "CatalogueItemRow",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(price, corvane::kFieldPublic), CORVANE_FIELD(amount, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CatalogueItemTable, GameAssembly, "", "CatalogueItemTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
