/*
 * Gives each block its own mmap mapping and places it as close to a trailing guard page as its
 * alignment allows. Allocate writes a 16-byte header in front of the block, and the other methods
 * work back from that header to the block's size and mapping. The address hint is atomic and
 * advances without the mutex, while the bitmap of live blocks and the counters change under it.
 */
#include "Runtime/CoreServices/Memory/DebugAllocator.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
struct DebugHeader
{
    uint64_t size;
    uint16_t distance;
    uint16_t extra;
    uint32_t tag;
};
static_assert(sizeof(DebugHeader) == 16);

// Copies with memcpy because a small alignment, such as 1, can leave the header at an address
// unfit for a direct DebugHeader read.
DebugHeader ReadHeader(const void* pointer)
{
    DebugHeader header;
    memcpy(&header, static_cast<const char*>(pointer) - sizeof(header), sizeof(header));
    return header;
}
}

DebugAllocator::DebugAllocator()
    : BaseAllocator("ALLOC_DEBUG"),
      m_PageSize(static_cast<size_t>(getpagesize())),
      m_ProtectionMode(GuardPageProtection::kNoAccess),
      m_NextAddressHint(0)
{
    void* probe = mmap(nullptr, m_PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // If the probe fails the hint stays 0, and the first mmap then leaves the choice of address to
    // the kernel.
    if (probe != MAP_FAILED)
    {
        m_NextAddressHint.store(reinterpret_cast<uint64_t>(probe) + m_PageSize);
        munmap(probe, m_PageSize);
    }
}

void* DebugAllocator::Allocate(size_t size, int alignment)
{
    const size_t page = m_PageSize;
    const size_t align = static_cast<size_t>(alignment);
    // The worst case needs the size, align - 1 bytes lost to rounding down and 16 bytes of header.
    // With 4096-byte pages, size 100 and alignment 16 give a span of 131 and a length of 8192: one
    // usable page plus the guard.
    const size_t span = size + align + 15;
    if (span < size || span > SIZE_MAX - 2 * page)
        return nullptr;
    const size_t length = (span + 2 * page) / page * page;

    char* mapping = nullptr;
    for (int attempt = 0; attempt <= 32 && mapping == nullptr; ++attempt)
    {
        // The extra gap doubles with each attempt (1 page, 2, 4 and so on), so retries move
        // quickly past an occupied range.
        const uint64_t gap = length + (static_cast<uint64_t>(page) << attempt);
        const uint64_t candidate = m_NextAddressHint.fetch_add(gap);
        void* result = mmap(reinterpret_cast<void*>(candidate), length, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (result == MAP_FAILED)
            return nullptr;
        // The candidate is only a hint to mmap, so the kernel may place the mapping elsewhere; one
        // below the candidate is given back and the next attempt starts higher.
        if (reinterpret_cast<uint64_t>(result) >= candidate)
            mapping = static_cast<char*>(result);
        else
            munmap(result, length);
    }
    if (mapping == nullptr)
        return nullptr;

    char* guard = mapping + length - page;
    if (m_ProtectionMode == GuardPageProtection::kNoAccess)
    {
        mprotect(guard, page, PROT_NONE);
        madvise(guard, page, MADV_DONTNEED);
    }
    else if (m_ProtectionMode == GuardPageProtection::kReadOnly)
    {
        mprotect(guard, page, PROT_READ);
    }

    const uintptr_t end = reinterpret_cast<uintptr_t>(guard) - size;
    // Rounding down keeps the block clear of the guard but can leave up to align - 1 bytes between
    // them. For size 100 and alignment 16 the offset is 3984, the block ends 12 bytes before the
    // guard, and extra is 8092.
    char* pointer = reinterpret_cast<char*>(end / align * align);
    const size_t distance = static_cast<size_t>(pointer - mapping);
    const size_t extra = length - size;
    if (distance > 0xFFFF || extra > 0xFFFF)
    {
        // The header cannot describe this mapping (alignments of many pages): refuse it.
        munmap(mapping, length);
        return nullptr;
    }
    const DebugHeader header{size, static_cast<uint16_t>(distance), static_cast<uint16_t>(extra), kTag};
    memcpy(pointer - sizeof(header), &header, sizeof(header));

    ScopedMutexLock lock(m_Mutex);
    // Contains would not know a block missing from the bitmap, so a failed insert drops the
    // mapping before any counter changes.
    if (!m_Blocks.Insert(pointer))
    {
        munmap(mapping, length);
        return nullptr;
    }
    AddUsed(size);
    Add(m_BookkeepingBytes, length - size);
    Add(m_NumberOfAllocations, 1);
    Add(m_ReservedBytes, length);
    return pointer;
}

void DebugAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    const DebugHeader header = ReadHeader(pointer);
    const size_t length = header.size + header.extra;
    {
        ScopedMutexLock lock(m_Mutex);
        // The entry goes before the munmap: once unmapped, the address could be handed to another
        // thread, whose new entry this call would then remove.
        m_Blocks.Remove(pointer);
        Sub(m_UsedBytes, header.size);
        Sub(m_BookkeepingBytes, header.extra);
        Sub(m_NumberOfAllocations, 1);
        Sub(m_ReservedBytes, length);
    }
    munmap(static_cast<char*>(pointer) - header.distance, length);
}

void* DebugAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    // A block is never resized in place. When the new allocation fails, the old block stays valid
    // and still belongs to the caller.
    void* result = Allocate(size, alignment);
    if (result == nullptr || pointer == nullptr)
        return result;
    const size_t oldSize = ReadHeader(pointer).size;
    memcpy(result, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return result;
}

bool DebugAllocator::Contains(const void* pointer) const
{
    if (pointer == nullptr)
        return false;
    ScopedMutexLock lock(m_Mutex);
    return m_Blocks.Contains(pointer);
}

size_t DebugAllocator::GetPtrSize(const void* pointer) const
{
    return static_cast<size_t>(ReadHeader(pointer).size);
}
