/*
 * Exercises a list that is sorted by 128-bit key and stripped of duplicates only when its contents
 * are asked for, the content hash built from that sorted state, and the merge that compares two
 * such lists. Appending and erasing may leave the elements out of order; reading the elements, the
 * hash or a search result sees them in order again. The hash stands for the key set alone, so
 * equal hashes let a comparison finish early. The last test covers a queue that instead keeps its
 * order at each insertion.
 */
#include "Runtime/GI/Enlighten/KeyedList.h"
#include "Runtime/GI/Enlighten/OrderedGuidQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
Hash128 KeyedListKey(uint64_t first, uint64_t second)
{
    Hash128 key;
    key.first = first;
    key.second = second;
    return key;
}

KeyedList<Hash128> KeyedListOf(const std::vector<Hash128>& keys)
{
    KeyedList<Hash128> list;
    for (const Hash128& key : keys)
        list.Append(key);
    return list;
}

std::vector<Hash128> KeysOfEntries(const std::vector<LoadedItemEntry>& entries)
{
    std::vector<Hash128> keys;
    for (const LoadedItemEntry& entry : entries)
        keys.push_back(entry.key);
    return keys;
}
}

TEST(KeyedListTest, ANewListIsEmptyWithTheZeroHashAndAnEmptiedOneHashesToZeroAgain)
{
    KeyedList<Hash128> list;
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.ContentHash(), Hash128());
    list.Append(KeyedListKey(1, 2));
    EXPECT_NE(list.ContentHash(), Hash128());
    list.Clear();
    EXPECT_EQ(list.ContentHash(), Hash128());
}

// The hash is SpookyHash over each key's 16 bytes in key order, every result seeding the next key.
TEST(KeyedListTest, TheContentHashChainsSpookyHashOverTheSortedKeys)
{
    // The first word decides the order, 3 before 7. The list below gets the keys the other way
    // round, so the hash matches only if it sorts before hashing.
    Hash128 low = KeyedListKey(3, 9);
    Hash128 high = KeyedListKey(7, 1);
    KeyedList<Hash128> list = KeyedListOf({high, low});
    // Starts as the default hash, which is the seed for the first key, and is then passed back in
    // so that the result for low seeds the one for high.
    Hash128 expected;
    ComputeHash128(&low, sizeof(low), expected);
    ComputeHash128(&high, sizeof(high), expected);
    EXPECT_EQ(list.ContentHash(), expected);
}

// Lists that must hash alike (same keys however appended) and lists that must not.
TEST(KeyedListTest, ListsWithTheSameKeysHashAlikeWhateverTheOrderAndDuplicates)
{
    struct Case
    {
        const char* name;
        std::vector<Hash128> a;
        std::vector<Hash128> b;
        bool same;
    };
    Hash128 k1 = KeyedListKey(1, 5);
    Hash128 k2 = KeyedListKey(2, 0);
    Hash128 k3 = KeyedListKey(1, 6); // differs from k1 in the second word only
    std::vector<Case> cases = {
        {"order", {k1, k2, k3}, {k3, k1, k2}, true},
        {"duplicate", {k1, k1}, {k1}, true},
        {"duplicates among others", {k2, k1, k2, k3, k1}, {k1, k2, k3}, true},
        {"second word", {k1}, {k3}, false},
        {"subset", {k1, k2}, {k1, k2, k3}, false},
        {"empty against one", {}, {k1}, false},
    };
    for (Case& c : cases)
    {
        KeyedList<Hash128> a = KeyedListOf(c.a);
        KeyedList<Hash128> b = KeyedListOf(c.b);
        EXPECT_EQ(a.SameKeys(b), c.same) << c.name;
    }
}

// Size is read before Elements on purpose: it still counts the three appended entries, while
// Elements sorts and leaves two. Key (1,1) with payload 20 moves to the front and the entries with
// key (5,5) collapse into one at index 1, which is the index Find returns. The two failed searches
// use a key that differs only in the second word and one below the smallest key.
TEST(KeyedListTest, SortingDropsDuplicateKeysKeepingTheFirstAppendedAndFindSearchesBoth)
{
    KeyedList<LightListEntry> lights;
    lights.Append({KeyedListKey(5, 5), 10});
    lights.Append({KeyedListKey(1, 1), 20});
    lights.Append({KeyedListKey(5, 5), 30});
    EXPECT_EQ(lights.Size(), 3u);
    const std::vector<LightListEntry>& sorted = lights.Elements();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].instanceID, 20);
    EXPECT_EQ(sorted[1].key, KeyedListKey(5, 5));
    EXPECT_EQ(lights.Find(KeyedListKey(5, 5)), 1u);
    EXPECT_FALSE(lights.Find(KeyedListKey(5, 6)).has_value());
    EXPECT_FALSE(lights.Find(KeyedListKey(0, 0)).has_value());
}

TEST(KeyedListTest, ErasingMovesTheLastElementInAndTheListReSortsAndReHashes)
{
    KeyedList<Hash128> list = KeyedListOf({KeyedListKey(1, 0), KeyedListKey(2, 0), KeyedListKey(3, 0)});
    Hash128 full = list.ContentHash();
    // Erasing an absent key reports false and must leave the hash as it was.
    EXPECT_FALSE(list.Erase(KeyedListKey(9, 9)));
    EXPECT_EQ(list.ContentHash(), full);
    // Moving the last element into the gap turns 1, 2, 3 into 3, 2, so the list has to be sorted
    // again before Elements can give 2, 3. Its hash must then equal that of a list that did not
    // hold the erased key.
    EXPECT_TRUE(list.Erase(KeyedListKey(1, 0)));
    EXPECT_EQ(list.Elements(), (std::vector<Hash128>{KeyedListKey(2, 0), KeyedListKey(3, 0)}));
    KeyedList<Hash128> rebuilt = KeyedListOf({KeyedListKey(3, 0), KeyedListKey(2, 0)});
    EXPECT_EQ(list.ContentHash(), rebuilt.ContentHash());
}

// Loaded systems (data hash with GUID) against the wanted data hashes: added names data hashes,
// removed hands back whole entries so that the caller knows which GUID to remove.
TEST(KeyedListTest, DifferenceMergesWantedAndHeldKeysIntoAddedAndRemoved)
{
    // In the "mixed" row the merge compares (1,0) with (1,1) and removes the first, then adds
    // (1,1), passes over the shared (4,0), and removes (9,0) once the wanted list has run out.
    // That makes one added and two removed, so the count is 3. Both outputs come out in key order.
    struct Case
    {
        const char* name;
        std::vector<Hash128> have;
        std::vector<Hash128> want;
        std::vector<Hash128> added;
        std::vector<Hash128> removed;
    };
    Hash128 a = KeyedListKey(1, 0);
    Hash128 b = KeyedListKey(1, 1);
    Hash128 c = KeyedListKey(4, 0);
    Hash128 d = KeyedListKey(9, 0);
    std::vector<Case> cases = {
        {"equal", {a, b}, {b, a}, {}, {}},         {"both empty", {}, {}, {}, {}},
        {"empty have", {}, {c, a}, {a, c}, {}},    {"empty want", {d, b}, {}, {}, {b, d}},
        {"mixed", {a, c, d}, {b, c}, {b}, {a, d}}, {"rest of want after have ends", {a}, {a, c, d}, {c, d}, {}},
    };
    for (Case& test : cases)
    {
        KeyedList<LoadedItemEntry> have;
        // The GUID is derived from the key by adding 100 to its first word, so the loop at the end
        // can tell that a removed entry kept its own GUID.
        for (const Hash128& key : test.have)
            have.Append({key, KeyedListKey(key.first + 100, key.second)});
        KeyedList<Hash128> want = KeyedListOf(test.want);
        std::vector<Hash128> added = {KeyedListKey(77, 77)}; // stale outputs are replaced
        std::vector<LoadedItemEntry> removed;
        size_t count = Difference(have, want, added, removed);
        EXPECT_EQ(count, test.added.size() + test.removed.size()) << test.name;
        EXPECT_EQ(added, test.added) << test.name;
        EXPECT_EQ(KeysOfEntries(removed), test.removed) << test.name;
        for (const LoadedItemEntry& entry : removed)
            EXPECT_EQ(entry.guid.first, entry.key.first + 100) << test.name;
    }
}

// Equal hashes end the comparison: the payloads riding on the keys are never compared.
TEST(KeyedListTest, DifferenceOfEqualKeysWithDifferentPayloadsIsEmpty)
{
    KeyedList<LightListEntry> have;
    KeyedList<LightListEntry> want;
    have.Append({KeyedListKey(3, 3), 1});
    want.Append({KeyedListKey(3, 3), 2});
    std::vector<LightListEntry> added;
    std::vector<LightListEntry> removed;
    EXPECT_EQ(Difference(have, want, added, removed), 0u);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(removed.empty());
}

TEST(OrderedGuidQueueTest, InsertKeepsAscendingOrderAndRefusesAQueuedGuid)
{
    OrderedGuidQueue queue;
    EXPECT_TRUE(queue.Insert(KeyedListKey(5, 0)));
    // This key and the next share their first word, so the second word decides: 2 goes before 9
    // although it arrives later.
    EXPECT_TRUE(queue.Insert(KeyedListKey(1, 9)));
    EXPECT_TRUE(queue.Insert(KeyedListKey(1, 2)));
    EXPECT_FALSE(queue.Insert(KeyedListKey(5, 0)));
    EXPECT_TRUE(queue.Insert(KeyedListKey(9, 0)));
    std::vector<Hash128> order(queue.begin(), queue.end());
    EXPECT_EQ(order,
              (std::vector<Hash128>{KeyedListKey(1, 2), KeyedListKey(1, 9), KeyedListKey(5, 0), KeyedListKey(9, 0)}));
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
}
