/*
 * Destroys a shared record when the count before the decrement was 1.
 */
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

void ThreadSharedObject::Release(MemoryLabel label)
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        DeleteWithLabel(this, label);
}
