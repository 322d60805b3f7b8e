#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// The threads the host lends the kit. The kit splits each phase of an update run into units and
// hands every thread of the group one task that pulls units until none is left.
namespace gikit
{
// The units of one phase, pulled by any number of threads at once.
class WorkerContext
{
public:
    using Unit = std::function<void()>;
    explicit WorkerContext(std::vector<Unit> units);
    // Runs the next unit; false when none is left.
    bool RunNext();
    // Units that raised, which the kit counts as done.
    int32_t GetFailedUnitCount() const { return m_Failed.load(); }

private:
    std::vector<Unit> m_Units;
    std::atomic<size_t> m_Next{0};
    std::atomic<int32_t> m_Failed{0};
};

// Asked between units; true stops the task early.
class Limiter
{
public:
    virtual ~Limiter() = default;
    virtual bool ShouldStop() = 0;
};

struct ThreadGroupTask
{
    WorkerContext* context = nullptr;
    Limiter* limiter = nullptr;
    int32_t threadIndex = 0;
};

// The task runner a group's threads call: one unit of the context's phase. It never throws; a
// unit that raises counts as done.
bool RunTask(WorkerContext* context, int32_t threadIndex);

class ThreadGroup
{
public:
    // Frees the group; the kit calls it when it is done with the group.
    virtual void Release() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual int32_t GetNumThreads() const = 0;
    // Runs tasks[i] on thread i for every thread and returns when all are done.
    virtual void Execute(const ThreadGroupTask* tasks, const char* phaseName) = 0;

protected:
    virtual ~ThreadGroup() = default;
};
}
