// The description texts of an effect row, composed from its localization keys.

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/DisplayFormats.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"

#include <cstdint>

namespace
{
// Wraps a plain value in an object so that it can stand in an argument array beside strings.
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

// As the runtime converts: a value outside int32 (or not a number) becomes int32's minimum.
int32_t Truncated(float value)
{
    // As a double both limits are exact, which a float cannot manage for the lower one. The test
    // must come before the cast, whose result is undefined in C++ for a value out of range. So 2.9
    // gives 2, -2.9 gives -2 and 3e9 gives INT32_MIN.
    const double v = value;
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

corvane::String* DurationText(double seconds)
{
    return TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(seconds), TimeFormat::kSecondsUnit,
                                      StatBonusRow::kDurationUnits, false);
}

// No entry counts as level 0, for which CompoundValue answers 0.
int32_t LevelOf(LevelledEntry* entry)
{
    return entry != nullptr ? entry->level : 0;
}
}

// Builds all nine arguments on every call, whichever of them the text uses. Localized texts refer
// to them by position, so their order must not change.
corvane::String* StatBonusRow::Describe(corvane::String* templateKey, int32_t level, int32_t shownCount,
                                        corvane::Object* extra, float value)
{
    corvane::String* percentA =
        precisePercent ? DisplayFormats::PercentPrecise(value) : DisplayFormats::PercentRounded(value);
    corvane::String* percentB =
        precisePercent ? DisplayFormats::PercentPreciseSigned(value) : DisplayFormats::PercentRoundedSigned(value);
    // The two scalings multiply: 10 seconds with a level value of 3 and a stat of 1.5 give 45.
    float duration = durationSeconds;
    if (durationScalesWithLevel)
        duration *= GetValueAt(level);
    if (durationScalesWithStat)
        duration *= Game::get_Progress()->get_Stats()->GetValue(statId, kShownStatMode);
    // Without a positive duration the text is empty, though argument 1 still carries the number.
    corvane::String* durationText = duration > 0.0f ? DurationText(duration) : corvane::String::New("");
    // Here the value itself is read as seconds. Sign and size are formatted apart, so -90 becomes
    // the negative sign followed by the text for 90; 0 takes the positive sign.
    auto* signArguments = corvane::Array<corvane::Object*>::New(2);
    (*signArguments)[0] = corvane::String::New(value >= 0.0f ? kPositiveSign : kNegativeSign);
    (*signArguments)[1] = DurationText(value < 0.0f ? -value : value);
    corvane::String* signedDuration =
        corvane::String::Format(corvane::String::New(kSignedDurationFormat), signArguments);
    auto* arguments = corvane::Array<corvane::Object*>::New(9);
    (*arguments)[0] = percentA;
    (*arguments)[1] = Boxed(duration);
    (*arguments)[2] = Boxed(Truncated(value));
    (*arguments)[3] = percentB;
    (*arguments)[4] = durationText;
    (*arguments)[5] = DisplayFormats::Count(shownCount);
    (*arguments)[6] = Boxed(value);
    (*arguments)[7] = extra;
    (*arguments)[8] = signedDuration;
    return Localization::Format(templateKey, arguments);
}

// Shows the value of the given level alone, whereas the owned texts show the value compounded over
// the entry's levels.
corvane::String* StatBonusRow::DescribeLevel(int32_t level, int32_t shownCount, corvane::Object* extra)
{
    return Describe(firstTextKey, level, shownCount, extra, GetValueAt(level));
}

corvane::String* StatBonusRow::DescribeLevelShort(int32_t level, int32_t shownCount, corvane::Object* extra)
{
    return Describe(secondTextKey, level, shownCount, extra, GetValueAt(level));
}

// The entry's level is already in the compound value. The level passed on is 1, so a duration that
// scales with level uses GetValueAt(1).
corvane::String* StatBonusRow::DescribeOwned(LevelledEntry* entry)
{
    return Describe(firstTextKey, 1, count, nullptr, CompoundValueOf(entry));
}

corvane::String* StatBonusRow::DescribeOwnedShort(LevelledEntry* entry)
{
    return Describe(secondTextKey, 1, count, nullptr, CompoundValueOf(entry));
}

// Shows what one more level brings. With a base of 10, an increment of 5 and no growth, level 2 is
// worth 15 and level 3 is worth 20, so the text shows 5. Without an entry it shows the whole value
// of level 1.
corvane::String* StatBonusRow::DescribeNextStep(LevelledEntry* entry)
{
    const int32_t level = LevelOf(entry);
    return Describe(secondTextKey, 1, 0, nullptr, CompoundValue(level + 1) - CompoundValue(level));
}

float StatBonusRow::CompoundValueOf(LevelledEntry* entry)
{
    return CompoundValue(LevelOf(entry));
}

// Only one argument is passed, so the template can refer to position 0 alone.
corvane::String* StatBonusRow::FormatValue(corvane::Object* value)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = value;
    return Localization::Format(valueTemplateKey, arguments);
}

// The amount also serves as the level whose value is shown. The suffix goes on the first text
// only, and is added even when that text is empty.
void StatBonusRow::FormatTexts(int32_t amount, int32_t kind, corvane::String* suffix, corvane::String** valueText,
                               corvane::String** levelText)
{
    // The same nine arguments as every other text of the row, so one text serves all its callers:
    // the amount is the shown count and the kind the extra argument.
    const float value = GetValueAt(amount);
    corvane::Object* kindArgument = Boxed(kind);
    // A row without a text form shows nothing in its place.
    auto form = [&](corvane::String* key) {
        return key != nullptr ? Describe(key, amount, amount, kindArgument, value) : corvane::String::Empty();
    };
    *valueText = corvane::String::Concat(form(firstTextKey), suffix);
    *levelText = form(secondTextKey);
}

corvane::String* StatBonusRow::get_Name()
{
    return Localization::Get(nameKey);
}

corvane::String* StatBonusRow::get_Extra()
{
    return Localization::Get(extraKey);
}
