#include "Runtime/Networking/NetworkViewIDAllocator.h"

#include "Runtime/Networking/NetworkViewID.h"

#include <algorithm>
#include <cstdint>

void NetworkViewIDAllocator::Reset(int32_t batchSize, int32_t minimumViewIDs, int32_t serverPlayer, int32_t ownPlayer)
{
    m_BatchSize = batchSize;
    m_MinimumViewIDs = minimumViewIDs;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_OutstandingBatchRequests = 0;
}

int32_t NetworkViewIDAllocator::AssignBatch(int32_t player)
{
    m_BatchOwners.push_back(player);
    return static_cast<int32_t>(m_BatchOwners.size() - 1);
}

bool NetworkViewIDAllocator::AddOwnBatch(int32_t batch)
{
    // Batch numbers come from the wire: a range whose first ID does not fit is refused.
    if (batch < 0 || (m_BatchSize > 0 && batch > INT32_MAX / m_BatchSize))
        return false;
    m_OwnBatches.push_back(batch);
    m_FreeRanges.push_back({batch * m_BatchSize, m_BatchSize});
    return true;
}

int32_t NetworkViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.IsSceneID())
        return m_ServerPlayer;
    const uint32_t batch = m_BatchSize > 0 ? viewID.id / static_cast<uint32_t>(m_BatchSize) : 0;
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    const bool own =
        std::find(m_OwnBatches.begin(), m_OwnBatches.end(), static_cast<int32_t>(batch)) != m_OwnBatches.end();
    return own ? m_OwnPlayer : m_ServerPlayer;
}
