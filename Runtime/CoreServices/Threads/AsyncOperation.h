#pragma once

#include <atomic>
#include <cstdint>

class Object;

// The base of every operation a script can wait for (scene and asset loads, unloading unused
// assets, bundle loads, web requests). Reference counted across threads: the creator holds the
// first reference, every further holder retains and releases, and the last release deletes the
// operation. Operations are created with KS_NEW(T, MemoryLabel::NewDelete).
//
// One coroutine may wait for an operation: it binds its continuation, and the operation's owner
// calls InvokeCoroutine on the main thread when the operation completes (or CancelCoroutine when
// it is dropped unfinished). The continuation fields belong to the main thread.
class AsyncOperation
{
public:
    // Resumes the waiting coroutine of the behaviour.
    typedef void (*CoroutineContinuation)(Object* behaviour, void* userData);
    // Releases the coroutine record once the continuation ran or was dropped.
    typedef void (*CoroutineCleanup)(void* userData);

    AsyncOperation();
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    // 0 to 1.
    virtual float GetProgress() = 0;
    virtual int32_t GetPriority();
    virtual void SetPriority(int32_t priority);
    virtual bool GetAllowSceneActivation();
    virtual void SetAllowSceneActivation(bool allow);

    // Atomic with a full barrier, from any thread.
    void Retain();
    // Atomic with a full barrier; the release that reaches 0 deletes the operation.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    // Binds the continuation of the coroutine owned by the behaviour with the instance ID (0: no
    // owner). Binding all-null values detaches a coroutine.
    void SetCoroutineCallback(CoroutineContinuation continuation, int32_t behaviourInstanceID, void* userData,
                              CoroutineCleanup cleanup);
    bool HasCoroutineCallback() const { return m_Continuation != nullptr; }
    // When a continuation is bound: calls it with the owner when the owner still exists, then the
    // clean-up, then unbinds. Nothing when none is bound, so a second completion does nothing.
    void InvokeCoroutine();
    // When a continuation is bound: calls only the clean-up and unbinds.
    void CancelCoroutine();

private:
    std::atomic<int32_t> m_RefCount;
    CoroutineContinuation m_Continuation;
    CoroutineCleanup m_ContinuationCleanup;
    void* m_ContinuationData;
    int32_t m_ContinuationBehaviour;
};

// Finds the live object of an instance ID without loading anything (null once it is destroyed);
// the object model installs it at start-up. Without one, every owner counts as destroyed.
typedef Object* (*AsyncOperationOwnerLookup)(int32_t instanceID);
void SetAsyncOperationOwnerLookup(AsyncOperationOwnerLookup lookup);
AsyncOperationOwnerLookup GetAsyncOperationOwnerLookup();
