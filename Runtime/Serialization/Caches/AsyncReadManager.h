#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>

class File;

// One request to the asynchronous reader: read size bytes at offset of the file at path into
// buffer, or close the reader's open copy of the path. The caller owns the command and keeps it
// (and the buffer) alive while it is queued; it may be requested again once it has left kQueued.
struct AsyncReadCommand
{
    enum Status : int32_t
    {
        kDone = 0,
        kQueued = 1,
        kFailed = 2,
        kNotQueued = 3,
    };
    enum Kind : int32_t
    {
        kRead = 0,
        kCloseFile = 1,
    };

    AsyncReadCommand() = default;
    AsyncReadCommand(const AsyncReadCommand&) = delete;
    AsyncReadCommand& operator=(const AsyncReadCommand&) = delete;

    Status GetStatus() const { return status.load(std::memory_order_acquire); }

    CoreString path;
    void* buffer = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    // Written under the manager's lock; callers read it without the lock to see whether the
    // command is still in flight. A status other than kQueued publishes the buffer's bytes.
    std::atomic<Status> status{kNotQueued};
    Kind kind = kRead;
    // Set (under the manager's lock) while a thread waits for the command.
    bool waiting = false;
    // Signalled on completion when a thread is waiting.
    Semaphore done;
};

// Reads byte ranges of files on its own thread, "AsyncReadManager", first requested first served,
// keeping the five most recently used files open between requests.
class AsyncReadManager
{
public:
    static constexpr int kOpenFileSlots = 5;

    AsyncReadManager();
    ~AsyncReadManager();
    // Stops the thread and closes the open files. Commands still queued then fail (kFailed) and
    // their waiters are woken; later requests fail at once. Runs once.
    void Shutdown();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;
    // False when the reader thread failed to start.
    bool IsReaderThreadRunning() const { return m_ThreadStarted; }

    // Queues the command (status kQueued). After shutdown has begun it fails at once instead.
    void Request(AsyncReadCommand& command);
    // Returns when the command is no longer queued (at once when it never was). The caller watches
    // the command for a moment before it sleeps.
    void WaitDone(AsyncReadCommand& command);

private:
    struct OpenFileSlot
    {
        File* file = nullptr;
        CoreString path;
        uint32_t stamp = 0;
    };

    // How long a waiter watches a queued command before it sleeps on it.
    static constexpr std::chrono::microseconds kWatchBeforeSleeping{100};

    // True when the command left the queue within the watch.
    static bool AwaitBriefly(const AsyncReadCommand& command);
    // How long the read thread, its queue drained, watches for the next request before it sleeps:
    // about what a load spends building a small file's objects between two reads, so that a load's
    // reads find it awake. Reads come in bursts (a load, a streamed texture's upload): the watch is
    // spent once at each burst's end.
    static constexpr std::chrono::microseconds kWatchForRequests{250};
    // Returns when more requests have signalled the wake semaphore than the thread has waited on it
    // (so that its next wait returns at once), or when the watch is over.
    void WatchForRequests(uint64_t waited) const;
    static void* ThreadEntry(void* manager);
    void Run();
    void Process(AsyncReadCommand& command);
    void Complete(AsyncReadCommand& command, AsyncReadCommand::Status status);
    // The open file for the path, opened into the least recently used slot when needed; null when
    // it cannot be opened.
    File* GetOpenFile(const CoreString& path);
    void CloseSlot(OpenFileSlot& slot);

    dynamic_array<AsyncReadCommand*> m_Queue;
    // The requests that have signalled the wake semaphore, counted after each signal for the read
    // thread's watch, which takes no lock.
    std::atomic<uint64_t> m_RequestSignals{0};
    Mutex m_Mutex;
    Semaphore m_Wake;
    Thread m_Thread;
    // Set under the mutex when shutdown begins; later requests fail at once.
    bool m_Stopping;
    bool m_ThreadStarted;
    // Touched only by the read thread (and by the destructor after the thread has ended).
    OpenFileSlot m_Slots[kOpenFileSlots];
    uint32_t m_UseCounter;
};

// False when its reader thread could not be started (the manager then refuses every request).
bool CreateAsyncReadManager();
void DestroyAsyncReadManager();
// The manager; null before CreateAsyncReadManager and after DestroyAsyncReadManager.
AsyncReadManager* GetAsyncReadManager();

// Queues the command on the manager; without a manager the command fails at once.
void AsyncReadRequest(AsyncReadCommand& command);
void AsyncReadWaitDone(AsyncReadCommand& command);
// Requests a close of the path's open file and waits for it: afterwards the manager holds no open
// file for the path.
void AsyncReadCloseFile(const char* path);
