#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/TimeSpan.h"

#include <tuple>

class TimeWindow;
class TimedEventRow;

// What a running event of one kind gives the game: its kind and a multiplier (used only when above
// zero).
class TimedEventContent : public corvane::Object
{
    CORVANE_CLASS(TimedEventContent, corvane::Object)

public:
    static TimedEventContent* New(int32_t kind, double multiplier);

    int32_t kind = 0;
    double multiplier = 0.0;
};

// The selected event: its name in the event enumeration (what is stored), its table index and row
// and its date window. After a load the reference is rebuilt from the name alone, so reordering
// the table does not change which event is selected.
class TimedEventRef : public corvane::Object
{
    CORVANE_CLASS(TimedEventRef, corvane::Object)

public:
    // Empty: no definition.
    static TimedEventRef* New();
    static TimedEventRef* New(int32_t index);

    void SetIndex(int32_t value);
    // The row of the index from the game data's event table, its window set from the row's dates.
    void Resolve(int32_t value);
    // A member name of the event enumeration selects its row; any other text is a warning and
    // leaves no definition (index 0).
    void SetName(corvane::String* text);
    void Refresh();

    TimedEventRow* get_Definition() { return definition; }
    void set_Definition(TimedEventRow* value) { definition = value; }
    int32_t get_Index() { return index; }
    void set_Index(int32_t value) { index = value; }
    bool get_HasDefinition() { return definition != nullptr; }
    corvane::String* get_Name() { return name; }

    bool get_IsRunning();
    // Zero unless running.
    System::TimeSpan get_TimeLeft();
    // Zero without a definition or once the start has come.
    System::TimeSpan get_TimeToStart();
    // True without a definition.
    bool get_IsOver();

    static constexpr char kNameField[] = "name";
    static constexpr char kIndexField[] = "index";
    static constexpr char kBadNameBefore[] = "The stored timed event '";
    static constexpr char kBadNameAfter[] = "' is no known event; none is selected";
    static auto PersistedFields()
    {
        return std::tuple{Persist(kNameField, &TimedEventRef::name), Persist(kIndexField, &TimedEventRef::index)};
    }

    corvane::String* name = nullptr;
    TimeWindow* window = nullptr;
    TimedEventRow* definition = nullptr;
    int32_t index = 0;
};

// Answers the questions of one kind of event; the model keeps one per kind.
class TimedEventHandler : public corvane::Object
{
    CORVANE_CLASS(TimedEventHandler, corvane::Object)

public:
    virtual int32_t get_EventType() { return 0; }
    virtual int32_t get_SecondaryKind() { return 0; }
    // None without an event or definition, or for an event of another kind; else CreateContent.
    virtual corvane::Object* GetContent(TimedEventRef* event);
    virtual corvane::Object* CreateContent(TimedEventRef* event)
    {
        (void)event;
        return nullptr;
    }
    virtual bool IsAvailable(PlayerProgress* progress)
    {
        (void)progress;
        return true;
    }
};

// Which timed event is current, kept across restarts in the progress store, with the handlers that
// answer for each kind of event. The current event changes only once the stored one is over and
// the backend's time is known.
class TimedEventModel : public FeatureModel
{
    CORVANE_CLASS(TimedEventModel, FeatureModel)

public:
    using Handlers = System::Collections::Generic::Dictionary<int32_t, TimedEventHandler*>;

    static TimedEventModel* New(KeyValueStore* store, bool passive);

    // A second handler of one kind is a warning; the first stays.
    void Register(TimedEventHandler* handler);
    void RegisterDefaultHandlers();
    TimedEventRef* GetCurrentEvent();
    TimedEventHandler* FindHandler(TimedEventRef* event, bool requireRunning);
    TimedEventHandler* GetHandlerForCurrent(bool requireRunning);
    corvane::Object* GetCurrentContent();
    bool IsCurrentAvailable();
    // The current event while its handler says it is available, else none.
    TimedEventRef* GetAvailableEvent();

    void Write() override;
    void Load() override;
    void Delete() override;

    static constexpr char storeKey[] = "timedEvent";
    static constexpr char kDuplicateBefore[] = "A timed event handler of kind ";
    static constexpr char kDuplicateAfter[] = " is registered already; the first one stays";
    // No event starts before this time: an earlier backend time is moved up to it.
    static inline System::DateTime earliestEventTime = System::DateTime::Create(2024, 1, 1);

    TimedEventRef* current = nullptr;
    Handlers* handlers = nullptr;
};
