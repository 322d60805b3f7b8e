/*
 * Hands out zeroed cells from the collector's uncollectable memory, which stays allocated and is
 * scanned for references until it is explicitly freed.
 */
#include "Platform/Corvane/ThreadStatic.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/GCHeap.h"

#include <cstring>
#include <new>

namespace corvane::detail
{
void* AllocateThreadStaticCell(size_t size)
{
    InitializeCollector();
    void* cell = GC_MALLOC_UNCOLLECTABLE(size);
    if (cell == nullptr)
        throw std::bad_alloc();
    memset(cell, 0, size);
    return cell;
}

void FreeThreadStaticCell(void* cell)
{
    GC_FREE(cell);
}
}
