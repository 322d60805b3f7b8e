/*
 * Checks that SerializedObjectRemapper pairs a file index and a 64-bit local identifier with an
 * even, rising instance ID, and that LoadedObjectTable keeps load entries by instance ID.
 * GetInstanceID assigns an ID on the first request, FindInstanceID just looks, and GetIdentifier
 * goes the other way, so the tests map something and then check both directions. IDs come from one
 * running highest value shared by the files and the preallocated block, so the expected numbers
 * depend on the order of calls inside a test. Removing entries does not lower that value.
 */
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Serialization/Persistence/LoadedObjectTable.h"
#include "Runtime/Serialization/Persistence/SerializedObjectRemapper.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::EnsureMemoryManagerStarted;

// The largest ID is even and can itself be handed out, so the limit tests below count down from it
// in steps of two.
constexpr int32_t kMaxID = SerializedObjectRemapper::kHighestPossibleInstanceID;

class SerializedObjectRemapperTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }
    // GoogleTest builds a new fixture for each test, so the first ID assigned in a test is 2
    // again.
    SerializedObjectRemapper remapper;
};

TEST_F(SerializedObjectRemapperTest, MapsPairsBothWaysWithFullLocalIdentifiers)
{
    // 2147483653 does not fit in int32_t, and its low 31 bits are 5: a key that kept just those
    // bits would mix it up with {0, 5} below.
    const int64_t large = (int64_t(1) << 31) + 5;
    // A negative file index gives 0, the ID of no object, and uses up no ID: the next request
    // still gets 2.
    EXPECT_EQ(remapper.GetInstanceID({-1, 5}), 0);
    EXPECT_EQ(remapper.GetInstanceID({0, large}), 2);
    EXPECT_EQ(remapper.GetInstanceID({0, 5}), 4);
    EXPECT_EQ(remapper.GetInstanceID({0, large}), 2);
    EXPECT_EQ(remapper.FindInstanceID({1, 5}), 0) << "finding assigns nothing";
    SerializedObjectIdentifier identifier{};
    ASSERT_TRUE(remapper.GetIdentifier(2, identifier));
    EXPECT_EQ(identifier.localIdentifier, large);
    // 6 would be the next ID. It is still unknown because the FindInstanceID call for {1, 5} did
    // not assign it.
    EXPECT_FALSE(remapper.GetIdentifier(6, identifier));

    // A pair in a second file, so that removing file 0 with its two entries must leave a count of
    // 1.
    remapper.GetInstanceID({1, 1});
    remapper.RemoveFile(0);
    EXPECT_FALSE(remapper.GetIdentifier(2, identifier));
    EXPECT_EQ(remapper.GetMappedCount(), 1u);
    remapper.RemoveIdentifier({1, 1});
    EXPECT_EQ(remapper.GetMappedCount(), 0u);
}

// Identifiers asked for in ascending order, out of order, again, and across files: each keeps the
// first ID it got, new ones get the next ID, and both directions agree.
TEST_F(SerializedObjectRemapperTest, EveryOrderOfRequestsKeepsOneIDPerIdentifier)
{
    // 13 requests for 9 different identifiers, among them a repeated negative one. A repeat must
    // return its old ID without moving the counter: {1, 15} gets 8, {1, 20} gives 4 again, and {0,
    // 99} then gets 10.
    const struct
    {
        SerializedObjectIdentifier identifier;
        int32_t expected;
    } requests[] = {
        {{1, 10}, 2}, {{1, 20}, 4},  {{1, 30}, 6}, {{1, 15}, 8},  {{1, 20}, 4}, {{0, 99}, 10}, {{2, -4}, 12},
        {{1, 30}, 6}, {{1, 40}, 14}, {{0, 1}, 16}, {{2, -4}, 12}, {{1, 10}, 2}, {{2, 7}, 18},
    };
    for (const auto& request : requests)
    {
        EXPECT_EQ(remapper.GetInstanceID(request.identifier), request.expected)
            << request.identifier.fileIndex << ":" << request.identifier.localIdentifier;
    }
    // Raising the floor from 18 to 100 skips the IDs between, so the next one is 102.
    remapper.RaiseHighestInstanceID(100);
    EXPECT_EQ(remapper.GetInstanceID({3, 1}), 102);
    // An odd floor is rounded up, not down: 103 counts as 104, and the next ID is 106. Rounding
    // down to 102 would give 104.
    remapper.RaiseHighestInstanceID(103);
    EXPECT_EQ(remapper.GetInstanceID({3, 2}), 106) << "IDs stay even";
    EXPECT_EQ(remapper.GetMappedCount(), 11u);
    // Looks the IDs up backwards after the floor has moved twice, to show that raising it leaves
    // the existing pairs alone.
    for (const auto& request : requests)
    {
        SerializedObjectIdentifier identifier{};
        ASSERT_TRUE(remapper.GetIdentifier(request.expected, identifier));
        EXPECT_TRUE(identifier == request.identifier) << request.expected;
    }
}

TEST_F(SerializedObjectRemapperTest, ASceneBlockIsBasePlusTwiceTheLocalIdentifierAndNeverStored)
{
    remapper.RaiseHighestInstanceID(10000);
    // The block for file 3 starts one step above the highest ID, at 10002, and covers local
    // identifiers 0 to 5, so it ends at 10002 + 2 * 5 = 10012.
    ASSERT_TRUE(remapper.ReservePreallocatedBlock(3, 5));
    EXPECT_EQ(remapper.GetPreallocatedBase(), 10002);
    EXPECT_EQ(remapper.GetPreallocatedEnd(), 10012);
    // Reserving moves the highest ID to the end of the block at once, which keeps IDs assigned
    // later out of it.
    EXPECT_EQ(remapper.GetHighestInstanceID(), 10012);
    // Identifiers outside 0 to 5 give 0 instead of falling back to a stored mapping. Twice 2^40
    // has 32 zero low bits, so 32-bit arithmetic would wrongly answer with the base, 10002.
    const struct
    {
        int64_t localIdentifier;
        int32_t instanceID;
    } cases[] = {{0, 10002}, {1, 10004}, {5, 10012}, {6, 0}, {-1, 0}, {int64_t(1) << 40, 0}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.localIdentifier);
        EXPECT_EQ(remapper.GetInstanceID({3, testCase.localIdentifier}), testCase.instanceID);
    }
    SerializedObjectIdentifier identifier{};
    // The way back is the same arithmetic reversed: (10008 - 10002) / 2 = 3.
    ASSERT_TRUE(remapper.GetIdentifier(10008, identifier));
    EXPECT_EQ(identifier.fileIndex, 3);
    EXPECT_EQ(identifier.localIdentifier, 3);
    // The block answers by arithmetic alone, so the requests above added no entries.
    EXPECT_EQ(remapper.GetMappedCount(), 0u);
    // Other files are mapped as usual, after the block.
    EXPECT_EQ(remapper.GetInstanceID({4, 1}), 10014);

    // Clearing the block makes its IDs unknown but does not give them back: after 10014 the next
    // ID is 10016, not one from the old block.
    remapper.ClearPreallocatedBlock();
    EXPECT_FALSE(remapper.GetIdentifier(10008, identifier));
    EXPECT_EQ(remapper.GetInstanceID({4, 2}), 10016);
}

TEST_F(SerializedObjectRemapperTest, BlocksThatWouldPassTheLargestIDAreRefused)
{
    // The first row has base kMaxID - 2000 and end kMaxID, and one more identifier would end at
    // kMaxID + 2. Twice 2^31 is 2^32, which in 32 bits becomes 0 and would make the block look
    // tiny. The last row fails for the smallest block because its base alone would lie past the
    // limit.
    const struct
    {
        int32_t highest;
        int64_t largest;
        bool reserved;
    } cases[] = {
        // Exactly up to the largest ID.
        {kMaxID - 2 - 2 * 1000, 1000, true},
        {kMaxID - 2 - 2 * 1000, 1001, false},
        // 2 x local identifier passes 32 bits by far: it must not wrap into small IDs.
        {10000, int64_t(1) << 31, false},
        {10000, std::numeric_limits<int64_t>::max(), false},
        {10000, -1, false},
        {kMaxID, 0, false},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.largest);
        // A new remapper for each row, because a reserved block and a raised highest ID would
        // carry over into the next one.
        SerializedObjectRemapper fresh;
        fresh.RaiseHighestInstanceID(testCase.highest);
        EXPECT_EQ(fresh.ReservePreallocatedBlock(0, testCase.largest), testCase.reserved);
        EXPECT_EQ(fresh.HasPreallocatedBlock(), testCase.reserved);
        // A refusal must leave the counter untouched, or a failed reservation would still use up
        // IDs.
        if (!testCase.reserved)
        {
            EXPECT_EQ(fresh.GetHighestInstanceID(), testCase.highest) << "nothing reserved";
        }
        else
            EXPECT_EQ(fresh.GetPreallocatedEnd(), kMaxID);
    }
}

TEST_F(SerializedObjectRemapperTest, RunningOutOfIDsIsAFatalErrorNotAWrapAround)
{
    // Leaves exactly two IDs, kMaxID - 2 and kMaxID, so the third new identifier is the first to
    // fail.
    remapper.RaiseHighestInstanceID(kMaxID - 4);
    EXPECT_EQ(remapper.GetInstanceID({0, 1}), kMaxID - 2);
    EXPECT_EQ(remapper.GetInstanceID({0, 2}), kMaxID);
    // Capturing starts after the two successful requests, so the one message counted belongs to
    // the failing call.
    ConsoleCapture console;
    EXPECT_EQ(remapper.GetInstanceID({0, 3}), 0);
    EXPECT_EQ(console.Count("No instance IDs are left for objects of files"), 1);
    // The failed request must not push the counter past the limit.
    EXPECT_EQ(remapper.GetHighestInstanceID(), kMaxID);
    // What was mapped before keeps its ID.
    EXPECT_EQ(remapper.GetInstanceID({0, 1}), kMaxID - 2);
}

// Every 64-bit local identifier is a valid key, the extremes too (a hash map keeps two values
// apart as markers); they map both ways, list in ascending order and are removed like any other.
TEST_F(SerializedObjectRemapperTest, EveryLocalIdentifierMapsIncludingTheExtremes)
{
    // Deliberately unsorted, so that the order of IDs differs from the order of identifiers: the
    // entry at index i gets the ID 2 * (i + 1).
    const int64_t identifiers[] = {
        std::numeric_limits<int64_t>::max(), 0, std::numeric_limits<int64_t>::min() + 1, -1,
        std::numeric_limits<int64_t>::min(), 7,
    };
    for (const int64_t localIdentifier : identifiers)
        remapper.GetInstanceID({2, localIdentifier});
    for (size_t i = 0; i < std::size(identifiers); ++i)
    {
        SCOPED_TRACE(identifiers[i]);
        const int32_t expected = static_cast<int32_t>(2 * (i + 1));
        // FindInstanceID and GetInstanceID must agree; the second would show a lost key by
        // assigning a new ID.
        EXPECT_EQ(remapper.FindInstanceID({2, identifiers[i]}), expected);
        EXPECT_EQ(remapper.GetInstanceID({2, identifiers[i]}), expected);
        SerializedObjectIdentifier identifier{};
        ASSERT_TRUE(remapper.GetIdentifier(expected, identifier));
        EXPECT_TRUE(identifier == (SerializedObjectIdentifier{2, identifiers[i]}));
        // The same local identifier in file 3 must not match. Using FindInstanceID keeps this
        // check from adding entries.
        EXPECT_EQ(remapper.FindInstanceID({3, identifiers[i]}), 0) << "another file";
    }
    dynamic_array<int32_t> listed(MemoryLabel::TempAlloc);
    remapper.GetInstanceIDsOfFile(2, listed);
    // The list follows the identifiers, not the IDs: minimum (10), minimum + 1 (6), -1 (8), 0 (4),
    // 7 (12), maximum (2).
    EXPECT_EQ(std::vector<int32_t>(listed.begin(), listed.end()), (std::vector<int32_t>{10, 6, 8, 4, 12, 2}));

    // Takes out both neighbouring extremes, one by ID (10 is the minimum) and one by identifier,
    // leaving 4 of 6.
    remapper.Remove(10);
    remapper.RemoveIdentifier({2, std::numeric_limits<int64_t>::min() + 1});
    EXPECT_EQ(remapper.FindInstanceID({2, std::numeric_limits<int64_t>::min()}), 0);
    EXPECT_EQ(remapper.FindInstanceID({2, std::numeric_limits<int64_t>::min() + 1}), 0);
    EXPECT_EQ(remapper.GetMappedCount(), 4u);
    // The highest ID is still 12 after the removals, so the identifier gets 14 and not its former
    // 10.
    EXPECT_EQ(remapper.GetInstanceID({2, std::numeric_limits<int64_t>::min()}), 14) << "a new ID once removed";
    remapper.RemoveFile(2);
    EXPECT_EQ(remapper.GetMappedCount(), 0u);
    SerializedObjectIdentifier identifier{};
    EXPECT_FALSE(remapper.GetIdentifier(14, identifier));
}

// Many objects of several files: removing them one by one in any order, or a file's entries
// together, leaves exactly the others mapped, both ways.
TEST_F(SerializedObjectRemapperTest, RemovingObjectsOrWholeFilesLeavesTheRestMapped)
{
    constexpr int kPerFile = 5000;
    remapper.Reserve(0, kPerFile);
    // The files take turns, so local index n in file f gets 2 * (3 * (n - 1) + f + 1); for n = 2
    // that is 8, 10 and 12. The factor 1000003 spreads the keys, and at n = 5000 the product
    // passes 32 bits.
    for (int64_t local = 1; local <= kPerFile; ++local)
    {
        for (int32_t file = 0; file < 3; ++file)
            remapper.GetInstanceID({file, local * 1000003});
    }
    ASSERT_EQ(remapper.GetMappedCount(), 3u * kPerFile);
    // File 1 loses every object with an odd local index, by ID, from the highest down.
    for (int64_t local = kPerFile; local >= 1; --local)
    {
        if (local % 2 != 0)
            remapper.Remove(remapper.FindInstanceID({1, local * 1000003}));
    }
    remapper.RemoveFile(0);
    // File 5 has no entries; removing it must change nothing.
    remapper.RemoveFile(5);
    // All 5000 entries of file 2 and the 2500 even ones of file 1.
    EXPECT_EQ(remapper.GetMappedCount(), kPerFile + kPerFile / 2u);
    for (int64_t local = 1; local <= kPerFile; ++local)
    {
        // File 2 gets the third ID of each round, and file 0's is 4 lower: in the first round 6
        // and 2.
        const int32_t expectedInFile2 = static_cast<int32_t>(2 * (3 * (local - 1) + 3));
        ASSERT_EQ(remapper.FindInstanceID({0, local * 1000003}), 0);
        ASSERT_EQ(remapper.FindInstanceID({2, local * 1000003}), expectedInFile2);
        SerializedObjectIdentifier identifier{};
        ASSERT_EQ(remapper.GetIdentifier(expectedInFile2 - 4, identifier), false) << "file 0's ID is gone";
        const int32_t inFile1 = remapper.FindInstanceID({1, local * 1000003});
        ASSERT_EQ(inFile1 != 0, local % 2 == 0) << local;
        if (inFile1 != 0)
        {
            ASSERT_TRUE(remapper.GetIdentifier(inFile1, identifier));
            ASSERT_TRUE(identifier == (SerializedObjectIdentifier{1, local * 1000003}));
        }
    }
    dynamic_array<int32_t> listed(MemoryLabel::TempAlloc);
    remapper.GetInstanceIDsOfFile(0, listed);
    EXPECT_TRUE(listed.empty());
    remapper.GetInstanceIDsOfFile(1, listed);
    ASSERT_EQ(listed.size(), kPerFile / 2u);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end())) << "IDs were handed out in identifier order";
    // A removed file's objects get new IDs when mapped again.
    EXPECT_EQ(remapper.GetInstanceID({0, 1000003}), 2 * (3 * kPerFile + 1));
}

// Objects removed one by one give their room back once the last one of a file is gone, as a
// removed file does: unloading does not leave the maps at their largest.
TEST_F(SerializedObjectRemapperTest, RemovingEveryObjectGivesTheMapsRoomBack)
{
    // The size is read from the allocator behind the Serialization label, so the test measures the
    // memory in use and not a capacity the remapper reports.
    const BaseAllocator& allocator = *GetMemoryLabelManager().GetAllocator(MemoryLabel::Serialization);
    constexpr int kCount = 20000;
    // Both ways of removing must free the room. The rounds share one remapper, so the second one
    // also shows that the maps can grow again after being emptied.
    for (const bool byIdentifier : {false, true})
    {
        SCOPED_TRACE(byIdentifier);
        const size_t before = allocator.GetAllocatedMemorySize();
        remapper.Reserve(1, kCount);
        for (int64_t local = 1; local <= kCount; ++local)
            remapper.GetInstanceID({1, local});
        // A lower bound of 8 bytes per entry, 160000 in all, proves that there was memory to give
        // back.
        EXPECT_GT(allocator.GetAllocatedMemorySize(), before + kCount * sizeof(int64_t));
        for (int64_t local = kCount; local >= 1; --local)
        {
            if (byIdentifier)
                remapper.RemoveIdentifier({1, local});
            else
                remapper.Remove(remapper.FindInstanceID({1, local}));
        }
        EXPECT_EQ(remapper.GetMappedCount(), 0u);
        // Allows up to 4 KB over the starting size, far less than the full maps need.
        EXPECT_LT(allocator.GetAllocatedMemorySize(), before + 4096);
        const int32_t highest = remapper.GetHighestInstanceID();
        EXPECT_EQ(remapper.GetInstanceID({1, 1}), highest + 2) << "maps again, with a new ID";
        // Drops the single entry just mapped, so that the next round starts empty.
        remapper.RemoveFile(1);
    }
}

TEST(LoadedObjectTable, HasThirtyTwoBucketsWhenNewAndAfterEveryClearing)
{
    EnsureMemoryManagerStarted();
    LoadedObjectTable table;
    EXPECT_EQ(table.bucket_count(), LoadedObjectTable::kStartingBucketCount);
    // Inserts 999 entries with even IDs, enough to make the table grow well past its starting
    // buckets. The last initializer is readRequested, which the lookup of 1000 checks.
    for (int32_t id = 2; id < 2000; id += 2)
        table.Insert(ObjectLoadData{id, nullptr, nullptr, 0, 0, 1});
    EXPECT_GT(table.bucket_count(), 1000u);
    ASSERT_NE(table.Find(1000), nullptr);
    EXPECT_EQ(table.Find(1000)->readRequested, 1);
    EXPECT_EQ(table.Find(1001), nullptr);
    // Clearing must drop the grown bucket array too, not just the entries.
    table.Clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.bucket_count(), LoadedObjectTable::kStartingBucketCount);
}
// Entries come out in the order they went in; erasing any of them (the first, the last, one in
// the middle, one twice, one never entered) leaves every other entry found with its own data.
TEST(LoadedObjectTable, ErasingKeepsEveryOtherEntryFoundAndListed)
{
    EnsureMemoryManagerStarted();
    LoadedObjectTable table;
    table.Reserve(8);
    // Ten entries after reserving for eight. loadCompleted is set to id % 3, so that an entry
    // found with another one's data can be noticed.
    for (int32_t id = 2; id <= 20; id += 2)
        table.Insert(ObjectLoadData{id, nullptr, nullptr, 0, static_cast<uint8_t>(id % 3), 1});
    std::vector<int32_t> listed;
    for (const ObjectLoadData& entry : table)
        listed.push_back(entry.instanceID);
    EXPECT_EQ(listed, (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
    // Inserting an ID that is already there returns the old entry unchanged: readRequested stays 1
    // although the new data says 0.
    EXPECT_EQ(table.Insert(ObjectLoadData{8, nullptr, nullptr, 0, 0, 0}).readRequested, 1) << "kept";

    std::vector<int32_t> remaining = listed;
    for (const int32_t erased : {2, 20, 10, 10, 7, 4})
    {
        table.Erase(erased);
        // Does nothing for the second 10 and for 7, so the expected size stays the same exactly
        // when the table has nothing to erase.
        remaining.erase(std::remove(remaining.begin(), remaining.end(), erased), remaining.end());
        ASSERT_EQ(table.size(), remaining.size()) << erased;
        EXPECT_EQ(table.Find(erased), nullptr);
        for (const int32_t id : remaining)
        {
            const ObjectLoadData* entry = table.Find(id);
            ASSERT_NE(entry, nullptr) << id << " after erasing " << erased;
            EXPECT_EQ(entry->instanceID, id);
            EXPECT_EQ(entry->loadCompleted, id % 3);
        }
        listed.clear();
        for (const ObjectLoadData& entry : table)
            listed.push_back(entry.instanceID);
        // Sorted before comparing because erasing may change the order; just the set of listed
        // entries is checked here.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, remaining);
    }
}
}
