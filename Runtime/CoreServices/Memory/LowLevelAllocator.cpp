#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The line stored logs carry for the overflow report.
constexpr int32_t kCallocOverflowLogLine = 849;
}

void* LowLevelAllocator::CallocArray(size_t count, size_t elementSize)
{
    size_t total = 0;
    if (count != 0 && __builtin_mul_overflow(count, elementSize, &total))
    {
        LogSink("Overflow in memory allocator.", 0, "", kCallocOverflowLogLine, kLogModeFatalError, 0, 0);
        return nullptr;
    }
    void* memory = malloc(total);
    if (memory != nullptr)
        memset(memory, 0, total);
    return memory;
}
