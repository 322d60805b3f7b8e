#include "Runtime/CoreServices/Memory/RangeShardTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace
{
// A table of its own (the registries' tables are shared by every registry of a shard count).
typedef RangeShardTable<13> Table;

const void* At(uintptr_t address)
{
    return reinterpret_cast<const void*>(address);
}

constexpr uintptr_t kRange = uintptr_t(1) << Table::kRangeShift;

// Ranges far apart, which a hash of their addresses may put on one shard, get a shard each in the
// order they are first used, as long as there are shards left; a range keeps its shard, and every
// address in it has that shard.
TEST(RangeShardTable, RangesGetShardsInTurnAndKeepThem)
{
    const uintptr_t base = uintptr_t(0x5A00) << 32;
    std::set<int> shards;
    for (int i = 0; i < 13; ++i)
    {
        const uintptr_t address = base + static_cast<uintptr_t>(i) * 16 * kRange;
        EXPECT_EQ(Table::Find(At(address + 4096)), -1) << "no block was ever registered in the range";
        const int shard = Table::Assign(At(address + 4096));
        ASSERT_GE(shard, 0);
        ASSERT_LT(shard, 13);
        shards.insert(shard);
        EXPECT_EQ(Table::Assign(At(address)), shard);
        EXPECT_EQ(Table::Find(At(address + kRange - 16)), shard);
        EXPECT_EQ(Table::Find(At(address + kRange)), -1) << "the next range is another one";
    }
    EXPECT_EQ(shards.size(), 13u);
}

// Addresses above the 47-bit user space are hashed: they always have a shard.
TEST(RangeShardTable, AddressesAboveTheTableAreHashed)
{
    for (uintptr_t address : {uintptr_t(1) << 47, (uintptr_t(1) << 56) + 12345 * kRange, ~uintptr_t(15)})
    {
        const int shard = Table::Find(At(address));
        EXPECT_GE(shard, 0);
        EXPECT_LT(shard, 13);
        EXPECT_EQ(Table::Assign(At(address)), shard);
    }
}
}
