/*
 * Keeps one selected timed event, moves on to another when it is over, and asks the handler of its
 * kind what it offers. The selection is stored by name; resolving it finds the table row and sets
 * the date window, and these two answer whether the event is running or over and how long is left.
 * Questions about the current event first go through GetCurrentEvent, which may change the
 * selection, then through FindHandler to the handler registered for the row's kind.
 */
#include "Game/Model/Scenes/Progress/TimedEventModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Game/Model/Screens/TimeWindow.h"
#include "Game/Model/TapLoop/DefaultTimedEventHandler.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
TimedEventTable* EventTable()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr ? data->timedEventTable : nullptr;
}
}

TimedEventContent* TimedEventContent::New(int32_t kind, double multiplier)
{
    auto* content = static_cast<TimedEventContent*>(corvane::NewObject(corvane::ClassOf<TimedEventContent>()));
    content->kind = kind;
    content->multiplier = multiplier;
    return content;
}

TimedEventRef* TimedEventRef::New()
{
    return static_cast<TimedEventRef*>(corvane::NewObject(corvane::ClassOf<TimedEventRef>()));
}

TimedEventRef* TimedEventRef::New(int32_t index)
{
    TimedEventRef* event = New();
    event->SetIndex(index);
    return event;
}

// Sets name and index together, because both are stored and a load goes by the name: index 1 gives
// the name FrostNights and then resolves row 1.
void TimedEventRef::SetIndex(int32_t value)
{
    index = value;
    name = System::EnumServices::ToString<TimedEventId>(static_cast<TimedEventId>(value));
    Resolve(value);
}

// Touches only the definition and the window. Without game data or a matching row the definition
// becomes null while the window keeps its former dates, so the definition must be checked before
// the window is read.
void TimedEventRef::Resolve(int32_t value)
{
    TimedEventTable* table = EventTable();
    definition = table != nullptr ? table->GetRow(value) : nullptr;
    if (window == nullptr)
        window = TimeWindow::New();
    if (definition != nullptr)
        window->SetRange(definition->GetScheduleStart(), definition->GetScheduleEnd());
}

void TimedEventRef::SetName(corvane::String* text)
{
    name = text;
    int64_t value = 0;
    // The name decides the index, whatever index was stored beside it: SunTrial gives 2 and then
    // row 2.
    if (GameDataLookup::ParseMemberName(corvane::ClassOf<TimedEventId>(), text, value))
    {
        index = static_cast<int32_t>(value);
        Resolve(index);
        return;
    }
    KestrumEngine::Debug::LogWarning(corvane::String::Concat(corvane::String::New(kBadNameBefore),
                                                             text != nullptr ? text : corvane::String::New(""),
                                                             corvane::String::New(kBadNameAfter)));
    // Index 0 is also the row of HarvestFestival, so the null definition, not the index, tells
    // that nothing is selected. The unknown text stays in name.
    index = 0;
    definition = nullptr;
}

// Looks the row up again from the name. A reference resolved while there was no game data has no
// definition, and this finds it once the data is there.
void TimedEventRef::Refresh()
{
    SetName(name);
}

bool TimedEventRef::get_IsRunning()
{
    if (definition == nullptr || window == nullptr)
        return false;
    // CheckStart is asked only when the window does not already report itself as running.
    return window->get_IsRunning() || window->CheckStart();
}

System::TimeSpan TimedEventRef::get_TimeLeft()
{
    // The window needs no null check here: get_IsRunning is true only when both window and
    // definition exist.
    return get_IsRunning() ? window->get_TimeLeft() : System::TimeSpan::FromTicks(0);
}

System::TimeSpan TimedEventRef::get_TimeToStart()
{
    if (definition == nullptr || window == nullptr)
        return System::TimeSpan::FromTicks(0);
    const System::TimeSpan span = window->get_TimeToStart();
    return span.get_Ticks() > 0 ? span : System::TimeSpan::FromTicks(0);
}

// An empty selection counts as over, which is what makes GetCurrentEvent look for an event on a
// new model.
bool TimedEventRef::get_IsOver()
{
    return definition == nullptr || window == nullptr || window->get_IsOver();
}

// Filters before CreateContent, so an override reached through here gets an event with a
// definition of its own kind.
corvane::Object* TimedEventHandler::GetContent(TimedEventRef* event)
{
    if (event == nullptr || event->get_Definition() == nullptr || event->get_Definition()->eventType != get_EventType())
        return nullptr;
    return CreateContent(event);
}

TimedEventModel* TimedEventModel::New(KeyValueStore* store, bool passive)
{
    TimedEventModel* model = FeatureModel::Create<TimedEventModel>(store, passive);
    model->current = TimedEventRef::New();
    model->handlers = Handlers::New();
    // Must follow the creation of the handlers dictionary, which Register reads and fills.
    model->RegisterDefaultHandlers();
    return model;
}

void TimedEventModel::RegisterDefaultHandlers()
{
    Register(DefaultTimedEventHandler::New());
}

void TimedEventModel::Register(TimedEventHandler* handler)
{
    if (handler == nullptr)
        return;
    // The handler's own kind is the key, matching the eventType of the row by which FindHandler
    // looks it up.
    const int32_t key = handler->get_EventType();
    if (handlers->ContainsKey(key))
    {
        KestrumEngine::Debug::LogWarning(
            corvane::String::Concat(corvane::String::New(kDuplicateBefore),
                                    System::EnumServices::ToString<TimedEventType>(static_cast<TimedEventType>(key)),
                                    corvane::String::New(kDuplicateAfter)));
        return;
    }
    handlers->Add(key, handler);
}

TimedEventRef* TimedEventModel::GetCurrentEvent()
{
    if (current == nullptr)
        current = TimedEventRef::New();
    // A running or upcoming selection is kept without asking for the time. One that is over is
    // still returned when the time is unknown or no later event is found, and the next call
    // searches again.
    if (current->get_IsOver())
    {
        std::optional<System::DateTime> time = ServerClock::NowOrNone();
        if (time.has_value())
        {
            // A backend time in mid 2023, for example, is searched as 1 January 2024.
            if (*time < earliestEventTime)
                time = earliestEventTime;
            TimedEventTable* table = EventTable();
            TimedEventRow* found = table != nullptr ? table->FindCurrent(*time) : nullptr;
            // Changes the same object in place, so callers holding the reference see the new event
            // too.
            if (found != nullptr)
                current->SetIndex(found->id);
        }
    }
    return current;
}

TimedEventHandler* TimedEventModel::FindHandler(TimedEventRef* event, bool requireRunning)
{
    if (event == nullptr || event->get_Definition() == nullptr)
        return nullptr;
    // The selection may be an event that has not started yet; callers that need it active pass
    // true here.
    if (requireRunning && !event->get_IsRunning())
        return nullptr;
    TimedEventHandler* handler = nullptr;
    return handlers->TryGetValue(event->get_Definition()->eventType, &handler) ? handler : nullptr;
}

TimedEventHandler* TimedEventModel::GetHandlerForCurrent(bool requireRunning)
{
    return FindHandler(GetCurrentEvent(), requireRunning);
}

corvane::Object* TimedEventModel::GetCurrentContent()
{
    // The event is fetched once, so the handler is chosen for the very event whose content it then
    // makes.
    TimedEventRef* event = GetCurrentEvent();
    TimedEventHandler* handler = FindHandler(event, true);
    return handler != nullptr ? handler->GetContent(event) : nullptr;
}

bool TimedEventModel::IsCurrentAvailable()
{
    TimedEventHandler* handler = GetHandlerForCurrent(true);
    return handler != nullptr && handler->IsAvailable(get_Progress());
}

TimedEventRef* TimedEventModel::GetAvailableEvent()
{
    // IsCurrentAvailable must run first: it goes through GetCurrentEvent, which creates or
    // replaces the selection that is returned here.
    return IsCurrentAvailable() ? current : nullptr;
}

void TimedEventModel::Write()
{
    RequireStore()->Set<TimedEventRef*>(corvane::String::New(storeKey), current);
}

void TimedEventModel::Load()
{
    TimedEventRef* stored = RequireStore()->Get<TimedEventRef*>(corvane::String::New(storeKey), nullptr);
    // A selection stored before any event was chosen (a new player's first save) has no name: it
    // is nothing selected, not a name gone from the table.
    if (stored != nullptr && !corvane::String::IsNullOrEmpty(stored->name))
    {
        // The loaded object replaces the held one; SetName then rebuilds its index, definition and
        // window, as only name and index are persisted.
        current = stored;
        current->SetName(stored->name);
    }
    else
        current = TimedEventRef::New();
}

void TimedEventModel::Delete()
{
    RequireStore()->DeleteKey<TimedEventRef*>(corvane::String::New(storeKey));
    current = TimedEventRef::New();
}

CORVANE_DEFINE_CLASS(TimedEventContent, GameAssembly, "", "TimedEventContent", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(multiplier, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TimedEventRef, GameAssembly, "", "TimedEventRef",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(window, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(definition, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(index, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TimedEventHandler, GameAssembly, "", "TimedEventHandler", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(TimedEventModel, GameAssembly, "", "TimedEventModel", corvane::kClassPublic,
                     CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_FIELD(handlers, corvane::kFieldPrivate))
