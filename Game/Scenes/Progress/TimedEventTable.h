#pragma once

#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The timed events; an event's id is its row.
enum class TimedEventId : int32_t
{
    HarvestFestival = 0,
    FrostNights = 1,
    SunTrial = 2,
};
CORVANE_DECLARE_ENUM(TimedEventId)

// One timed event: its id, icon and date window, the dates as date-time ticks.
class TimedEventRow : public corvane::Object
{
    CORVANE_CLASS(TimedEventRow, corvane::Object)
    int32_t id = 0;
    corvane::String* icon = nullptr;
    int64_t startDate = 0;
    int64_t endDate = 0;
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
    // The event of the first window whose end is not before now, or null when none is.
    TimedEventRow* FindCurrent(System::DateTime now);

    // The windows of the rows, built on first use.
    corvane::Array<TimedEventWindow>* m_Windows = nullptr;
};
