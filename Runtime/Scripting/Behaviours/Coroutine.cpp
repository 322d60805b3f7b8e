/*
 * Runs script enumerators as coroutines tied to a behaviour. Starting one makes a record, links it
 * into the owner's list and runs its first step at once; the value it yields decides what resumes
 * it: a delayed call, a child coroutine, an asynchronous operation or a download. Each of these
 * waits holds a reference to the record, and when the last reference goes, the record is finished
 * and unlinked. Stopping cancels pending delayed calls first and then detaches the record from its
 * owner. A finished record that a script handle still points to is kept in a separate list.
 */
#include "Runtime/Scripting/Behaviours/Coroutine.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cstring>
#include <vector>

namespace
{
// Delayed-call modes of the yields.
constexpr int32_t kResumeAfterUpdate = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;
constexpr int32_t kResumeAfterFixedStep = DelayedCallManager::kRunFixedFrameRate;
constexpr int32_t kResumeAtEndOfFrame = DelayedCallManager::kEndOfFrame;

// While this is null, a yielded download is treated like an unknown value and resumes through the
// ordinary after-update delayed call.
DownloadYieldWait s_DownloadYieldWait = nullptr;
// Records are made and freed on the main thread only.
int32_t s_LiveCoroutines = 0;
// The finished records that a script handle still points to, freed by its finalizer.
List<Coroutine> s_AwaitingHandle;

// The first instance field of the object, its bases' fields first; null when it has none.
void* FirstFieldAddress(ScriptingObjectPtr object)
{
    std::vector<ScriptingClassPtr> chain;
    // The chain runs from the object's class up to its root and is then walked backwards, so a
    // field declared in a base is found before those of a subclass. This lets ReadFirstField work
    // on subclasses of the asynchronous operation.
    for (ScriptingClassPtr klass = ScriptingObjectGetClass(object); klass != nullptr;
         klass = ScriptingClassGetParent(klass))
        chain.push_back(klass);
    std::vector<ScriptingFieldPtr> fields;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        fields.clear();
        ScriptingClassGetFields(*it, fields);
        for (ScriptingFieldPtr field : fields)
        {
            if ((ScriptingFieldGetFlags(field) & 0x50) == 0)
                return reinterpret_cast<char*>(object) + ScriptingFieldGetOffset(field);
        }
    }
    return nullptr;
}

// The field's type is not checked, so callers establish the object's class first and pick a T that
// matches. An object without an instance field gives zero or null.
template<class T>
T ReadFirstField(ScriptingObjectPtr object)
{
    T value{};
    if (void* address = FirstFieldAddress(object))
        memcpy(&value, address, sizeof(T));
    return value;
}

bool IsOfClass(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && ScriptingClassHasParent(klass, base);
}

bool IsExactly(ScriptingClassPtr klass, ScriptingClassPtr wanted)
{
    // A class missing from the table is null and matches nothing, because klass itself must be
    // non-null.
    return klass != nullptr && klass == wanted;
}

// The receiver's implementation of an interface method; null when its class does not implement it.
ScriptingMethodPtr ImplementationOf(ScriptingObjectPtr object, ScriptingMethodPtr interfaceMethod)
{
    if (interfaceMethod.IsNull() || object == nullptr)
        return nullptr;
    ScriptingMethodPtr implementation = ScriptingObjectGetVirtualMethod(object, interfaceMethod);
    // Getting the interface method itself back means that the lookup found no implementation.
    return implementation == interfaceMethod ? ScriptingMethodPtr() : implementation;
}

void QueueContinuation(Coroutine& coroutine, int32_t mode, float delay)
{
    // The pending call owns this reference, and ReleaseCoroutineReference is passed as its
    // clean-up to give it back. The call is filed under the owner's instance ID, which the stop
    // functions use to cancel it, so the owner must still be set here.
    ++coroutine.m_RefCount;
    GetDelayedCallManager().CallDelayed(&ContinueCoroutine, coroutine.m_Owner->GetInstanceID(), &coroutine,
                                        &ReleaseCoroutineReference, mode, delay, 0.0f);
}

// The two pointers are set and cleared as a pair, and a child has room for one waiting parent. The
// caller takes the parent's reference before linking.
void LinkToChild(Coroutine& parent, Coroutine& child)
{
    child.m_ContinueWhenFinished = &parent;
    parent.m_WaitingFor = &child;
}

// A download wait is not among the calls a stop cancels: once its coroutine was stopped it resumes
// nothing.
void ContinueUnlessStopped(Object* behaviour, void* coroutine)
{
    // The record can still be read here because the wait holds a reference; StopOne has cleared
    // the owner if the coroutine was stopped meanwhile.
    if (static_cast<Coroutine*>(coroutine)->m_Owner != nullptr)
        ContinueCoroutine(behaviour, coroutine);
}

// Expects a non-null value and an owner still set. A branch that waits takes one reference for
// whatever will resume the coroutine; a branch that takes none and does not continue at once lets
// the record finish when its present holders let go.
void HandleYieldedValue(Coroutine& coroutine, ScriptingObjectPtr value)
{
    CorvaneBehaviour& owner = *coroutine.m_Owner;
    const int32_t ownerID = owner.GetInstanceID();
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    ScriptingClassPtr klass = ScriptingObjectGetClass(value);
    const ScriptingManager* manager = ScriptingManagerExists();
    ScriptingMethodPtr moveNext = manager != nullptr ? manager->GetCommonClasses().iEnumeratorMoveNext : nullptr;

    // The yield instructions count by their exact class; an asynchronous operation by any subclass.
    if (core != nullptr && IsExactly(klass, core->waitForSeconds))
        QueueContinuation(coroutine, kResumeAfterUpdate, ReadFirstField<float>(value));
    else if (core != nullptr && IsExactly(klass, core->waitForFixedUpdate))
        QueueContinuation(coroutine, kResumeAfterFixedStep, 0.0f);
    else if (core != nullptr && IsExactly(klass, core->waitForEndOfFrame))
        QueueContinuation(coroutine, kResumeAtEndOfFrame, -1.0f);
    else if (!ImplementationOf(value, moveNext).IsNull())
    {
        // The child runs its first step now; this one resumes when it finishes, or next frame
        // when it finished already. A child step that destroyed the owner stopped this one.
        Coroutine* child = StartCoroutine(owner, value, nullptr);
        if (child != nullptr)
        {
            // StartCoroutine returned the child, so it is still pending. The parent's reference is
            // dropped when the child finishes or when the parent is stopped.
            ++coroutine.m_RefCount;
            LinkToChild(coroutine, *child);
        }
        else if (coroutine.m_Owner != nullptr)
            QueueContinuation(coroutine, kResumeAfterUpdate, 0.0f);
    }
    else if (core != nullptr && IsExactly(klass, core->coroutine))
    {
        // This is the record pointer that WrapCoroutine stored in the handle. A coroutine that is
        // already done does not cost a frame: the waiting one continues at once, nested inside its
        // current Run.
        Coroutine* child = ReadFirstField<Coroutine*>(value);
        if (child == nullptr || child->IsDone())
            ContinueCoroutine(&owner, &coroutine);
        else if (child->m_ContinueWhenFinished != nullptr)
            LogString("Another coroutine is already waiting for this coroutine!\n"
                      "Currently only one coroutine can wait for another coroutine!",
                      ownerID);
        else
        {
            ++coroutine.m_RefCount;
            LinkToChild(coroutine, *child);
        }
    }
    else if (core != nullptr && IsOfClass(klass, core->asyncOperation))
    {
        AsyncOperation* operation = ReadFirstField<AsyncOperation*>(value);
        if (operation == nullptr || operation->IsDone())
            QueueContinuation(coroutine, kResumeAfterUpdate, 0.0f);
        else if (operation->HasCoroutineCallback())
        {
            ErrorString("This asynchronous operation is already being yielded from another coroutine. An "
                        "asynchronous operation can only be yielded once.",
                        ownerID);
            QueueContinuation(coroutine, kResumeAfterUpdate, 0.0f);
        }
        else
        {
            // Two lifetimes are tied here: the callback holds a reference to the record, and the
            // record retains the operation so that it can detach the callback later. An operation
            // kept from an earlier yield is released as the new one takes its place.
            ++coroutine.m_RefCount;
            operation->SetCoroutineCallback(&ContinueCoroutine, ownerID, &coroutine, &ReleaseCoroutineReference);
            if (coroutine.m_AsyncOperation != nullptr)
                coroutine.m_AsyncOperation->Release();
            operation->Retain();
            coroutine.m_AsyncOperation = operation;
        }
    }
    else if (core != nullptr && IsOfClass(klass, core->www) && s_DownloadYieldWait != nullptr &&
             ReadFirstField<void*>(value) != nullptr)
    {
        // The wait gets ContinueUnlessStopped rather than ContinueCoroutine, because it may still
        // fire after the coroutine was stopped.
        ++coroutine.m_RefCount;
        s_DownloadYieldWait(ReadFirstField<void*>(value), &ContinueUnlessStopped, &owner, &coroutine,
                            &ReleaseCoroutineReference);
    }
    else
        QueueContinuation(coroutine, kResumeAfterUpdate, 0.0f);
}

void Run(Coroutine& coroutine);

// A finished child hands control back to the coroutine waiting for it.
void ResumeParent(Coroutine& child)
{
    Coroutine* parent = child.m_ContinueWhenFinished;
    if (parent == nullptr)
        return;
    // Both links are cut before the parent runs. Its next step may wait for another child, and
    // clearing m_WaitingFor afterwards would erase that new link.
    parent->m_WaitingFor = nullptr;
    child.m_ContinueWhenFinished = nullptr;
    if (parent->m_Owner != nullptr)
        Run(*parent);
    // Gives back the reference the parent took when it began to wait; until here it kept the
    // record alive through Run.
    ReleaseCoroutineReference(parent);
}

// Performs one step: advances the enumerator, then fetches and handles the value it yielded.
// Script code can stop the coroutine or destroy its owner in either call, so the run holds its own
// reference and checks the owner again after each.
void Run(Coroutine& coroutine)
{
    ++coroutine.m_RefCount;
    const int32_t ownerID = coroutine.m_Owner != nullptr ? coroutine.m_Owner->GetInstanceID() : 0;
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    bool movedNext = false;
    ScriptingExceptionPtr exception = nullptr;
    if (core != nullptr && !core->invokeMoveNext.IsNull())
    {
        ScriptingInvocation invocation(core->invokeMoveNext);
        invocation.logContextInstanceID = ownerID;
        invocation.arguments.AddObject(coroutine.m_Enumerator);
        // The invoked method reports through this pointer whether there is another value. If the
        // invocation cannot be made, the flag stays false and the coroutine counts as finished.
        invocation.arguments.AddIntPtr(&movedNext);
        invocation.Invoke(&exception);
    }
    // The count is copied before the release because the record may be gone afterwards: a count of
    // 1 means the run held the last reference, so the record must not be touched again. A step
    // that threw queues nothing and does not resume a waiting parent.
    const int32_t count = coroutine.m_RefCount;
    ReleaseCoroutineReference(&coroutine);
    if (count == 1 || exception != nullptr)
        return;
    if (!movedNext)
    {
        ResumeParent(coroutine);
        return;
    }
    if (coroutine.m_Owner == nullptr)
        return;
    ScriptingInvocationNoArgs current(coroutine.m_Current);
    current.object = coroutine.m_Enumerator;
    current.logContextInstanceID = ownerID;
    // The record lives through the call: a pending step of its own is not queued yet, so the run
    // holds it again until the value is handled.
    ++coroutine.m_RefCount;
    ScriptingObjectPtr value = current.Invoke(&exception);
    // The getter may have thrown or stopped the coroutine; in both cases its value is dropped and
    // nothing is queued.
    const bool ownerKept = exception == nullptr && coroutine.m_Owner != nullptr;
    if (ownerKept)
    {
        if (value == nullptr)
            QueueContinuation(coroutine, kResumeAfterUpdate, 0.0f);
        else
            HandleYieldedValue(coroutine, value);
    }
    ReleaseCoroutineReference(&coroutine);
}

// Takes the record out of its owner; the reference it held for a child or an operation goes.
void StopOne(Coroutine& coroutine)
{
    coroutine.m_ListNode.RemoveFromList();
    // A null owner is the mark of a stopped coroutine, which ResumeParent, Run and
    // ContinueUnlessStopped test.
    coroutine.m_Owner = nullptr;
    if (Coroutine* child = coroutine.m_WaitingFor)
    {
        // The child is only unlinked and goes on running by itself. The release comes last in this
        // branch because it may free the record.
        child->m_ContinueWhenFinished = nullptr;
        coroutine.m_WaitingFor = nullptr;
        ReleaseCoroutineReference(&coroutine);
    }
    else if (coroutine.m_AsyncOperation != nullptr)
        coroutine.m_AsyncOperation->CancelCoroutine();
}

template<class Matches>
void StopFirstMatching(CorvaneBehaviour& behaviour, Matches matches)
{
    for (ListNode<Coroutine>& node : behaviour.GetCoroutines())
    {
        if (matches(*node.GetData()))
        {
            // Stopping unlinks the node being visited, so the walk has to end here.
            StopOne(*node.GetData());
            return;
        }
    }
}

// Takes void pointers so that it can also serve as the filter for cancelling delayed calls: the
// first is a call's record, the second the wanted name. A coroutine started directly from an
// enumerator has no method and never matches a name.
bool MatchesName(void* userData, void* name)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(userData);
    return !coroutine->m_Method.IsNull() &&
           strcmp(ScriptingMethodGetName(coroutine->m_Method), static_cast<const char*>(name)) == 0;
}

bool MatchesEnumerator(void* userData, void* enumerator)
{
    return static_cast<const Coroutine*>(userData)->m_Enumerator == enumerator;
}

bool MatchesRecord(void* userData, void* record)
{
    return userData == record;
}

bool IsOnActiveGameObject(const CorvaneBehaviour& behaviour)
{
    const Kestrum::GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}
}

// The initial reference belongs to StartCoroutine, which releases it after the first step. The
// handle keeps the enumerator from being collected while the record is active.
Coroutine::Coroutine(CorvaneBehaviour& owner, ScriptingObjectPtr enumerator, ScriptingMethodPtr method,
                     ScriptingMethodPtr moveNext, ScriptingMethodPtr current)
    : m_ListNode(this),
      m_Enumerator(enumerator),
      m_EnumeratorHandle(ScriptingGCHandleNew(enumerator, GCHandleKind::kNormal)),
      m_Method(method),
      m_MoveNext(moveNext),
      m_Current(current),
      m_Owner(&owner),
      m_RefCount(1),
      m_ReferencedByScript(false),
      m_Done(false),
      m_ContinueWhenFinished(nullptr),
      m_WaitingFor(nullptr),
      m_AsyncOperation(nullptr),
      m_ScriptHandle(nullptr)
{
    ++s_LiveCoroutines;
}

Coroutine::~Coroutine()
{
    m_ListNode.RemoveFromList();
    ScriptingGCHandleFree(m_EnumeratorHandle);
    --s_LiveCoroutines;
}

Coroutine* StartCoroutine(CorvaneBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    const ScriptingManager* manager = ScriptingManagerExists();
    ScriptingMethodPtr moveNext =
        manager != nullptr ? ImplementationOf(enumerator, manager->GetCommonClasses().iEnumeratorMoveNext) : nullptr;
    ScriptingMethodPtr current =
        manager != nullptr ? ImplementationOf(enumerator, manager->GetCommonClasses().iEnumeratorCurrent) : nullptr;
    if (moveNext.IsNull() || current.IsNull())
    {
        if (method.IsNull())
            LogString("Coroutine couldn't be started!", behaviour.GetInstanceID());
        else
            LogStringF(behaviour.GetInstanceID(), "Coroutine '%s' couldn't be started!",
                       ScriptingMethodGetName(method));
        return nullptr;
    }
    Coroutine* coroutine =
        KS_NEW(Coroutine, MemoryLabel::ScriptingNativeRuntime)(behaviour, enumerator, method, moveNext, current);
    // Linked before the first step, so that a stop issued from within that step finds the record.
    behaviour.GetCoroutines().push_back(coroutine->m_ListNode);
    Run(*coroutine);
    // A first step that yields a timed wait leaves 2 references, the starter's and the pending
    // call's, and the record is returned with 1. If the step finished the coroutine, only the
    // starter's is left, the release ends the record, and the caller gets null.
    const int32_t count = coroutine->m_RefCount;
    ReleaseCoroutineReference(coroutine);
    return count < 2 ? nullptr : coroutine;
}

Coroutine* StartCoroutineFromMethod(CorvaneBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    const int32_t behaviourID = behaviour.GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = CallMethodWithArgument(behaviour, method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, behaviourID, "");
        return nullptr;
    }
    // The method has run either way; without an enumerator there is just nothing to continue.
    if (result == nullptr || !MethodReturnsEnumerator(method))
        return nullptr;
    // The call may have destroyed the behaviour, so it is looked up again by the ID saved
    // beforehand instead of trusting the reference.
    CorvaneBehaviour* living = CorvaneBehaviour::FindLivingWithInstance(behaviourID);
    return living != nullptr ? StartCoroutine(*living, result, method) : nullptr;
}

Coroutine* StartCoroutineByName(CorvaneBehaviour& behaviour, const char* name, ScriptingObjectPtr argument)
{
    if (!IsOnActiveGameObject(behaviour))
    {
        ErrorStringF(behaviour.GetInstanceID(),
                     "Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                     behaviour.GetName());
        return nullptr;
    }
    ScriptingMethodPtr method = behaviour.FindMethodForMessage(name);
    if (method.IsNull())
    {
        ErrorStringF(behaviour.GetInstanceID(), "Coroutine '%s' couldn't be started!", name);
        return nullptr;
    }
    return StartCoroutineFromMethod(behaviour, method, argument);
}

Coroutine* StartCoroutineFromScript(CorvaneBehaviour& behaviour, ScriptingObjectPtr enumerator)
{
    if (!IsOnActiveGameObject(behaviour))
    {
        ErrorStringF(behaviour.GetInstanceID(),
                     "Coroutine couldn't be started because the the game object '%s' is inactive!",
                     behaviour.GetName());
        return nullptr;
    }
    return StartCoroutine(behaviour, enumerator, nullptr);
}

// Null when the coroutine already ended in its first step, so script then receives no handle.
ScriptingObjectPtr WrapCoroutine(Coroutine* coroutine)
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (coroutine == nullptr || core == nullptr || core->coroutine == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = ScriptingObjectNew(core->coroutine);
    void* field = wrapper != nullptr ? FirstFieldAddress(wrapper) : nullptr;
    if (field == nullptr)
        return nullptr;
    // Marked only once the handle and its field exist. If that fails, the record stays unmarked
    // and is freed with its last reference.
    coroutine->m_ReferencedByScript = true;
    coroutine->m_ScriptHandle = wrapper;
    memcpy(field, &coroutine, sizeof(coroutine));
    return wrapper;
}

void StopCoroutineByName(CorvaneBehaviour& behaviour, const char* name)
{
    // Cancelling covers coroutines waiting in the delayed-call queue; the search after it covers
    // those waiting for a child, an operation or a download, which have no queued call.
    GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &ContinueCoroutine, &MatchesName,
                                              const_cast<char*>(name));
    StopFirstMatching(behaviour,
                      [name](Coroutine& coroutine) { return MatchesName(&coroutine, const_cast<char*>(name)); });
}

void StopCoroutineByEnumerator(CorvaneBehaviour& behaviour, ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return;
    GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &ContinueCoroutine, &MatchesEnumerator,
                                              enumerator);
    StopFirstMatching(behaviour, [enumerator](Coroutine& coroutine) { return coroutine.m_Enumerator == enumerator; });
}

void StopCoroutineRecord(CorvaneBehaviour& behaviour, Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &ContinueCoroutine, &MatchesRecord, coroutine);
    // The cancelled call's clean-up may have freed the record; stop it only while it is still ours.
    StopFirstMatching(behaviour, [coroutine](Coroutine& candidate) { return &candidate == coroutine; });
}

void StopAllCoroutines(CorvaneBehaviour& behaviour)
{
    if (behaviour.GetCoroutines().empty())
        return;
    GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &ContinueCoroutine);
    // StopOne takes the front record out of the list each time, which is what ends the loop.
    while (!behaviour.GetCoroutines().empty())
        StopOne(*behaviour.GetCoroutines().front().GetData());
}

void ReleaseCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr || !coroutine->m_ReferencedByScript)
        return;
    coroutine->m_ScriptHandle = nullptr;
    // The coroutine is still active: only the script mark goes, and the last
    // ReleaseCoroutineReference then deletes the record instead of parking it.
    if (coroutine->m_RefCount > 0)
    {
        coroutine->m_ReferencedByScript = false;
        return;
    }
    // A finished record waits in the list of those awaiting their handle; it leaves it as it goes.
    coroutine->m_ListNode.RemoveFromList();
    KS_DELETE(coroutine, MemoryLabel::ScriptingNativeRuntime);
}

void ContinueCoroutine(Object* behaviour, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // A stopped coroutine has a null owner, so it fails this test too and is not run.
    if (behaviour == nullptr || static_cast<Object*>(coroutine->m_Owner) != behaviour)
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    Run(*coroutine);
}

void SetDownloadYieldWait(DownloadYieldWait wait)
{
    s_DownloadYieldWait = wait;
}

// Includes finished records that still wait for their script handle, since the count drops only in
// the destructor.
int32_t GetLiveCoroutineCount()
{
    return s_LiveCoroutines;
}

int32_t FreeCoroutinesAwaitingHandles()
{
    int32_t freed = 0;
    while (!s_AwaitingHandle.empty())
    {
        Coroutine* coroutine = s_AwaitingHandle.front().GetData();
        coroutine->m_ListNode.RemoveFromList();
        // The handle's finalizer, should it still run, then finds no record to release.
        if (void* field = coroutine->m_ScriptHandle != nullptr ? FirstFieldAddress(coroutine->m_ScriptHandle) : nullptr)
            memset(field, 0, sizeof(Coroutine*));
        KS_DELETE(coroutine, MemoryLabel::ScriptingNativeRuntime);
        ++freed;
    }
    return freed;
}

// Drops one reference and finishes the record at zero. The void pointer lets it serve as the
// clean-up callback of each kind of wait; callers must not use the record afterwards unless they
// know of another reference.
void ReleaseCoroutineReference(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (--coroutine->m_RefCount > 0)
        return;
    coroutine->m_Done = true;
    // A normal finish has already cut this link in ResumeParent. A parent still linked here was
    // waiting for a coroutine that ended early, so its wait reference is dropped without resuming
    // it, which may finish the parent in turn.
    if (Coroutine* parent = coroutine->m_ContinueWhenFinished)
    {
        coroutine->m_ContinueWhenFinished = nullptr;
        parent->m_WaitingFor = nullptr;
        ReleaseCoroutineReference(parent);
    }
    if (Coroutine* child = coroutine->m_WaitingFor)
    {
        child->m_ContinueWhenFinished = nullptr;
        coroutine->m_WaitingFor = nullptr;
    }
    coroutine->m_ListNode.RemoveFromList();
    if (AsyncOperation* operation = coroutine->m_AsyncOperation)
    {
        coroutine->m_AsyncOperation = nullptr;
        // The callback is detached before the operation is released, so that an operation living
        // on cannot call into this record.
        operation->SetCoroutineCallback(nullptr, 0, nullptr, nullptr);
        operation->Release();
    }
    // The enumerator may be collected from here on, even if the record itself stays for its script
    // handle.
    ScriptingGCHandleFree(coroutine->m_EnumeratorHandle);
    coroutine->m_EnumeratorHandle = 0;
    // A record with a script handle outlives its run, so a later yield on that handle can still
    // read that it is done.
    if (!coroutine->m_ReferencedByScript)
        KS_DELETE(coroutine, MemoryLabel::ScriptingNativeRuntime);
    else
        s_AwaitingHandle.push_back(coroutine->m_ListNode);
}
