#include "Runtime/CoreServices/Memory/TLSF.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// Block sizes are multiples of 8. Each first-level class (a power of two) is split into 32
// second-level lists; sizes below 256 map to first level 0 with one list per 8 bytes.
constexpr int kAlignSizeLog2 = 3;
constexpr size_t kAlignSize = size_t(1) << kAlignSizeLog2;
constexpr int kSecondLevelLog2 = 5;
constexpr int kSecondLevelCount = 1 << kSecondLevelLog2;
constexpr int kFirstLevelShift = kSecondLevelLog2 + kAlignSizeLog2;
constexpr int kFirstLevelMax = 32;
constexpr int kFirstLevelCount = kFirstLevelMax - kFirstLevelShift + 1;
constexpr size_t kSmallBlockSize = size_t(1) << kFirstLevelShift;

// A block header. The previous-block link is only meaningful while the previous block is free:
// it lies in the last 8 bytes of that block's payload. A free block uses the first 16 bytes of
// its own payload for its free-list links.
struct BlockHeader
{
    BlockHeader* previousPhysical;
    size_t size; // bit 0: this block is free; bit 1: the previous block is free
    BlockHeader* nextFree;
    BlockHeader* previousFree;
};

constexpr size_t kFreeBit = 1;
constexpr size_t kPreviousFreeBit = 2;
constexpr size_t kFlagBits = kFreeBit | kPreviousFreeBit;
// The size word is the only overhead of a used block.
constexpr size_t kBlockOverhead = sizeof(size_t);
// The payload starts right after the size word.
constexpr size_t kPayloadOffset = offsetof(BlockHeader, size) + sizeof(size_t);
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
constexpr size_t kBlockSizeMax = size_t(1) << kFirstLevelMax;
// A block is split when the rest can hold a whole free header.
constexpr size_t kSplitMargin = sizeof(BlockHeader);

struct Control
{
    // Terminates every free list, so unlinking needs no null checks.
    BlockHeader nullBlock;
    uint32_t firstLevelBitmap;
    uint32_t secondLevelBitmap[kFirstLevelCount];
    BlockHeader* heads[kFirstLevelCount][kSecondLevelCount];
};

static_assert(sizeof(BlockHeader) == 32, "block header layout");
static_assert(kPayloadOffset == 16 && kBlockSizeMin == 24, "block header layout");
static_assert(sizeof(Control) == kTlsfControlSize, "control structure layout");
static_assert(kTlsfMinimumBytes == 6576, "smallest pool");

// Index of the highest set bit (value > 0).
inline int HighestBit(size_t value)
{
    return 63 - __builtin_clzll(value);
}

inline int LowestBit(uint32_t value)
{
    return __builtin_ctz(value);
}

inline size_t AlignSizeUp(size_t value, size_t alignment)
{
    if ((alignment & (alignment - 1)) == 0)
        return (value + alignment - 1) & ~(alignment - 1);
    return (value + alignment - 1) / alignment * alignment;
}

inline size_t AlignDown(size_t value, size_t alignment)
{
    return value - value % alignment;
}

inline size_t SizeOf(const BlockHeader* block)
{
    return block->size & ~kFlagBits;
}

inline void SetSize(BlockHeader* block, size_t size)
{
    block->size = size | (block->size & kFlagBits);
}

inline bool IsFree(const BlockHeader* block)
{
    return (block->size & kFreeBit) != 0;
}

inline bool IsPreviousFree(const BlockHeader* block)
{
    return (block->size & kPreviousFreeBit) != 0;
}

inline BlockHeader* FromPayload(const void* pointer)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<uintptr_t>(pointer) - kPayloadOffset);
}

inline void* ToPayload(const BlockHeader* block)
{
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(block) + kPayloadOffset);
}

inline BlockHeader* AtAddress(uintptr_t address)
{
    return reinterpret_cast<BlockHeader*>(address);
}

// The physically next block starts where this block's payload ends, minus the link it holds.
inline BlockHeader* NextPhysical(const BlockHeader* block)
{
    return AtAddress(reinterpret_cast<uintptr_t>(ToPayload(block)) + SizeOf(block) - kBlockOverhead);
}

inline BlockHeader* LinkNext(BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    next->previousPhysical = block;
    return next;
}

inline void MarkFree(BlockHeader* block)
{
    BlockHeader* next = LinkNext(block);
    next->size |= kPreviousFreeBit;
    block->size |= kFreeBit;
}

inline void MarkUsed(BlockHeader* block)
{
    NextPhysical(block)->size &= ~kPreviousFreeBit;
    block->size &= ~kFreeBit;
}

// A request in bytes becomes a block size: aligned, at least the minimum; 0 when too large.
inline size_t AdjustRequest(size_t size, size_t alignment)
{
    if (size == 0 || size > kBlockSizeMax)
        return 0;
    const size_t aligned = AlignSizeUp(size, alignment);
    if (aligned >= kBlockSizeMax)
        return 0;
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

// The list a block of this size belongs to.
inline void MapInsert(size_t size, int& firstLevel, int& secondLevel)
{
    if (size < kSmallBlockSize)
    {
        firstLevel = 0;
        secondLevel = static_cast<int>(size / kAlignSize);
        return;
    }
    const int highest = HighestBit(size);
    secondLevel = static_cast<int>(size >> (highest - kSecondLevelLog2)) ^ kSecondLevelCount;
    firstLevel = highest - (kFirstLevelShift - 1);
}

// The first list whose every block fits the request: the size is rounded up to the next list.
inline void MapSearch(size_t size, int& firstLevel, int& secondLevel)
{
    if (size >= (size_t(1) << kSecondLevelLog2))
        size += (size_t(1) << (HighestBit(size) - kSecondLevelLog2)) - 1;
    MapInsert(size, firstLevel, secondLevel);
}

BlockHeader* FindSuitable(Control* control, int& firstLevel, int& secondLevel)
{
    uint32_t secondMap = control->secondLevelBitmap[firstLevel] & (~0u << secondLevel);
    if (secondMap == 0)
    {
        const uint32_t firstMap = control->firstLevelBitmap & (~0u << (firstLevel + 1));
        if (firstMap == 0)
            return nullptr;
        firstLevel = LowestBit(firstMap);
        secondMap = control->secondLevelBitmap[firstLevel];
    }
    secondLevel = LowestBit(secondMap);
    return control->heads[firstLevel][secondLevel];
}

void RemoveFree(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* previous = block->previousFree;
    BlockHeader* next = block->nextFree;
    next->previousFree = previous;
    previous->nextFree = next;
    if (control->heads[firstLevel][secondLevel] != block)
        return;
    control->heads[firstLevel][secondLevel] = next;
    if (next != &control->nullBlock)
        return;
    control->secondLevelBitmap[firstLevel] &= ~(1u << secondLevel);
    if (control->secondLevelBitmap[firstLevel] == 0)
        control->firstLevelBitmap &= ~(1u << firstLevel);
}

void InsertFree(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* current = control->heads[firstLevel][secondLevel];
    block->nextFree = current;
    block->previousFree = &control->nullBlock;
    current->previousFree = block;
    control->heads[firstLevel][secondLevel] = block;
    control->firstLevelBitmap |= 1u << firstLevel;
    control->secondLevelBitmap[firstLevel] |= 1u << secondLevel;
}

void RemoveFree(Control* control, BlockHeader* block)
{
    int firstLevel, secondLevel;
    MapInsert(SizeOf(block), firstLevel, secondLevel);
    RemoveFree(control, block, firstLevel, secondLevel);
}

void InsertFree(Control* control, BlockHeader* block)
{
    int firstLevel, secondLevel;
    MapInsert(SizeOf(block), firstLevel, secondLevel);
    InsertFree(control, block, firstLevel, secondLevel);
}

inline bool CanSplit(const BlockHeader* block, size_t size)
{
    return SizeOf(block) >= kSplitMargin + size;
}

// Cuts the block at size; the rest becomes a free block, returned.
BlockHeader* Split(BlockHeader* block, size_t size)
{
    BlockHeader* rest = AtAddress(reinterpret_cast<uintptr_t>(ToPayload(block)) + size - kBlockOverhead);
    const size_t restSize = SizeOf(block) - (size + kBlockOverhead);
    rest->size = restSize; // flags cleared
    SetSize(block, size);
    MarkFree(rest);
    return rest;
}

// Joins block into previous (both physically adjacent, previous first).
BlockHeader* Absorb(BlockHeader* previous, BlockHeader* block)
{
    previous->size += SizeOf(block) + kBlockOverhead;
    LinkNext(previous);
    return previous;
}

BlockHeader* MergePrevious(Control* control, BlockHeader* block)
{
    if (!IsPreviousFree(block))
        return block;
    BlockHeader* previous = block->previousPhysical;
    RemoveFree(control, previous);
    return Absorb(previous, block);
}

BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    if (!IsFree(next))
        return block;
    RemoveFree(control, next);
    return Absorb(block, next);
}

// Gives the surplus of a free block beyond size back to the free lists.
void TrimFree(Control* control, BlockHeader* block, size_t size)
{
    if (!CanSplit(block, size))
        return;
    BlockHeader* rest = Split(block, size);
    LinkNext(block);
    rest->size |= kPreviousFreeBit;
    InsertFree(control, rest);
}

// The same for a used block; the surplus merges with a free neighbour after it.
void TrimUsed(Control* control, BlockHeader* block, size_t size)
{
    if (!CanSplit(block, size))
        return;
    BlockHeader* rest = Split(block, size);
    rest->size &= ~kPreviousFreeBit;
    rest = MergeNext(control, rest);
    InsertFree(control, rest);
}

// Splits off the first size bytes of a free block as a free block; returns the rest.
BlockHeader* TrimFreeLeading(Control* control, BlockHeader* block, size_t size)
{
    if (!CanSplit(block, size))
        return block;
    BlockHeader* rest = Split(block, size - kBlockOverhead);
    rest->size |= kPreviousFreeBit;
    LinkNext(block);
    InsertFree(control, block);
    return rest;
}

BlockHeader* LocateFree(Control* control, size_t size)
{
    if (size == 0)
        return nullptr;
    int firstLevel, secondLevel;
    MapSearch(size, firstLevel, secondLevel);
    if (firstLevel >= kFirstLevelCount)
        return nullptr;
    BlockHeader* block = FindSuitable(control, firstLevel, secondLevel);
    if (block != nullptr)
        RemoveFree(control, block, firstLevel, secondLevel);
    return block;
}

void* PrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    TrimFree(control, block, size);
    MarkUsed(block);
    return ToPayload(block);
}

// The pool laid out by tlsf_create_with_pool over a block of this many bytes.
struct PoolRange
{
    uintptr_t first;    // header of the first block
    uintptr_t sentinel; // header of the closing zero-size block
    size_t usable;
};

bool GetPoolRange(const void* tlsf, size_t bytes, PoolRange& range)
{
    if (tlsf == nullptr || bytes < kTlsfMinimumBytes)
        return false;
    const uintptr_t poolStart = reinterpret_cast<uintptr_t>(tlsf) + kTlsfControlSize;
    range.usable = AlignDown(bytes - kTlsfControlSize - kTlsfPoolOverhead, kAlignSize);
    if (range.usable < kBlockSizeMin || range.usable > kBlockSizeMax)
        return false;
    range.first = poolStart - kBlockOverhead;
    range.sentinel = poolStart + range.usable;
    return true;
}

// An address where a free block of the pool can start, so that reading its whole header (and
// the link to it in the next header) stays in the pool.
inline bool IsFreeBlockAddress(const PoolRange& range, uintptr_t address)
{
    return address >= range.first && address + sizeof(BlockHeader) <= range.sentinel &&
           (address - range.first) % kAlignSize == 0;
}

void PrintBlock(void* pointer, size_t size, bool used, void*)
{
    printf("\t%p %s size: %x (%p)\n", pointer, used ? "used" : "free", static_cast<unsigned>(size),
           static_cast<void*>(FromPayload(pointer)));
}
}

tlsf_t tlsf_create_with_pool(void* memory, size_t bytes)
{
    PoolRange range;
    if (memory == nullptr || reinterpret_cast<uintptr_t>(memory) % alignof(Control) != 0)
        return nullptr;
    if (bytes < kTlsfMinimumBytes)
    {
        printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kTlsfMinimumBytes));
        return nullptr;
    }
    if (!GetPoolRange(memory, bytes, range))
    {
        printf("tlsf_create: Pool size must be at most %llu bytes.\n",
               static_cast<unsigned long long>(kBlockSizeMax + kTlsfControlSize + kTlsfPoolOverhead));
        return nullptr;
    }

    Control* control = static_cast<Control*>(memory);
    control->nullBlock.previousPhysical = nullptr;
    control->nullBlock.size = 0;
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.previousFree = &control->nullBlock;
    control->firstLevelBitmap = 0;
    for (int i = 0; i < kFirstLevelCount; ++i)
    {
        control->secondLevelBitmap[i] = 0;
        for (int j = 0; j < kSecondLevelCount; ++j)
            control->heads[i][j] = &control->nullBlock;
    }

    // One free block over the whole pool, its header's first word just before the pool.
    BlockHeader* block = AtAddress(range.first);
    block->size = range.usable | kFreeBit;
    InsertFree(control, block);
    // The closing block: size 0, used, after a free block.
    BlockHeader* last = LinkNext(block);
    last->size = kPreviousFreeBit;
    return control;
}

void tlsf_destroy(tlsf_t) {}

void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    const size_t adjusted = AdjustRequest(size, kAlignSize);
    if (adjusted == 0)
        return nullptr;
    if (alignment <= kAlignSize)
        return PrepareUsed(control, LocateFree(control, adjusted), adjusted);

    // Room for the block, the alignment and a leading gap that can stand as a free block.
    const size_t gapMinimum = sizeof(BlockHeader);
    if (alignment >= kBlockSizeMax || adjusted > kBlockSizeMax - alignment - gapMinimum)
        return nullptr;
    const size_t searchSize = AdjustRequest(adjusted + alignment + gapMinimum, alignment);
    BlockHeader* block = LocateFree(control, searchSize);
    if (block == nullptr)
        return nullptr;

    const uintptr_t payload = reinterpret_cast<uintptr_t>(ToPayload(block));
    uintptr_t aligned = AlignSizeUp(payload, alignment);
    size_t gap = aligned - payload;
    if (gap != 0 && gap < gapMinimum)
    {
        // Too small a gap cannot become a free block: move on by at least the rest of it.
        const size_t missing = gapMinimum - gap;
        aligned = AlignSizeUp(aligned + (missing > alignment ? missing : alignment), alignment);
        gap = aligned - payload;
    }
    if (gap != 0)
        block = TrimFreeLeading(control, block, gap);
    return PrepareUsed(control, block, adjusted);
}

void tlsf_free(tlsf_t tlsf, void* pointer)
{
    if (pointer == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = FromPayload(pointer);
    MarkFree(block);
    block = MergePrevious(control, block);
    block = MergeNext(control, block);
    InsertFree(control, block);
}

void* tlsf_realloc_aligned(tlsf_t tlsf, void* pointer, size_t alignment, size_t size)
{
    if (pointer == nullptr)
        return tlsf_memalign(tlsf, alignment, size);
    if (size == 0)
    {
        tlsf_free(tlsf, pointer);
        return nullptr;
    }
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = FromPayload(pointer);
    const BlockHeader* next = NextPhysical(block);
    const size_t currentSize = SizeOf(block);
    const size_t combinedSize = currentSize + SizeOf(next) + kBlockOverhead;
    const size_t adjusted = AdjustRequest(size, kAlignSize);
    if (adjusted == 0)
        return nullptr;

    const bool aligned = alignment <= 1 || reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
    const bool fitsInPlace = adjusted <= currentSize || (IsFree(next) && adjusted <= combinedSize);
    if (!aligned || !fitsInPlace)
    {
        void* moved = tlsf_memalign(tlsf, alignment, size);
        if (moved != nullptr)
        {
            memcpy(moved, pointer, currentSize < size ? currentSize : size);
            tlsf_free(tlsf, pointer);
        }
        return moved;
    }
    if (adjusted > currentSize)
    {
        MergeNext(control, block);
        MarkUsed(block);
    }
    TrimUsed(control, block, adjusted);
    return pointer;
}

size_t tlsf_block_size(const void* pointer)
{
    return pointer != nullptr ? SizeOf(FromPayload(pointer)) : 0;
}

bool tlsf_walk_pool(tlsf_t tlsf, size_t bytes, tlsf_walker walker, void* user)
{
    PoolRange range;
    if (!GetPoolRange(tlsf, bytes, range))
        return false;
    if (walker == nullptr)
        walker = &PrintBlock;

    uintptr_t address = range.first;
    bool previousFree = false;
    for (;;)
    {
        const BlockHeader* block = AtAddress(address);
        const size_t size = SizeOf(block);
        // Each block knows whether the one before it is free, and a free block is never next
        // to another free block (they are merged).
        if (IsPreviousFree(block) != previousFree)
            return false;
        if (size == 0)
            return address == range.sentinel && !IsFree(block);
        if (size < kBlockSizeMin || size % kAlignSize != 0 || size > range.sentinel - address - kBlockOverhead)
            return false;
        const uintptr_t next = address + kBlockOverhead + size;
        if (IsFree(block))
        {
            if (previousFree || AtAddress(next)->previousPhysical != block)
                return false;
        }
        walker(ToPayload(block), size, !IsFree(block), user);
        previousFree = IsFree(block);
        address = next;
    }
}

namespace
{
void CountFreeBlocks(void*, size_t, bool used, void* user)
{
    if (!used)
        ++*static_cast<size_t*>(user);
}
}

bool tlsf_check(tlsf_t tlsf, size_t bytes)
{
    PoolRange range;
    if (!GetPoolRange(tlsf, bytes, range))
        return false;
    size_t freeInPool = 0;
    if (!tlsf_walk_pool(tlsf, bytes, &CountFreeBlocks, &freeInPool))
        return false;

    const Control* control = static_cast<const Control*>(tlsf);
    const BlockHeader* nullBlock = &control->nullBlock;
    size_t freeInLists = 0;
    for (int i = 0; i < kFirstLevelCount; ++i)
    {
        const bool firstBit = (control->firstLevelBitmap >> i) & 1;
        if (firstBit != (control->secondLevelBitmap[i] != 0))
            return false;
        for (int j = 0; j < kSecondLevelCount; ++j)
        {
            const bool secondBit = (control->secondLevelBitmap[i] >> j) & 1;
            const BlockHeader* block = control->heads[i][j];
            if (secondBit != (block != nullBlock))
                return false;
            const BlockHeader* previous = nullBlock;
            while (block != nullBlock)
            {
                // Every link must lead to a free block of this pool (the walk above vouched for
                // the headers it met) that belongs in this very list.
                const uintptr_t address = reinterpret_cast<uintptr_t>(block);
                if (!IsFreeBlockAddress(range, address) || ++freeInLists > freeInPool)
                    return false;
                if (!IsFree(block) || IsPreviousFree(block) || block->previousFree != previous)
                    return false;
                const size_t size = SizeOf(block);
                if (size < kBlockSizeMin || size > range.sentinel - address - kBlockOverhead ||
                    AtAddress(address + kBlockOverhead + size)->previousPhysical != block)
                    return false;
                int firstLevel, secondLevel;
                MapInsert(size, firstLevel, secondLevel);
                if (firstLevel != i || secondLevel != j)
                    return false;
                previous = block;
                block = block->nextFree;
            }
        }
    }
    if (control->firstLevelBitmap >> kFirstLevelCount != 0)
        return false;
    return freeInLists == freeInPool;
}
