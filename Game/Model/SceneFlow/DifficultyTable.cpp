/*
 * Rates an enemy by dividing its health per second by the player's damage per second and taking
 * the first row whose limit covers the ratio. The player's damage is worked out afresh for each
 * rating unless the caller passes its own figure; the table itself is cached.
 */
#include "Game/Model/SceneFlow/DifficultyTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/Exceptions.h"

KestrumEngine::Color DifficultyRow::GetColor()
{
    if (color == nullptr || color->get_Length() < 4)
        return KestrumEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    return KestrumEngine::Color{(*color)[0], (*color)[1], (*color)[2], (*color)[3]};
}

DifficultyTable* DifficultyTable::get_Table()
{
    // The engine's conversion to bool is false for a destroyed table too, so that one is fetched
    // again.
    if (!KestrumEngine::Object::op_Implicit(cached))
        cached = corvane::Required(GameConfig::get_Instance()).difficultyTable;
    return &corvane::Required(cached);
}

double DifficultyTable::PlayerDamagePerSecond()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    // With 100 total hero damage and 5 damage per tap this gives 100 + 20 * 5 = 200.
    return progress.get_Heroes()->GetTotalDamage() + kTapsPerSecond * progress.get_TapModel()->get_Damage();
}

DifficultyRow* DifficultyTable::EntryFor(double healthPerSecond)
{
    return EntryFor(healthPerSecond, PlayerDamagePerSecond());
}

DifficultyRow* DifficultyTable::EntryFor(double healthPerSecond, double damagePerSecond)
{
    if (rows == nullptr || rows->get_Length() == 0)
        return nullptr;
    // No damage at all gives an infinite ratio (or none for no health): the last row.
    const double ratio = healthPerSecond / damagePerSecond;
    // The first match wins, so the rows must ascend. With limits 0.5, 1 and 2, a health of 300
    // against a damage of 200 gives 1.5 and picks the third row.
    for (DifficultyRow* row : *rows)
    {
        if (row != nullptr && row->maxRatio >= ratio)
            return row;
    }
    // The early return above guarantees at least one row, but this slot is not tested for null as
    // those in the loop are.
    return rows->UncheckedAt(rows->get_Length() - 1);
}

CORVANE_DEFINE_CLASS(DifficultyRow, GameAssembly, "", "DifficultyRow",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(maxRatio, corvane::kFieldPublic), CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(color, corvane::kFieldPublic), CORVANE_FIELD(guidanceCount, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(DifficultyTable, GameAssembly, "", "DifficultyTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
