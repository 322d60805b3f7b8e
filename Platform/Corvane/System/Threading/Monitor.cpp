/*
 * Implements locks on script objects and atomic integer operations. A held lock is a record in one
 * process-wide table, guarded by one mutex that is taken for lookups and changes, not for as long
 * as an object stays locked. The Enter and TryEnter forms all end in Acquire, which adds a record
 * or raises its depth; Exit undoes one level and wakes the waiters when the record goes.
 * Interlocked does not use the table and works directly on the caller's integer.
 */
#include "Platform/Corvane/System/Threading/Monitor.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHandles.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>

namespace System::Threading
{
namespace
{
// One record per locked object; it goes when the last Exit releases the lock. The handle keeps the
// object (and so its address) alive while the lock is held.
struct LockRecord
{
    std::thread::id owner;
    int32_t depth = 0;
    corvane::GCHandle handle = 0;
};

struct LockTable
{
    std::mutex mutex;
    std::condition_variable released;
    std::unordered_map<const corvane::Object*, LockRecord> records;
};

LockTable& Table()
{
    static LockTable* table = new LockTable; // never destroyed: threads may lock during exit
    return *table;
}

void RequireObject(corvane::Object* object)
{
    if (object == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("obj"));
}

// Takes the lock, waiting until the deadline (none: for ever); false on time-out.
bool Acquire(corvane::Object* object, const std::chrono::steady_clock::time_point* deadline)
{
    RequireObject(object);
    LockTable& table = Table();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(table.mutex);
    bool timedOut = false;
    for (;;)
    {
        // Looked up afresh on every pass: waiting lets go of the mutex, so other threads may have
        // added or erased records and an old iterator could dangle. The loop also absorbs wake-ups
        // meant for other objects.
        auto found = table.records.find(object);
        if (found == table.records.end())
        {
            LockRecord& record = table.records[object];
            record.owner = self;
            record.depth = 1;
            record.handle = corvane::NewGCHandle(object);
            return true;
        }
        if (found->second.owner == self)
        {
            ++found->second.depth;
            return true;
        }
        // After a time-out the lock has had one more look above.
        if (timedOut)
            return false;
        if (deadline == nullptr)
            table.released.wait(guard);
        else
            timedOut = table.released.wait_until(guard, *deadline) == std::cv_status::timeout;
    }
}
}

void Monitor::Enter(corvane::Object* object)
{
    Acquire(object, nullptr);
}

void Monitor::Enter(corvane::Object* object, bool& lockTaken)
{
    if (lockTaken)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Argument must be initialized to false\nParameter name: lockTaken");
    Acquire(object, nullptr);
    // Set last, so it stays false if Acquire raises for a null object.
    lockTaken = true;
}

bool Monitor::TryEnter(corvane::Object* object)
{
    return TryEnter(object, 0);
}

bool Monitor::TryEnter(corvane::Object* object, int32_t millisecondsTimeout)
{
    if (millisecondsTimeout < -1)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "Number must be either non-negative and less than or equal to Int32.MaxValue or "
                                "-1.\nParameter name: millisecondsTimeout");
    if (millisecondsTimeout == -1)
        return Acquire(object, nullptr);
    // A fixed point in time, so repeated wake-ups in Acquire do not lengthen the wait. With 0 the
    // deadline has already come, and a lock held by another thread is given up after the second
    // look.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millisecondsTimeout);
    return Acquire(object, &deadline);
}

void Monitor::Exit(corvane::Object* object)
{
    RequireObject(object);
    LockTable& table = Table();
    corvane::GCHandle freed = 0;
    {
        std::lock_guard<std::mutex> guard(table.mutex);
        auto found = table.records.find(object);
        if (found == table.records.end() || found->second.owner != std::this_thread::get_id())
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.Threading",
                                    "SynchronizationLockException",
                                    "Object synchronization method was called from an unsynchronized block of code.");
        // Two Enters need two Exits: the depth goes from 2 to 1 and returns, then from 1 to 0 and
        // the record is removed.
        if (--found->second.depth > 0)
            return;
        // The record goes before the handle is freed: were the object collected first, a new
        // object at the same address could meet the stale record.
        freed = found->second.handle;
        table.records.erase(found);
    }
    // Waiters for all objects share one condition, so waking a single thread might pick one that
    // waits for a different object.
    table.released.notify_all();
    corvane::FreeGCHandle(freed);
}

bool Monitor::IsEntered(corvane::Object* object)
{
    RequireObject(object);
    LockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    auto found = table.records.find(object);
    return found != table.records.end() && found->second.owner == std::this_thread::get_id();
}

namespace
{
template<class T>
T Wrapped(T before, T delta)
{
    using Unsigned = std::make_unsigned_t<T>;
    // Unsigned addition wraps by definition, where signed overflow would be undefined: 2147483647
    // + 1 gives -2147483648.
    return static_cast<T>(static_cast<Unsigned>(before) + static_cast<Unsigned>(delta));
}
}

int32_t Interlocked::Increment(int32_t& location)
{
    return Add(location, 1);
}

int64_t Interlocked::Increment(int64_t& location)
{
    return Add(location, 1);
}

int32_t Interlocked::Decrement(int32_t& location)
{
    return Add(location, -1);
}

int64_t Interlocked::Decrement(int64_t& location)
{
    return Add(location, -1);
}

int32_t Interlocked::Add(int32_t& location, int32_t value)
{
    // fetch_add returns the value from before, so the sum is worked out again from it; reading
    // location a second time could pick up another thread's change.
    return Wrapped(std::atomic_ref<int32_t>(location).fetch_add(value), value);
}

int64_t Interlocked::Add(int64_t& location, int64_t value)
{
    return Wrapped(std::atomic_ref<int64_t>(location).fetch_add(value), value);
}

int32_t Interlocked::Exchange(int32_t& location, int32_t value)
{
    return std::atomic_ref<int32_t>(location).exchange(value);
}

int64_t Interlocked::Exchange(int64_t& location, int64_t value)
{
    return std::atomic_ref<int64_t>(location).exchange(value);
}

int32_t Interlocked::CompareExchange(int32_t& location, int32_t value, int32_t comparand)
{
    // On failure the call writes the value it found into comparand, and on success comparand
    // already equals the old value, so the old value is returned both ways. The weak form could
    // fail spuriously and report an exchange that was not made.
    std::atomic_ref<int32_t>(location).compare_exchange_strong(comparand, value);
    return comparand;
}

int64_t Interlocked::CompareExchange(int64_t& location, int64_t value, int64_t comparand)
{
    std::atomic_ref<int64_t>(location).compare_exchange_strong(comparand, value);
    return comparand;
}

int64_t Interlocked::Read(int64_t& location)
{
    // An atomic load keeps the 64-bit value from being read in two halves on 32-bit targets.
    return std::atomic_ref<int64_t>(location).load();
}
}
