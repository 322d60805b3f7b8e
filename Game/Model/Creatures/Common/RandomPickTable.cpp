/*
 * Turns rows of the random-pick table into display text, finds them by index or name, and draws
 * one by weight. The row methods go from number to text to style and then fill a localized format;
 * GetDurationText hands timed effects on to GetTimedDurationText. Name lookups share TryParseId,
 * which logs the warning, and both public picks share PickAmong, differing only in the test they
 * pass. rows and weights are matched by index, so reordering one without the other changes the
 * odds.
 */
#include "Game/Model/Creatures/Common/RandomPickTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/DisplayFormats.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/GenericList.h"

// The percentage is styled before it goes in as the format's single argument, so the style is
// applied to the number and not to the sentence around it. An amount of 0.25 gives a bonus of
// 0.25, or 0.5 when boosted.
corvane::String* RandomPickRow::GetBonusText(bool boosted, int32_t style)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = TimeFormat::Style(DisplayFormats::PercentRounded(GetBonus(boosted)), style, false);
    return Localization::Format(nameKey, arguments);
}

corvane::String* RandomPickRow::GetDurationText(int32_t style)
{
    // The flag wins over the group: a row with the flag set and a group of 3600 still shows the
    // lasting text.
    if (flag || group <= 0)
        return TimeFormat::Style(Localization::Get(corvane::String::New(kPermanentKey)), style, false);
    return GetTimedDurationText(style, true);
}

corvane::String* RandomPickRow::GetTimedDurationText(int32_t style, bool upperCase)
{
    corvane::String* duration = TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(group),
                                                           TimeFormat::kSecondsUnit, kDurationUnits, false)
                                    ->Trim();
    // Case is changed before styling, so whatever TimeFormat::Style adds is not upper-cased with
    // it.
    if (upperCase)
        duration = duration->ToUpperInvariant();
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = TimeFormat::Style(duration, style, false);
    return Localization::Format(corvane::String::New(kDurationKey), arguments);
}

RandomPickRow* RandomPickTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, "No random pick ", corvane::ClassOf<RandomPickId>());
}

namespace
{
// False, after the warning, for a name the id enumeration does not have.
bool TryParseId(corvane::String* name, int32_t& id)
{
    int64_t value = 0;
    if (name != nullptr && System::EnumServices::TryParse(corvane::ClassOf<RandomPickId>(), name, false, value))
    {
        id = static_cast<int32_t>(value);
        return true;
    }
    GameLog::Warning(corvane::String::Concat(
        corvane::String::Concat(corvane::String::New(RandomPickTable::kUnknownNameBefore), name),
        corvane::String::New(RandomPickTable::kUnknownNameAfter)));
    return false;
}
}

// A negative id is turned into SIZE_MAX, which no row index reaches, so it raises the same
// exception as an id past the end. A null answer means an unknown name or an empty row.
RandomPickRow* RandomPickTable::Find(corvane::String* name)
{
    int32_t id = 0;
    if (!TryParseId(name, id))
        return nullptr;
    // A named id beyond the rows raises the index exception.
    return corvane::Required(rows)[id < 0 ? SIZE_MAX : static_cast<size_t>(id)];
}

// 0 is also the value of None, so the result alone cannot tell that name from an unknown one.
int32_t RandomPickTable::ParseId(corvane::String* name)
{
    int32_t id = 0;
    return TryParseId(name, id) ? id : 0;
}

// The qualifying rows with their table weights (0 for a row the weight list does not reach), then
// one weighted pick among them.
template<class Qualifies>
int32_t RandomPickTable::PickAmong(Qualifies qualifies)
{
    using System::Collections::Generic::List;
    List<RandomPickRow*>* candidates = List<RandomPickRow*>::New();
    List<float>* candidateWeights = List<float>::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        RandomPickRow* row = rows->UncheckedAt(static_cast<size_t>(i));
        // The negated comparison also rejects a NaN pick value, which a test for 0 or less would
        // let through.
        if (row == nullptr || !(row->pickValue > 0.0f) || !qualifies(*row))
            continue;
        candidates->Add(row);
        // The weight is looked up by table index, not by place among the candidates. With weights
        // {5, 1} and rows 1 and 3 qualifying, candidateWeights becomes {1, 0}. Both lists grow
        // together, which lets the picked position index candidates below.
        candidateWeights->Add(i < GameDataLookup::RowCount(weights) ? weights->UncheckedAt(static_cast<size_t>(i))
                                                                    : 0.0f);
    }
    if (candidates->get_Count() == 0)
        return 0;
    const int32_t position =
        GameDataLookup::PickWeightedPosition(candidateWeights->ToArray(), GameDataLookup::NextRandomValue());
    return candidates->get_Item(position)->id;
}

int32_t RandomPickTable::PickExcluding(IdSet* excluded)
{
    return PickAmong([excluded](RandomPickRow& row) { return excluded == nullptr || !excluded->Contains(row.id); });
}

int32_t RandomPickTable::PickWithFlag(bool flag)
{
    return PickAmong([flag](RandomPickRow& row) { return row.flag == flag; });
}

CORVANE_DEFINE_ENUM(RandomPickId, GameAssembly, "", "RandomPickId", corvane::kClassPublic, CORVANE_ENUM_VALUE(None),
                    CORVANE_ENUM_VALUE(CoinPouch), CORVANE_ENUM_VALUE(GemShard), CORVANE_ENUM_VALUE(PowerScroll),
                    CORVANE_ENUM_VALUE(HeroToken))
CORVANE_DEFINE_CLASS(RandomPickRow, GameAssembly, "", "RandomPickRow",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(group, corvane::kFieldPublic), CORVANE_FIELD(flag, corvane::kFieldPublic),
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(pickValue, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(displayFlags, corvane::kFieldPublic), CORVANE_FIELD(statId, corvane::kFieldPublic),
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_METHOD(GetBonusText),
                     CORVANE_METHOD(GetDurationText), CORVANE_METHOD(GetTimedDurationText))
CORVANE_DEFINE_CLASS(RandomPickTable, GameAssembly, "", "RandomPickTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_FIELD(weights, corvane::kFieldPublic),
                     CORVANE_METHOD(Find), CORVANE_METHOD(ParseId))
