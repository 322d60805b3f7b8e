#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

struct NetworkViewID;

// Hands out allocated view IDs in batches: the server records which player owns each batch, a
// client records the batches it was given.
class NetworkViewIDAllocator
{
public:
    // A new allocator: batches of 50, at least 100 IDs per client, the server is player 0 and
    // this peer has no player index yet.
    NetworkViewIDAllocator() { Reset(50, 100, 0, -1); }

    void Reset(int32_t batchSize, int32_t minimumViewIDs, int32_t serverPlayer, int32_t ownPlayer);
    // The new batch's number.
    int32_t AssignBatch(int32_t player);
    // False, adding nothing, for a batch whose IDs would not fit 32 bits.
    bool AddOwnBatch(int32_t batch);
    int32_t GetBatchSize() const { return m_BatchSize; }
    // A batch this peer asked the server for has arrived.
    void LowerOutstandingBatchRequests() { --m_OutstandingBatchRequests; }
    int32_t GetOutstandingBatchRequests() const { return m_OutstandingBatchRequests; }
    // A scene ID belongs to the server. An allocated ID belongs to its batch's owner on the
    // server (-1 for an unknown batch), and on a client to this peer when the batch is one of its
    // own, else to the server.
    int32_t FindOwner(const NetworkViewID& viewID) const;

private:
    struct FreeRange
    {
        int32_t first;
        int32_t count;
    };

    dynamic_array<int32_t> m_BatchOwners{MemoryLabel::Network};
    dynamic_array<int32_t> m_OwnBatches{MemoryLabel::Network};
    dynamic_array<FreeRange> m_FreeRanges{MemoryLabel::Network};
    int32_t m_BatchSize = 0;
    int32_t m_MinimumViewIDs = 0;
    int32_t m_OutstandingBatchRequests = 0;
    int32_t m_OwnPlayer = -1;
    int32_t m_ServerPlayer = 0;
};
