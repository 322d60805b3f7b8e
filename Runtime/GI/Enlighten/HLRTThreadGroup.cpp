#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <algorithm>
#include <atomic>

struct HLRTThreadGroup::WorkerSlot
{
    Thread* thread = nullptr;
    // Written by the caller before it signals start, read by the worker after its wait.
    const gikit::ThreadGroupTask* currentTask = nullptr;
    Semaphore* start = nullptr;
    Semaphore* done = nullptr;
    // False when the system refused the thread: its task then runs on the caller.
    bool running = false;
};

namespace
{
// A semaphore back at count 0: a fresh one replaces it.
void ResetSemaphore(Semaphore*& semaphore)
{
    KS_DELETE(semaphore, MemoryLabel::GI);
    semaphore = KS_NEW(Semaphore, MemoryLabel::GI)();
}
}

HLRTThreadGroup* HLRTThreadGroup::Create(int32_t threadCount)
{
    return KS_NEW(HLRTThreadGroup, MemoryLabel::GI)(threadCount);
}

HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount) : m_ThreadCount(threadCount) {}

HLRTThreadGroup::~HLRTThreadGroup()
{
    Stop();
}

void HLRTThreadGroup::Release()
{
    KS_DELETE(this, MemoryLabel::GI);
}

void HLRTThreadGroup::Start()
{
    Stop();
    m_Threads.assign(size_t(std::max(m_ThreadCount, 0)), nullptr);
    m_Slots.assign(m_Threads.size(), nullptr);
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        m_Threads[i] = KS_NEW(Thread, MemoryLabel::GI)();
        m_Slots[i] = KS_NEW(WorkerSlot, MemoryLabel::GI)();
        m_Slots[i]->start = KS_NEW(Semaphore, MemoryLabel::GI)();
        m_Slots[i]->done = KS_NEW(Semaphore, MemoryLabel::GI)();
    }
    PrintConsole("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        WorkerSlot& slot = *m_Slots[i];
        slot.currentTask = nullptr;
        slot.thread = m_Threads[i];
        ResetSemaphore(slot.start);
        m_Threads[i]->SetName("EnlightenWorker");
        // Below normal, so the main thread and rendering keep precedence. Set before the start:
        // the thread applies it as it starts, and nothing writes it while the thread runs.
        m_Threads[i]->SetPriority(Thread::kBelowNormalPriority);
        slot.running = m_Threads[i]->Run(&HLRTThreadGroup::WorkerMain, &slot);
    }
}

void HLRTThreadGroup::Stop()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        Thread* thread = m_Threads[i];
        if (thread == nullptr)
            continue;
        thread->SignalQuit();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (i < m_Slots.size() && m_Slots[i] != nullptr)
            m_Slots[i]->start->Signal();
        thread->WaitForExit();
    }
    for (Thread*& thread : m_Threads)
    {
        KS_DELETE(thread, MemoryLabel::GI);
        thread = nullptr;
    }
    for (WorkerSlot*& slot : m_Slots)
    {
        if (slot == nullptr)
            continue;
        KS_DELETE(slot->start, MemoryLabel::GI);
        KS_DELETE(slot->done, MemoryLabel::GI);
        KS_DELETE(slot, MemoryLabel::GI);
        slot = nullptr;
    }
}

void HLRTThreadGroup::Execute(const gikit::ThreadGroupTask* tasks, const char*)
{
    // A group that is not started has no thread to wait for; a worker the system refused would
    // never signal, so the caller runs its task instead.
    for (int32_t i = 0; i < GetNumThreads() && size_t(i) < m_Slots.size() && m_Slots[i] != nullptr; ++i)
    {
        if (!m_Slots[i]->running)
        {
            RunTask(tasks[i]);
            continue;
        }
        m_Slots[i]->currentTask = &tasks[i];
        ResetSemaphore(m_Slots[i]->done);
        m_Slots[i]->start->Signal();
    }
    for (int32_t i = 0; i < GetNumThreads() && size_t(i) < m_Slots.size() && m_Slots[i] != nullptr; ++i)
        if (m_Slots[i]->running)
            m_Slots[i]->done->WaitForSignal();
}

void HLRTThreadGroup::RunTask(const gikit::ThreadGroupTask& task)
{
    while (gikit::RunTask(task.context, task.threadIndex))
    {
        if (task.limiter != nullptr && task.limiter->ShouldStop())
            break;
    }
}

void* HLRTThreadGroup::WorkerMain(void* userData)
{
    auto& slot = *static_cast<WorkerSlot*>(userData);
    PrintConsole("  Thread -> id: %lx -> priority: %d \n", static_cast<unsigned long>(Thread::GetCurrentThreadID()),
                 slot.thread->GetPriority());
    while (!slot.thread->IsQuitSignaled())
    {
        slot.start->WaitForSignal();
        if (slot.thread->IsQuitSignaled())
            break;
        if (slot.currentTask != nullptr)
            RunTask(*slot.currentTask);
        slot.currentTask = nullptr;
        ResetSemaphore(slot.start);
        slot.done->Signal();
    }
    return nullptr;
}
