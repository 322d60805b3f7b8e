#pragma once

#include "Platform/Enlighten/KitThreadGroup.h"

#include <cstdint>
#include <vector>

class Semaphore;
class Thread;

// The engine threads ("EnlightenWorker", below normal priority) the kit spreads each phase of an
// update run over. The kit's update thread starts, drives, stops and finally releases the group;
// each thread waits on its slot's start semaphore, runs its task and signals its done semaphore.
class HLRTThreadGroup : public gikit::ThreadGroup
{
public:
    // Made with the label "GI"; no thread runs until Start.
    static HLRTThreadGroup* Create(int32_t threadCount);

    void Release() override;
    // Tears down any running threads first, so a second start leaves the count running.
    void Start() override;
    // Wakes, joins and frees every thread and slot.
    void Stop() override;
    int32_t GetNumThreads() const override { return m_ThreadCount; }
    // Returns when every thread signalled done; the phase name is not used.
    void Execute(const gikit::ThreadGroupTask* tasks, const char* phaseName) override;

    // The threads as they are, for diagnostics: null entries before Start and after Stop.
    const std::vector<Thread*>& GetThreads() const { return m_Threads; }

    explicit HLRTThreadGroup(int32_t threadCount);
    ~HLRTThreadGroup() override;

    struct WorkerSlot;

private:
    static void* WorkerMain(void* userData);
    static void RunTask(const gikit::ThreadGroupTask& task);

    int32_t m_ThreadCount;
    std::vector<Thread*> m_Threads;
    std::vector<WorkerSlot*> m_Slots;
};
