#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstdint>

namespace halvorn::memory
{
// Where the animation runtime takes every record, constant blob and per-instance memory from.
// Allocators are owned by value inside their owners, so the interface has no virtual destructor.
class Allocator
{
public:
    // A block of size bytes aligned to alignment (a power of two), or null.
    virtual void* Allocate(uint64_t size, uint64_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

protected:
    ~Allocator() = default;
};

// Forwards to the engine's labelled memory manager, which reports running out of memory itself.
class HalvornAllocator final : public Allocator
{
public:
    explicit HalvornAllocator(MemoryLabel label) : m_Label(label) {}

    void* Allocate(uint64_t size, uint64_t alignment) override;
    void Deallocate(void* pointer) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};

// Carves requests out of one buffer the caller owns; nothing is ever given back.
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* buffer, uint64_t size);

    // Null, consuming nothing, when the request does not fit before the buffer's end.
    void* Allocate(uint64_t size, uint64_t alignment) override;
    void Deallocate(void*) override {}
    uint8_t* GetCurrentPosition() const { return m_Current; }

private:
    uint8_t* m_Current;
    uint8_t* m_Start;
    uint64_t m_Size;
};

// Packs requests into large blocks and frees them all at once: the constant blobs of a clip or a
// controller cost one memory-manager call per block rather than per record.
class ChainedAllocator final : public Allocator
{
public:
    // One memory-manager allocation: this header, then the data area from the next 16-byte boundary.
    struct Block
    {
        Block* next;
        uint8_t* dataStart;
        uint64_t capacity;
    };

    explicit ChainedAllocator(uint64_t blockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(uint64_t size, uint64_t alignment) override;
    // Memory goes back only through Reset.
    void Deallocate(void*) override {}
    // Opens a block of exactly length bytes, so that one blob of that known size lies in it alone.
    void Reserve(uint64_t length);
    // Frees every block; the next request starts a fresh chain.
    void Reset();

    const Block* GetFirstBlock() const { return m_First; }
    const Block* GetLastBlock() const { return m_Last; }
    uint8_t* GetCurrentPosition() const { return m_Current; }
    uint64_t GetBlockSize() const { return m_BlockSize; }

private:
    // Allocates and links a block whose data area holds capacity bytes; null when that fails.
    Block* AppendBlock(uint64_t capacity, int line);

    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    uint8_t* m_Current = nullptr;
    uint64_t m_BlockSize;
};

// The block size of the chained allocator of every clip and controller.
constexpr uint64_t kConstantBlobBlockSize = 4096;
}
