#include "Runtime/FileSystems/Archive/ArchiveBlockCache.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/Compression/IDecompressor.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kNoBlock = 0xFFFFFFFF;
}

// How filling an entry went.
enum class ArchiveBlockCache::FillStatus
{
    kFilled = 0,
    // The stored bytes ended before the entry could be filled.
    kShort = 1,
    // No decoder for the kind, or the bytes did not decode.
    kFailed = -1,
    // The stored bytes could not be read.
    kUnreadable = -2,
};

struct ArchiveBlockCache::Entry
{
    uint32_t block = kNoBlock;
    // Where the window lies in the block's uncompressed bytes.
    uint32_t windowStart = 0;
    dynamic_array<uint8_t> window{MemoryLabel::File};
    // Readers using the entry; it is reused for another block only at 0.
    int references = 0;
    // Being filled; a streamed entry stays busy while its one reader reads.
    bool busy = false;
    uint64_t stamp = 0;
    // The decoder state of a streamed block, made by the decompressor of streamKind.
    void* streamState = nullptr;
    uint32_t streamKind = 0;
    // Stored bytes of the block read so far, and how many of those the decoder has taken.
    dynamic_array<uint8_t> input{MemoryLabel::File};
    uint32_t inputConsumed = 0;
    uint32_t inputRead = 0;
};

ArchiveBlockCache::ArchiveBlockCache(ArchiveStorageReader& reader)
    : m_Reader(reader),
      m_Entries(MemoryLabel::File),
      m_StampCounter(0)
{
}

ArchiveBlockCache::~ArchiveBlockCache()
{
    Clear();
}

void ArchiveBlockCache::Clear()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (Entry* entry : m_Entries)
        FreeEntry(entry);
    m_Entries.clear();
}

size_t ArchiveBlockCache::GetEntryCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Entries.size();
}

void ArchiveBlockCache::FreeEntry(Entry* entry)
{
    KS_ASSERT(entry->references == 0 && !entry->busy);
    if (entry->streamState != nullptr)
        m_Reader.GetDecompressor(entry->streamKind)->EndStream(entry->streamState);
    KS_DELETE(entry, MemoryLabel::File);
}

bool ArchiveBlockCache::ReadBlock(uint32_t block, uint64_t start, uint64_t length, uint8_t* destination,
                                  uint64_t& bytesRead)
{
    bytesRead = 0;
    const ArchiveStorageBlock& info = m_Reader.GetBlocks()[block];
    const bool streamed = info.IsStreamed();
    FillStatus status = FillStatus::kFilled;
    Entry* entry = nullptr;
    bool claimed = false;
    {
        // Looked up and, when missing, claimed under one lock: readers arriving together at a
        // block decoded whole then share one decode.
        std::unique_lock<std::mutex> lock(m_Lock);
        entry = FindCachedBlock(lock, block, static_cast<uint32_t>(start));
        if (entry == nullptr)
        {
            entry = ClaimEntry(block);
            claimed = true;
        }
    }
    // A whole block not in the cache is decoded where the caller wants it: keeping a copy would cost
    // a pass over its bytes that a reader of whole blocks never uses.
    if (claimed && !streamed && start == 0 && length == info.uncompressedSize)
    {
        status = DecodeWholeBlock(*entry, destination);
        DropClaimedEntry(*entry);
        bytesRead = status == FillStatus::kFilled ? length : 0;
        return status >= FillStatus::kFilled;
    }
    if (claimed)
        entry = FillClaimedEntry(entry, block, status);
    if (entry == nullptr)
        return status >= FillStatus::kFilled;

    uint64_t copied = 0;
    while (copied < length)
    {
        const uint64_t wanted = start + copied;
        const uint64_t windowEnd = entry->windowStart + entry->window.size();
        if (wanted >= entry->windowStart && wanted < windowEnd)
        {
            const uint64_t count = std::min(length - copied, windowEnd - wanted);
            memcpy(destination + copied, entry->window.data() + (wanted - entry->windowStart), count);
            copied += count;
            continue;
        }
        // A block decoded whole is all in its window; a stream that ran dry waits for more bytes.
        if (!streamed || status == FillStatus::kShort)
            break;
        status = DecompressNextWindow(*entry);
        if (status < FillStatus::kFilled)
            break;
    }
    ReleaseEntry(*entry);
    bytesRead = copied;
    return status >= FillStatus::kFilled;
}

ArchiveBlockCache::Entry* ArchiveBlockCache::FindCachedBlock(std::unique_lock<std::mutex>& lock, uint32_t block,
                                                             uint32_t start)
{
    for (Entry* entry : m_Entries)
    {
        if (entry->block != block)
            continue;
        if (!m_Reader.GetBlocks()[block].IsStreamed())
        {
            // Shared: wait for its filler, then use it unless that fill failed.
            ++entry->references;
            m_FillDone.wait(lock, [entry] { return !entry->busy; });
            if (entry->block != block)
            {
                --entry->references;
                return nullptr;
            }
            entry->stamp = ++m_StampCounter;
            return entry;
        }
        // Owned: usable when nobody holds it and the position is not behind its window.
        if (entry->busy || start < entry->windowStart || start > entry->windowStart + entry->window.size())
            continue;
        entry->busy = true;
        ++entry->references;
        entry->stamp = ++m_StampCounter;
        return entry;
    }
    return nullptr;
}

ArchiveBlockCache::Entry* ArchiveBlockCache::ClaimEntry(uint32_t block)
{
    Entry* entry = nullptr;
    // The idle entry released longest ago; the earlier one on equal stamps.
    for (Entry* candidate : m_Entries)
    {
        if (candidate->references == 0 && !candidate->busy && (entry == nullptr || candidate->stamp < entry->stamp))
            entry = candidate;
    }
    if (entry == nullptr)
    {
        entry = KS_NEW(Entry, MemoryLabel::File)();
        m_Entries.push_back(entry);
    }
    ResetEntry(*entry, block);
    entry->busy = true;
    entry->references = 1;
    return entry;
}

ArchiveBlockCache::Entry* ArchiveBlockCache::FillClaimedEntry(Entry* entry, uint32_t block, FillStatus& status)
{
    // Filled outside the lock: others wait on this entry only, and the file is read meanwhile.
    const bool streamed = m_Reader.GetBlocks()[block].IsStreamed();
    status = streamed ? DecompressNextWindow(*entry) : DecompressWholeBlock(*entry);
    const bool kept = status >= FillStatus::kFilled && (streamed || status == FillStatus::kFilled);
    if (!kept)
    {
        DropClaimedEntry(*entry);
        return nullptr;
    }
    if (!streamed)
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            entry->busy = false;
        }
        m_FillDone.notify_all();
    }
    return entry;
}

void ArchiveBlockCache::DropClaimedEntry(Entry& entry)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        ResetEntry(entry, kNoBlock);
        --entry.references;
        entry.busy = false;
    }
    // Readers waiting on the entry find it bound to no block and claim one of their own.
    m_FillDone.notify_all();
}

void ArchiveBlockCache::ReleaseEntry(Entry& entry)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    entry.stamp = ++m_StampCounter;
    --entry.references;
    if (m_Reader.GetBlocks()[entry.block].IsStreamed())
        entry.busy = false;
}

void ArchiveBlockCache::ResetEntry(Entry& entry, uint32_t block)
{
    const ArchiveStorageBlock* info = block != kNoBlock ? &m_Reader.GetBlocks()[block] : nullptr;
    const bool streamed = info != nullptr && info->IsStreamed() && info->GetCompressionKind() != kCompressionNone;
    const uint32_t kind = streamed ? info->GetCompressionKind() : kCompressionNone;
    if (entry.streamState != nullptr && kind != entry.streamKind)
    {
        m_Reader.GetDecompressor(entry.streamKind)->EndStream(entry.streamState);
        entry.streamState = nullptr;
    }
    entry.block = block;
    entry.windowStart = 0;
    entry.window.clear();
    if (streamed)
    {
        // Begins a state or makes the existing one ready; without one every window fails to decode.
        IDecompressor* decompressor = m_Reader.GetDecompressor(kind);
        if (decompressor != nullptr && decompressor->BeginStream(entry.streamState))
            entry.streamKind = kind;
    }
    entry.input.clear();
    entry.inputConsumed = 0;
    entry.inputRead = 0;
    entry.stamp = ++m_StampCounter;
}

ArchiveBlockCache::FillStatus ArchiveBlockCache::DecompressWholeBlock(Entry& entry)
{
    entry.window.clear();
    entry.window.resize_uninitialized(m_Reader.GetBlocks()[entry.block].uncompressedSize);
    entry.windowStart = 0;
    return DecodeWholeBlock(entry, entry.window.data());
}

ArchiveBlockCache::FillStatus ArchiveBlockCache::DecodeWholeBlock(Entry& entry, uint8_t* output)
{
    const ArchiveStorageBlock& block = m_Reader.GetBlocks()[entry.block];
    const uint64_t storedAt = m_Reader.m_CompressedOffsets[entry.block];
    IDecompressor* decompressor = m_Reader.GetDecompressor(block.GetCompressionKind());
    if (decompressor == nullptr)
        return FillStatus::kFailed;

    // Bytes that did not shrink were stored as they are, whatever the kind says.
    const bool asStored = block.uncompressedSize == block.compressedSize;
    uint8_t* stored = output;
    if (!asStored)
    {
        entry.input.clear();
        entry.input.resize_uninitialized(block.compressedSize);
        stored = entry.input.data();
    }
    uint64_t bytesRead = 0;
    if (!m_Reader.ReadStoredBytes(storedAt, block.compressedSize, stored, bytesRead))
        return FillStatus::kUnreadable;
    if (bytesRead < block.compressedSize)
        return FillStatus::kShort;
    if (asStored)
        return FillStatus::kFilled;

    uint32_t sourceSize = block.compressedSize;
    uint32_t made = block.uncompressedSize;
    if (!decompressor->Decompress(stored, sourceSize, output, made) || made != block.uncompressedSize)
        return FillStatus::kFailed;
    return FillStatus::kFilled;
}

bool ArchiveBlockCache::AppendStoredBytes(Entry& entry)
{
    const ArchiveStorageBlock& block = m_Reader.GetBlocks()[entry.block];
    const uint32_t held = static_cast<uint32_t>(entry.input.size()) - entry.inputConsumed;
    const uint32_t chunk = std::min(block.compressedSize - entry.inputRead, ArchiveStorageReader::kStreamWindowSize);
    memmove(entry.input.data(), entry.input.data() + entry.inputConsumed, held);
    entry.input.resize_uninitialized(held + chunk);
    uint64_t bytesRead = 0;
    if (!m_Reader.ReadStoredBytes(m_Reader.m_CompressedOffsets[entry.block] + entry.inputRead, chunk,
                                  entry.input.data() + held, bytesRead))
        bytesRead = 0;
    entry.input.resize_uninitialized(held + bytesRead);
    entry.inputConsumed = 0;
    entry.inputRead += static_cast<uint32_t>(bytesRead);
    return bytesRead > 0;
}

ArchiveBlockCache::FillStatus ArchiveBlockCache::DecompressNextWindow(Entry& entry)
{
    const ArchiveStorageBlock& block = m_Reader.GetBlocks()[entry.block];
    if (entry.streamState == nullptr)
        return FillStatus::kFailed;
    IDecompressor* decompressor = m_Reader.GetDecompressor(entry.streamKind);

    entry.windowStart += static_cast<uint32_t>(entry.window.size());
    const uint32_t length =
        std::min(block.uncompressedSize - entry.windowStart, ArchiveStorageReader::kStreamWindowSize);
    entry.window.clear();
    entry.window.resize_uninitialized(length);
    const bool lastWindow = entry.windowStart + length == block.uncompressedSize;

    FillStatus status = FillStatus::kFilled;
    uint32_t produced = 0;
    while (produced < length)
    {
        if (entry.inputConsumed == entry.input.size() && entry.inputRead < block.compressedSize)
        {
            const uint32_t chunk =
                std::min(block.compressedSize - entry.inputRead, ArchiveStorageReader::kStreamWindowSize);
            entry.input.clear();
            entry.input.resize_uninitialized(chunk);
            uint64_t bytesRead = 0;
            if (!m_Reader.ReadStoredBytes(m_Reader.m_CompressedOffsets[entry.block] + entry.inputRead, chunk,
                                          entry.input.data(), bytesRead))
            {
                entry.input.clear();
                status = FillStatus::kUnreadable;
                break;
            }
            entry.input.resize_uninitialized(bytesRead);
            entry.inputConsumed = 0;
            entry.inputRead += static_cast<uint32_t>(bytesRead);
        }
        const uint32_t available = static_cast<uint32_t>(entry.input.size()) - entry.inputConsumed;
        const bool allStoredBytesRead = entry.inputRead == block.compressedSize;
        // Nothing in hand while stored bytes remain: they have not arrived yet.
        if (available == 0 && !allStoredBytesRead)
        {
            status = FillStatus::kShort;
            break;
        }
        uint32_t taken = available;
        uint32_t made = length - produced;
        const uint8_t* source = available != 0 ? entry.input.data() + entry.inputConsumed : nullptr;
        if (!decompressor->DecompressStream(entry.streamState, source, taken, entry.window.data() + produced, made,
                                            allStoredBytesRead && lastWindow))
        {
            status = FillStatus::kFailed;
            break;
        }
        // With every stored byte taken, a decoder that makes nothing more has reached the stream's end.
        // Otherwise it waits for more bytes than it holds (the property bytes of a stream): the
        // next ones that have arrived join what it has not taken.
        if (taken == 0 && made == 0)
        {
            if (!allStoredBytesRead && AppendStoredBytes(entry))
                continue;
            status = FillStatus::kShort;
            break;
        }
        entry.inputConsumed += taken;
        produced += made;
    }
    entry.window.resize_uninitialized(produced);
    return status;
}
