/*
 * Instantiates the heap template for LowLevelAllocator, matching the header's extern declaration.
 */
#include "Runtime/CoreServices/Memory/DynamicHeapAllocatorImpl.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

template class DynamicHeapAllocator<LowLevelAllocator>;
