#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Events/StoredListeners.h"

namespace KestrumEngine
{
class EventListenerCallBase;
class EventListenerList;

// An event field of a script class. Stored listeners come with the owning object's data and are
// bound by method name at the first raise after construction or loading; runtime listeners are
// callbacks added by code. A raise calls the stored ones first, in stored order, then the
// runtime ones in the order they were added.
//
// Binding trusts nothing of the stored names: only instance methods of the target's registered
// class (and its bases, not the root object class) whose parameters take the listener's
// argument types are bound, and type names resolve only among registered classes.
class ScriptEventBase : public corvane::Object
{
    CORVANE_CLASS(ScriptEventBase, corvane::Object)

    // The script constructor: empty call list and stored listeners, the event's type name.
    void Construct();

    void Invoke(corvane::Array<corvane::Object*>* args);
    void AddCall(EventListenerCallBase* call);
    void RemoveListener(corvane::Object* target, const corvane::Method* method);
    // Removes the runtime listeners; the stored ones stay.
    void RemoveAllListeners();
    // Drops the calls of stored listeners; they are bound again at the next raise.
    void MarkStoredCallsDirty();
    void RebuildStoredCallsIfDirty();

    const corvane::Method* FindMethod(StoredListenerCall* call);
    const corvane::Method* FindMethod(corvane::String* name, corvane::Object* target, StoredListenerMode mode,
                                      const corvane::Class* argumentType);
    // The instance method of that name on the target's class or a base below the root object
    // class whose parameters take the argument types, primitive for primitive; null when none.
    // A null target raises NullReferenceException.
    static const corvane::Method* FindValidMethod(corvane::Object* target, corvane::String* name,
                                                  const corvane::Class* const* argumentTypes, int count);

    virtual const corvane::Method* FindEventMethod(corvane::String* name, corvane::Object* target) = 0;
    virtual EventListenerCallBase* GetDelegate(corvane::Object* target, const corvane::Method* method) = 0;

    void OnBeforeSerialize() {}
    void OnAfterDeserialize();
    corvane::String* ToString();

    StoredListenerGroup* GetStoredListeners() { return m_StoredListeners; }
    // The call list, made when first needed: most events of a scene are never raised and never
    // get a listener, and an event's four script objects were a fair share of making a screen.
    EventListenerList* GetCallList();
    bool HasCallList() const { return m_CallList != nullptr; }
    corvane::String* GetEventTypeName() { return m_EventTypeName; }
    bool AreStoredCallsDirty() const { return m_StoredCallsDirty; }

private:
    void RenewEventTypeName();

    EventListenerList* m_CallList = nullptr;
    StoredListenerGroup* m_StoredListeners = nullptr;
    corvane::String* m_EventTypeName = nullptr;
    bool m_StoredCallsDirty = true;
};
}
