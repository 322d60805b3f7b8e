#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/BlockRegistry.h"

#include <cstring>

// Blocks straight from the system heap, each with an 8-byte header (size x 2, plus 1 when
// alignment padding precedes it), registered in an address bitmap so that the allocator can
// answer for any address whether it owns it.
//
// Block layout (user pointer P): raw start .. P - 8 padding of 0xAA bytes whose last four bytes
// (P - 12) hold its length when it is not empty; P - 8 the header word.
//
// Allocate and TryDeallocate are defined here, in the class: the memory manager calls them
// directly (not through the interface) on the labelled allocation path, and inlines them there
// (Allocate by force: the compiler otherwise keeps it a call of its own).
//
// Over a system heap that says so (LLAlloc::kKeepSpareBlocks), freed blocks up to 4 KiB whose data
// is 16-byte aligned are kept as spares by size class (see BlockRegistry) and handed out again
// for requests of their class with alignment 16 or less, header rewritten: the common small
// request then skips the system heap. Every block up to 4 KiB is taken from the system with room
// for the whole of its class, so that any spare can serve any request of its class.
template<class LLAlloc>
class KestrumDefaultAllocator : public BaseAllocator
{
public:
    // Bytes charged per block for the header and the bitmap.
    static constexpr size_t kBlockBookkeeping = 23;
    static constexpr bool kKeepsSpares = requires { requires LLAlloc::kKeepSpareBlocks; };

    explicit KestrumDefaultAllocator(const char* name) : BaseAllocator(name), m_Blocks(kBlockBookkeeping) {}
    ~KestrumDefaultAllocator() override
    {
        m_Blocks.GiveBackSpares([](void* pointer) { FreeRaw(pointer, ReadHeader(pointer)); });
    }

    [[gnu::always_inline]] void* Allocate(size_t size, int alignment) override
    {
        const size_t align = static_cast<size_t>(alignment);
        if constexpr (kKeepsSpares)
        {
            if (const int spareClass = Registry::SpareClassOf(size); spareClass >= 0)
            {
                if (align <= 16)
                {
                    if (void* spare = m_Blocks.TakeSpare(spareClass, size))
                    {
                        // The raw block, its padding and the padding flag stay as they were.
                        const uint64_t header = size * 2 + (ReadHeader(spare) & 1);
                        memcpy(static_cast<char*>(spare) - 8, &header, sizeof(header));
                        return spare;
                    }
                }
                return AllocateFromSystem(Registry::SpareClassSize(spareClass), size, align);
            }
        }
        return AllocateFromSystem(size, size, align);
    }
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    [[gnu::always_inline]] bool TryDeallocate(void* pointer) override
    {
        if (pointer == nullptr)
            return true;
        // The header is read only once the bitmap says the block is ours.
        uint64_t header = 0;
        const auto sizeOf = [&header](const void* block) {
            header = ReadHeader(block);
            return static_cast<size_t>(header / 2);
        };
        if constexpr (kKeepsSpares)
        {
            // A spare's class is that of its size, which its raw block has room for (see Allocate);
            // its data must be aligned for every request the class serves.
            const auto spareClassOf = [](const void* block, size_t size) {
                return (reinterpret_cast<uintptr_t>(block) & 15) == 0 ? Registry::SpareClassOf(size) : -1;
            };
            switch (m_Blocks.RemoveOrKeep(pointer, sizeOf, spareClassOf))
            {
            case Registry::Removal::kNotRegistered: return false;
            case Registry::Removal::kKeptAsSpare: return true;
            case Registry::Removal::kRemoved: break;
            }
        }
        else if (!m_Blocks.Remove(pointer, sizeOf))
            return false;
        FreeRaw(pointer, header);
        return true;
    }
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    size_t GetAllocatedMemorySize() const override { return m_Blocks.GetUsed(); }
    size_t GetReservedMemorySize() const override { return m_Blocks.GetReserved(); }
    size_t GetPeakAllocatedMemorySize() const override { return m_Blocks.GetPeak(); }
    size_t GetBookkeepingMemorySize() const override { return m_Blocks.GetBookkeeping(); }
    int32_t GetNumberOfAllocations() const override { return m_Blocks.GetCount(); }

    // Header helpers (shared with allocators that use the same block layout).
    static size_t RawSizeFor(size_t size, size_t alignment) { return size + alignment - 1 + 8; }
    static char* WriteHeader(char* raw, size_t size, size_t alignment)
    {
        const size_t padding = (alignment - 1) & (0 - reinterpret_cast<uintptr_t>(raw) - 8);
        char* pointer = raw + padding + 8;
        if (padding != 0)
        {
            // The system heap's blocks are 16-byte aligned, so the padding is nearly always 8 bytes.
            if (padding == 8)
            {
                const uint64_t fill = 0xAAAAAAAAAAAAAAAAull;
                memcpy(raw, &fill, sizeof(fill));
            }
            else
                memset(raw, 0xAA, padding);
            const int32_t length = static_cast<int32_t>(padding);
            memcpy(pointer - 12, &length, sizeof(length));
        }
        const uint64_t header = size * 2 + (padding != 0 ? 1 : 0);
        memcpy(pointer - 8, &header, sizeof(header));
        return pointer;
    }
    static size_t ReadSize(const void* pointer);
    static size_t ReadPadding(const void* pointer);

private:
    typedef BlockRegistry<LLAlloc> Registry;

    static uint64_t ReadHeader(const void* pointer)
    {
        uint64_t header;
        memcpy(&header, static_cast<const char*>(pointer) - 8, sizeof(header));
        return header;
    }

    // The data bytes a block of the size is taken from the system with: the whole of its spare
    // class when spares are kept.
    static size_t CapacityFor(size_t size)
    {
        if constexpr (kKeepsSpares)
        {
            const int spareClass = Registry::SpareClassOf(size);
            if (spareClass >= 0)
                return Registry::SpareClassSize(spareClass);
        }
        return size;
    }

    void* AllocateFromSystem(size_t capacity, size_t size, size_t align)
    {
        const size_t rawSize = RawSizeFor(capacity, align);
        if (rawSize < capacity)
            return nullptr;
        char* raw = static_cast<char*>(LLAlloc::Malloc(rawSize));
        if (raw == nullptr)
            return nullptr;
        char* pointer = WriteHeader(raw, size, align);
        if (__builtin_expect(!m_Blocks.Add(pointer, size), 0))
        {
            LLAlloc::Free(raw, rawSize);
            return nullptr;
        }
        if constexpr (kKeepsSpares)
            m_Blocks.NoteUsualShard(pointer);
        return pointer;
    }

    // Gives the raw block of P, whose header word is given, back to the system. A call of its own:
    // the system's free is one anyway, and TryDeallocate, inlined into its callers, stays small.
    [[gnu::noinline]] static void FreeRaw(void* pointer, uint64_t header)
    {
        char* raw = static_cast<char*>(pointer) - 8;
        if ((header & 1) != 0)
        {
            int32_t length;
            memcpy(&length, raw - 4, sizeof(length));
            raw -= length;
        }
        LLAlloc::Free(raw, 0);
    }

    Registry m_Blocks;
};

class LowLevelAllocator;
extern template class KestrumDefaultAllocator<LowLevelAllocator>;
