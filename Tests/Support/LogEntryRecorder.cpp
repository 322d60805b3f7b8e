/*
 * Collects log entries through a plain function observer, which carries no object pointer; the
 * entries therefore live in statics shared by all recorders and guarded by one mutex.
 */
#include "Tests/Support/LogEntryRecorder.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <mutex>

namespace kestrum::test
{
namespace
{
std::mutex s_Mutex;
std::vector<LogEntryRecorder::Entry> s_Entries;

void Record(const char* message, const char* stackTrace, const char* printedTrace, const char* file, int32_t line,
            int32_t mode, int32_t instanceID)
{
    // Runs on whichever thread dispatches the entry. The pointers are copied into strings, so none
    // of the four may be null.
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Entries.push_back({message, stackTrace, printedTrace, file, line, mode, instanceID});
}
}

LogEntryRecorder::LogEntryRecorder()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Entries.clear();
    SetLogEntryObserver(&Record);
}

LogEntryRecorder::~LogEntryRecorder()
{
    // Removed before clearing, or an entry logged in between would stay in the static list.
    SetLogEntryObserver(nullptr);
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Entries.clear();
}

std::vector<LogEntryRecorder::Entry> LogEntryRecorder::Entries() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Entries;
}

int LogEntryRecorder::Count() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return static_cast<int>(s_Entries.size());
}
}
