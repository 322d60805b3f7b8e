/*
 * Keeps an event's calls in two lists, stored and runtime, and runs them from a third list that
 * joins both. Every change to a source list marks the joined one stale, and the next Invoke
 * rebuilds it before running the calls. A new method that changes either list must set the flag
 * too, or Invoke goes on running the old calls.
 */
#include "ScriptAPI/Events/EventListenerList.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
EventListenerList* EventListenerList::New()
{
    auto* made = static_cast<EventListenerList*>(corvane::NewObject(CorvaneStaticClass()));
    made->m_StoredListenerCalls = Calls::New();
    made->m_RuntimeListenerCalls = Calls::New();
    made->m_InvocationSnapshot = Calls::New();
    return made;
}

void EventListenerList::AddPersistentEventListenerCall(EventListenerCallBase* call)
{
    m_StoredListenerCalls->Add(call);
    m_SnapshotStale = true;
}

void EventListenerList::AddListener(EventListenerCallBase* call)
{
    m_RuntimeListenerCalls->Add(call);
    m_SnapshotStale = true;
}

void EventListenerList::RemoveListener(corvane::Object* target, const corvane::Method* method)
{
    // Every match is found before any is removed, so a call's Find never sees a list in change.
    Calls* matches = Calls::New();
    // Only runtime calls are searched; a stored call on the same target and method stays.
    for (int32_t i = 0; i < m_RuntimeListenerCalls->get_Count(); ++i)
    {
        EventListenerCallBase* call = m_RuntimeListenerCalls->get_Item(i);
        if (call->Find(target, method))
            matches->Add(call);
    }
    // Walks backwards because RemoveAt shifts later items down. With matches at 1 and 2, removing
    // 2 first leaves 1 in place; going forwards, the second match would move to 1 and be stepped
    // over.
    for (int32_t i = m_RuntimeListenerCalls->get_Count() - 1; i >= 0; --i)
    {
        if (matches->Contains(m_RuntimeListenerCalls->get_Item(i)))
            m_RuntimeListenerCalls->RemoveAt(i);
    }
    m_SnapshotStale = true;
}

// Stored calls survive this; ClearPersistent removes those.
void EventListenerList::Clear()
{
    m_RuntimeListenerCalls->Clear();
    m_SnapshotStale = true;
}

void EventListenerList::ClearPersistent()
{
    m_StoredListenerCalls->Clear();
    m_SnapshotStale = true;
}

void EventListenerList::Invoke(corvane::Array<corvane::Object*>* args)
{
    if (m_SnapshotStale)
    {
        m_InvocationSnapshot->Clear();
        // Stored calls go in first, so they run before runtime calls, each group in the order it
        // was added.
        for (int32_t i = 0; i < m_StoredListenerCalls->get_Count(); ++i)
            m_InvocationSnapshot->Add(m_StoredListenerCalls->get_Item(i));
        for (int32_t i = 0; i < m_RuntimeListenerCalls->get_Count(); ++i)
            m_InvocationSnapshot->Add(m_RuntimeListenerCalls->get_Item(i));
        m_SnapshotStale = false;
    }
    // A callback that adds or removes a listener changes the source lists and the flag, not the
    // snapshot, so the change counts from the next Invoke. Nothing is caught here: a call that
    // raises ends the loop, and the calls after it do not run.
    for (int32_t i = 0; i < m_InvocationSnapshot->get_Count(); ++i)
        m_InvocationSnapshot->get_Item(i)->Invoke(args);
}

CORVANE_DEFINE_CLASS(EventListenerList, KestrumEngineAssembly, "KestrumEngine.Events", "EventListenerList",
                     corvane::kClassNotPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_StoredListenerCalls, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_RuntimeListenerCalls, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_InvocationSnapshot, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_SnapshotStale, corvane::kFieldPrivate))
}
