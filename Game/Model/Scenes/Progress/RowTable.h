#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class LevelledEntry;

// The stat bonuses, by row; heroes, bonus items, level bonuses and interface texts name them by row.
enum class StatBonusId : int32_t
{
    KeyedBonus = 0,
    TapDamage = 1,
    HeroDamage = 2,
    CriticalChance = 3,
    GoldFind = 4,
    UpgradeDiscount = 5,
};
CORVANE_DECLARE_ENUM(StatBonusId)

// Which kind of game object an effect acts on.
enum class EffectTarget : int32_t
{
    Tap = 0,
    Hero = 1,
    Encounter = 2,
};
CORVANE_DECLARE_ENUM(EffectTarget)

// How far an effect reaches; a name that is none of these reads as AllHeroes.
enum class EffectScope : int32_t
{
    Self = 0,
    SameKind = 1,
    AllHeroes = 2,
};
CORVANE_DECLARE_ENUM(EffectScope)

// When an effect begins.
enum class EffectTrigger : int32_t
{
    Always = 0,
    OnTap = 1,
    OnBoss = 2,
};
CORVANE_DECLARE_ENUM(EffectTrigger)

// One stat bonus, also the game's effect row: its key and stat, its value at level 1 and per
// further level, its description and summary text keys, the modifier it may carry and its display
// values; then the kind it gives, its compound growth, its duration and the further texts of its
// descriptions.
class StatBonusRow : public corvane::Object
{
    CORVANE_CLASS(StatBonusRow, corvane::Object)
    int32_t key = 0;
    int32_t statId = 0;
    float baseValue = 0.0f;
    float increment = 0.0f;
    corvane::String* firstTextKey = nullptr;
    corvane::String* secondTextKey = nullptr;
    bool hasModifier = false;
    int32_t modifierKind = 0;
    float displayScale = 0.0f;
    int32_t displayOrder = 0;
    int32_t effectKind = 0;
    float growth = 0.0f;
    float secondaryValue = 0.0f;
    corvane::String* valueTemplateKey = nullptr;
    corvane::String* nameKey = nullptr;
    corvane::String* extraKey = nullptr;
    float durationSeconds = 0.0f;
    bool durationScalesWithLevel = false;
    int32_t count = 0;
    bool precisePercent = false;
    bool durationScalesWithStat = false;
    // Whether the row shows in its own colour rather than white.
    bool hasColor = false;
    KestrumEngine::Color color{};

    // The base value plus the increment for every level past the first.
    float GetValueAt(int32_t level);
    // The base value when the bonus is of the stat, else 0.
    float GetValueForStat(int32_t stat);
    // Level 0 is 0; each further level adds the increment and the growth share of the value, which
    // is rounded to one decimal and three significant digits while it grows.
    float CompoundValue(int32_t level);
    float DurationAt(int32_t level);
    // The base value for the row's own effect kind, else 0.
    float ValueForKind(int32_t kind) { return kind == effectKind ? baseValue : 0.0f; }
    float get_BaseValue() { return baseValue; }
    float get_SecondaryValue() { return secondaryValue; }
    float get_DurationSeconds() { return durationSeconds; }
    bool IsKind(int32_t kind) { return effectKind == kind; }
    bool get_IsKind5() { return IsKind(5); }
    // The row's colour when it has one, else white.
    KestrumEngine::Color GetColor() { return hasColor ? color : KestrumEngine::Color::get_white(); }

    // The template's localized text with nine arguments: the two percentages, the duration, the
    // value as an integer, the duration text, the count text, the value, the extra text and the
    // signed duration.
    corvane::String* Describe(corvane::String* templateKey, int32_t level, int32_t shownCount, corvane::Object* extra,
                              float value);
    corvane::String* DescribeLevel(int32_t level, int32_t shownCount, corvane::Object* extra);
    corvane::String* DescribeLevelShort(int32_t level, int32_t shownCount, corvane::Object* extra);
    // The texts of the player's owned entry of this effect, at the compound value of its level: the
    // full and the short text with the row's count, and the short text of what the next level adds
    // (no count). An entry that is not there counts as level 0.
    corvane::String* DescribeOwned(LevelledEntry* entry);
    corvane::String* DescribeOwnedShort(LevelledEntry* entry);
    corvane::String* DescribeNextStep(LevelledEntry* entry);
    float CompoundValueOf(LevelledEntry* entry);
    corvane::String* FormatValue(corvane::Object* value);
    corvane::String* get_Name();
    corvane::String* get_Extra();

    // The member's value of the name; a name that is none is a warning and the default.
    static int32_t ParseA(corvane::String* text);
    static bool TryParseA(corvane::String* text, int32_t& value);
    static int32_t ParseB(corvane::String* text);
    static bool TryParseB(corvane::String* text, int32_t& value);
    static bool TryParseC(corvane::String* text, int32_t& value);

    static constexpr char kParseWarningBefore[] = "The effect name '";
    static constexpr char kParseWarningAfter[] = "' is not known; the default is used";
    static constexpr char kPositiveSign[] = "+";
    static constexpr char kNegativeSign[] = "-";
    static constexpr char kSignedDurationFormat[] = "{0}{1}";
    static constexpr int32_t kDurationUnits = 3;
    // The player stats' lookup of the values effect texts show.
    static constexpr int32_t kShownStatMode = 2;

    // The row's two text forms for an amount: the first and the second text key, each described
    // (Describe) at the row's value for the amount, with the amount as the count and the kind as
    // the extra argument; the suffix ends the first.
    void FormatTexts(int32_t amount, int32_t kind, corvane::String* suffix, corvane::String** valueText,
                     corvane::String** levelText);
};

class RowTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(RowTable, KestrumEngine::ScriptableObject)
    corvane::Array<StatBonusRow*>* rows = nullptr;

    // Row index, or null after the warning.
    StatBonusRow* GetRow(int32_t index);
    // The row of the stat-bonus id the name spells exactly, or null after the warning.
    StatBonusRow* GetByName(corvane::String* name);
};
