/*
 * Keeps timer entries sorted by due time and fires the due ones on each tick of the session clock.
 * A new entry is inserted, fired at once or deferred, depending on its due time and on whether a
 * firing is under way. Firings can nest, since handlers may call back into the queue; firingDepth
 * counts them, and the deferred entries are merged when the outermost one ends.
 */
#include "Game/Model/Screens/TimerQueue.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/SessionClock.h"

TimerEntry* TimerEntry::New(System::DateTime due, TimerHandler* handler)
{
    auto* entry = static_cast<TimerEntry*>(corvane::NewObject(corvane::ClassOf<TimerEntry>()));
    entry->due = due;
    entry->handler = handler;
    return entry;
}

void TimerEntryEvent::Invoke(TimerEntry* entry)
{
    void* arguments[] = {entry};
    MulticastDelegate::Invoke(arguments);
}

TimerQueue* TimerQueue::get_Instance()
{
    if (instance != nullptr)
        return instance;
    auto* queue = static_cast<TimerQueue*>(corvane::NewObject(corvane::ClassOf<TimerQueue>()));
    queue->entries = EntryList::New();
    queue->deferred = EntryList::New();
    // OnFrame is looked up by name and parameter count and the result is dereferenced, so its
    // entry in the class definition below has to match.
    queue->frameHandler = static_cast<GameClockTick*>(System::MulticastDelegate::New(
        corvane::ClassOf<GameClockTick>(), queue, *corvane::ClassOf<TimerQueue>().FindMethod("OnFrame", 1)));
    EventSubscription::Connect(SessionClock::Ticked, queue->frameHandler);
    instance = queue;
    return queue;
}

void TimerQueue::Fire(TimerEntry* entry)
{
    if (entry->handler != nullptr)
        entry->handler->OnTimer(entry);
    if (Fired != nullptr)
        Fired->Invoke(entry);
}

namespace
{
// Counts a firing for as long as it runs, a handler's failure included; the outermost one lets the
// entries deferred meanwhile join the list.
class FiringScope
{
public:
    explicit FiringScope(TimerQueue* queue) : m_Queue(queue) { ++m_Queue->firingDepth; }
    ~FiringScope()
    {
        // Going from 2 to 1 leaves the lists alone, because an outer firing is still running; only
        // 1 to 0 merges. A count stuck above zero would keep deferred entries waiting forever.
        if (--m_Queue->firingDepth == 0)
            m_Queue->JoinDeferred();
    }
    // A copy would lower the depth a second time.
    FiringScope(const FiringScope&) = delete;
    FiringScope& operator=(const FiringScope&) = delete;

private:
    TimerQueue* m_Queue;
};
}

bool TimerQueue::AddEntry(TimerEntry* entry)
{
    if (entry == nullptr)
        return false;
    if (firingDepth > 0)
    {
        // Fired now, the entry could queue itself again and again within this one firing.
        if (entry->due <= firingNow)
            deferred->AddLast(entry);
        else
            Insert(entry);
        return true;
    }
    const System::DateTime now = System::DateTime::get_UtcNow();
    // Strictly earlier only: an entry due exactly now is queued and fires with the next FireDue.
    if (entry->due < now)
    {
        // Set before the handler runs, because a nested AddEntry compares against it. With
        // firingNow at 100, an entry due at 90 is deferred and one due at 105 is inserted.
        firingNow = now;
        FiringScope scope(this);
        Fire(entry);
        return false;
    }
    Insert(entry);
    return true;
}

void TimerQueue::Insert(TimerEntry* entry)
{
    for (auto* node = entries->get_First(); node != nullptr; node = node->get_Next())
    {
        // Stops at the first entry that is not earlier, so a new entry goes in front of those with
        // the same due time: adding a second 20 to 10, 20, 30 puts it right after 10.
        if (!(node->get_Value()->due < entry->due))
        {
            entries->AddBefore(node, entry);
            return;
        }
    }
    entries->AddLast(entry);
}

bool TimerQueue::RemoveEntry(TimerEntry* entry)
{
    return entries->Remove(entry) || deferred->Remove(entry);
}

void TimerQueue::FireDue()
{
    if (entries->get_Count() == 0)
        return;
    firingNow = System::DateTime::get_UtcNow();
    FiringScope scope(this);
    auto* node = entries->get_First();
    // The walk comes to an end because AddEntry lets an entry into this list during a firing only
    // when it is due after firingNow.
    while (node != nullptr && node->get_Value()->due <= firingNow)
    {
        // Read before the removal, which detaches the node from its neighbours.
        auto* next = node->get_Next();
        TimerEntry* entry = node->get_Value();
        // Taken off before firing, so the handler can add the same entry again without it being
        // listed twice.
        entries->Remove(node);
        Fire(entry);
        // A handler may have removed the remembered entry; go on from the list's head then.
        node = next != nullptr && next->get_List() == entries ? next : entries->get_First();
    }
}

void TimerQueue::JoinDeferred()
{
    // Nothing fires here; even overdue entries wait in the list for the next FireDue.
    while (deferred->get_Count() > 0)
    {
        TimerEntry* entry = deferred->get_First()->get_Value();
        deferred->RemoveFirst();
        Insert(entry);
    }
}

void TimerQueue::OnFrame(float)
{
    FireDue();
}

CORVANE_DEFINE_CLASS(TimerHandler, GameAssembly, "", "TimerHandler", corvane::kClassPublic | corvane::kClassAbstract,
                     corvane::AbstractMethod<void(TimerEntry*)>("OnTimer"))
CORVANE_DEFINE_CLASS(TimerEntry, GameAssembly, "", "TimerEntry", corvane::kClassPublic,
                     CORVANE_FIELD(due, corvane::kFieldPublic), CORVANE_FIELD(handler, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TimerEntryEvent, GameAssembly, "", "TimerEntryEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TimerEntry*)>("Invoke"))
CORVANE_DEFINE_CLASS(TimerQueue, GameAssembly, "", "TimerQueue", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPrivate), CORVANE_FIELD(deferred, corvane::kFieldPrivate),
                     CORVANE_FIELD(firingDepth, corvane::kFieldPrivate),
                     CORVANE_FIELD(frameHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Fired, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(Add), CORVANE_METHOD(Remove), CORVANE_METHOD(Fire), CORVANE_METHOD(FireDue),
                     CORVANE_METHOD(OnFrame))
