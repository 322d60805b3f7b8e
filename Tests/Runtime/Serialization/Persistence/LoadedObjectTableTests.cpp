#include "Runtime/Serialization/Persistence/LoadedObjectTable.h"

#include <gtest/gtest.h>

#include <cstdint>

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
}
