#pragma once

#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <cstddef>
#include <new>

// A standard-library allocator that takes single elements from a memory pool, for node containers
// (ordered maps and sets) that make and drop many small nodes: a node costs a free-list pop instead
// of a labelled heap allocation. Any request that does not fit one block goes to the pool's label.
// Freed nodes stay in the pool for reuse until the pool goes. The pool outlives every container
// that uses it; it is not locked, like the containers themselves.
template<class T>
class pool_node_allocator
{
public:
    typedef T value_type;

    explicit pool_node_allocator(MemoryPool& pool) noexcept : m_Pool(&pool) {}
    template<class U>
    pool_node_allocator(const pool_node_allocator<U>& other) noexcept : m_Pool(&other.GetPool())
    {
    }

    T* allocate(size_t count)
    {
        if (FitsOneBlock(count))
        {
            if (void* block = m_Pool->Allocate())
                return static_cast<T*>(block);
            throw std::bad_alloc();
        }
        if (count > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* block = AllocateWithLabel(count * sizeof(T), static_cast<int>(alignof(T)), m_Pool->GetMemoryLabel(),
                                        kAllocateOptionNone, __FILE__, __LINE__);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) noexcept
    {
        if (FitsOneBlock(count))
            m_Pool->Deallocate(block);
        else
            FreeWithLabelNoThrow(block, m_Pool->GetMemoryLabel());
    }

    MemoryPool& GetPool() const noexcept { return *m_Pool; }

    template<class U>
    bool operator==(const pool_node_allocator<U>& other) const noexcept
    {
        return m_Pool == &other.GetPool();
    }

private:
    // Pool blocks sit at multiples of the block size from a chunk aligned to at least 16 bytes.
    bool FitsOneBlock(size_t count) const noexcept
    {
        const size_t blockSize = static_cast<size_t>(m_Pool->GetBlockSize());
        return count == 1 && sizeof(T) <= blockSize && alignof(T) <= 16 && blockSize % alignof(T) == 0;
    }

    MemoryPool* m_Pool;
};
