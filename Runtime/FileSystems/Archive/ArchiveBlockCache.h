#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

class ArchiveStorageReader;

// The decoded compressed blocks of one archive reader. A block decoded whole sits in one entry that
// every reader of the block shares: the first fills it and the others wait for that fill instead of
// decoding again. A streamed block is decoded forward, window by window, in an entry that one reader
// owns while it reads; a reader wanting bytes before the window starts a fresh entry at the block
// start. The cache grows to the number of entries in use at the same time; an idle entry is reused
// for another block, least recently released first. A read of a whole block that no entry holds
// decodes into the caller's buffer and keeps no copy.
class ArchiveBlockCache
{
public:
    explicit ArchiveBlockCache(ArchiveStorageReader& reader);
    ~ArchiveBlockCache();
    ArchiveBlockCache(const ArchiveBlockCache&) = delete;
    ArchiveBlockCache& operator=(const ArchiveBlockCache&) = delete;

    // Copies length bytes of a compressed block from the position start of its uncompressed
    // bytes. Fewer bytes come when the stored bytes end early (a download still arriving); false
    // when they cannot be read or do not decode.
    bool ReadBlock(uint32_t block, uint64_t start, uint64_t length, uint8_t* destination, uint64_t& bytesRead);
    // Frees every entry; no read may be in progress.
    void Clear();
    size_t GetEntryCount();

private:
    struct Entry;
    enum class FillStatus;

    // An entry holding the block's bytes at start, taken for the caller; null when none does.
    // Called with the cache lock held; it may wait on it for the entry's filler.
    Entry* FindCachedBlock(std::unique_lock<std::mutex>& lock, uint32_t block, uint32_t start);
    // An idle or new entry bound to the block, busy and taken for the caller. Cache lock held.
    Entry* ClaimEntry(uint32_t block);
    // Fills a claimed entry with the block's first bytes outside the lock; the entry, or null when
    // the fill failed or, for a block decoded whole, came up short.
    Entry* FillClaimedEntry(Entry* entry, uint32_t block, FillStatus& status);
    void ReleaseEntry(Entry& entry);
    // Unbinds a claimed entry that keeps nothing and frees it for reuse; its waiters look again.
    void DropClaimedEntry(Entry& entry);
    // Binds the entry to the block (or to none), ending or beginning its stream state. Cache lock held.
    void ResetEntry(Entry& entry, uint32_t block);
    // Decodes the entry's block whole into its window.
    FillStatus DecompressWholeBlock(Entry& entry);
    // Decodes the entry's block whole into output (the block's uncompressed size), with the entry's
    // input buffer holding the stored bytes.
    FillStatus DecodeWholeBlock(Entry& entry, uint8_t* output);
    FillStatus DecompressNextWindow(Entry& entry);
    // Reads the next stored bytes that have arrived behind those the decoder has not taken; false
    // when none have.
    bool AppendStoredBytes(Entry& entry);
    void FreeEntry(Entry* entry);

    ArchiveStorageReader& m_Reader;
    // Guards the entry array, every entry's binding, reference count, busy flag and stamp.
    std::mutex m_Lock;
    // Signalled when an entry stops being filled.
    std::condition_variable m_FillDone;
    dynamic_array<Entry*> m_Entries;
    uint64_t m_StampCounter;
};
