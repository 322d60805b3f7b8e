/*
 * Turns values from the player's progress into label texts. ProgressValueLabel::Refresh sets the
 * pattern: it writes the localized caption and then asks the concrete label for its value text
 * through GetValueText. The stat labels split that into reading a number and formatting it, while
 * the summary label picks one of many sources by its kind number. The values are read afresh at
 * each refresh and not kept, so a label shows a change only after its next Refresh.
 */
#include "Game/Views/Screens/StatLabels.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

namespace
{
corvane::String* Decimal(int32_t value)
{
    return corvane::String::New(std::to_string(value).c_str());
}

corvane::String* Short(double value)
{
    // Created at the first call and reused after it, so refreshing many labels does not make a new
    // format string each time.
    static corvane::String* const format = corvane::String::New(ProgressSummaryLabel::kShortFormat);
    return NumberFormat::FormatShort(format, value);
}

// The coin type of the coins' tier, clamped to the table.
CoinType& CoinOfTier(int32_t tier)
{
    return corvane::Required(corvane::Required(CoinTypes::get_Table()).At(tier));
}
}

void ProgressValueLabel::Refresh()
{
    // The caption is looked up again at each refresh, not just once. Both text components are
    // required, unlike the optional coin icon further down.
    corvane::Required(labelText).set_text(Localization::Get(labelKey));
    corvane::Required(valueText).set_text(GetValueText());
}

float StatValueLabel::GetValue()
{
    // The progress must exist before the label is refreshed.
    return corvane::Required(Game::get_Progress()->get_Stats()).GetBaseValue(statId);
}

// Without asPercent the whole value is shown as a multiplier. With it only the part above 1
// counts: 1.25 gives a bonus of 0.25, while 0.8 would give -0.2 and is held at 0, so a stat below
// its neutral value never reads as a negative bonus.
corvane::String* StatValueLabel::FormatValue(float value)
{
    if (!asPercent)
        return TimeFormat::FormatMultiplier(value);
    const float bonus = std::max(0.0f, value - 1.0f);
    return plainPercent ? TimeFormat::FormatPercentPlain(bonus) : TimeFormat::FormatPercent(bonus);
}

float StatEntryLabel::GetValue()
{
    // Looks the number up by entryId among the stats' entries, where StatValueLabel asks for a
    // base value by statId.
    return corvane::Required(Game::get_Progress()->get_Stats()).GetEntryValue(entryId);
}

corvane::String* NamedValueLabel::GetValueText()
{
    // The flag is printed as a whole number, not as yes or no.
    return Decimal(corvane::Required(Game::get_Progress()->get_NamedFlags()).GetFlag(valueKey));
}

corvane::String* StageNumberLabel::GetValueText()
{
    // The highest stage reached, which may differ from the stage being played.
    return Decimal(corvane::Required(Game::get_Progress()->get_StageProgress()).get_HighestStage());
}

corvane::String* ProgressSummaryLabel::GetValueText()
{
    static corvane::String* const defaultFormat = corvane::String::New(kDefaultFormat);
    // The format key is optional; without one the default format wraps the value.
    corvane::String* format = corvane::String::IsNullOrEmpty(formatKey) ? defaultFormat : Localization::Get(formatKey);
    // Building the text may also change the coin icon, as ValueOfKind sets it for some kinds.
    return corvane::String::Format(format, ValueOfKind());
}

corvane::String* ProgressSummaryLabel::ValueOfKind()
{
    // The models are fetched before the kind is looked at, so keyed counts, statistics and coins
    // must all exist even for a kind that uses none of them.
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    KeyedCountsModel& counts = corvane::Required(progress.get_KeyedCounts());
    PlayerStatistics& statistics = corvane::Required(progress.get_TimedState());
    Currency& coins = corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins());
    // The coin kinds show the coin's icon beside the text.
    const auto showCoin = [this](CoinType& type) {
        // The icon is optional. If the type's icon is not a Sprite, the cast gives null and that
        // is what the image receives.
        if (KestrumEngine::Object::op_Implicit(coinIcon))
            coinIcon->set_sprite(dynamic_cast<KestrumEngine::Sprite*>(type.icon));
        // Handed back so that setting the icon and reading the name or format fit in one
        // expression.
        return &type;
    };
    // The numbers are the values of the public kind field, so renumbering a case changes what
    // labels already set to it show. 5 has no case and falls to the default, as does anything
    // outside 1 to 18.
    switch (kind)
    {
    case 1: return Decimal(corvane::Required(progress.get_StageProgress()).get_HighestStage());
    // The counter key is not the kind: kinds 2 and 3 read counters 1 and 2, kinds 6 and 7 read 3
    // and 4, kind 8 reads 0 and kind 13 reads 15.
    case 2: return Decimal(counts.GetOrDefault(1));
    case 3: return Decimal(counts.GetOrDefault(2));
    case 4: return TimeFormat::FormatDuration(statistics.GetTotalPlayTime(), TimeFormat::kMinutesUnit, 3, false);
    case 6: return Decimal(counts.GetOrDefault(3));
    case 7: return Decimal(counts.GetOrDefault(4));
    case 8: return Decimal(counts.GetOrDefault(0));
    case 9: return Short(corvane::Required(progress.get_Heroes()).GetTotalDamage());
    case 10: return Short(corvane::Required(corvane::Required(progress.get_TapModel()).get_TapUpgrade()).get_Damage());
    case 11: return Decimal(HeroRoster::SumLevels(progress.get_Heroes()));
    case 12:
    {
        static corvane::String* const stageFormat = corvane::String::New(StageRef::kTextFormat);
        // The current stage in the stage's own text format, where kind 1 gives the highest stage
        // as a plain number.
        return corvane::Required(corvane::Required(progress.get_StageProgress()).GetCurrent()).Format(stageFormat);
    }
    case 13: return Decimal(counts.GetOrDefault(15));
    // Kind 14 names the coin type that CoinTypes holds as current, while 15 and 16 go by the tier
    // of the player's coins, so the two can differ.
    case 14: return Localization::Get(showCoin(*CoinTypes::GetCurrent(CoinTypes::get_Table()))->nameKey);
    case 15: return Localization::Get(showCoin(CoinOfTier(coins.tier))->nameKey);
    // The coin type formats the amount itself here, and its icon is set; kind 17 below uses the
    // plain short format and leaves the icon as it was.
    case 16: return showCoin(CoinOfTier(coins.tier))->Format(true, statistics.EarnedMain);
    case 17: return Short(statistics.EarnedKind1);
    case 18:
        // Time on the clock since the first start, including time away from the game, where kind 4
        // shows the total play time. Both sides of the subtraction must be in UTC, or the result
        // is off by the local offset.
        return TimeFormat::FormatDuration(System::DateTime::get_UtcNow() - statistics.FirstStart,
                                          TimeFormat::kMinutesUnit, 3, false);
    // An unknown kind yields no text, and GetValueText passes that null on to the format call.
    default: return nullptr;
    }
}

CORVANE_DEFINE_CLASS(ProgressValueLabel, GameAssembly, "", "ProgressValueLabel",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(labelText, corvane::kFieldPublic),
                     CORVANE_FIELD(labelKey, corvane::kFieldPublic), CORVANE_FIELD(valueText, corvane::kFieldPublic),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Refresh),
                     corvane::AbstractMethod<corvane::String*()>("GetValueText"))
CORVANE_DEFINE_CLASS(StatValueLabel, GameAssembly, "", "StatValueLabel", corvane::kClassPublic,
                     CORVANE_FIELD(statId, corvane::kFieldPublic), CORVANE_FIELD(asPercent, corvane::kFieldPublic),
                     CORVANE_FIELD(plainPercent, corvane::kFieldPublic), CORVANE_METHOD(GetValueText),
                     CORVANE_METHOD(GetValue), CORVANE_METHOD(FormatValue))
CORVANE_DEFINE_CLASS(StatEntryLabel, GameAssembly, "", "StatEntryLabel", corvane::kClassPublic,
                     CORVANE_FIELD(entryId, corvane::kFieldPublic), CORVANE_METHOD(GetValue))
CORVANE_DEFINE_CLASS(NamedValueLabel, GameAssembly, "", "NamedValueLabel", corvane::kClassPublic,
                     CORVANE_FIELD(valueKey, corvane::kFieldPublic), CORVANE_METHOD(GetValueText))
CORVANE_DEFINE_CLASS(StageNumberLabel, GameAssembly, "", "StageNumberLabel", corvane::kClassPublic,
                     CORVANE_METHOD(GetValueText))
CORVANE_DEFINE_CLASS(ProgressSummaryLabel, GameAssembly, "", "ProgressSummaryLabel", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(formatKey, corvane::kFieldPublic),
                     CORVANE_FIELD(coinIcon, corvane::kFieldPublic), CORVANE_METHOD(GetValueText),
                     CORVANE_METHOD(ValueOfKind))
