#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrum::test
{
// Records every dispatched log entry whole while it lives (one recorder at a time).
class LogEntryRecorder
{
public:
    struct Entry
    {
        std::string message;
        std::string stackTrace;
        std::string printedTrace;
        std::string file;
        int32_t line;
        int32_t mode;
        int32_t instanceID;
    };

    LogEntryRecorder();
    ~LogEntryRecorder();
    LogEntryRecorder(const LogEntryRecorder&) = delete;
    LogEntryRecorder& operator=(const LogEntryRecorder&) = delete;

    // A copy: entries may arrive from other threads.
    std::vector<Entry> Entries() const;
    int Count() const;
};
}
