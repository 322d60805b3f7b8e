#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>
#include <cstdint>

// The labelled allocation functions every subsystem calls. They route through the memory label
// manager (MemoryManager.h), which only code that configures or inspects allocators needs.

// Option bits of an allocation request.
enum AllocateOptions : int32_t
{
    kAllocateOptionNone = 0,
    // Return null instead of reporting out of memory.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

void* AllocateWithLabel(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
// Options 0; the label comes before the alignment.
void* AllocateForNewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line);
void* ReallocateWithLabel(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                          int line);
void FreeWithLabel(void* pointer, MemoryLabel label);
void FreeWithLabelNoThrow(void* pointer, MemoryLabel label) noexcept;
// FreeWithLabel for a block whose request size the caller passes back, as sized operator delete
// does; the size saves the operator-new allocator a question to the system heap.
void FreeWithLabelSized(void* pointer, size_t size, MemoryLabel label);

// The out-of-memory report: console, then the log (kLogModeInternalError).
void OutOfMemoryError(size_t size, int alignment, MemoryLabel label, int line, const char* file);
