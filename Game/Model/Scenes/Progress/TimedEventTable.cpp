/*
 * Reads the rows of timed events: their localized texts, a row by index, and the event that is
 * current at a given time. The time search runs over a compact array of date windows, built from
 * the rows on its first call and kept from then on, and then fetches the matching row by its id.
 */
#include "Game/Model/Scenes/Progress/TimedEventTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Sprite.h"

corvane::String* TimedEventRow::GetDisplayName()
{
    return Localization::Get(nameKey);
}

corvane::String* TimedEventRow::FormatDescription(corvane::Array<corvane::Object*>* arguments)
{
    return Localization::Format(descriptionKey, arguments);
}

// A null and an empty target both mean that there is no link.
bool TimedEventRow::get_HasLink()
{
    return linkTarget != nullptr && linkTarget->get_Length() > 0;
}

TimedEventRow* TimedEventTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, "No timed event ", corvane::ClassOf<TimedEventId>());
}

TimedEventRow* TimedEventTable::FindCurrent(System::DateTime now)
{
    // Built once: a later change to the rows does not reach the windows while this array is held.
    // An empty table gives an empty array, which also counts as built.
    if (m_Windows == nullptr)
    {
        const int32_t count = GameDataLookup::RowCount(rows);
        auto* windows = corvane::Array<TimedEventWindow>::New(count);
        for (int32_t i = 0; i < count; ++i)
        {
            TimedEventRow* row = rows->UncheckedAt(static_cast<size_t>(i));
            if (row == nullptr)
                corvane::Raise(nullptr);
            windows->UncheckedAt(static_cast<size_t>(i)) = TimedEventWindow{row->id, row->startDate, row->endDate};
        }
        // Assigned only after the loop, so a null row, which raises, leaves no half-filled array
        // behind.
        m_Windows = windows;
    }
    for (const TimedEventWindow& window : *m_Windows)
    {
        // Only the end is compared, and it is inclusive, so an event that has not started can be
        // returned. With ends at 100 and 200 ticks, a time of 100 gives the first row and 101 the
        // second, even if that one starts at 150. When several windows qualify, row order decides.
        if (window.endDate >= now.get_Ticks())
            return GetByIndex(window.id);
    }
    return nullptr;
}

// The saved selection is a member name of TimedEventId, so renaming a member makes selections
// stored under its old name unknown.
CORVANE_DEFINE_ENUM(TimedEventId, GameAssembly, "", "TimedEventId", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(HarvestFestival), CORVANE_ENUM_VALUE(FrostNights), CORVANE_ENUM_VALUE(SunTrial))
CORVANE_DEFINE_ENUM(TimedEventType, GameAssembly, "", "TimedEventType", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Standard), CORVANE_ENUM_VALUE(CoinBoost))
CORVANE_DEFINE_CLASS(TimedEventRow, GameAssembly, "", "TimedEventRow",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(startDate, corvane::kFieldPublic),
                     CORVANE_FIELD(endDate, corvane::kFieldPublic), CORVANE_FIELD(eventType, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(bannerKey, corvane::kFieldPublic),
                     CORVANE_FIELD(descriptionKey, corvane::kFieldPublic),
                     CORVANE_FIELD(linkTarget, corvane::kFieldPublic), CORVANE_FIELD(image, corvane::kFieldPublic))
CORVANE_DEFINE_VALUE_TYPE(TimedEventWindow, 24, GameAssembly, "", "TimedEventWindow", corvane::kClassPublic,
                          CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(startDate, corvane::kFieldPublic),
                          CORVANE_FIELD(endDate, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TimedEventTable, GameAssembly, "", "TimedEventTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_FIELD(m_Windows, corvane::kFieldPrivate))
