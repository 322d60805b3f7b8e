#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class Sprite;
}

// The heroes, in the order of their rows in the hero table; TapUpgrade describes the tap upgrade.
enum class HeroId : int32_t
{
    Aldric = 0,
    Brenna = 1,
    Corwin = 2,
    Dalia = 3,
    Edric = 4,
    Fenna = 5,
    Garrick = 6,
    Hilde = 7,
    Ivor = 8,
    Jessa = 9,
    Kael = 10,
    Lyra = 11,
    Magnus = 12,
    Nadia = 13,
    Osric = 14,
    Petra = 15,
    Quinn = 16,
    Rowan = 17,
    Sigrid = 18,
    Tobin = 19,
    TapUpgrade = 20,
};
CORVANE_DECLARE_ENUM(HeroId)

// The design row of one hero: its text keys, the starting numbers of its upgrade, its line-up kind
// and the stat-bonus rows of its bonus list. The bonus list is the hero's milestone upgrades: one
// stat-bonus row index per milestone of a tier (its upgrade ids).
class HeroRow : public corvane::Object
{
    CORVANE_CLASS(HeroRow, corvane::Object)
    corvane::String* nameKey = nullptr;
    corvane::String* descriptionKey = nullptr;
    double baseCost = 0.0;
    float costGrowth = 0.0f;
    double baseDamage = 0.0;
    double damagePerLevel = 0.0;
    // A HeroKind value.
    int32_t kind = 0;
    // One portrait per tier.
    corvane::Array<KestrumEngine::Sprite*>* portraitSprites = nullptr;
    corvane::Array<int32_t>* bonuses = nullptr;

    corvane::Array<int32_t>* get_UpgradeIds() { return bonuses; }
    // The portrait of the tier, clamped to the portraits; null without any.
    KestrumEngine::Sprite* GetPortrait(int32_t tier);
    // The texts of the name and description keys in the current language.
    corvane::String* GetLocalizedName();
    corvane::String* GetLocalizedDescription();
};
// The hero formulas' name for the design row.
using HeroTableRow = HeroRow;

class HeroTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(HeroTable, KestrumEngine::ScriptableObject)
    static constexpr int32_t kTapUpgradeRow = static_cast<int32_t>(HeroId::TapUpgrade);

    corvane::Array<HeroRow*>* rows = nullptr;

    // The row of the hero the text names; a text that names none logs the warning and gives null,
    // a number outside the rows raises the index exception.
    HeroRow* GetById(corvane::String* id);
    // Row index, or null after the warning.
    HeroRow* GetByIndex(int32_t index);
    // As GetById, but a name whose value lies outside the rows is a warning and null too.
    HeroRow* GetRow(corvane::String* id);
    HeroRow* GetRowAt(int32_t index) { return GetByIndex(index); }
};
