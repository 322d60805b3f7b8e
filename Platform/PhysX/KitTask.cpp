/*
 * Counts the references that hold a task back: setContinuation arms it with one, the last
 * removeReference submits it to the host's dispatcher, and release passes the signal on to the
 * continuation.
 */
#include "Platform/PhysX/KitTask.h"

#include "Platform/PhysX/KitFoundation.h"

namespace kit3d
{
void LightCpuTask::setContinuation(TaskManager& manager, BaseTask* continuation)
{
    m_TaskManager = &manager;
    // Overwrites the count, so a task must be armed before others name it as their continuation.
    m_RefCount.store(1, std::memory_order_release);
    m_Continuation = continuation;
    if (continuation != nullptr)
        continuation->addReference();
}

void LightCpuTask::setContinuation(BaseTask* continuation)
{
    if (continuation == nullptr || continuation->getTaskManager() == nullptr)
    {
        KIT_REPORT(eINVALID_PARAMETER, "LightCpuTask::setContinuation: the continuation has no task manager");
        return;
    }
    setContinuation(*continuation->getTaskManager(), continuation);
}

void LightCpuTask::addReference()
{
    m_RefCount.fetch_add(1, std::memory_order_acq_rel);
}

void LightCpuTask::removeReference()
{
    // fetch_sub returns the old count, so 1 means this call dropped the last reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (m_TaskManager == nullptr)
    {
        KIT_REPORT(eINVALID_OPERATION, "LightCpuTask::removeReference: task '%s' has no task manager", getName());
        return;
    }
    m_TaskManager->submitTask(*this);
}

void LightCpuTask::release()
{
    BaseTask* continuation = m_Continuation;
    // Cleared first, so a repeated release does not drop a second reference.
    m_Continuation = nullptr;
    if (continuation != nullptr)
        continuation->removeReference();
}

void TaskManager::submitTask(BaseTask& task)
{
    if (m_Dispatcher == nullptr)
    {
        KIT_REPORT(eINVALID_OPERATION, "TaskManager::submitTask: no dispatcher for task '%s'", task.getName());
        return;
    }
    m_Dispatcher->submitTask(task);
}
}
