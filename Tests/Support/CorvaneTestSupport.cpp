#include "Tests/Support/CorvaneTestSupport.h"

#include "Runtime/Scripting/CorvaneScriptingRuntime.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <cstring>

namespace kestrum::test
{
void EnsureCorvaneStarted()
{
    static const bool started = [] {
        EnsureMemoryManagerStarted();
        return StartCorvaneScriptingRuntime("Test Domain");
    }();
    ASSERT_TRUE(started);
}

[[gnu::noinline]] void ClearStaleStack()
{
    volatile char area[64 * 1024];
    memset(const_cast<char*>(area), 0, sizeof(area));
    asm volatile("" : : "r"(area) : "memory");
}
}
