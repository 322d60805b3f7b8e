/*
 * Provides the shared part of waitable operations: an atomic reference count that ends in
 * self-deletion, and a slot for one waiting continuation. SetCoroutineCallback fills the slot, and
 * InvokeCoroutine or CancelCoroutine empties it. The owner is kept as an instance ID and resolved
 * through the installed lookup only on completion, so a behaviour destroyed meanwhile is not
 * called.
 */
#include "Runtime/CoreServices/Threads/AsyncOperation.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

namespace
{
std::atomic<AsyncOperationOwnerLookup> s_OwnerLookup{nullptr};
}

void SetAsyncOperationOwnerLookup(AsyncOperationOwnerLookup lookup)
{
    // Pairs with the acquire loads, so a thread that sees the lookup also sees what was written
    // before it was installed.
    s_OwnerLookup.store(lookup, std::memory_order_release);
}

AsyncOperationOwnerLookup GetAsyncOperationOwnerLookup()
{
    return s_OwnerLookup.load(std::memory_order_acquire);
}

AsyncOperation::AsyncOperation()
    : m_RefCount(1),
      m_Continuation(nullptr),
      m_ContinuationCleanup(nullptr),
      m_ContinuationData(nullptr),
      m_ContinuationBehaviour(0)
{
}

AsyncOperation::~AsyncOperation() = default;

int32_t AsyncOperation::GetPriority()
{
    return 0;
}

void AsyncOperation::SetPriority(int32_t) {}

bool AsyncOperation::GetAllowSceneActivation()
{
    return true;
}

void AsyncOperation::SetAllowSceneActivation(bool) {}

void AsyncOperation::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperation::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        KS_DELETE(this, MemoryLabel::NewDelete);
}

void AsyncOperation::SetCoroutineCallback(CoroutineContinuation continuation, int32_t behaviourInstanceID,
                                          void* userData, CoroutineCleanup cleanup)
{
    m_Continuation = continuation;
    m_ContinuationBehaviour = behaviourInstanceID;
    m_ContinuationData = userData;
    m_ContinuationCleanup = cleanup;
}

void AsyncOperation::InvokeCoroutine()
{
    if (m_Continuation == nullptr)
        return;
    // Unbound before the calls: a continuation that completes the operation again finds nothing.
    const CoroutineContinuation continuation = m_Continuation;
    // From here on the calls work on local copies, so a continuation that binds a new callback
    // cannot change which data this clean-up receives.
    const CoroutineCleanup cleanup = m_ContinuationCleanup;
    void* const data = m_ContinuationData;
    const int32_t owner = m_ContinuationBehaviour;
    m_Continuation = nullptr;

    const AsyncOperationOwnerLookup lookup = s_OwnerLookup.load(std::memory_order_acquire);
    // With owner 0, no lookup or a destroyed owner the continuation is skipped, yet the clean-up
    // below still runs.
    if (Object* behaviour = owner != 0 && lookup != nullptr ? lookup(owner) : nullptr)
        continuation(behaviour, data);
    if (cleanup != nullptr)
        cleanup(data);
}

void AsyncOperation::CancelCoroutine()
{
    if (m_Continuation == nullptr)
        return;
    // Unbound first, so a clean-up that cancels again finds nothing and does not run twice.
    m_Continuation = nullptr;
    if (m_ContinuationCleanup != nullptr)
        m_ContinuationCleanup(m_ContinuationData);
}
