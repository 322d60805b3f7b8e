/*
 * Exercises a set of string ids that is read from a key-value store when it is made, changes in
 * memory, and is written back by Save. Most tests change one set and then make a second under the
 * same key, which shows what was really stored; others read the store's keys, its saves or the
 * array count directly. Delete and Save need a store, and replacing the store leaves the ids in
 * memory as they are.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/GameData/PersistedIdSet.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

std::string StorageKey(const std::string& key)
{
    return key + PersistedIdSet::kStorageKeySuffix;
}

// The store keeps an array's length under a key derived from the array's own, so the suffix is
// added first and the count key is formed from the result.
std::string CountKey(const std::string& key)
{
    return KeyValueStore::ArrayCountKey(Text(StorageKey(key).c_str()))->ToUtf8();
}

class PersistedIdSetTest : public kestrum::test::GameFixture
{
protected:
    PersistedIdSet* NewSet(const char* key = "done") { return PersistedIdSet::New(Text(key), m_ProgressStore); }
    int32_t StoredCount(const char* key = "done")
    {
        // The default of -1 tells a count that was never stored from a stored count of 0.
        return m_ProgressStore->Get<int32_t>(Text(CountKey(key).c_str()), -1);
    }
};

TEST_F(PersistedIdSetTest, ASetOverAnEmptyStoreIsEmpty)
{
    PersistedIdSet* set = NewSet();
    EXPECT_EQ(set->get_Items()->get_Count(), 0);
    EXPECT_FALSE(set->Contains(Text("a")));
    EXPECT_FALSE(set->Contains(nullptr));
}

TEST_F(PersistedIdSetTest, AddingTwiceKeepsOneEntry)
{
    PersistedIdSet* set = NewSet();
    set->Add(Text("quest1"));
    set->Add(Text("quest1"));
    set->Save();
    EXPECT_EQ(StoredCount(), 1);
    // One save in total: the two Add calls did not save by themselves.
    EXPECT_THAT(SavesOf(m_ProgressStore), ::testing::SizeIs(1));
}

TEST_F(PersistedIdSetTest, RemovingAnAbsentIdChangesNothingAndAPresentOneGoes)
{
    PersistedIdSet* set = NewSet();
    set->Add(Text("a"));
    set->SetPresent(Text("b"), false);
    EXPECT_EQ(set->get_Items()->get_Count(), 1);
    set->SetPresent(Text("a"), false);
    EXPECT_FALSE(set->Contains(Text("a")));
}

TEST_F(PersistedIdSetTest, ChangesReachAnotherSetOnlyAfterSave)
{
    PersistedIdSet* set = NewSet();
    set->Add(Text("gift"));
    // The new set reads the store as it is made, and the id is still only in the first set's
    // memory.
    EXPECT_FALSE(NewSet()->Contains(Text("gift")));
    set->Save();
    EXPECT_TRUE(NewSet()->Contains(Text("gift")));
}

TEST_F(PersistedIdSetTest, DeleteLeavesNoKeyOfTheSetEvenAfterAnEarlierShrink)
{
    PersistedIdSet* set = NewSet();
    for (const char* id : {"a", "b", "c"})
        set->Add(Text(id));
    set->Save();
    // Shrinks the stored array from three entries to one, so Delete has to clear more than the
    // current length would suggest if entries of the longer array are still there.
    set->SetPresent(Text("a"), false);
    set->SetPresent(Text("b"), false);
    set->Save();
    set->Delete();
    // Delete empties the set in memory as well as the store.
    EXPECT_FALSE(set->Contains(Text("c")));
    EXPECT_THAT(KeysOf(m_ProgressStore), IsEmpty());
    EXPECT_EQ(NewSet()->get_Items()->get_Count(), 0);
}

TEST_F(PersistedIdSetTest, AMissingIdAndTheEmptyIdAreOneEntry)
{
    PersistedIdSet* set = NewSet();
    set->Add(nullptr);
    EXPECT_TRUE(set->Contains(Text("")));
    set->Add(Text(""));
    EXPECT_EQ(set->get_Items()->get_Count(), 1);
    // An entry is held as the prefix followed by the id, so null and the empty id both come out as
    // the prefix alone.
    EXPECT_EQ(set->get_Items()->get_Item(0)->ToUtf8(), PersistedIdSet::kEntryPrefix);
}

TEST_F(PersistedIdSetTest, TheEmptyKeyStoresUnderTheSuffixAloneAndKeysStayApart)
{
    PersistedIdSet* plain = NewSet("");
    EXPECT_EQ(plain->StorageKey()->ToUtf8(), PersistedIdSet::kStorageKeySuffix);
    plain->Add(Text("x"));
    plain->Save();
    PersistedIdSet* other = NewSet("other");
    other->Add(Text("y"));
    other->Save();
    EXPECT_EQ(StoredCount(""), 1);
    EXPECT_EQ(StoredCount("other"), 1);
    EXPECT_TRUE(NewSet("")->Contains(Text("x")));
    EXPECT_FALSE(NewSet("")->Contains(Text("y")));
}

TEST_F(PersistedIdSetTest, ReplacingTheStoreKeepsTheItemsForTheNextSave)
{
    PersistedIdSet* set = NewSet();
    set->Add(Text("a"));
    // Changing the store does not load from it: the unsaved id stays and goes to the new store at
    // the next Save, while the old one never receives it.
    set->set_Store(m_ExtraStore);
    set->Save();
    EXPECT_TRUE(PersistedIdSet::New(Text("done"), m_ExtraStore)->Contains(Text("a")));
    EXPECT_FALSE(NewSet()->Contains(Text("a")));
}

TEST_F(PersistedIdSetTest, AMissingStoreRaisesBeforeAnythingIsTouched)
{
    EXPECT_THROW(PersistedIdSet::New(Text("done"), nullptr), corvane::ScriptThrow);
    PersistedIdSet* set = NewSet();
    set->Add(Text("kept"));
    set->set_Store(nullptr);
    EXPECT_THROW(set->Delete(), corvane::ScriptThrow);
    // Both calls must raise before they change the set, which the id still being present
    // afterwards confirms.
    EXPECT_THROW(set->Save(), corvane::ScriptThrow);
    EXPECT_TRUE(set->Contains(Text("kept")));
}
}
