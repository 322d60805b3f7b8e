#include "Runtime/Serialization/Persistence/LoadedObjectTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace
{
// Loads that run file after file before the main thread takes their objects over each announce
// their own count; the entries so far must not be copied again at every file.
TEST(LoadedObjectTableTest, EntriesAnnouncedFileByFileMoveOnlyAsTheirRoomDoubles)
{
    constexpr int kFiles = 200;
    constexpr int kObjectsAFile = 25;
    LoadedObjectTable table;
    int moves = 0;
    const ObjectLoadData* storage = nullptr;
    int32_t nextID = 2;
    for (int file = 0; file < kFiles; ++file)
    {
        table.Reserve(kObjectsAFile);
        for (int i = 0; i < kObjectsAFile; ++i)
        {
            table.Insert(ObjectLoadData{nextID, nullptr, nullptr, 0, 0, 1});
            nextID += 2;
        }
        if (table.begin() != storage)
            ++moves;
        storage = table.begin();
    }
    // 5000 entries from room for 25: eight doublings.
    EXPECT_LE(moves, 10);
    ASSERT_EQ(table.size(), static_cast<size_t>(kFiles * kObjectsAFile));
    for (int32_t id = 2; id < nextID; id += 2)
    {
        const ObjectLoadData* entry = table.Find(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->instanceID, id);
    }
    EXPECT_EQ(table.Find(nextID), nullptr);
}

// However a load's (even) IDs are spaced, the table finds each of them and nothing else, and their
// buckets spread over the table (a stride that only fills a few buckets makes every lookup walk
// long probe chains); IDs next to each other share one aligned group of eight buckets.
TEST(LoadedObjectTableTest, IDsOfAnySpacingAreFoundAndSpreadOverTheTable)
{
    constexpr int kIDs = 4096;
    constexpr size_t kBuckets = 2 * kIDs;
    const struct
    {
        const char* name;
        int32_t first;
        int32_t stride;
    } spacings[] = {
        {"a load's IDs, two apart", 10002, 2},      {"sparse local identifiers", 20000, 16},
        {"a power-of-two stride", 2, 1024},         {"a wide power-of-two stride", 2, 1 << 19},
        {"run-time IDs counting down", -10002, -2},
    };
    for (const auto& row : spacings)
    {
        SCOPED_TRACE(row.name);
        LoadedObjectTable table;
        table.Reserve(kIDs);
        std::set<size_t> buckets;
        std::vector<int32_t> ids;
        for (int i = 0; i < kIDs; ++i)
        {
            const int32_t id = static_cast<int32_t>(int64_t{row.first} + int64_t{i} * row.stride);
            ids.push_back(id);
            table.Insert(ObjectLoadData{id, nullptr, nullptr, 0, 0, 1});
            buckets.insert(LoadingInstanceIDHash()(id) & (kBuckets - 1));
        }
        // A well-mixed hash fills about 79 % of as many buckets as keys at half occupancy.
        EXPECT_GE(buckets.size(), kIDs * 6 / 10);
        for (const int32_t id : ids)
        {
            const ObjectLoadData* entry = table.Find(id);
            ASSERT_NE(entry, nullptr) << id;
            EXPECT_EQ(entry->instanceID, id);
        }
        EXPECT_EQ(table.Find(row.first - row.stride), nullptr);
        EXPECT_EQ(table.Find(row.first + 1), nullptr);
    }
    for (const int32_t first : {0, 16, 10000, 123456})
    {
        SCOPED_TRACE(first);
        std::set<size_t> groups;
        std::set<size_t> buckets;
        for (int32_t id = first; id < first + 16; id += 2)
        {
            groups.insert(LoadingInstanceIDHash()(id) >> 3);
            buckets.insert(LoadingInstanceIDHash()(id));
        }
        EXPECT_EQ(groups.size(), 1u);
        EXPECT_EQ(buckets.size(), 8u);
    }
}
}
