/*
 * Starts, names, prioritises and joins POSIX threads, and remembers which thread is the main one.
 * Run fills in the state that ThreadMain reads, then creates the thread; ThreadMain wraps the
 * entry function in per-thread memory set-up and clean-up and clears the running flag when the
 * entry returns. Stopping is cooperative: SignalQuit only raises a flag that the entry has to
 * poll. The handle, not the running flag, decides whether WaitForExit joins, so a thread that has
 * already finished is still joined.
 */
#include "Runtime/CoreServices/Threads/Thread.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sched.h>

namespace
{
std::atomic<pthread_t> s_mainThreadID{0};
std::atomic<bool> s_mainThreadSet{false};

typedef int (*SetNameFunction)(pthread_t, const char*);

// The lines stored logs carry for the join reports.
constexpr int32_t kJoinItselfLogLine = 106;
constexpr int32_t kJoinFailedLogLine = 113;
}

void SetCurrentThreadAsMainThread()
{
    // The ID is stored before the flag's release store, so a reader that sees the flag through its
    // acquire load also sees the ID.
    s_mainThreadID.store(pthread_self(), std::memory_order_relaxed);
    s_mainThreadSet.store(true, std::memory_order_release);
}

bool CurrentThreadIsMainThread()
{
    return s_mainThreadSet.load(std::memory_order_acquire) &&
           pthread_equal(pthread_self(), s_mainThreadID.load(std::memory_order_relaxed)) != 0;
}

pthread_t GetMainThreadID()
{
    return s_mainThreadID.load(std::memory_order_relaxed);
}

Thread::Thread()
    : m_Thread(0),
      m_DefaultPriority(0),
      m_ProcessorMask(-1),
      m_UserData(nullptr),
      m_Entry(nullptr),
      m_Running(false),
      m_QuitRequested(false),
      m_Priority(kNormalPriority)
{
    m_Name[0] = '\0';
}

void Thread::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    snprintf(m_Name, sizeof(m_Name), "%s", name);
}

void Thread::MakeSystemName(const char* name, char (&out)[kMaxSystemNameLength + 1])
{
    // At most 15 bytes are copied, which leaves room for the terminator in the 16-byte buffer.
    size_t length = strnlen(name, kMaxSystemNameLength);
    memcpy(out, name, length);
    out[length] = '\0';
}

bool Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processorMask)
{
    // Clearing an old request lets the same object be run again after WaitForExit.
    m_QuitRequested.store(false, std::memory_order_relaxed);
    m_UserData = userData;
    m_Entry = entry;
    // Set before the thread exists: a short entry may finish before pthread_create returns, and a
    // later store would mark it as running again.
    m_Running.store(true, std::memory_order_release);
    m_DefaultPriority = 0;
    m_ProcessorMask = processorMask;

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        usedAttributes = &attributes;
    }
    pthread_t handle = 0;
    const int result = pthread_create(&handle, usedAttributes, &Thread::ThreadMain, this);
    if (usedAttributes != nullptr)
        pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        // Nothing runs: the thread must not look alive, and no join may use a stale handle.
        m_Thread = 0;
        m_Running.store(false, std::memory_order_release);
        ErrorStringF("Thread '%s' could not be started: error %d", m_Name, result);
        return false;
    }
    m_Thread = handle;

    int policy = 0;
    sched_param parameters{};
    if (pthread_getschedparam(m_Thread, &policy, &parameters) == 0)
        m_DefaultPriority = parameters.sched_priority;
    // A level chosen before the start has only been stored by SetPriority, so it is applied here,
    // after the default priority has been read.
    if (m_Priority != kNormalPriority)
        ApplyPriority();
    return true;
}

int Thread::ComputePriorityValue(int level, int defaultPriority, int minPriority, int maxPriority)
{
    switch (level)
    {
    case kHighPriority: return maxPriority;
    case kNormalPriority: return defaultPriority;
    // Halfway between minimum and default: a minimum of 2 and a default of 10 give 2 + 8 / 2 = 6.
    case kBelowNormalPriority: return minPriority + (defaultPriority - minPriority) / 2;
    default: return minPriority;
    }
}

void Thread::ApplyPriority()
{
    int policy = 0;
    sched_param parameters{};
    if (pthread_getschedparam(m_Thread, &policy, &parameters) != 0)
        return;
    const int value = ComputePriorityValue(m_Priority, m_DefaultPriority, sched_get_priority_min(policy),
                                           sched_get_priority_max(policy));
    if (value == parameters.sched_priority)
        return;
    parameters.sched_priority = value;
    pthread_setschedparam(m_Thread, policy, &parameters);
}

void Thread::SetPriority(int level)
{
    if (level == m_Priority)
        return;
    m_Priority = level;
    if (IsRunning())
        ApplyPriority();
}

void Thread::SignalQuit()
{
    m_QuitRequested.store(true, std::memory_order_seq_cst);
}

void Thread::WaitForExit(QuitSignal quit)
{
    if (IsRunning() && quit == QuitSignal::kSend)
        SignalQuit();
    if (m_Thread != 0 && pthread_equal(m_Thread, pthread_self()))
        LogAtF(kLogModeError, "", kJoinItselfLogLine, "***Thread '%s' tried to join itself!***", m_Name);
    if (m_Thread != 0)
    {
        const int result = pthread_join(m_Thread, nullptr);
        if (result != 0)
            LogAtF(kLogModeError, "", kJoinFailedLogLine, "Error joining threads: %d", result);
        // The zero handle makes a second WaitForExit skip the join; joining the same thread twice
        // is undefined.
        m_Thread = 0;
    }
    m_Running.store(false, std::memory_order_release);
}

void* Thread::ThreadMain(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    GetMemoryLabelManager().ThreadInitialize(0);

    if (thread->m_Name[0] != '\0')
    {
        // Looked up at run time, once per process; where the symbol is absent, naming is skipped
        // and the thread still runs.
        static const SetNameFunction setName =
            reinterpret_cast<SetNameFunction>(dlsym(RTLD_DEFAULT, "pthread_setname_np"));
        if (setName != nullptr)
        {
            char systemName[kMaxSystemNameLength + 1];
            MakeSystemName(thread->m_Name, systemName);
            setName(pthread_self(), systemName);
        }
    }

    void* result = thread->m_Entry(thread->m_UserData);
    // Cleared before the memory clean-up, so a false IsRunning does not mean the thread has ended;
    // only the join shows that.
    thread->m_Running.store(false, std::memory_order_seq_cst);

    GetMemoryLabelManager().ThreadCleanup();
    return result;
}

timespec Thread::SleepDuration(double seconds)
{
    const float whole = std::floor(static_cast<float>(seconds));
    timespec duration{};
    duration.tv_sec = static_cast<time_t>(whole);
    // The fraction is cut to whole microseconds, then scaled to nanoseconds: 2.25 gives 2 seconds
    // and 250000 microseconds, so tv_nsec is 250000000.
    duration.tv_nsec = static_cast<long>(static_cast<int>((seconds - whole) * 1000000.0)) * 1000L;
    return duration;
}

void Thread::Sleep(double seconds)
{
    timespec duration = SleepDuration(seconds);
    nanosleep(&duration, nullptr);
}
