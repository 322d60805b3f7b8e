/*
 * Gives tests one script runtime per process, memory that the collector scans, a way to wipe dead
 * stack frames, and a recorder of runtime error reports. The runtime is started on the first call
 * and is not stopped here. Recorded reports sit in one static list behind a mutex, so recorders
 * alive at the same time would share it.
 */
#include "Tests/Support/CorvaneTestSupport.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Diagnostics.h"
#include "Platform/Corvane/GCHeap.h"
#include "Runtime/Scripting/Bridge/CorvaneScriptingRuntime.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <cstring>
#include <new>
#include <utility>

namespace kestrum::test
{
void EnsureCorvaneStarted()
{
    // The static's initialiser runs once; later calls check the stored result, so a failed start
    // fails them too.
    static const bool started = [] {
        EnsureMemoryManagerStarted();
        return StartCorvaneScriptingRuntime("Test Domain");
    }();
    ASSERT_TRUE(started);
}

void* CollectorScanned::operator new(size_t size)
{
    // A fixture is made before its SetUp starts the runtime.
    corvane::InitializeCollector();
    void* memory = GC_MALLOC_UNCOLLECTABLE(size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void CollectorScanned::operator delete(void* memory) noexcept
{
    GC_FREE(memory);
}

[[gnu::noinline]] void ClearStaleStack()
{
    volatile char area[64 * 1024];
    memset(const_cast<char*>(area), 0, sizeof(area));
    // Tells the compiler that the zeroed area is used, so the memset is kept.
    asm volatile("" : : "r"(area) : "memory");
}

namespace
{
std::mutex s_RecordedMutex;
std::vector<std::string> s_Recorded;
}

RuntimeErrorRecorder::RuntimeErrorRecorder() : m_Previous(corvane::SetRuntimeErrorReporter(&Record)) {}

RuntimeErrorRecorder::~RuntimeErrorRecorder()
{
    // Reporting is handed back before the list is emptied, so that the next recorder starts
    // without old messages.
    corvane::SetRuntimeErrorReporter(m_Previous);
    Take();
}

void RuntimeErrorRecorder::Record(const char* message)
{
    std::lock_guard<std::mutex> lock(s_RecordedMutex);
    s_Recorded.emplace_back(message);
}

std::vector<std::string> RuntimeErrorRecorder::Take()
{
    std::lock_guard<std::mutex> lock(s_RecordedMutex);
    return std::exchange(s_Recorded, {});
}

int RuntimeErrorRecorder::Count(const char* fragment)
{
    std::lock_guard<std::mutex> lock(s_RecordedMutex);
    int count = 0;
    for (const std::string& message : s_Recorded)
        count += message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}
}
