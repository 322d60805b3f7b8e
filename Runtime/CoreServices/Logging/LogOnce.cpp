/*
 * Remembers logged messages in a locked set and passes only new ones on to LogSink. Clearing the
 * set lets each message through once more.
 */
#include "Runtime/CoreServices/Logging/LogOnce.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <set>
#include <string>
#include <tuple>

namespace
{
typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, MemoryLabel::Utility>> UtilityString;

struct LogOnceEntry
{
    UtilityString message;
    int32_t mode;
    int32_t instanceID;

    // All three fields take part, so the same text with another mode or instance ID is a separate
    // entry.
    bool operator<(const LogOnceEntry& other) const
    {
        return std::tie(message, mode, instanceID) < std::tie(other.message, other.mode, other.instanceID);
    }
};

typedef std::set<LogOnceEntry, std::less<LogOnceEntry>, stl_allocator<LogOnceEntry, MemoryLabel::Utility>> LogOnceSet;

RuntimeStatic<LogOnceSet> s_LogMessages(MemoryLabel::Utility, 16, "LogMessages", nullptr,
                                        kRuntimeStaticCreateOnInitialize, 0);

// LogSink may be called from any thread, so the set is only touched under this lock.
Mutex& LogOnceMutex()
{
    static Mutex mutex;
    return mutex;
}
}

void LogSinkOnce(const CoreString& message, int32_t mode, int32_t instanceID)
{
    {
        ScopedMutexLock lock(LogOnceMutex());
        if (LogOnceSet* set = s_LogMessages.Get())
        {
            LogOnceEntry entry{UtilityString(message.c_str(), message.size()), mode, instanceID};
            // The insertion fails for an entry already present. Testing and adding in one step
            // under the lock lets just one of several threads with the same message go on.
            if (!set->insert(std::move(entry)).second)
                return;
        }
    }
    // Runs after the lock is released, so log callbacks and console output do not execute while it
    // is held.
    LogSink(message.c_str(), 0, "", 0, mode, instanceID, 0);
}

void ClearLogOnceMessages()
{
    ScopedMutexLock lock(LogOnceMutex());
    if (LogOnceSet* set = s_LogMessages.Get())
        set->clear();
}
