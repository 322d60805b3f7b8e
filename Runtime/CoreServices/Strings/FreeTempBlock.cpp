/*
 * Takes the block pointer out of the caller's variable and empties that variable before freeing
 * the block.
 */
#include "Runtime/CoreServices/Strings/FreeTempBlock.h"

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <cstring>

void FreeTempBlock(void* slot)
{
    if (slot == nullptr)
        return;
    void* block;
    // Copied as bytes, so the variable may have any object pointer type.
    memcpy(&block, slot, sizeof(block));
    if (block == nullptr)
        return;
    void* const cleared = nullptr;
    memcpy(slot, &cleared, sizeof(cleared));
    FreeWithLabel(block, MemoryLabel::TempAlloc);
}
