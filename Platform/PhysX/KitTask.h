#pragma once

#include <atomic>
#include <cstdint>

// The kit's units of work. A scene step is a small graph of tasks; each task is handed to the
// host's dispatcher once its reference count drops to zero, and a finished task releases its
// continuation.
namespace kit3d
{
class BaseTask;
class TaskManager;

// The host's side: runs tasks (on any thread) and says how many threads it has.
class CpuDispatcher
{
public:
    virtual void submitTask(BaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
    virtual ~CpuDispatcher() = default;
};

class BaseTask
{
public:
    virtual ~BaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void addReference() = 0;
    virtual void removeReference() = 0;
    virtual int32_t getReference() const = 0;
    // Called by the host after run.
    virtual void release() = 0;

    TaskManager* getTaskManager() const { return m_TaskManager; }
    void setTaskManager(TaskManager* manager) { m_TaskManager = manager; }

protected:
    TaskManager* m_TaskManager = nullptr;
};

// A task with a reference count and an optional continuation: it is submitted when the count
// reaches zero, and its release drops one reference of the continuation.
class LightCpuTask : public BaseTask
{
public:
    // Prepares the task with one reference; a continuation gains one reference for it.
    void setContinuation(TaskManager& manager, BaseTask* continuation);
    void setContinuation(BaseTask* continuation);
    BaseTask* getContinuation() const { return m_Continuation; }
    void addReference() override;
    void removeReference() override;
    int32_t getReference() const override { return m_RefCount.load(std::memory_order_acquire); }
    void release() override;

protected:
    BaseTask* m_Continuation = nullptr;
    std::atomic<int32_t> m_RefCount{0};
};

class TaskManager
{
public:
    explicit TaskManager(CpuDispatcher* dispatcher) : m_Dispatcher(dispatcher) {}
    CpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }
    void submitTask(BaseTask& task);

private:
    CpuDispatcher* m_Dispatcher;
};
}
