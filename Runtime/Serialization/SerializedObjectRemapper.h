#pragma once

#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Containers/PoolNodeAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <map>
#include <utility>

// A stored object named by the persistent manager's index of its file and its local identifier.
struct SerializedObjectIdentifier
{
    int32_t fileIndex;
    int64_t localIdentifier;

    bool operator==(const SerializedObjectIdentifier& other) const
    {
        return fileIndex == other.fileIndex && localIdentifier == other.localIdentifier;
    }
    bool operator<(const SerializedObjectIdentifier& other) const
    {
        return fileIndex != other.fileIndex ? fileIndex < other.fileIndex : localIdentifier < other.localIdentifier;
    }
};

// The two-way map between stored objects and the positive even instance IDs of file objects. A new
// stored object gets the highest ID handed out so far plus 2 (2 for the first). A file loaded as
// scene objects instead gets a block of IDs, base + 2 x local identifier, that is never stored in
// the maps. Not locked: the persistent manager's main lock guards it.
class SerializedObjectRemapper
{
public:
    // The largest ID a file object can have.
    static constexpr int32_t kHighestPossibleInstanceID = 2147483646;

    SerializedObjectRemapper();
    SerializedObjectRemapper(const SerializedObjectRemapper&) = delete;
    SerializedObjectRemapper& operator=(const SerializedObjectRemapper&) = delete;

    // 0 for file index -1. In the preallocated block's file: the block's ID of the identifier (0
    // for an identifier outside the block). Else the mapped ID, assigning the next one when new; 0,
    // with a fatal error logged, once the positive IDs are used up.
    int32_t GetInstanceID(const SerializedObjectIdentifier& identifier);
    // The ID of a mapped or preallocated identifier, 0 for any other; assigns nothing.
    int32_t FindInstanceID(const SerializedObjectIdentifier& identifier) const;
    // The block first, then the maps. False for an ID that names no stored object.
    bool GetIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier) const;

    void Remove(int32_t instanceID);
    void RemoveIdentifier(const SerializedObjectIdentifier& identifier);
    // Every mapping of the file.
    void RemoveFile(int32_t fileIndex);
    // Appends the mapped IDs of the file's objects, by ascending local identifier.
    void GetInstanceIDsOfFile(int32_t fileIndex, dynamic_array<int32_t>& instanceIDs) const;
    size_t GetMappedCount() const { return m_InstanceIDToIdentifier.size(); }

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    // The next ID handed out becomes at least floor + 2.
    void RaiseHighestInstanceID(int32_t floor);

    // Reserves the block base + 2 x [0, largestLocalIdentifier] after the highest ID handed out
    // and makes it the file's active block. False, reserving nothing, when the block would pass
    // the largest possible ID or the largest identifier is negative.
    bool ReservePreallocatedBlock(int32_t fileIndex, int64_t largestLocalIdentifier);
    bool HasPreallocatedBlock() const { return m_PreallocatedFileIndex != -1; }
    // The block's ID of an identifier of the block's file; 0 outside the block.
    int32_t GetPreallocatedInstanceID(int64_t localIdentifier) const;
    // The IDs handed out stay handed out; they are no longer bound to the file.
    void ClearPreallocatedBlock();
    int32_t GetPreallocatedBase() const { return m_PreallocatedBase; }
    int32_t GetPreallocatedEnd() const { return m_PreallocatedEnd; }

private:
    typedef std::map<SerializedObjectIdentifier, int32_t, std::less<SerializedObjectIdentifier>,
                     pool_node_allocator<std::pair<const SerializedObjectIdentifier, int32_t>>>
        IdentifierToInstanceID;
    typedef std::map<int32_t, SerializedObjectIdentifier, std::less<int32_t>,
                     pool_node_allocator<std::pair<const int32_t, SerializedObjectIdentifier>>>
        InstanceIDToIdentifier;

    // Every object loaded makes one node in each map: the nodes of both come from this pool.
    MemoryPool m_NodePool;
    IdentifierToInstanceID m_IdentifierToInstanceID;
    InstanceIDToIdentifier m_InstanceIDToIdentifier;
    int32_t m_HighestInstanceID;
    int32_t m_PreallocatedBase;
    int32_t m_PreallocatedEnd;
    int32_t m_PreallocatedFileIndex;
};
