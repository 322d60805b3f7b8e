#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/AtomicNode.h"

#include <atomic>
#include <cstdint>

class AtomicStack;
class Playable;

// The ports of one playable: inputs with their weight and source, outputs with their target. Records
// come from the pool in five size classes, so that most connection changes neither allocate nor free.
struct PlayableConnections
{
    static constexpr int32_t kClassCount = 5;
    static constexpr int32_t kLargestClass = kClassCount - 1;

    struct Input
    {
        float weight;
        Playable* source;
    };
    struct Output
    {
        uint32_t reserved;
        Playable* target;
    };

    // Both arrays are made with room for this many entries.
    static size_t CapacityOfClass(int32_t sizeClass) { return size_t{4} << sizeClass; }

    // The free stack's link; the record's own data follows.
    AtomicNode node;
    dynamic_array<Input> inputs{MemoryLabel::DynamicArray};
    dynamic_array<Output> outputs{MemoryLabel::DynamicArray};
    int32_t sizeClass = 0;
};

// Where connection records come from and go back to. Lock-free, since worker threads may take records;
// only Refill and Drain run at quiet points on the main thread.
class PlayableConnectionsPool
{
public:
    PlayableConnectionsPool();
    ~PlayableConnectionsPool();
    PlayableConnectionsPool(const PlayableConnectionsPool&) = delete;
    PlayableConnectionsPool& operator=(const PlayableConnectionsPool&) = delete;

    // A record with empty arrays of the class's capacity, from the free stack when it has one; an
    // exhausted class allocates and asks for a refill.
    PlayableConnections* Acquire(int32_t sizeClass);
    void Release(PlayableConnections* record);
    // Room for one more input: the next class's record with the ports copied over (the old one goes
    // back), or, at the largest class, both arrays doubled in place.
    PlayableConnections* Grow(PlayableConnections* record);
    // Before each frame's time advance: every exhausted class gets as many new free records as it has
    // allocated so far, so that the next frame finds them ready.
    void Refill();
    // Frees every free record; records still in use stay with their playables.
    void Drain();

    int32_t GetAllocatedCount(int32_t sizeClass) const { return m_Allocated[sizeClass].load(); }
    int32_t GetInUseCount(int32_t sizeClass) const { return m_InUse[sizeClass].load(); }
    bool IsGrowNeeded() const { return m_GrowNeeded.load() != 0; }

private:
    PlayableConnections* Allocate(int32_t sizeClass);
    static void Free(PlayableConnections* record);

    float m_GrowFactor = 1.0f;
    std::atomic<int32_t> m_GrowNeeded{0};
    std::atomic<int32_t> m_Allocated[PlayableConnections::kClassCount] = {};
    std::atomic<int32_t> m_InUse[PlayableConnections::kClassCount] = {};
    AtomicStack* m_Free[PlayableConnections::kClassCount] = {};
};

// The one pool; made on first use.
PlayableConnectionsPool& GetPlayableConnectionsPool();
