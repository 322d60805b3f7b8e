#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>

// A first-in first-out queue between one producer thread and one consumer thread, over a chain of
// fixed-size chunks (label Serialization): the producer chains a new chunk when its chunk is full,
// and the consumer frees a chunk once it has read all of it and a newer one exists. The counters
// are atomic, so neither side takes a lock; there is no size limit.
template<class T>
class ChunkedHandOverQueue
{
    static_assert(std::is_trivially_copyable_v<T>, "entries are copied as bytes");

public:
    // The chunk size in bytes, rounded up to a power of two.
    explicit ChunkedHandOverQueue(size_t chunkBytes) : m_ChunkEntries(EntriesPerChunk(chunkBytes))
    {
        m_Head = m_Tail = NewChunk();
    }
    ~ChunkedHandOverQueue() { FreeAll(); }
    ChunkedHandOverQueue(const ChunkedHandOverQueue&) = delete;
    ChunkedHandOverQueue& operator=(const ChunkedHandOverQueue&) = delete;

    // Producer side.
    void Push(const T& value)
    {
        Chunk* tail = m_Tail;
        size_t written = tail->written.load(std::memory_order_relaxed);
        if (written == m_ChunkEntries)
        {
            Chunk* next = NewChunk();
            tail->next.store(next, std::memory_order_release);
            m_Tail = tail = next;
            written = 0;
        }
        tail->entries[written] = value;
        tail->written.store(written + 1, std::memory_order_release);
    }

    // Consumer side: the oldest entry without taking it; false when the queue is empty.
    bool Peek(T& value)
    {
        Chunk* head = AdvanceHead();
        if (head->read == head->written.load(std::memory_order_acquire))
            return false;
        value = head->entries[head->read];
        return true;
    }
    // Consumer side: drops the entry Peek returned.
    void Pop()
    {
        KS_ASSERT(m_Head->read < m_Head->written.load(std::memory_order_acquire));
        ++m_Head->read;
    }
    bool Empty()
    {
        T ignored;
        return !Peek(ignored);
    }

    // Frees every chunk but a fresh first one; neither side may use the queue meanwhile.
    void Reset()
    {
        FreeAll();
        m_Head = m_Tail = NewChunk();
    }

private:
    struct Chunk
    {
        std::atomic<Chunk*> next;
        std::atomic<size_t> written;
        size_t read;
        T* entries;
    };

    static size_t EntriesPerChunk(size_t chunkBytes)
    {
        size_t bytes = 1;
        while (bytes < chunkBytes)
            bytes <<= 1;
        return bytes / sizeof(T) > 0 ? bytes / sizeof(T) : 1;
    }

    Chunk* NewChunk()
    {
        void* memory = KS_MALLOC(sizeof(Chunk) + m_ChunkEntries * sizeof(T), MemoryLabel::Serialization);
        Chunk* chunk = new (memory) Chunk;
        chunk->next.store(nullptr, std::memory_order_relaxed);
        chunk->written.store(0, std::memory_order_relaxed);
        chunk->read = 0;
        chunk->entries = reinterpret_cast<T*>(static_cast<char*>(memory) + sizeof(Chunk));
        return chunk;
    }

    // The head chunk, after freeing exhausted chunks that have a successor.
    Chunk* AdvanceHead()
    {
        while (m_Head->read == m_ChunkEntries)
        {
            Chunk* next = m_Head->next.load(std::memory_order_acquire);
            if (next == nullptr)
                break;
            FreeChunk(m_Head);
            m_Head = next;
        }
        return m_Head;
    }

    static void FreeChunk(Chunk* chunk)
    {
        chunk->~Chunk();
        KS_FREE(chunk, MemoryLabel::Serialization);
    }

    void FreeAll()
    {
        for (Chunk* chunk = m_Head; chunk != nullptr;)
        {
            Chunk* next = chunk->next.load(std::memory_order_acquire);
            FreeChunk(chunk);
            chunk = next;
        }
        m_Head = m_Tail = nullptr;
    }

    const size_t m_ChunkEntries;
    // Consumer's chunk.
    Chunk* m_Head;
    // Producer's chunk.
    Chunk* m_Tail;
};
