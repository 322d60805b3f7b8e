#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace kestrum::test
{
// Starts the script runtime on the calling (main) thread once per process and keeps it running:
// the collector cannot be started twice.
void EnsureCorvaneStarted();

// Test helpers made with new that keep script objects in their members derive from this: they
// live in memory the collector scans (and never collects), so a member that is an object's only
// reference keeps it alive, as a script field would. Memory from plain new is invisible to it.
class CollectorScanned
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* memory) noexcept;
};

// Tests that make script objects (the fixture is made with new, and keeps objects in members).
class CorvaneTest : public ::testing::Test, public CollectorScanned
{
protected:
    void SetUp() override { EnsureCorvaneStarted(); }
};

// Clears a stretch of the calling thread's stack, so that stale copies of pointers in dead
// frames do not keep objects alive in a conservative collection.
void ClearStaleStack();

// Takes the runtime's error reports (stale handles, unattached threads, native exceptions at
// boundaries) for its lifetime, from every thread, and gives the previous reporter back after.
class RuntimeErrorRecorder
{
public:
    RuntimeErrorRecorder();
    ~RuntimeErrorRecorder();
    RuntimeErrorRecorder(const RuntimeErrorRecorder&) = delete;
    RuntimeErrorRecorder& operator=(const RuntimeErrorRecorder&) = delete;

    std::vector<std::string> Take();
    // Reports whose text contains the fragment.
    int Count(const char* fragment);

private:
    static void Record(const char* message);
    using Reporter = void (*)(const char*);
    Reporter m_Previous;
};
}
