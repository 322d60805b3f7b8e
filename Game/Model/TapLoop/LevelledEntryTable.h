#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class Sprite;
}

// The ids of the levelled entries; an entry's id is its row in the levelled-entry table.
enum class LevelledEntryId : int32_t
{
    EmberSigil = 0,
    FrostSigil = 1,
    StormSigil = 2,
    StoneSigil = 3,
    GoldSigil = 4,
    SpiritSigil = 5,
};
CORVANE_DECLARE_ENUM(LevelledEntryId)
// How many entry ids there are: every one of them has an entry of the player.
inline constexpr int32_t kLevelledEntryIdCount = 6;

// What a levelled entry is: its texts and icon, its stat rows, the stage it opens after, its
// level cap, the price curve of its levels and what a reset costs, and the store product that
// backs it instead of a price when it has one.
class LevelledEntryDefinition : public corvane::Object
{
    CORVANE_CLASS(LevelledEntryDefinition, corvane::Object)

    LevelledEntryId id = LevelledEntryId::EmberSigil;
    corvane::String* nameKey = nullptr;
    corvane::String* descriptionKey = nullptr;
    KestrumEngine::Sprite* icon = nullptr;
    int32_t firstStat = 0;
    bool hasSecondStat = false;
    int32_t secondStat = 0;
    int32_t requiredStage = 0;
    bool hasMaximum = false;
    int32_t maximumLevel = 0;
    double baseCost = 0.0;
    double costExponent = 1.0;
    double costAddend = 0.0;
    double resetFactor = 0.0;
    bool purchaseBacked = false;
    int32_t productId = 0;

    bool IsPurchaseBacked() { return purchaseBacked && productId != 0; }
};

class LevelledEntryTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(LevelledEntryTable, KestrumEngine::ScriptableObject)

    using RowList = System::Collections::Generic::List<LevelledEntryDefinition*>;

    corvane::Array<LevelledEntryDefinition*>* definitions = nullptr;

    // The row of the entry the text names; null after a warning naming the text.
    LevelledEntryDefinition* GetByName(corvane::String* name);
    // Row index, or null after the warning.
    LevelledEntryDefinition* GetByIndex(int32_t index);
    // A new list of the rows whose required stage lies in first..last, both included.
    RowList* RowsInStageRange(int32_t first, int32_t last);
    // A new list of the purchase-backed rows of the product (none for product 0).
    RowList* RowsForProduct(int32_t product);
    // The entry id the text names; 0 after a warning naming the text.
    static int32_t ParseEntryId(corvane::String* name);

    static constexpr char kUnknownNameMessage[] = "No levelled entry is named ";
};
