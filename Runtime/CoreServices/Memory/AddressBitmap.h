#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Which 16-byte granules start a live block: a 4-level bitmap per 4 GiB region of the address
// space (root: address bits 25-31, level 2: bits 18-24, level 3: bits 13-17, leaf: bits 4-12).
// Tables exist only while blocks live below them. Regions are keyed by the high 32 bits of the
// address; the table of regions grows as needed, so every registered block stays findable.
// Not thread-safe: the owning allocator locks around it.
template<class LLAlloc>
class AddressBitmap
{
public:
    static constexpr size_t kRootTableBytes = 129 * 8;
    static constexpr size_t kLevel2TableBytes = 129 * 8;
    static constexpr size_t kLevel3TableBytes = 33 * 8;
    static constexpr size_t kLeafTableBytes = 17 * 8;
    static constexpr int kInlineRegionCount = 5;

    AddressBitmap() = default;
    ~AddressBitmap();
    AddressBitmap(const AddressBitmap&) = delete;
    AddressBitmap& operator=(const AddressBitmap&) = delete;

    // Sets the block's bit. False, with nothing changed, when a table cannot be allocated.
    bool Insert(const void* pointer);
    // Clears the block's bit and frees the tables it leaves empty. False when it was not set.
    bool Remove(const void* pointer);
    bool Contains(const void* pointer) const;

    // Bytes of every table and region record currently held.
    size_t GetTableBytes() const { return m_TableBytes; }

private:
    struct Leaf
    {
        uint64_t count;
        uint64_t words[16]; // 32 bits used in each
    };
    struct Level3
    {
        uint64_t count;
        Leaf* children[32];
    };
    struct Level2
    {
        uint64_t count;
        Level3* children[128];
    };
    struct Root
    {
        uint64_t count;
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

    struct Path
    {
        uint32_t high;
        unsigned rootIndex, level2Index, level3Index, wordIndex;
        uint32_t bit;
    };

    static Path MakePath(const void* pointer)
    {
        const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
        Path path;
        path.high = static_cast<uint32_t>(address >> 32);
        path.rootIndex = (address >> 25) & 127;
        path.level2Index = (address >> 18) & 127;
        path.level3Index = (address >> 13) & 31;
        path.wordIndex = (address >> 9) & 15;
        path.bit = 1u << ((address >> 4) & 31);
        return path;
    }

    template<class T>
    T* NewTable()
    {
        T* table = static_cast<T*>(LLAlloc::CallocArray(sizeof(T) / 8, 8));
        if (table != nullptr)
            m_TableBytes += sizeof(T);
        return table;
    }

    template<class T>
    void FreeTable(T* table)
    {
        m_TableBytes -= sizeof(T);
        LLAlloc::Free(table, sizeof(T));
    }

    Region* FindRegion(uint32_t high) const;
    Region* FindOrClaimRegion(uint32_t high);

    Region m_Inline[kInlineRegionCount] = {};
    Region* m_Extra = nullptr;
    uint32_t m_ExtraCount = 0;
    uint32_t m_ExtraCapacity = 0;
    size_t m_TableBytes = 0;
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
        m_TableBytes -= m_ExtraCapacity * sizeof(Region);
        LLAlloc::Free(m_Extra, m_ExtraCapacity * sizeof(Region));
    }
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
            m_TableBytes += (capacity - m_ExtraCapacity) * sizeof(Region);
            m_Extra = grown;
            m_ExtraCapacity = capacity;
        }
        freeRegion = &m_Extra[m_ExtraCount++];
    }
    freeRegion->highBits = high;
    freeRegion->claimed = true;
    return freeRegion;
}

template<class LLAlloc>
bool AddressBitmap<LLAlloc>::Insert(const void* pointer)
{
    const Path path = MakePath(pointer);
    Region* region = FindOrClaimRegion(path.high);
    if (region == nullptr)
        return false;

    // Take every missing table first, so that a failure leaves the bitmap as it was.
    Root* root = region->root;
    Level2* level2 = root != nullptr ? root->children[path.rootIndex] : nullptr;
    Level3* level3 = level2 != nullptr ? level2->children[path.level2Index] : nullptr;
    Leaf* leaf = level3 != nullptr ? level3->children[path.level3Index] : nullptr;
    if (leaf != nullptr && (leaf->words[path.wordIndex] & path.bit) != 0)
        return true;

    Root* newRoot = root == nullptr ? NewTable<Root>() : nullptr;
    Level2* newLevel2 = level2 == nullptr ? NewTable<Level2>() : nullptr;
    Level3* newLevel3 = level3 == nullptr ? NewTable<Level3>() : nullptr;
    Leaf* newLeaf = leaf == nullptr ? NewTable<Leaf>() : nullptr;
    if ((root == nullptr && newRoot == nullptr) || (level2 == nullptr && newLevel2 == nullptr) ||
        (level3 == nullptr && newLevel3 == nullptr) || (leaf == nullptr && newLeaf == nullptr))
    {
        if (newRoot != nullptr)
            FreeTable(newRoot);
        if (newLevel2 != nullptr)
            FreeTable(newLevel2);
        if (newLevel3 != nullptr)
            FreeTable(newLevel3);
        if (newLeaf != nullptr)
            FreeTable(newLeaf);
        return false;
    }
    if (newRoot != nullptr)
        region->root = root = newRoot;
    if (newLevel2 != nullptr)
        root->children[path.rootIndex] = level2 = newLevel2;
    if (newLevel3 != nullptr)
        level2->children[path.level2Index] = level3 = newLevel3;
    if (newLeaf != nullptr)
        level3->children[path.level3Index] = leaf = newLeaf;

    ++root->count;
    ++level2->count;
    ++level3->count;
    ++leaf->count;
    leaf->words[path.wordIndex] |= path.bit;
    return true;
}

template<class LLAlloc>
bool AddressBitmap<LLAlloc>::Remove(const void* pointer)
{
    const Path path = MakePath(pointer);
    Region* region = FindRegion(path.high);
    if (region == nullptr || region->root == nullptr)
        return false;
    Root* root = region->root;
    Level2* level2 = root->children[path.rootIndex];
    if (level2 == nullptr)
        return false;
    Level3* level3 = level2->children[path.level2Index];
    if (level3 == nullptr)
        return false;
    Leaf* leaf = level3->children[path.level3Index];
    if (leaf == nullptr || (leaf->words[path.wordIndex] & path.bit) == 0)
        return false;

    leaf->words[path.wordIndex] &= ~path.bit;
    if (--leaf->count == 0)
    {
        FreeTable(leaf);
        level3->children[path.level3Index] = nullptr;
    }
    if (--level3->count == 0)
    {
        FreeTable(level3);
        level2->children[path.level2Index] = nullptr;
    }
    if (--level2->count == 0)
    {
        FreeTable(level2);
        root->children[path.rootIndex] = nullptr;
    }
    if (--root->count == 0)
    {
        FreeTable(root);
        region->root = nullptr;
    }
    return true;
}

template<class LLAlloc>
bool AddressBitmap<LLAlloc>::Contains(const void* pointer) const
{
    const Path path = MakePath(pointer);
    const Region* region = FindRegion(path.high);
    if (region == nullptr || region->root == nullptr)
        return false;
    const Level2* level2 = region->root->children[path.rootIndex];
    if (level2 == nullptr)
        return false;
    const Level3* level3 = level2->children[path.level2Index];
    if (level3 == nullptr)
        return false;
    const Leaf* leaf = level3->children[path.level3Index];
    return leaf != nullptr && (leaf->words[path.wordIndex] & path.bit) != 0;
}
