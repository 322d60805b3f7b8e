#include "Runtime/CoreServices/Memory/KestrumDefaultAllocatorImpl.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

template class KestrumDefaultAllocator<LowLevelAllocator>;
