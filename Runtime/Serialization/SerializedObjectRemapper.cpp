#include "Runtime/Serialization/SerializedObjectRemapper.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cinttypes>
#include <limits>

namespace
{
// Room for a tree node of either map (node links and colour, then the 24-byte pair), a multiple of
// the pool's alignment.
constexpr int kNodeBlockSize = 64;
constexpr int kNodeChunkSize = 64 * 1024;
}

SerializedObjectRemapper::SerializedObjectRemapper()
    : m_NodePool(false, "SerializedObjectRemapper nodes", kNodeBlockSize, kNodeChunkSize, MemoryLabel::Serialization),
      m_IdentifierToInstanceID(std::less<SerializedObjectIdentifier>(),
                               IdentifierToInstanceID::allocator_type(m_NodePool)),
      m_InstanceIDToIdentifier(std::less<int32_t>(), InstanceIDToIdentifier::allocator_type(m_NodePool)),
      m_HighestInstanceID(0),
      m_PreallocatedBase(0),
      m_PreallocatedEnd(0),
      m_PreallocatedFileIndex(-1)
{
}

int32_t SerializedObjectRemapper::GetPreallocatedInstanceID(int64_t localIdentifier) const
{
    // Only identifiers inside the block: any other would land on IDs of other objects.
    const int64_t span = (static_cast<int64_t>(m_PreallocatedEnd) - m_PreallocatedBase) / 2;
    if (localIdentifier < 0 || localIdentifier > span)
        return 0;
    return static_cast<int32_t>(m_PreallocatedBase + 2 * localIdentifier);
}

int32_t SerializedObjectRemapper::FindInstanceID(const SerializedObjectIdentifier& identifier) const
{
    if (identifier.fileIndex == -1)
        return 0;
    if (identifier.fileIndex == m_PreallocatedFileIndex)
        return GetPreallocatedInstanceID(identifier.localIdentifier);
    const auto found = m_IdentifierToInstanceID.find(identifier);
    return found != m_IdentifierToInstanceID.end() ? found->second : 0;
}

int32_t SerializedObjectRemapper::GetInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.fileIndex == -1)
        return 0;
    if (identifier.fileIndex == m_PreallocatedFileIndex)
        return GetPreallocatedInstanceID(identifier.localIdentifier);
    // A file's objects are mostly mapped in ascending order: an identifier past the last one
    // needs no search, and goes in at the end.
    const bool pastLast = m_IdentifierToInstanceID.empty() || m_IdentifierToInstanceID.rbegin()->first < identifier;
    const auto found = pastLast ? m_IdentifierToInstanceID.end() : m_IdentifierToInstanceID.lower_bound(identifier);
    if (found != m_IdentifierToInstanceID.end() && found->first == identifier)
        return found->second;
    if (m_HighestInstanceID > kHighestPossibleInstanceID - 2)
    {
        LogAtF(kLogModeFatalError, __FILE__, __LINE__,
               "No instance IDs are left for objects of files (the highest handed out is %d): the object %" PRId64
               " of file %d cannot be loaded.",
               m_HighestInstanceID, identifier.localIdentifier, identifier.fileIndex);
        return 0;
    }
    m_HighestInstanceID += 2;
    m_IdentifierToInstanceID.emplace_hint(found, identifier, m_HighestInstanceID);
    // Every mapped ID is at most the highest handed out, so the new one is the last.
    m_InstanceIDToIdentifier.emplace_hint(m_InstanceIDToIdentifier.end(), m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

bool SerializedObjectRemapper::GetIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    if (m_PreallocatedFileIndex != -1 && instanceID >= m_PreallocatedBase && instanceID <= m_PreallocatedEnd)
    {
        identifier = SerializedObjectIdentifier{m_PreallocatedFileIndex, (instanceID - m_PreallocatedBase) / 2};
        return true;
    }
    const auto found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
        return false;
    identifier = found->second;
    return true;
}

void SerializedObjectRemapper::Remove(int32_t instanceID)
{
    const auto found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
        return;
    m_IdentifierToInstanceID.erase(found->second);
    m_InstanceIDToIdentifier.erase(found);
}

void SerializedObjectRemapper::RemoveIdentifier(const SerializedObjectIdentifier& identifier)
{
    const auto found = m_IdentifierToInstanceID.find(identifier);
    if (found == m_IdentifierToInstanceID.end())
        return;
    m_InstanceIDToIdentifier.erase(found->second);
    m_IdentifierToInstanceID.erase(found);
}

void SerializedObjectRemapper::RemoveFile(int32_t fileIndex)
{
    const auto first = m_IdentifierToInstanceID.lower_bound({fileIndex, std::numeric_limits<int64_t>::min()});
    auto last = first;
    for (; last != m_IdentifierToInstanceID.end() && last->first.fileIndex == fileIndex; ++last)
        m_InstanceIDToIdentifier.erase(last->second);
    m_IdentifierToInstanceID.erase(first, last);
}

void SerializedObjectRemapper::GetInstanceIDsOfFile(int32_t fileIndex, dynamic_array<int32_t>& instanceIDs) const
{
    for (auto entry = m_IdentifierToInstanceID.lower_bound({fileIndex, std::numeric_limits<int64_t>::min()});
         entry != m_IdentifierToInstanceID.end() && entry->first.fileIndex == fileIndex; ++entry)
        instanceIDs.push_back(entry->second);
}

void SerializedObjectRemapper::RaiseHighestInstanceID(int32_t floor)
{
    if (m_HighestInstanceID < floor)
        m_HighestInstanceID = floor;
}

bool SerializedObjectRemapper::ReservePreallocatedBlock(int32_t fileIndex, int64_t largestLocalIdentifier)
{
    // Computed wide: a block that would pass the largest ID wraps into the IDs of other objects.
    const int64_t base = static_cast<int64_t>(m_HighestInstanceID) + 2;
    if (largestLocalIdentifier < 0 || base > kHighestPossibleInstanceID ||
        largestLocalIdentifier > (kHighestPossibleInstanceID - base) / 2)
        return false;
    m_PreallocatedBase = static_cast<int32_t>(base);
    m_PreallocatedEnd = static_cast<int32_t>(base + 2 * largestLocalIdentifier);
    m_PreallocatedFileIndex = fileIndex;
    m_HighestInstanceID = m_PreallocatedEnd;
    return true;
}

void SerializedObjectRemapper::ClearPreallocatedBlock()
{
    m_PreallocatedBase = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFileIndex = -1;
}
