#pragma once

#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericLinkedList.h"

class TimerEntry;
class GameClockTick;

// What a timer entry does when its time comes.
class TimerHandler : public corvane::Object
{
    CORVANE_CLASS(TimerHandler, corvane::Object)

public:
    virtual void OnTimer(TimerEntry* entry) = 0;
};

// One timed cue: when it is due (UTC) and what handles it.
class TimerEntry : public corvane::Object
{
    CORVANE_CLASS(TimerEntry, corvane::Object)

public:
    static TimerEntry* New(System::DateTime due, TimerHandler* handler);

    System::DateTime due;
    TimerHandler* handler = nullptr;
};

// Takes (the entry just fired).
class TimerEntryEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(TimerEntryEvent, System::MulticastDelegate)
    void Invoke(TimerEntry* entry);
};

// The process-wide queue of timer entries in ascending due time, fired on the game clock's frames.
// An entry added while entries fire and already due then waits for the next frame, so a handler
// that queues itself again in the past cannot keep one frame (or one call) firing forever.
class TimerQueue : public corvane::Object
{
    CORVANE_CLASS(TimerQueue, corvane::Object)

public:
    using EntryList = System::Collections::Generic::LinkedList<TimerEntry*>;

    // The one queue, made (and joined to the game clock's frames) on first use.
    static TimerQueue* get_Instance();
    // Whether the entry was queued; null is not. An entry already past fires at once (false),
    // unless entries are firing now: then it is queued for the next frame.
    static bool Add(TimerEntry* entry) { return get_Instance()->AddEntry(entry); }
    // The first occurrence; whether it was queued.
    static bool Remove(TimerEntry* entry) { return get_Instance()->RemoveEntry(entry); }
    // Calls the entry's handler (when it has one), then raises Fired.
    static void Fire(TimerEntry* entry);

    bool AddEntry(TimerEntry* entry);
    bool RemoveEntry(TimerEntry* entry);
    // Fires, in list order, every entry due by now (UTC now taken once).
    void FireDue();
    void OnFrame(float seconds);
    int32_t get_Count() { return entries->get_Count() + deferred->get_Count(); }

    static inline TimerEntryEvent* Fired = nullptr;
    static inline TimerQueue* instance = nullptr;

    EntryList* entries = nullptr;
    // Entries that came due while entries were firing; they join the list when the firing ends.
    EntryList* deferred = nullptr;
    int32_t firingDepth = 0;
    // The moment the current firing compares due times against.
    System::DateTime firingNow;
    GameClockTick* frameHandler = nullptr;

    // Moves the deferred entries into the list, in due order; called when the firing ends.
    void JoinDeferred();

private:
    void Insert(TimerEntry* entry);
};
