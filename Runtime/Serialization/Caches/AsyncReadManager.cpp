#include "Runtime/Serialization/Caches/AsyncReadManager.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileAccessor.h"

#include <chrono>
#include <cstring>

namespace
{
std::atomic<AsyncReadManager*> s_Manager{nullptr};

bool SamePath(const CoreString& a, const CoreString& b)
{
    return a.size() == b.size() && memcmp(a.data(), b.data(), a.size()) == 0;
}
}

AsyncReadManager::AsyncReadManager()
    : m_Queue(MemoryLabel::DynamicArray),
      m_Stopping(false),
      m_ThreadStarted(false),
      m_UseCounter(0)
{
    m_Queue.reserve(16);
    m_Thread.SetName("AsyncReadManager");
    // Without its thread nothing would ever complete: requests then fail at once.
    m_ThreadStarted = m_Thread.Run(&AsyncReadManager::ThreadEntry, this);
    if (!m_ThreadStarted)
        m_Stopping = true;
}

AsyncReadManager::~AsyncReadManager()
{
    Shutdown();
}

void AsyncReadManager::Shutdown()
{
    {
        ScopedMutexLock lock(m_Mutex);
        if (m_Stopping)
            return;
        // Whoever sees requests refused also finds the thread asked to quit.
        m_Stopping = true;
        m_Thread.SignalQuit();
    }
    m_Wake.Signal();
    m_Thread.WaitForExit(QuitSignal::kDontSend);

    for (OpenFileSlot& slot : m_Slots)
        CloseSlot(slot);

    // Nothing will ever read the commands left in the queue: they fail, so that no caller
    // waits for them forever.
    ScopedMutexLock lock(m_Mutex);
    for (AsyncReadCommand* command : m_Queue)
        Complete(*command, AsyncReadCommand::kFailed);
    m_Queue.clear();
}

void* AsyncReadManager::ThreadEntry(void* manager)
{
    static_cast<AsyncReadManager*>(manager)->Run();
    return nullptr;
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        ScopedMutexLock lock(m_Mutex);
        if (!m_Stopping)
        {
            command.status.store(AsyncReadCommand::kQueued, std::memory_order_release);
            m_Queue.push_back(&command);
            m_Wake.Signal();
            m_RequestSignals.fetch_add(1, std::memory_order_release);
            return;
        }
    }
    Complete(command, AsyncReadCommand::kFailed);
}

bool AsyncReadManager::AwaitBriefly(const AsyncReadCommand& command)
{
    // A read from the page cache takes tens of microseconds: watching for it costs less than the
    // sleep and the wake-up, which are most of a small file's open. The watch is bounded, so a slow
    // disk still finds the caller asleep.
    const auto until = std::chrono::steady_clock::now() + kWatchBeforeSleeping;
    for (int checks = 1; command.GetStatus() == AsyncReadCommand::kQueued; ++checks)
    {
        __builtin_ia32_pause();
        if (checks % 32 == 0 && std::chrono::steady_clock::now() >= until)
            return false;
    }
    return true;
}

void AsyncReadManager::WaitDone(AsyncReadCommand& command)
{
    if (command.GetStatus() != AsyncReadCommand::kQueued || AwaitBriefly(command))
        return;
    {
        ScopedMutexLock lock(m_Mutex);
        if (command.GetStatus() != AsyncReadCommand::kQueued)
            return;
        command.waiting = true;
    }
    // The completion clears the flag before it signals, so nothing of the manager is touched
    // after the wake (the manager may be gone by then at shutdown).
    command.done.WaitForSignal();
}

void AsyncReadManager::Complete(AsyncReadCommand& command, AsyncReadCommand::Status status)
{
    ScopedMutexLock lock(m_Mutex);
    // Once the status is final a caller that does not wait may destroy the command at once, so
    // the status is the last field read or written; a waiting caller stays blocked until the signal.
    const bool waiting = command.waiting;
    command.waiting = false;
    command.status.store(status, std::memory_order_release);
    if (waiting)
        command.done.Signal();
}

void AsyncReadManager::Run()
{
    dynamic_array<AsyncReadCommand*> batch(MemoryLabel::File);
    batch.reserve(16);
    uint64_t waited = 0;
    while (!m_Thread.IsQuitSignaled())
    {
        // A load asks for one read after another: a request that comes within the watch finds the
        // thread awake, so neither its signal nor the wait that takes it has to wake a sleeper.
        WatchForRequests(waited);
        m_Wake.WaitForSignal();
        ++waited;
        {
            ScopedMutexLock lock(m_Mutex);
            batch.assign(m_Queue.begin(), m_Queue.end());
            m_Queue.clear();
        }
        for (AsyncReadCommand* command : batch)
            Process(*command);
        batch.clear();
    }
}

void AsyncReadManager::WatchForRequests(uint64_t waited) const
{
    const auto until = std::chrono::steady_clock::now() + kWatchForRequests;
    for (int checks = 1; m_RequestSignals.load(std::memory_order_acquire) <= waited; ++checks)
    {
        __builtin_ia32_pause();
        if (checks % 32 == 0 && (m_Thread.IsQuitSignaled() || std::chrono::steady_clock::now() >= until))
            return;
    }
}

void AsyncReadManager::Process(AsyncReadCommand& command)
{
    if (command.kind == AsyncReadCommand::kCloseFile)
    {
        for (OpenFileSlot& slot : m_Slots)
        {
            if (slot.file != nullptr && SamePath(slot.path, command.path))
                CloseSlot(slot);
        }
        Complete(command, AsyncReadCommand::kDone);
        return;
    }

    File* file = GetOpenFile(command.path);
    if (file == nullptr)
    {
        Complete(command, AsyncReadCommand::kFailed);
        return;
    }
    const uint64_t read = command.size != 0 ? file->ReadAt(command.offset, command.buffer, command.size) : 0;
    Complete(command, read == command.size ? AsyncReadCommand::kDone : AsyncReadCommand::kFailed);
}

File* AsyncReadManager::GetOpenFile(const CoreString& path)
{
    const uint32_t stamp = ++m_UseCounter;
    for (OpenFileSlot& slot : m_Slots)
    {
        if (slot.file != nullptr && SamePath(slot.path, path))
        {
            slot.stamp = stamp;
            return slot.file;
        }
    }

    // The least recently used slot; free slots (stamp 0) first, the lowest on a tie.
    OpenFileSlot* chosen = &m_Slots[0];
    for (OpenFileSlot& slot : m_Slots)
    {
        if (slot.stamp < chosen->stamp)
            chosen = &slot;
    }
    CloseSlot(*chosen);

    File* file = KS_NEW(File, MemoryLabel::File)();
    if (!file->Open(path.c_str(), kReadPermission, 0))
    {
        KS_DELETE(file, MemoryLabel::File);
        ErrorStringF("Could not open file %s for read", path.c_str());
        return nullptr;
    }
    chosen->file = file;
    chosen->path = path;
    chosen->stamp = stamp;
    return file;
}

void AsyncReadManager::CloseSlot(OpenFileSlot& slot)
{
    if (slot.file != nullptr)
    {
        slot.file->Close();
        KS_DELETE(slot.file, MemoryLabel::File);
        slot.file = nullptr;
    }
    slot.path.clear();
    slot.stamp = 0;
}

bool CreateAsyncReadManager()
{
    AsyncReadManager* manager = s_Manager.load(std::memory_order_acquire);
    if (manager == nullptr)
    {
        manager = KS_NEW(AsyncReadManager, MemoryLabel::File)();
        s_Manager.store(manager, std::memory_order_release);
    }
    return manager->IsReaderThreadRunning();
}

void DestroyAsyncReadManager()
{
    AsyncReadManager* manager = s_Manager.load(std::memory_order_acquire);
    if (manager == nullptr)
        return;
    // Requests made while it shuts down fail at once; the pointer goes only when nothing is left
    // in flight.
    manager->Shutdown();
    s_Manager.store(nullptr, std::memory_order_release);
    KS_DELETE(manager, MemoryLabel::File);
}

AsyncReadManager* GetAsyncReadManager()
{
    return s_Manager.load(std::memory_order_acquire);
}

void AsyncReadRequest(AsyncReadCommand& command)
{
    AsyncReadManager* manager = GetAsyncReadManager();
    if (manager != nullptr)
    {
        manager->Request(command);
        return;
    }
    command.status.store(AsyncReadCommand::kFailed, std::memory_order_release);
}

void AsyncReadWaitDone(AsyncReadCommand& command)
{
    AsyncReadManager* manager = GetAsyncReadManager();
    if (manager != nullptr)
        manager->WaitDone(command);
}

void AsyncReadCloseFile(const char* path)
{
    AsyncReadCommand command;
    command.path = path;
    command.kind = AsyncReadCommand::kCloseFile;
    AsyncReadRequest(command);
    AsyncReadWaitDone(command);
}
