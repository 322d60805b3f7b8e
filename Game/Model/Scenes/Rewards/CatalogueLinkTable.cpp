/*
 * Fetches a catalogue link by its index and registers the link enum, row and table with the
 * runtime's type system.
 */
#include "Game/Model/Scenes/Rewards/CatalogueLinkTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

CatalogueLinkRow* CatalogueLinkTable::GetByIndex(int32_t index)
{
    // The shared lookup handles an index without a row, so callers must expect null; index 1 asks
    // for the DailyDeal link.
    return GameDataLookup::RowOrWarning(rows, index, "No catalogue link ", corvane::ClassOf<CatalogueLinkId>());
}

CORVANE_DEFINE_ENUM(CatalogueLinkId, GameAssembly, "", "CatalogueLinkId", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(ShopFront), CORVANE_ENUM_VALUE(DailyDeal), CORVANE_ENUM_VALUE(StarterPack))
CORVANE_DEFINE_CLASS(CatalogueLinkRow, GameAssembly, "", "CatalogueLinkRow",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(catalogueId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CatalogueLinkTable, GameAssembly, "", "CatalogueLinkTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
