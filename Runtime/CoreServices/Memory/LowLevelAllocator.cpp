#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
// The line stored logs carry for the overflow report.
constexpr int32_t kCallocOverflowLogLine = 849;
// Where the system heap's own rule would end after freeing such blocks: below this size a block
// comes from the heap, and the heap gives memory back only when twice as much lies free at its top.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr int kFreeBytesKept = 2 * kLargestHeapBlock;
}

void LowLevelAllocator::KeepLargeFreedBlocks()
{
#if defined(__GLIBC__)
    // Fixed thresholds: the heap's sliding rule starts at 128 KiB and climbs only as mapped blocks
    // are freed, handing every load's large blocks back to the system in between.
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kFreeBytesKept);
#endif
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
