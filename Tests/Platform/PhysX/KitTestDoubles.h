#pragma once

#include "Platform/PhysX/KitFoundation.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

// The host services a kit test gives the foundation: counted memory and recorded messages.
namespace kit3d::test
{
// Counts the kit's live blocks so that a test can see that everything went back.
class CountingAllocator : public AllocatorCallback
{
public:
    void* allocate(size_t size, const char*, const char*, int) override
    {
        void* block = std::aligned_alloc(16, (size + 15) & ~size_t(15));
        if (block != nullptr)
            ++m_Live;
        return block;
    }
    void deallocate(void* pointer) override
    {
        if (pointer == nullptr)
            return;
        --m_Live;
        std::free(pointer);
    }
    int liveBlocks() const { return m_Live.load(); }

private:
    std::atomic<int> m_Live{0};
};

class RecordingErrors : public ErrorCallback
{
public:
    struct Report
    {
        ErrorCode code;
        std::string message;
        std::string file;
        int line;
    };
    void reportError(ErrorCode code, const char* message, const char* file, int line) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Reports.push_back(Report{code, message, file, line});
    }
    std::vector<Report> take()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<Report> reports;
        reports.swap(m_Reports);
        return reports;
    }
    int count(ErrorCode code)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        int matching = 0;
        for (const Report& report : m_Reports)
            matching += report.code == code ? 1 : 0;
        return matching;
    }

private:
    std::mutex m_Mutex;
    std::vector<Report> m_Reports;
};

}
