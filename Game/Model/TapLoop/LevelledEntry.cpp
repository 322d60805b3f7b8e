/*
 * Keeps one entry's level within its limits and derives from its definition row what the next
 * level costs, what a reset costs and whether the entry is active. Ordinary entries rise by
 * TryLevelUp, while purchase-backed ones refuse it and take their level from the store product. An
 * entry may lack a row: the limit and purchase checks allow for that, but the prices and the stage
 * check require one.
 */
#include "Game/Model/TapLoop/LevelledEntry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Platform/Corvane/Exceptions.h"

#include <algorithm>
#include <cmath>

LevelledEntry* LevelledEntry::New(int32_t id)
{
    auto* entry = static_cast<LevelledEntry*>(corvane::NewObject(corvane::ClassOf<LevelledEntry>()));
    entry->id = id;
    // Game data without the table was logged when it loaded; the entry then has no row.
    GameData* data = GameData::get_Instance();
    LevelledEntryTable* table = data == nullptr ? nullptr : data->levelledEntryTable;
    entry->definition = table == nullptr ? nullptr : table->GetByIndex(id);
    entry->ClampLevel();
    return entry;
}

void LevelledEntry::ClampLevel()
{
    if (level < 0)
        level = 0;
    // maximumLevel counts only when hasMaximum is set. With a cap of 10, level 12 becomes 10.
    if (definition != nullptr && definition->hasMaximum && level > definition->maximumLevel)
        level = definition->maximumLevel;
}

bool LevelledEntry::IsPurchaseBacked()
{
    return definition != nullptr && definition->IsPurchaseBacked();
}

bool LevelledEntry::IsStageUnlocked()
{
    // The comparison is strict: an entry requiring stage 5 opens once the highest stage is 6.
    return Game::get_Progress()->get_StageProgress()->get_HighestStage() > corvane::Required(definition).requiredStage;
}

double LevelledEntry::Cost(int32_t n)
{
    LevelledEntryDefinition& row = corvane::Required(definition);
    double cost = row.baseCost;
    // Each step starts from the previous rounded price. Base 10, exponent 1 and addend 5 give 15,
    // 20 and 25 for levels 1 to 3.
    for (int32_t i = 1; i <= n; ++i)
        cost = std::ceil(std::pow(cost, row.costExponent) + row.costAddend);
    return cost;
}

double LevelledEntry::ResetPrice()
{
    double sum = 0.0;
    // Level 1 is left out, as Take gives it without payment. At level 3 with those prices and a
    // factor of 0.5, (20 + 25) x 0.5 = 22.5 rounds to 22.
    for (int32_t i = 2; i <= level; ++i)
        sum += Cost(i);
    return std::nearbyint(sum * corvane::Required(definition).resetFactor);
}

// The 0 stands for no cap, so IsAtMaximum tests hasMaximum rather than comparing with this.
int32_t LevelledEntry::MaxLevel()
{
    return definition != nullptr && definition->hasMaximum ? definition->maximumLevel : 0;
}

int32_t LevelledEntry::NextLevelCapped()
{
    return std::min(level + 1, MaxLevel());
}

bool LevelledEntry::IsAtMaximum()
{
    return definition != nullptr && definition->hasMaximum && level >= definition->maximumLevel;
}

bool LevelledEntry::CanLevelUp()
{
    return !IsAtMaximum() && !IsPurchaseBacked();
}

// A refusal leaves the level unchanged.
bool LevelledEntry::TryLevelUp()
{
    if (!CanLevelUp())
        return false;
    ++level;
    return true;
}

bool LevelledEntry::ResetLevel()
{
    level = 0;
    return true;
}

int32_t LevelledEntry::PurchaseLevel()
{
    if (!IsPurchaseBacked())
        return 0;
    return Game::get_Progress()->get_PurchaseState()->IsProductActive(definition->productId) ? 1 : 0;
}

bool LevelledEntry::IsActive()
{
    // A purchase-backed entry asks its product directly, so the answer does not wait for
    // SyncFromPurchase. For an ordinary entry at level 0, PurchaseLevel gives 0 and the entry is
    // inactive.
    if (IsPurchaseBacked() || level <= 0)
        return PurchaseLevel() != 0;
    return true;
}

CORVANE_DEFINE_CLASS(LevelledEntry, GameAssembly, "", "LevelledEntry", corvane::kClassPublic,
                     CORVANE_FIELD(level, corvane::kFieldPublic), CORVANE_FIELD(order, corvane::kFieldPublic),
                     CORVANE_FIELD(definition, corvane::kFieldPublic), CORVANE_FIELD(id, corvane::kFieldPrivate),
                     CORVANE_METHOD(ClampLevel), CORVANE_METHOD(get_Id), CORVANE_METHOD(Cost),
                     CORVANE_METHOD(ResetPrice), CORVANE_METHOD(CanLevelUp), CORVANE_METHOD(TryLevelUp),
                     CORVANE_METHOD(IsActive))
