/*
 * Keeps a two-way mapping between objects in files, named by file index and local identifier, and
 * the even instance IDs that stand for them at run time. One direction is a table per file,
 * created on demand and owned through m_Files; the other is a single table keyed by instance ID,
 * and insertions and removals must touch both. New IDs come from a counter that rises by two and
 * is not lowered here. For one file at a time, a preallocated block replaces the tables with
 * arithmetic until it is cleared. No lock is taken here, so callers have to serialize access.
 */
#include "Runtime/Serialization/Persistence/SerializedObjectRemapper.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <cinttypes>
#include <limits>

namespace
{
// The hash map claims two key values for itself, one marking empty buckets and one marking erased
// ones. An object may still carry either number as its identifier, so those two are kept outside
// the map.
constexpr int64_t kEmptyLocalIdentifier = std::numeric_limits<int64_t>::min();
constexpr int64_t kDeletedLocalIdentifier = kEmptyLocalIdentifier + 1;

// The slot kept aside for a reserved key, -1 for any other identifier.
int ReservedKeySlot(int64_t localIdentifier)
{
    return localIdentifier == kEmptyLocalIdentifier ? 0 : localIdentifier == kDeletedLocalIdentifier ? 1 : -1;
}
}

// An instance ID of 0 means unmapped, so both reserved slots start out vacant.
SerializedObjectRemapper::FileObjects::FileObjects() : reservedKeyInstanceIDs{0, 0}
{
    // Both markers must be set before the map is used: insertion needs the empty key and erasure
    // the deleted key.
    map.set_empty_key(kEmptyLocalIdentifier);
    map.set_deleted_key(kDeletedLocalIdentifier);
}

int32_t SerializedObjectRemapper::FileObjects::Find(int64_t localIdentifier) const
{
    const int slot = ReservedKeySlot(localIdentifier);
    if (slot >= 0)
        return reservedKeyInstanceIDs[slot];
    const auto found = map.find(localIdentifier);
    return found != map.end() ? found->second : 0;
}

// Inserting into the map leaves an existing entry unchanged, whereas a reserved slot is
// overwritten. GetInstanceID calls this only after Find has returned 0, so the difference does not
// show there.
void SerializedObjectRemapper::FileObjects::Insert(int64_t localIdentifier, int32_t instanceID)
{
    const int slot = ReservedKeySlot(localIdentifier);
    if (slot >= 0)
        reservedKeyInstanceIDs[slot] = instanceID;
    else
        map.insert(std::make_pair(localIdentifier, instanceID));
}

void SerializedObjectRemapper::FileObjects::Erase(int64_t localIdentifier)
{
    const int slot = ReservedKeySlot(localIdentifier);
    if (slot >= 0)
        reservedKeyInstanceIDs[slot] = 0;
    else
        map.erase(localIdentifier);
}

SerializedObjectRemapper::SerializedObjectRemapper()
    : m_InstanceIDToIdentifier(SerializedObjectIdentifier{-1, 0}),
      m_Files(MemoryLabel::Serialization),
      m_HighestInstanceID(0),
      m_PreallocatedBase(0),
      m_PreallocatedEnd(0),
      m_PreallocatedFileIndex(-1)
{
}

SerializedObjectRemapper::~SerializedObjectRemapper()
{
    for (FileObjects* objects : m_Files)
        KS_DELETE(objects, MemoryLabel::Serialization);
}

// Files are indexed directly, so gaps hold null: creating file 3 in an empty list appends four
// null slots and fills the last. Without create, the result is null for a file that has no table.
SerializedObjectRemapper::FileObjects* SerializedObjectRemapper::GetFileObjects(int32_t fileIndex, bool create)
{
    KS_ASSERT(fileIndex >= 0);
    const size_t index = static_cast<size_t>(fileIndex);
    if (index >= m_Files.size())
    {
        if (!create)
            return nullptr;
        while (m_Files.size() <= index)
            m_Files.push_back(nullptr);
    }
    if (m_Files[index] == nullptr && create)
        m_Files[index] = KS_NEW(FileObjects, MemoryLabel::Serialization)();
    return m_Files[index];
}

// Lookup that never grows the list. A negative index becomes a huge size_t, but the sign test
// comes before the value is used.
const SerializedObjectRemapper::FileObjects* SerializedObjectRemapper::FindFileObjects(int32_t fileIndex) const
{
    const size_t index = static_cast<size_t>(fileIndex);
    return fileIndex >= 0 && index < m_Files.size() ? m_Files[index] : nullptr;
}

int32_t SerializedObjectRemapper::GetPreallocatedInstanceID(int64_t localIdentifier) const
{
    // Only identifiers inside the block: any other would land on IDs of other objects.
    const int64_t span = (static_cast<int64_t>(m_PreallocatedEnd) - m_PreallocatedBase) / 2;
    if (localIdentifier < 0 || localIdentifier > span)
        return 0;
    // With a block from 102 to 112 the span is 5, so identifier 3 gives 102 + 2 * 3 = 108 and
    // identifier 6 gives 0.
    return static_cast<int32_t>(m_PreallocatedBase + 2 * localIdentifier);
}

int32_t SerializedObjectRemapper::FindInstanceID(const SerializedObjectIdentifier& identifier) const
{
    // This test has to precede the block test: with no block active, m_PreallocatedFileIndex is
    // also -1 and would match.
    if (identifier.fileIndex == -1)
        return 0;
    if (identifier.fileIndex == m_PreallocatedFileIndex)
        return GetPreallocatedInstanceID(identifier.localIdentifier);
    const FileObjects* objects = FindFileObjects(identifier.fileIndex);
    return objects != nullptr ? objects->Find(identifier.localIdentifier) : 0;
}

// Returns the existing ID or hands out the next one, so repeated calls for the same object agree.
// While a block covers the file, its tables are bypassed and nothing is recorded in them.
int32_t SerializedObjectRemapper::GetInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.fileIndex == -1)
        return 0;
    if (identifier.fileIndex == m_PreallocatedFileIndex)
        return GetPreallocatedInstanceID(identifier.localIdentifier);
    FileObjects& objects = *GetFileObjects(identifier.fileIndex, true);
    if (const int32_t mapped = objects.Find(identifier.localIdentifier); mapped != 0)
        return mapped;
    // Tested before the addition, so the counter can neither pass the limit nor overflow. On
    // failure no mapping is stored and the caller gets 0.
    if (m_HighestInstanceID > kHighestPossibleInstanceID - 2)
    {
        LogAtF(kLogModeFatalError, __FILE__, __LINE__,
               "No instance IDs are left for objects of files (the highest handed out is %d): the object %" PRId64
               " of file %d cannot be loaded.",
               m_HighestInstanceID, identifier.localIdentifier, identifier.fileIndex);
        return 0;
    }
    // The counter starts at 0 and is raised first, so the first ID is 2 and 0 stays free to mean
    // no object.
    m_HighestInstanceID += 2;
    objects.Insert(identifier.localIdentifier, m_HighestInstanceID);
    m_InstanceIDToIdentifier.Insert(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

bool SerializedObjectRemapper::GetIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    // Block IDs have no table entries, so they are turned back arithmetically, both ends included:
    // with base 102, ID 108 gives (108 - 102) / 2 = 3.
    if (m_PreallocatedFileIndex != -1 && instanceID >= m_PreallocatedBase && instanceID <= m_PreallocatedEnd)
    {
        identifier = SerializedObjectIdentifier{m_PreallocatedFileIndex, (instanceID - m_PreallocatedBase) / 2};
        return true;
    }
    const SerializedObjectIdentifier* found = m_InstanceIDToIdentifier.Find(instanceID);
    if (found == nullptr)
        return false;
    identifier = *found;
    return true;
}

void SerializedObjectRemapper::Remove(int32_t instanceID)
{
    const SerializedObjectIdentifier* found = m_InstanceIDToIdentifier.Find(instanceID);
    if (found == nullptr)
        return;
    // Copied because found points into the table, and the erase below would invalidate it.
    const SerializedObjectIdentifier identifier = *found;
    m_InstanceIDToIdentifier.Erase(instanceID);
    // The table must exist here, since an entry in one direction implies its counterpart in the
    // other.
    GetFileObjects(identifier.fileIndex, false)->Erase(identifier.localIdentifier);
    ReleaseIfEmpty(identifier.fileIndex);
}

// Same removal as Remove, started from the other side. Unmapped identifiers are ignored, including
// those known only through a block.
void SerializedObjectRemapper::RemoveIdentifier(const SerializedObjectIdentifier& identifier)
{
    if (identifier.fileIndex < 0)
        return;
    FileObjects* objects = GetFileObjects(identifier.fileIndex, false);
    const int32_t instanceID = objects != nullptr ? objects->Find(identifier.localIdentifier) : 0;
    if (instanceID == 0)
        return;
    objects->Erase(identifier.localIdentifier);
    m_InstanceIDToIdentifier.Erase(instanceID);
    ReleaseIfEmpty(identifier.fileIndex);
}

// The caller must have just erased from this file's table, because the slot is dereferenced
// unchecked. The reference lets the null reach m_Files, so a later GetFileObjects can build a new
// table.
void SerializedObjectRemapper::ReleaseIfEmpty(int32_t fileIndex)
{
    FileObjects*& objects = m_Files[static_cast<size_t>(fileIndex)];
    if (objects->map.empty() && objects->reservedKeyInstanceIDs[0] == 0 && objects->reservedKeyInstanceIDs[1] == 0)
    {
        KS_DELETE(objects, MemoryLabel::Serialization);
        objects = nullptr;
    }
}

void SerializedObjectRemapper::RemoveFile(int32_t fileIndex)
{
    if (fileIndex < 0)
        return;
    FileObjects* objects = GetFileObjects(fileIndex, false);
    if (objects == nullptr)
        return;
    for (const auto& entry : objects->map)
        m_InstanceIDToIdentifier.Erase(entry.second);
    // The reserved slots lie outside the map, so the loop above misses them and their reverse
    // entries would outlive the file.
    for (const int32_t instanceID : objects->reservedKeyInstanceIDs)
    {
        if (instanceID != 0)
            m_InstanceIDToIdentifier.Erase(instanceID);
    }
    KS_DELETE(objects, MemoryLabel::Serialization);
    // objects is a copy of the pointer, so the slot itself must be cleared or it would dangle.
    m_Files[static_cast<size_t>(fileIndex)] = nullptr;
}

// Appends to the caller's array without clearing it, ordered by local identifier because the hash
// map's own order is arbitrary. IDs of an active block are not listed.
void SerializedObjectRemapper::GetInstanceIDsOfFile(int32_t fileIndex, dynamic_array<int32_t>& instanceIDs) const
{
    const FileObjects* objects = FindFileObjects(fileIndex);
    if (objects == nullptr)
        return;
    struct Entry
    {
        int64_t localIdentifier;
        int32_t instanceID;
    };
    dynamic_array<Entry> entries(MemoryLabel::TempAlloc);
    entries.reserve(objects->map.size() + 2);
    for (int slot = 0; slot < 2; ++slot)
    {
        // The slot number is the offset from the empty key, which relies on the deleted key being
        // exactly one higher.
        if (objects->reservedKeyInstanceIDs[slot] != 0)
            entries.push_back(Entry{kEmptyLocalIdentifier + slot, objects->reservedKeyInstanceIDs[slot]});
    }
    for (const auto& entry : objects->map)
        entries.push_back(Entry{entry.first, entry.second});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.localIdentifier < b.localIdentifier; });
    for (const Entry& entry : entries)
        instanceIDs.push_back(entry.instanceID);
}

void SerializedObjectRemapper::Reserve(int32_t fileIndex, size_t count)
{
    // Returning on a zero count avoids creating a table that would hold nothing.
    if (fileIndex < 0 || count == 0)
        return;
    LocalIdentifierToInstanceID& map = GetFileObjects(fileIndex, true)->map;
    map.resize(map.size() + count);
}

// Makes later IDs start above the given floor and never lowers the counter. A floor of 7 or 8
// gives 8, so the next ID is 10.
void SerializedObjectRemapper::RaiseHighestInstanceID(int32_t floor)
{
    // IDs of file objects stay even: an odd floor counts as the even number above it.
    const int64_t even = std::min<int64_t>((static_cast<int64_t>(floor) + 1) & ~int64_t(1), kHighestPossibleInstanceID);
    if (m_HighestInstanceID < even)
        m_HighestInstanceID = static_cast<int32_t>(even);
}

// Claims consecutive even IDs for identifiers 0 to the largest. With the counter at 100 and a
// largest identifier of 5, the block runs from 102 to 112 and the counter moves to 112. A refusal
// changes no state, so the caller can fall back to mapping objects singly.
bool SerializedObjectRemapper::ReservePreallocatedBlock(int32_t fileIndex, int64_t largestLocalIdentifier)
{
    // Computed wide: a block that would pass the largest ID wraps into the IDs of other objects.
    const int64_t base = static_cast<int64_t>(m_HighestInstanceID) + 2;
    // The room left is halved instead of doubling the identifier, which could overflow 64 bits.
    // With a limit of 110 and a base of 102, identifiers up to 4 fit.
    if (largestLocalIdentifier < 0 || base > kHighestPossibleInstanceID ||
        largestLocalIdentifier > (kHighestPossibleInstanceID - base) / 2)
        return false;
    m_PreallocatedBase = static_cast<int32_t>(base);
    m_PreallocatedEnd = static_cast<int32_t>(base + 2 * largestLocalIdentifier);
    m_PreallocatedFileIndex = fileIndex;
    m_HighestInstanceID = m_PreallocatedEnd;
    return true;
}

// Ends the arithmetic mapping, after which the block's IDs no longer resolve to identifiers. The
// counter stays where it is, so objects still using those IDs do not clash with new ones.
void SerializedObjectRemapper::ClearPreallocatedBlock()
{
    m_PreallocatedBase = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFileIndex = -1;
}
