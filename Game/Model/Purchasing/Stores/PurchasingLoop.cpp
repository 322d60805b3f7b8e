/*
 * Gathers actions from any thread in one locked list and runs them in batches on the thread that
 * calls RunQueued. An atomic flag, changed only under the lock, lets a call with nothing queued
 * return without locking. Actions run in the order they were added.
 */
#include "Game/Model/Purchasing/Stores/PurchasingLoop.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"

void PurchasingLoop::QueueForMainThread(System::Action* action)
{
    const std::lock_guard<std::mutex> hold(s_QueueLock);
    if (s_PendingActions == nullptr)
        s_PendingActions = ActionList::New();
    s_PendingActions->Add(action);
    s_Pending.store(true, std::memory_order_seq_cst);
}

void PurchasingLoop::RunQueued()
{
    if (!s_Pending.load(std::memory_order_seq_cst))
        return;
    corvane::Array<System::Action*>* batch = nullptr;
    {
        const std::lock_guard<std::mutex> hold(s_QueueLock);
        if (s_PendingActions == nullptr || s_PendingActions->get_Count() == 0)
            return;
        // Copied and cleared under the lock but run after it is released: an action may call
        // QueueForMainThread itself, which would otherwise lock the same non-recursive mutex
        // twice. What it adds waits for the next call.
        batch = s_PendingActions->ToArray();
        s_PendingActions->Clear();
        s_Pending.store(false, std::memory_order_seq_cst);
    }
    for (System::Action* action : *batch)
    {
        try
        {
            corvane::Required(action).Invoke();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            KestrumEngine::Debug::LogException(thrown.GetException());
        }
    }
}

KestrumEngine::CorvaneBehaviour* PurchasingLoop::AddComponentTo(KestrumEngine::GameObject* carrier)
{
    return componentFactory != nullptr ? componentFactory(carrier) : nullptr;
}

CORVANE_DEFINE_CLASS(PurchasingLoop, GameAssembly, "", "PurchasingLoop", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_PendingActions, corvane::kFieldPrivate), CORVANE_METHOD(QueueForMainThread),
                     CORVANE_METHOD(RunQueued))
