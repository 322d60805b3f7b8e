#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

class AsyncOperation;
class CorvaneBehaviour;
class Object;

// The native record of one coroutine: a script enumerator that its behaviour advances step by step,
// linked into the behaviour's coroutine list and counted. References are held by the starter during
// the first step, a running step, one pending continuation, and a waiting parent. The record is
// freed at zero unless a script Coroutine object points to it; then its finalization frees it.
class Coroutine
{
public:
    Coroutine(CorvaneBehaviour& owner, ScriptingObjectPtr enumerator, ScriptingMethodPtr method,
              ScriptingMethodPtr moveNext, ScriptingMethodPtr current);
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    bool IsInList() const { return m_ListNode.IsInList(); }
    bool IsDone() const { return m_Done; }
    CorvaneBehaviour* GetOwner() const { return m_Owner; }
    ScriptingObjectPtr GetEnumerator() const { return m_Enumerator; }
    ScriptingMethodPtr GetMethod() const { return m_Method; }
    int32_t GetRefCount() const { return m_RefCount; }
    bool IsReferencedByScript() const { return m_ReferencedByScript; }
    Coroutine* GetWaitingFor() const { return m_WaitingFor; }

    ListNode<Coroutine> m_ListNode;
    ScriptingObjectPtr m_Enumerator;
    ScriptingGCHandle m_EnumeratorHandle;
    ScriptingMethodPtr m_Method;
    ScriptingMethodPtr m_MoveNext;
    ScriptingMethodPtr m_Current;
    CorvaneBehaviour* m_Owner;
    int32_t m_RefCount;
    bool m_ReferencedByScript;
    bool m_Done;
    Coroutine* m_ContinueWhenFinished;
    Coroutine* m_WaitingFor;
    AsyncOperation* m_AsyncOperation;
    // The script Coroutine object pointing to the record while m_ReferencedByScript holds.
    ScriptingObjectPtr m_ScriptHandle;
};

// Starts the enumerator as a coroutine of the behaviour and runs its first step at once. The
// record, or null when it finished in that step, failed to start, or nothing else holds it.
Coroutine* StartCoroutine(CorvaneBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method);
// Calls the method (with the argument, when one is given); a result of a method declared to return
// IEnumerator runs on as a coroutine. An exception is logged with the behaviour's instance ID.
Coroutine* StartCoroutineFromMethod(CorvaneBehaviour& behaviour, ScriptingMethodPtr method,
                                    ScriptingObjectPtr argument);
// The instance method of that name, on an active game object only.
Coroutine* StartCoroutineByName(CorvaneBehaviour& behaviour, const char* name, ScriptingObjectPtr argument);
// The script-facing start by enumerator: on an active game object only.
Coroutine* StartCoroutineFromScript(CorvaneBehaviour& behaviour, ScriptingObjectPtr enumerator);
// A new script Coroutine object pointing to the record; null for null.
ScriptingObjectPtr WrapCoroutine(Coroutine* coroutine);

void StopCoroutineByName(CorvaneBehaviour& behaviour, const char* name);
void StopCoroutineByEnumerator(CorvaneBehaviour& behaviour, ScriptingObjectPtr enumerator);
void StopCoroutineRecord(CorvaneBehaviour& behaviour, Coroutine* coroutine);
void StopAllCoroutines(CorvaneBehaviour& behaviour);

// The script Coroutine object pointing to the record is being finalized.
void ReleaseCoroutine(Coroutine* coroutine);
// The continuation handed to the delayed calls and asynchronous operations, and its clean-up.
void ContinueCoroutine(Object* behaviour, void* coroutine);
void ReleaseCoroutineReference(void* coroutine);

// How a coroutine waits for a download object (the native record of a script WWW) it yielded:
// the continuation runs with the behaviour and the user data once the download is done, and the
// clean-up runs once in any case. The download module installs it; without one the coroutine goes
// on next frame.
typedef void (*DownloadYieldWait)(void* download, void (*continuation)(Object*, void*), Object* behaviour,
                                  void* userData, void (*cleanup)(void*));
void SetDownloadYieldWait(DownloadYieldWait wait);

// The records alive now, finished ones waiting for their script handle's finalizer included.
int32_t GetLiveCoroutineCount();
// Frees the finished records that still wait for their script handle's finalizer, the handles
// emptied first, so that none outlives the script runtime (a conservative collection may never
// find a handle unreachable, and no finalizer runs after the runtime's end). How many went.
int32_t FreeCoroutinesAwaitingHandles();
