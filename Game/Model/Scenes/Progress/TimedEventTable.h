#pragma once

#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class Sprite;
}

// The timed events; an event's id is its row.
enum class TimedEventId : int32_t
{
    HarvestFestival = 0,
    FrostNights = 1,
    SunTrial = 2,
};
CORVANE_DECLARE_ENUM(TimedEventId)

// The kinds of timed event; each kind has one handler that answers for its events.
enum class TimedEventType : int32_t
{
    Standard = 0,
    CoinBoost = 1,
};
CORVANE_DECLARE_ENUM(TimedEventType)

// One timed event: its id, icon and date window (the dates as date-time ticks), its kind, the
// localization keys of its name, banner title and description (which takes the countdown as its
// one argument), the picture and the link its screen follows (empty for none).
class TimedEventRow : public corvane::Object
{
    CORVANE_CLASS(TimedEventRow, corvane::Object)
    int32_t id = 0;
    corvane::String* icon = nullptr;
    int64_t startDate = 0;
    int64_t endDate = 0;
    int32_t eventType = 0;
    corvane::String* nameKey = nullptr;
    corvane::String* bannerKey = nullptr;
    corvane::String* descriptionKey = nullptr;
    corvane::String* linkTarget = nullptr;
    // The picture of the event's screen.
    KestrumEngine::Sprite* image = nullptr;

    // The localized name.
    corvane::String* GetDisplayName();
    // The localized description formatted with the arguments.
    corvane::String* FormatDescription(corvane::Array<corvane::Object*>* arguments);
    System::DateTime GetScheduleStart() { return System::DateTime::FromTicks(startDate); }
    System::DateTime GetScheduleEnd() { return System::DateTime::FromTicks(endDate); }
    bool get_HasLink();
};

// The date window of one event, as the table keeps it after its first use.
struct TimedEventWindow
{
    CORVANE_VALUE_TYPE(TimedEventWindow)
    int32_t id;
    int64_t startDate;
    int64_t endDate;
};

class TimedEventTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(TimedEventTable, KestrumEngine::ScriptableObject)
    corvane::Array<TimedEventRow*>* rows = nullptr;

    // Row index, or null after the warning.
    TimedEventRow* GetByIndex(int32_t index);
    TimedEventRow* GetRow(int32_t index) { return GetByIndex(index); }
    // The event of the first window whose end is not before now, or null when none is.
    TimedEventRow* FindCurrent(System::DateTime now);

    // The windows of the rows, built on first use.
    corvane::Array<TimedEventWindow>* m_Windows = nullptr;
};
