/*
 * Fills text labels with values from the player's progress. Refresh writes a localized caption and
 * then the string from GetValueText. The stat labels split that work into reading a value and
 * formatting it, while the others print a named flag or the highest stage as digits. Values are
 * read from Game::get_Progress() when asked for and are not kept, so a label shows a change only
 * after another Refresh.
 */
#include "Game/Screens/StatLabels.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/Presentation/Localization.h"
#include "Game/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Screens/TimeFormat.h"
#include "Game/Stats/PlayerStats.h"
#include "Platform/Corvane/String.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

namespace
{
// Gives plain digits without separators, so 12000 becomes "12000".
corvane::String* Decimal(int32_t value)
{
    return corvane::String::New(std::to_string(value).c_str());
}
}

void ProgressValueLabel::Refresh()
{
    corvane::Required(labelText).set_text(Localization::Get(labelKey));
    corvane::Required(valueText).set_text(GetValueText());
}

float StatValueLabel::GetValue()
{
    // Reads the stat's base value, whereas StatEntryLabel reads the value of a single entry.
    return corvane::Required(Game::get_Progress()->get_Stats()).GetBaseValue(statId);
}

corvane::String* StatValueLabel::FormatValue(float value)
{
    // plainPercent has an effect only when asPercent is set; otherwise the value is shown as a
    // multiplier.
    if (!asPercent)
        return TimeFormat::FormatMultiplier(value);
    // The value is a multiplier in which 1.0 means no bonus: 1.25 gives 0.25, and 0.8 gives 0
    // instead of a negative percentage.
    const float bonus = std::max(0.0f, value - 1.0f);
    return plainPercent ? TimeFormat::FormatPercentPlain(bonus) : TimeFormat::FormatPercent(bonus);
}

float StatEntryLabel::GetValue()
{
    return corvane::Required(Game::get_Progress()->get_Stats()).GetEntryValue(entryId);
}

corvane::String* NamedValueLabel::GetValueText()
{
    // The flag is shown as a number, not as yes or no.
    return Decimal(corvane::Required(Game::get_Progress()->get_NamedFlags()).GetFlag(valueKey));
}

corvane::String* StageNumberLabel::GetValueText()
{
    return Decimal(corvane::Required(Game::get_Progress()->get_StageProgress()).get_HighestStage());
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
