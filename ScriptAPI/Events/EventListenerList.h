#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Events/EventListenerCalls.h"

namespace KestrumEngine
{
// The calls of one event: those built from stored listeners, then those added at run time. A
// raise walks a snapshot of both that is rebuilt, in place, only after a change.
class EventListenerList final : public corvane::Object
{
    CORVANE_CLASS(EventListenerList, corvane::Object)
    using Calls = System::Collections::Generic::List<EventListenerCallBase*>;

    static EventListenerList* New();

    void AddPersistentEventListenerCall(EventListenerCallBase* call);
    void AddListener(EventListenerCallBase* call);
    // Removes every runtime call of that method on that target; stored-listener calls stay.
    void RemoveListener(corvane::Object* target, const corvane::Method* method);
    // Removes the runtime calls.
    void Clear();
    // Removes the calls built from stored listeners.
    void ClearPersistent();
    // Runs every call of the snapshot in order. Changes during the raise take effect at the next
    // one; the count is read again before every step, so a nested raise that rebuilds the
    // snapshot is safe and the outer raise goes on at its index.
    void Invoke(corvane::Array<corvane::Object*>* args);

    int32_t GetStoredCallCount() { return m_StoredListenerCalls->get_Count(); }
    int32_t GetRuntimeCallCount() { return m_RuntimeListenerCalls->get_Count(); }

private:
    Calls* m_StoredListenerCalls = nullptr;
    Calls* m_RuntimeListenerCalls = nullptr;
    Calls* m_InvocationSnapshot = nullptr;
    bool m_SnapshotStale = true;
};
}
