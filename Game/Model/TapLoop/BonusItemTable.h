#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The ids of the bonus items; an item's id is its row in the bonus-item table.
enum class BonusItemId : int32_t
{
    WoodenShield = 0,
    IronGauntlet = 1,
    SwiftBoots = 2,
    LuckyCharm = 3,
    GoldenIdol = 4,
    StormBanner = 5,
};
CORVANE_DECLARE_ENUM(BonusItemId)

// One bonus item: its name's text key, the values the catalogue copies, the stat-bonus rows of its
// two bonuses, the stage it belongs to, its level cap and its key.
class BonusItemRow : public corvane::Object
{
    CORVANE_CLASS(BonusItemRow, corvane::Object)
    // The item's name in the player's language.
    corvane::String* GetName();

    BonusItemId id = BonusItemId::WoodenShield;
    corvane::String* nameKey = nullptr;
    int32_t price = 0;
    int32_t rarity = 0;
    int32_t firstBonus = 0;
    int32_t secondBonus = 0;
    int32_t stage = 0;
    bool hasMaximum = false;
    int32_t maximumLevel = 0;
    bool hasKey = false;
    int32_t key = 0;
};

class BonusItemTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(BonusItemTable, KestrumEngine::ScriptableObject)
    using RowList = System::Collections::Generic::List<BonusItemRow*>;

    corvane::Array<BonusItemRow*>* rows = nullptr;

    // Row index, or null after the warning.
    BonusItemRow* GetByIndex(int32_t index);
    // A new list of the rows whose stage lies in first..last, both ends included, in row order.
    RowList* FindInStageSpan(int32_t first, int32_t last);
    // A new list of the rows that carry a key which is 0 or equals the given one, in row order.
    RowList* FindByKey(int32_t key);
};
