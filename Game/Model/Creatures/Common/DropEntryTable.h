#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The drop entries; an entry's id is its row.
enum class DropEntryId : int32_t
{
    Coins = 0,
    Gems = 1,
    Scroll = 2,
    NestedRare = 3,
    BossRelic = 4,
};
CORVANE_DECLARE_ENUM(DropEntryId)

// One thing a drop can give: its group, kind, target, sub-kind, flag, tier and weight.
//
// The reward code reads the columns by their meaning: kind 0 pays stage coin rewards, 1 a
// secondary currency, 5 rolls again in another drop, 6 pays days of hero earnings. The target is
// the drop to roll for kind 5 and the amount for the other kinds; the sub-kind is the currency
// kind of kind 1; the flag marks a currency whose chance falls with each grant.
class CurrencyDefinition;

class DropEntry : public corvane::Object
{
    CORVANE_CLASS(DropEntry, corvane::Object)

    static constexpr int32_t kStageCoins = 0;
    static constexpr int32_t kCurrency = 1;
    static constexpr int32_t kNestedDrop = 5;
    static constexpr int32_t kHeroCoins = 6;

    int32_t get_LootIndex() { return target; }
    int32_t get_Amount() { return target; }
    int32_t get_CurrencyKind() { return subKind; }
    bool get_Diminishing() { return flag; }
    int32_t id = 0;
    int32_t groupKey = 0;
    int32_t kind = 0;
    int32_t target = 0;
    int32_t subKind = 0;
    bool flag = false;
    int32_t tier = 0;
    float weight = 0.0f;

    // What reward displays read: the item's type is its currency kind (it picks a chest's content),
    // the particles its marker emits once, the key of its currency definition.
    int32_t get_ItemType() { return subKind; }
    // The currency definition under itemKey; none for an empty key.
    CurrencyDefinition* GetItemDefinition();
    int32_t emitCount = 0;
    corvane::String* itemKey = nullptr;

    // The currency id the name spells exactly; 0 after a warning for any other text.
    static int32_t ParseRowName(corvane::String* name);
    static constexpr char kUnknownNameBefore[] = "The currency name '";
    static constexpr char kUnknownNameAfter[] = "' is not known; none is used";
};

class DropEntryTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(DropEntryTable, KestrumEngine::ScriptableObject)
    corvane::Array<DropEntry*>* rows = nullptr;

    // Row index, or null after the warning.
    DropEntry* GetByIndex(int32_t index);
    // The entry of the drop-entry id the name spells exactly, or null after the warning.
    DropEntry* GetByName(corvane::String* name);
    // A new array of the entries of the group, in row order.
    corvane::Array<DropEntry*>* FindByGroup(int32_t group);
    // A new array of the entries of the group and tier, in row order.
    corvane::Array<DropEntry*>* FindByGroupAndTier(int32_t group, int32_t tier);
};
