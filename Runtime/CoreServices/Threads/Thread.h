#pragma once

#include <atomic>
#include <cstddef>
#include <ctime>
#include <pthread.h>

// Whether WaitForExit asks the thread to stop before joining it.
enum class QuitSignal
{
    kSend,
    kDontSend,
};

// An engine thread over POSIX threads. Its entry runs between the memory manager's per-thread
// set-up and clean-up, so every engine thread has its own temporary stack.
class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    enum Priority
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4,
    };

    // Longest name the system accepts for a thread, without the terminating zero.
    static constexpr size_t kMaxSystemNameLength = 15;

    Thread();
    // Does not join: a started thread must be joined with WaitForExit first.
    ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread (stack size 0 = the system default). False, with the error logged, when
    // the system refuses to create it; the thread is then not running.
    bool Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processorMask = -1);
    // Joins the thread, first asking it to stop unless told not to.
    void WaitForExit(QuitSignal quit = QuitSignal::kSend);
    void SignalQuit();
    void SetPriority(int level);
    int GetPriority() const { return m_Priority; }
    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_acquire); }
    // The name becomes the system thread name when the thread starts.
    void SetName(const char* name);
    const char* GetName() const { return m_Name; }

    static pthread_t GetCurrentThreadID() { return pthread_self(); }
    static void Sleep(double seconds);

    // The scheduling priority that a level gives, from the default priority and the policy's range.
    static int ComputePriorityValue(int level, int defaultPriority, int minPriority, int maxPriority);
    // Whole seconds (through single precision, rounded down) and the rest in whole microseconds.
    static timespec SleepDuration(double seconds);
    // The name as the system call receives it: cut to kMaxSystemNameLength bytes.
    static void MakeSystemName(const char* name, char (&out)[kMaxSystemNameLength + 1]);

private:
    static void* ThreadMain(void* argument);
    void ApplyPriority();

    pthread_t m_Thread;
    int m_DefaultPriority;
    int m_ProcessorMask;
    void* m_UserData;
    EntryFunction m_Entry;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    int m_Priority;
    char m_Name[64];
};

// The main thread is the one that ran the runtime start-up.
void SetCurrentThreadAsMainThread();
bool CurrentThreadIsMainThread();
pthread_t GetMainThreadID();
