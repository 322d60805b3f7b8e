#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// One difficulty rating: it holds up to its maximum ratio of the enemy's health per second to the
// player's damage per second, shown under its name in its colour; ratings with guidance make the
// guided steps offer help.
class DifficultyRow : public corvane::Object
{
    CORVANE_CLASS(DifficultyRow, corvane::Object)

public:
    // The colour's four components; white while it has fewer.
    KestrumEngine::Color GetColor();

    float maxRatio = 0.0f;
    corvane::String* nameKey = nullptr;
    corvane::Array<float>* color = nullptr;
    int32_t guidanceCount = 0;
};

// The difficulty ratings of the game configuration, ascending by their maximum ratio.
class DifficultyTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(DifficultyTable, KestrumEngine::ScriptableObject)

public:
    // The configuration's table, cached; raises the null-reference exception without a
    // configuration or a table.
    static DifficultyTable* get_Table();
    // Total hero damage plus 20 taps of the tap model's damage.
    static double PlayerDamagePerSecond();
    // The first row whose maximum ratio is at least the health per second over the player's
    // damage per second, or the last row when none is; null for a table without rows.
    DifficultyRow* EntryFor(double healthPerSecond);
    // The same against a given damage per second.
    DifficultyRow* EntryFor(double healthPerSecond, double damagePerSecond);

    corvane::Array<DifficultyRow*>* rows = nullptr;

    static constexpr int32_t kTapsPerSecond = 20;
    static inline DifficultyTable* cached = nullptr;
};
