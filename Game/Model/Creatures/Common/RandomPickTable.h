#pragma once

#include "Platform/Corvane/System/GenericHashSet.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The rows of the random-pick table; 0 also stands for "nothing picked".
enum class RandomPickId : int32_t
{
    None = 0,
    CoinPouch = 1,
    GemShard = 2,
    PowerScroll = 3,
    HeroToken = 4,
};
CORVANE_DECLARE_ENUM(RandomPickId)

// One row that can be picked at random: a pick value of 0 or less means it never is.
//
// The rows are the hero offers' bonus effects: the flag marks a permanent effect, the amount is the
// bonus as a fraction (0.5 for +50 %), the group its duration in seconds and the name key the
// localized format of its description.
class RandomPickRow : public corvane::Object
{
    CORVANE_CLASS(RandomPickRow, corvane::Object)

    bool get_Permanent() { return flag; }
    double get_DurationSeconds() { return group; }
    // The bonus, doubled when boosted.
    float GetBonus(bool boosted) { return static_cast<float>(boosted ? 2.0 * amount : amount); }
    float GetMultiplier(bool boosted) { return 1.0f + GetBonus(boosted); }
    // The description with the bonus as a rounded percentage, the percentage styled.
    corvane::String* GetBonusText(bool boosted, int32_t style);
    // How long the effect lasts: a timed effect's duration in up to three units, upper case and
    // styled, in the duration format; a permanent or untimed one the styled permanent text.
    corvane::String* GetDurationText(int32_t style);
    // The duration sentence alone, whatever the flag: a boost runs for its duration even when the
    // same row is a permanent effect of the hero offer. The boost offer's cards keep the units'
    // own case, since "5M" beside a percentage reads as five million.
    corvane::String* GetTimedDurationText(int32_t style, bool upperCase);
    int32_t id = 0;
    int32_t group = 0;
    bool flag = false;
    double amount = 0.0;
    corvane::String* nameKey = nullptr;
    float pickValue = 0.0f;
    corvane::String* icon = nullptr;
    int16_t displayFlags = 0;
    // As a row of the boost offer: the player stat it boosts, and its kind (0 a timed stat boost,
    // 2 and 3 instant rewards).
    int32_t statId = 0;
    int32_t kind = 0;

    // The two style flags of the boost offer's cards are bits 0 and 1 of the display flags.
    bool get_FirstStyleFlag() { return (displayFlags & 1) != 0; }
    bool get_SecondStyleFlag() { return (displayFlags & 2) != 0; }

    static constexpr char kDurationKey[] = "offer.duration";
    static constexpr char kPermanentKey[] = "offer.lasting";
    static constexpr int32_t kDurationUnits = 3;
};

class RandomPickTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(RandomPickTable, KestrumEngine::ScriptableObject)
    using IdSet = System::Collections::Generic::HashSet<int32_t>;

    corvane::Array<RandomPickRow*>* rows = nullptr;
    // The pick weight of each row, by row.
    corvane::Array<float>* weights = nullptr;

    // Row index, or null after the warning.
    RandomPickRow* GetByIndex(int32_t index);
    // The row named by the id enumeration; an unknown name is a warning and null.
    RandomPickRow* Find(corvane::String* name);
    // The id of the name; an unknown name is a warning and 0.
    static int32_t ParseId(corvane::String* name);
    // The id of a row picked by weight among the pickable rows whose id is not excluded (no set:
    // none is); 0 when none qualifies.
    int32_t PickExcluding(IdSet* excluded);
    // The id of a row picked by weight among the pickable rows whose flag is the given one; 0 when
    // none qualifies.
    int32_t PickWithFlag(bool flag);

    static constexpr char kUnknownNameBefore[] = "No random pick is named \"";
    static constexpr char kUnknownNameAfter[] = "\"";

private:
    template<class Qualifies>
    int32_t PickAmong(Qualifies qualifies);
};
