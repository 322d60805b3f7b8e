#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Which 16-byte granules start a live block: a 4-level bitmap per 4 GiB region of the address
// space (root: address bits 25-31, level 2: bits 18-24, level 3: bits 13-17, leaf: bits 4-12).
// Tables exist only while blocks live below them: a leaf counts its live blocks, every other
// table its live child tables, so a table is freed (leaf first, root last) together with the
// last block below it. Regions are keyed by the high 32 bits of the address; the table of
// regions grows as needed, so every registered block stays findable.
//
// The level-3 tables used last are remembered by the 256 KiB range they cover, so most
// registrations and removals go straight to their leaf without a region search or an upper
// table. A leaf emptied under a level-3 table that stays is kept aside (already zero) for the
// next leaf needed, up to kSpareLeafCount of them, since a heap in use empties and refills the
// same few leaves over and over (a batch of 64 mixed small blocks empties about 20 leaves as its
// blocks become spares, so 16 kept leaves sent a few back to the system on every batch); the spares
// go once the bitmap holds no table. An owner without statistics may also let a few level-3 tables
// stay, empty, after their last block (KeepEmptyLevel3Tables): a heap whose blocks all go at once
// and come back, as a worker thread's do, then does not rebuild its whole path every time. Not
// thread-safe: the owner locks around it.
template<class LLAlloc>
class AddressBitmap
{
public:
    static constexpr size_t kRootTableBytes = 129 * 8;
    static constexpr size_t kLevel2TableBytes = 129 * 8;
    static constexpr size_t kLevel3TableBytes = 33 * 8;
    static constexpr size_t kLeafTableBytes = 17 * 8;
    static constexpr int kInlineRegionCount = 5;
    static constexpr int kSpareLeafCount = 32;

    AddressBitmap() = default;
    ~AddressBitmap();
    AddressBitmap(const AddressBitmap&) = delete;
    AddressBitmap& operator=(const AddressBitmap&) = delete;

    // Sets the block's bit. False, with nothing changed, when a table cannot be allocated.
    bool Insert(const void* pointer)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        Leaf* leaf;
        Level3* level3 = CachedLevel3(address);
        if (__builtin_expect(level3 != nullptr, 1))
        {
            leaf = level3->children[Level3Index(address)];
            if (__builtin_expect(leaf == nullptr, 0))
                leaf = AddLeaf(level3, address);
        }
        else
            leaf = FindOrCreateLeaf(address);
        if (__builtin_expect(leaf == nullptr, 0))
            return false;
        uint32_t& word = leaf->words[WordIndex(address)];
        const uint32_t bit = Bit(address);
        leaf->count += (word & bit) == 0;
        word |= bit;
        return true;
    }

    // Clears the block's bit and frees the tables it leaves empty. False when it was not set.
    bool Remove(const void* pointer)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        Level3* level3 = CachedLevel3(address);
        if (__builtin_expect(level3 == nullptr, 0))
        {
            level3 = FindLevel3(address);
            if (level3 == nullptr)
                return false;
            Remember(address, level3);
        }
        Leaf* leaf = level3->children[Level3Index(address)];
        if (leaf == nullptr)
            return false;
        uint32_t& word = leaf->words[WordIndex(address)];
        const uint32_t bit = Bit(address);
        if ((word & bit) == 0)
            return false;
        word &= ~bit;
        if (__builtin_expect(--leaf->count == 0, 0) && leaf->keptAttached == 0)
            LeafEmptied(level3, address);
        return true;
    }

    bool Contains(const void* pointer) const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        const Level3* level3 = CachedLevel3(address);
        if (level3 == nullptr)
            level3 = FindLevel3(address);
        if (level3 == nullptr)
            return false;
        const Leaf* leaf = level3->children[Level3Index(address)];
        return leaf != nullptr && (leaf->words[WordIndex(address)] & Bit(address)) != 0;
    }

    // Up to this many level-3 tables stay (with their upper tables) once their last block is gone;
    // 0, the default, frees every table with its last block.
    void KeepEmptyLevel3Tables(int limit) { m_EmptyLevel3Limit = limit; }

    // Whether the last kAttachedLeafCount leaves to empty stay in place (still counted as tables)
    // until ReleaseEmptyLeaves or until newer ones push them out, so that a range that empties and
    // fills again, as a batch of blocks freed together does, keeps its leaves. Off by default.
    void KeepEmptiedLeavesAttached(bool keep) { m_KeepEmptiedLeaves = keep; }
    // Frees the leaves kept attached that are still empty, and every table they leave empty.
    void ReleaseEmptyLeaves()
    {
        while (m_AttachedCount != 0)
            DropOldestAttached();
    }

    // Bytes of every table in use and region record currently held; may be read from any thread.
    size_t GetTableBytes() const { return m_TableBytes.load(std::memory_order_relaxed); }
    // Bytes of the emptied leaves kept for reuse; may be read from any thread.
    size_t GetSpareBytes() const { return m_SpareBytes.load(std::memory_order_relaxed); }

    // True, with the region's high 32 address bits, once after an address claimed a 4 GiB region
    // the bitmap did not hold, so that the owner can count it outside its lock.
    bool TakeClaimedRegion(uint32_t& highBits)
    {
        if (!m_RegionClaimed)
            return false;
        m_RegionClaimed = false;
        highBits = m_ClaimedHighBits;
        return true;
    }

private:
    struct Leaf
    {
        uint64_t count; // live blocks
        uint32_t words[16];
        uint64_t keptAttached; // 1 while the leaf is among the emptied leaves kept attached
        uint64_t reserved[7];  // keeps the table at its full 17 words
    };
    struct Level3
    {
        uint64_t count; // live leaves (0 for a level-3 table kept empty)
        Leaf* children[32];
    };
    struct Level2
    {
        uint64_t count; // live level-3 tables
        Level3* children[128];
    };
    struct Root
    {
        uint64_t count; // live level-2 tables
        Level2* children[128];
    };
    static_assert(sizeof(Leaf) == kLeafTableBytes && sizeof(Level3) == kLevel3TableBytes &&
                  sizeof(Level2) == kLevel2TableBytes && sizeof(Root) == kRootTableBytes);

    struct Region
    {
        uint32_t highBits;
        bool claimed;
        Root* root;
    };

    // Remembered level-3 tables, by the 256 KiB range they cover.
    static constexpr int kCachedTables = 8;
    struct CacheEntry
    {
        uintptr_t range = ~uintptr_t(0);
        Level3* table = nullptr;
    };

    static uint32_t High(uintptr_t address) { return static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32); }
    static unsigned RootIndex(uintptr_t address) { return (address >> 25) & 127; }
    static unsigned Level2Index(uintptr_t address) { return (address >> 18) & 127; }
    static unsigned Level3Index(uintptr_t address) { return (address >> 13) & 31; }
    static unsigned WordIndex(uintptr_t address) { return (address >> 9) & 15; }
    static uint32_t Bit(uintptr_t address) { return 1u << ((address >> 4) & 31); }

    Level3* CachedLevel3(uintptr_t address) const
    {
        const uintptr_t range = address >> 18;
        const CacheEntry& entry = m_Cache[range % kCachedTables];
        return entry.range == range ? entry.table : nullptr;
    }
    void Remember(uintptr_t address, Level3* table)
    {
        const uintptr_t range = address >> 18;
        m_Cache[range % kCachedTables] = CacheEntry{range, table};
    }

    // A zero-filled table. Taken as a plain block and cleared here: the system heap serves
    // small plain blocks from its per-thread cache, while its zero-filling path does not. The
    // empty asm hides where the block came from, or the compiler turns the pair back into calloc
    // (which a heap whose blocks all go with each batch then paid for every table it rebuilt).
    template<class T>
    T* NewTable()
    {
        T* table = static_cast<T*>(LLAlloc::Malloc(sizeof(T)));
        if (table == nullptr)
            return nullptr;
        asm("" : "+r"(table));
        memset(static_cast<void*>(table), 0, sizeof(T));
        ChangeTableBytes(sizeof(T), 0);
        return table;
    }

    template<class T>
    void FreeTable(T* table)
    {
        ChangeTableBytes(0, sizeof(T));
        LLAlloc::Free(table, sizeof(T));
    }

    // Only the owner (under its lock) changes the counts; others may read them.
    static void Change(std::atomic<size_t>& bytes, size_t add, size_t subtract)
    {
        bytes.store(bytes.load(std::memory_order_relaxed) + add - subtract, std::memory_order_relaxed);
    }
    void ChangeTableBytes(size_t add, size_t subtract) { Change(m_TableBytes, add, subtract); }

    // A spare leaf when one is kept, else a new one.
    Leaf* TakeLeaf()
    {
        if (m_SpareLeafCount == 0)
            return NewTable<Leaf>();
        Leaf* leaf = m_SpareLeaves[--m_SpareLeafCount];
        Change(m_SpareBytes, 0, sizeof(Leaf));
        ChangeTableBytes(sizeof(Leaf), 0);
        return leaf;
    }
    // Keeps the empty leaf for reuse, or frees it when the spares are full.
    void GiveBackLeaf(Leaf* leaf)
    {
        if (m_SpareLeafCount == kSpareLeafCount)
        {
            FreeTable(leaf);
            return;
        }
        ChangeTableBytes(0, sizeof(Leaf));
        Change(m_SpareBytes, sizeof(Leaf), 0);
        m_SpareLeaves[m_SpareLeafCount++] = leaf;
    }
    void FreeSpareLeaves()
    {
        while (m_SpareLeafCount != 0)
        {
            Change(m_SpareBytes, 0, sizeof(Leaf));
            LLAlloc::Free(m_SpareLeaves[--m_SpareLeafCount], sizeof(Leaf));
        }
    }

    Region* FindRegion(uint32_t high) const;
    Region* FindOrClaimRegion(uint32_t high);
    [[gnu::noinline]] Level3* FindLevel3(uintptr_t address) const;
    // Finds or builds the path to the address's leaf and remembers its level-3 table.
    [[gnu::noinline]] Leaf* FindOrCreateLeaf(uintptr_t address);
    [[gnu::noinline]] Leaf* AddLeaf(Level3* level3, uintptr_t address);
    // Frees the address's empty leaf and every table above it that is left empty.
    [[gnu::noinline]] void FreeLeaf(Level3* level3, uintptr_t address);
    // The address's leaf has just lost its last block: kept attached (see KeepEmptiedLeavesAttached)
    // or freed.
    [[gnu::noinline]] void LeafEmptied(Level3* level3, uintptr_t address);
    // Forgets the oldest leaf kept attached, freeing it when it is still empty.
    void DropOldestAttached();

    // The leaves kept attached, oldest first from m_AttachedFirst (a ring): each with its level-3
    // table, which stays while the leaf is attached, and an address below it.
    static constexpr int kAttachedLeafCount = 32;
    struct AttachedLeaf
    {
        Level3* level3;
        uintptr_t address;
    };
    void ReleaseEmptyExtraRegions();
    bool IsInline(const Region* region) const
    {
        return reinterpret_cast<uintptr_t>(region) - reinterpret_cast<uintptr_t>(m_Inline) < sizeof(m_Inline);
    }

    // Read by every registration: kept first, beside the remembered tables.
    bool m_RegionClaimed = false;
    uint32_t m_ClaimedHighBits = 0;
    alignas(16) CacheEntry m_Cache[kCachedTables];
    Region m_Inline[kInlineRegionCount] = {};
    Region* m_Extra = nullptr;
    uint32_t m_ExtraCount = 0;
    uint32_t m_ExtraCapacity = 0;
    // Regions whose root table exists.
    uint32_t m_RootCount = 0;
    int m_SpareLeafCount = 0;
    Leaf* m_SpareLeaves[kSpareLeafCount];
    int m_EmptyLevel3Limit = 0;
    bool m_KeepEmptiedLeaves = false;
    int m_AttachedFirst = 0;
    int m_AttachedCount = 0;
    AttachedLeaf m_Attached[kAttachedLeafCount];
    int m_EmptyLevel3Count = 0;
    std::atomic<size_t> m_TableBytes{0};
    std::atomic<size_t> m_SpareBytes{0};
};

template<class LLAlloc>
AddressBitmap<LLAlloc>::~AddressBitmap()
{
    auto freeRegion = [this](Region& region) {
        Root* root = region.root;
        if (root == nullptr)
            return;
        for (Level2* level2 : root->children)
        {
            if (level2 == nullptr)
                continue;
            for (Level3* level3 : level2->children)
            {
                if (level3 == nullptr)
                    continue;
                for (Leaf* leaf : level3->children)
                {
                    if (leaf != nullptr)
                        FreeTable(leaf);
                }
                FreeTable(level3);
            }
            FreeTable(level2);
        }
        FreeTable(root);
        region.root = nullptr;
    };
    for (Region& region : m_Inline)
        freeRegion(region);
    for (uint32_t i = 0; i < m_ExtraCount; ++i)
        freeRegion(m_Extra[i]);
    if (m_Extra != nullptr)
    {
        ChangeTableBytes(0, m_ExtraCapacity * sizeof(Region));
        LLAlloc::Free(m_Extra, m_ExtraCapacity * sizeof(Region));
    }
    FreeSpareLeaves();
}

template<class LLAlloc>
typename AddressBitmap<LLAlloc>::Region* AddressBitmap<LLAlloc>::FindRegion(uint32_t high) const
{
    for (const Region& region : m_Inline)
    {
        if (region.claimed && region.highBits == high)
            return const_cast<Region*>(&region);
    }
    for (uint32_t i = 0; i < m_ExtraCount; ++i)
    {
        if (m_Extra[i].claimed && m_Extra[i].highBits == high)
            return &m_Extra[i];
    }
    return nullptr;
}

template<class LLAlloc>
typename AddressBitmap<LLAlloc>::Region* AddressBitmap<LLAlloc>::FindOrClaimRegion(uint32_t high)
{
    if (Region* region = FindRegion(high))
        return region;

    Region* freeRegion = nullptr;
    for (Region& region : m_Inline)
    {
        if (region.root == nullptr)
        {
            freeRegion = &region;
            break;
        }
    }
    for (uint32_t i = 0; freeRegion == nullptr && i < m_ExtraCount; ++i)
    {
        if (m_Extra[i].root == nullptr)
            freeRegion = &m_Extra[i];
    }
    if (freeRegion == nullptr)
    {
        if (m_ExtraCount == m_ExtraCapacity)
        {
            const uint32_t capacity = m_ExtraCapacity == 0 ? 8 : m_ExtraCapacity * 2;
            Region* grown = static_cast<Region*>(LLAlloc::CallocArray(capacity, sizeof(Region)));
            if (grown == nullptr)
                return nullptr;
            if (m_Extra != nullptr)
            {
                memcpy(grown, m_Extra, m_ExtraCount * sizeof(Region));
                LLAlloc::Free(m_Extra, m_ExtraCapacity * sizeof(Region));
            }
            ChangeTableBytes((capacity - m_ExtraCapacity) * sizeof(Region), 0);
            m_Extra = grown;
            m_ExtraCapacity = capacity;
        }
        freeRegion = &m_Extra[m_ExtraCount++];
    }
    m_RegionClaimed = true;
    m_ClaimedHighBits = high;
    freeRegion->highBits = high;
    freeRegion->claimed = true;
    return freeRegion;
}

template<class LLAlloc>
typename AddressBitmap<LLAlloc>::Level3* AddressBitmap<LLAlloc>::FindLevel3(uintptr_t address) const
{
    const Region* region = FindRegion(High(address));
    if (region == nullptr || region->root == nullptr)
        return nullptr;
    const Level2* level2 = region->root->children[RootIndex(address)];
    if (level2 == nullptr)
        return nullptr;
    return level2->children[Level2Index(address)];
}

template<class LLAlloc>
typename AddressBitmap<LLAlloc>::Leaf* AddressBitmap<LLAlloc>::AddLeaf(Level3* level3, uintptr_t address)
{
    Leaf* leaf = TakeLeaf();
    if (leaf == nullptr)
        return nullptr;
    level3->children[Level3Index(address)] = leaf;
    if (level3->count++ == 0)
        --m_EmptyLevel3Count;
    return leaf;
}

template<class LLAlloc>
typename AddressBitmap<LLAlloc>::Leaf* AddressBitmap<LLAlloc>::FindOrCreateLeaf(uintptr_t address)
{
    Region* region = FindOrClaimRegion(High(address));
    if (region == nullptr)
        return nullptr;

    // Take every missing table first, so that a failure leaves the bitmap as it was.
    Root* root = region->root;
    Level2* level2 = root != nullptr ? root->children[RootIndex(address)] : nullptr;
    Level3* level3 = level2 != nullptr ? level2->children[Level2Index(address)] : nullptr;
    Leaf* leaf = level3 != nullptr ? level3->children[Level3Index(address)] : nullptr;
    if (leaf != nullptr)
    {
        Remember(address, level3);
        return leaf;
    }

    Root* newRoot = root == nullptr ? NewTable<Root>() : nullptr;
    Level2* newLevel2 = level2 == nullptr ? NewTable<Level2>() : nullptr;
    Level3* newLevel3 = level3 == nullptr ? NewTable<Level3>() : nullptr;
    Leaf* newLeaf = TakeLeaf();
    if ((root == nullptr && newRoot == nullptr) || (level2 == nullptr && newLevel2 == nullptr) ||
        (level3 == nullptr && newLevel3 == nullptr) || newLeaf == nullptr)
    {
        if (newRoot != nullptr)
            FreeTable(newRoot);
        if (newLevel2 != nullptr)
            FreeTable(newLevel2);
        if (newLevel3 != nullptr)
            FreeTable(newLevel3);
        if (newLeaf != nullptr)
            FreeTable(newLeaf);
        if (region->root == nullptr && !IsInline(region))
            ReleaseEmptyExtraRegions();
        return nullptr;
    }
    if (newRoot != nullptr)
    {
        region->root = root = newRoot;
        ++m_RootCount;
    }
    if (newLevel2 != nullptr)
    {
        root->children[RootIndex(address)] = level2 = newLevel2;
        ++root->count;
    }
    if (newLevel3 != nullptr)
    {
        level2->children[Level2Index(address)] = level3 = newLevel3;
        ++level2->count;
    }
    level3->children[Level3Index(address)] = newLeaf;
    if (level3->count++ == 0 && newLevel3 == nullptr)
        --m_EmptyLevel3Count;
    Remember(address, level3);
    return newLeaf;
}

template<class LLAlloc>
void AddressBitmap<LLAlloc>::LeafEmptied(Level3* level3, uintptr_t address)
{
    if (!m_KeepEmptiedLeaves)
    {
        FreeLeaf(level3, address);
        return;
    }
    if (m_AttachedCount == kAttachedLeafCount)
        DropOldestAttached();
    level3->children[Level3Index(address)]->keptAttached = 1;
    m_Attached[(m_AttachedFirst + m_AttachedCount++) % kAttachedLeafCount] = AttachedLeaf{level3, address};
}

template<class LLAlloc>
void AddressBitmap<LLAlloc>::DropOldestAttached()
{
    const AttachedLeaf oldest = m_Attached[m_AttachedFirst];
    m_AttachedFirst = (m_AttachedFirst + 1) % kAttachedLeafCount;
    --m_AttachedCount;
    // A leaf filled again meanwhile simply stays, as any leaf with blocks does.
    Leaf* leaf = oldest.level3->children[Level3Index(oldest.address)];
    leaf->keptAttached = 0;
    if (leaf->count == 0)
        FreeLeaf(oldest.level3, oldest.address);
}

template<class LLAlloc>
void AddressBitmap<LLAlloc>::FreeLeaf(Level3* level3, uintptr_t address)
{
    Leaf* leaf = level3->children[Level3Index(address)];
    level3->children[Level3Index(address)] = nullptr;
    if (--level3->count != 0 || m_EmptyLevel3Count < m_EmptyLevel3Limit)
    {
        if (level3->count == 0)
            ++m_EmptyLevel3Count;
        GiveBackLeaf(leaf);
        return;
    }
    FreeTable(leaf);

    CacheEntry& entry = m_Cache[(address >> 18) % kCachedTables];
    if (entry.range == address >> 18)
        entry = CacheEntry{};
    Region* region = FindRegion(High(address));
    Root* root = region->root;
    Level2* level2 = root->children[RootIndex(address)];
    FreeTable(level3);
    level2->children[Level2Index(address)] = nullptr;
    if (--level2->count != 0)
        return;
    FreeTable(level2);
    root->children[RootIndex(address)] = nullptr;
    if (--root->count != 0)
        return;
    FreeTable(root);
    region->root = nullptr;
    if (--m_RootCount == 0)
        FreeSpareLeaves();
    if (!IsInline(region))
        ReleaseEmptyExtraRegions();
}

template<class LLAlloc>
void AddressBitmap<LLAlloc>::ReleaseEmptyExtraRegions()
{
    // The region records beyond the built-in ones go when none of them holds a table any more.
    for (uint32_t i = 0; i < m_ExtraCount; ++i)
    {
        if (m_Extra[i].root != nullptr)
            return;
    }
    ChangeTableBytes(0, m_ExtraCapacity * sizeof(Region));
    LLAlloc::Free(m_Extra, m_ExtraCapacity * sizeof(Region));
    m_Extra = nullptr;
    m_ExtraCount = 0;
    m_ExtraCapacity = 0;
}
