#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/Persistence/InstanceIDPages.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <functional>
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
//
// Mapping and removing one object costs the same at a million mapped objects as at a hundred: IDs
// lead to identifiers through pages of consecutive IDs (filled in order, as IDs are handed out),
// identifiers to IDs through a hash map per file, which a file's removal drops whole.
class SerializedObjectRemapper
{
public:
    // The largest ID a file object can have.
    static constexpr int32_t kHighestPossibleInstanceID = 2147483646;

    SerializedObjectRemapper();
    ~SerializedObjectRemapper();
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
    // Room for count more objects of the file, so that mapping them never grows the maps step by step.
    void Reserve(int32_t fileIndex, size_t count);

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    // The next ID handed out becomes at least floor + 2 (and stays even).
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
    // Local identifiers come from files: mixed, so that no pattern of them degrades the probing.
    struct LocalIdentifierHash
    {
        size_t operator()(int64_t localIdentifier) const
        {
            uint64_t x = static_cast<uint64_t>(localIdentifier);
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
            return static_cast<size_t>(x ^ (x >> 31));
        }
    };
    typedef google::dense_hash_map<int64_t, int32_t, LocalIdentifierHash, std::equal_to<int64_t>,
                                   stl_allocator<std::pair<const int64_t, int32_t>, MemoryLabel::Serialization>>
        LocalIdentifierToInstanceID;

    // One file's objects. The two lowest local identifiers are the map's reserved keys: a file that
    // uses them has their IDs kept aside (0 while unmapped).
    struct FileObjects
    {
        FileObjects();
        // The mapped ID, 0 for none.
        int32_t Find(int64_t localIdentifier) const;
        void Insert(int64_t localIdentifier, int32_t instanceID);
        void Erase(int64_t localIdentifier);

        LocalIdentifierToInstanceID map;
        int32_t reservedKeyInstanceIDs[2];
    };

    // The file's objects; null when it has none mapped and create is false.
    FileObjects* GetFileObjects(int32_t fileIndex, bool create);
    const FileObjects* FindFileObjects(int32_t fileIndex) const;
    // Frees the file's map once its last object is removed: a hash map keeps its size through
    // removals, so unloaded objects would keep their room.
    void ReleaseIfEmpty(int32_t fileIndex);

    // By instance ID; empty slots hold file index -1.
    InstanceIDPages<SerializedObjectIdentifier> m_InstanceIDToIdentifier;
    // By file index.
    dynamic_array<FileObjects*> m_Files;
    int32_t m_HighestInstanceID;
    int32_t m_PreallocatedBase;
    int32_t m_PreallocatedEnd;
    int32_t m_PreallocatedFileIndex;
};
