/*
 * Tests dictionaries that keep a cache in front of the key-value store, keyed by text, integers or
 * an enumeration. The fixture's helpers build a new dictionary over the shared m_Store and hook a
 * static Listener to its Changed delegate. A second dictionary over the same store starts with an
 * empty cache, so what it finds must have been stored. The store's journal and Listener::s_Seen
 * both accumulate, so tests empty them between preparing a state and checking a step.
 */
#include "Game/Base/SaveData/EnumStoredDictionary.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using GenericsFixtures::Balance;
using GenericsFixtures::Fruit;
using kestrum::test::Text;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace StoredDictionaryFixtures
{
// Notes every announcement of the dictionaries under test as "key=value".
class Listener : public corvane::Object
{
    // The handlers are static, so the delegates need no target object; the price is that all of
    // them write to one shared list.
    CORVANE_CLASS(Listener, corvane::Object)
    static void Count(corvane::String* key, int32_t value)
    {
        s_Seen.push_back(kestrum::test::Utf8(key) + "=" + std::to_string(value));
    }
    // A null record is noted as "null", which lets a test see that a removal was announced.
    static void Record(Fruit key, Balance* value)
    {
        s_Seen.push_back(kestrum::test::Utf8(System::EnumServices::ToString(key)) + "=" +
                         (value != nullptr ? std::to_string(value->m_Amount) : "null"));
    }
    // Takes the key as text because the name-keyed dictionary announces the member's name and not
    // its enumeration value.
    static void NamedRecord(corvane::String* key, Balance* value)
    {
        s_Seen.push_back(kestrum::test::Utf8(key) + "=" +
                         (value != nullptr ? std::to_string(value->m_Amount) : "null"));
    }
    // Outlives each test, so it has to be cleared before announcements are counted.
    static inline std::vector<std::string> s_Seen;
};

// A dictionary that turns its key list off and names no fixed keys.
class KeylessDictionary : public StoredDictionary<int32_t, int32_t>
{
public:
    using CorvaneSelf = KeylessDictionary;
    using Super = StoredDictionary<int32_t, int32_t>;
    static const corvane::Class& CorvaneStaticClass();
    // With the key list off and integers as keys, Load has no source from which to learn its
    // entries.
    bool get_HasKeyList() override { return false; }
};
}

CORVANE_DEFINE_CLASS(StoredDictionaryFixtures::Listener, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "StoredDictionaryListener", corvane::kClassPublic, CORVANE_METHOD(Count), CORVANE_METHOD(Record),
                     CORVANE_METHOD(NamedRecord))
CORVANE_DEFINE_CLASS(StoredDictionaryFixtures::KeylessDictionary, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "KeylessDictionary", corvane::kClassPublic)

namespace
{
using StoredDictionaryFixtures::Listener;
using TextCounts = StoredDictionary<corvane::String*, int32_t>;
using FruitBalances = EnumStoredDictionary<Fruit, Balance*>;
using NamedBalances = EnumNameStoredDictionary<Fruit, Balance*>;

// Looks the handler up by name and by its two parameters. The name must be one registered for
// Listener above, as the result is dereferenced at once, and its signature must fit Action,
// because the cast does not check it.
template<class Action>
Action* Handler(const char* method)
{
    return static_cast<Action*>(System::MulticastDelegate::New(corvane::ClassOf<Action>(), nullptr,
                                                               *corvane::ClassOf<Listener>().FindMethod(method, 2)));
}

class StoredDictionaryTest : public kestrum::test::GenericsTest
{
protected:
    void SetUp() override
    {
        GenericsTest::SetUp();
        Listener::s_Seen.clear();
        m_Store = NewJournalStore();
    }
    // Each call gives a separate dictionary with its own cache but the same "counts" prefix, so
    // two of them meet only in the store.
    TextCounts* NewCounts()
    {
        auto* counts = TextCounts::New(m_Store, Text("counts"));
        counts->Changed = Handler<TextCounts::ChangedAction>("Count");
        return counts;
    }
    FruitBalances* NewBalances()
    {
        auto* balances = FruitBalances::New(m_Store, Text("balances"));
        balances->Changed = Handler<FruitBalances::ChangedAction>("Record");
        return balances;
    }
    NamedBalances* NewNamed()
    {
        auto* named = NamedBalances::New(m_Store, Text("named"));
        named->Changed = Handler<NamedBalances::ChangedAction>("NamedRecord");
        return named;
    }
    // Made anew in SetUp, so entries do not carry over from test to test.
    KeyValueStore* m_Store = nullptr;
};

TEST_F(StoredDictionaryTest, GetWithANewRecordCachesItOnceAndThenReadsNoStore)
{
    for (bool named : {false, true})
    {
        SCOPED_TRACE(named ? "name-keyed" : "enum-keyed");
        Listener::s_Seen.clear();
        Balance* fresh = Balance::New(4);
        // The name-keyed pass checks only the returned record and the announcement; the repeated
        // read is checked for the enumeration keys.
        Balance* first = named ? NewNamed()->Get(Text("Banana"), fresh) : nullptr;
        if (!named)
        {
            auto* balances = NewBalances();
            first = balances->Get(Fruit::Banana, fresh);
            // Drops what the first Get caused, so that the empty journal below speaks for the
            // second Get alone.
            TakeJournal();
            // The second default, 9, is ignored: the very object cached by the first call comes
            // back, and no further announcement follows.
            EXPECT_EQ(balances->Get(Fruit::Banana, Balance::New(9)), fresh);
            EXPECT_THAT(TakeJournal(), IsEmpty());
            EXPECT_TRUE(balances->ContainsKey(Fruit::Banana));
        }
        EXPECT_EQ(first, fresh);
        EXPECT_THAT(Listener::s_Seen, ElementsAre("Banana=4"));
    }
}

TEST_F(StoredDictionaryTest, GetWithANullDefaultCachesNothingAndTryGetValueThenFails)
{
    auto* balances = NewBalances();
    EXPECT_EQ(balances->Get(Fruit::Apple, nullptr), nullptr);
    EXPECT_EQ(balances->get_Count(), 0);
    // Starts as a real record, so the null seen afterwards proves that a failed lookup overwrites
    // the caller's variable.
    Balance* found = Balance::New(1);
    EXPECT_FALSE(balances->TryGetValue(Fruit::Apple, &found));
    EXPECT_EQ(found, nullptr);
    EXPECT_THAT(Listener::s_Seen, IsEmpty());
}

TEST_F(StoredDictionaryTest, TryGetValueOfANeverStoredCountIsTrueWithZeroAndCachesIt)
{
    auto* counts = NewCounts();
    int32_t value = 5;
    // An integer has no null to stand for "absent", so the default 0 counts as a value: it is
    // returned, cached and announced. Record values behave the other way in the test above.
    EXPECT_TRUE(counts->TryGetValue(Text("taps"), &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(counts->ContainsKey(Text("taps")));
    EXPECT_THAT(Listener::s_Seen, ElementsAre("taps=0"));
}

TEST_F(StoredDictionaryTest, SetOfNullRemovesTheCachedAndTheStoredEntryAndAnnouncesIt)
{
    auto* balances = NewBalances();
    balances->Set(Fruit::Cherry, Balance::New(3));
    EXPECT_THAT(StoredKeys(m_Store), Contains("{}balances/Cherry"));
    // Null acts as a removal here: the cache entry goes, and so do the marker and field keys in
    // the store.
    balances->Set(Fruit::Cherry, nullptr);
    EXPECT_FALSE(balances->ContainsKey(Fruit::Cherry));
    EXPECT_THAT(StoredKeys(m_Store), IsEmpty());
    EXPECT_THAT(Listener::s_Seen, ElementsAre("Cherry=3", "Cherry=null"));
}

TEST_F(StoredDictionaryTest, AddOfACachedKeyReplacesAndRemoveOfAnUncachedKeyStillDeletes)
{
    auto* counts = NewCounts();
    counts->Add(Text("gems"), 1);
    // Unlike the Add of an ordinary dictionary, a second Add with the same key does not raise; the
    // 2 replaces the 1 in the cache and the store.
    counts->Add(Text("gems"), 2);
    EXPECT_EQ(counts->get_Item(Text("gems")), 2);
    EXPECT_EQ(m_Store->Get<int32_t>(Text("counts/gems")), 2);

    auto* other = NewCounts();
    Listener::s_Seen.clear();
    // This dictionary never cached "gems", so it has no change to announce, but the stored entry
    // must go all the same.
    other->Remove(Text("gems"));
    EXPECT_THAT(StoredKeys(m_Store), Not(Contains("counts/gems")));
    EXPECT_THAT(Listener::s_Seen, IsEmpty());
}

TEST_F(StoredDictionaryTest, EntryKeysOfAnEnumerationCarryTheMemberName)
{
    auto* balances = NewBalances();
    balances->Set(Fruit::Banana, Balance::New(7));
    EXPECT_EQ(kestrum::test::Utf8(balances->GetEntryKey(Fruit::Banana)), "balances/Banana");
    // The prefix, a slash and the member name form the entry's key; the record's marker and its
    // two fields are built on it.
    EXPECT_THAT(StoredKeys(m_Store),
                ElementsAre("{}balances/Banana", "{}balances/Banana.Amount", "{}balances/Banana.Label"));
    // Stored under another text of the same value, the entry is not this member's.
    m_Store->Set<Balance*>(Text("balances/1"), Balance::New(8));
    // A new dictionary has nothing cached, so the 7 has to come from the store, from the key with
    // the name and not from balances/1.
    auto* reread = NewBalances();
    EXPECT_EQ(reread->Get(Fruit::Banana, nullptr)->m_Amount, 7);
}

TEST_F(StoredDictionaryTest, TextKeysWithSeparatorsSurviveTheKeyList)
{
    auto* counts = NewCounts();
    // The key holds the list's own separator, and the next one ends in a backslash directly before
    // a separator. Without escaping, the first would split in two, and the second could merge with
    // "plain".
    counts->Set(Text("a;b"), 1);
    counts->Set(Text("back\\"), 2);
    counts->Set(Text("plain"), 3);
    counts->WriteKeyList();
    auto* keys = counts->ReadKeyList();
    ASSERT_EQ(keys->get_Length(), 3);
    EXPECT_EQ(kestrum::test::Utf8(keys->UncheckedAt(0)), "a;b");
    EXPECT_EQ(kestrum::test::Utf8(keys->UncheckedAt(1)), "back\\");
    EXPECT_EQ(kestrum::test::Utf8(keys->UncheckedAt(2)), "plain");
    EXPECT_THAT(ErrorsSinceMark(), IsEmpty());
}

TEST_F(StoredDictionaryTest, SavedTextKeysAreFoundByANewDictionaryOverTheSameStore)
{
    auto* counts = NewCounts();
    counts->Set(Text("taps"), 4);
    // Only this call saves, yet the list it writes must also cover "taps", which was set before
    // without saving.
    counts->SetAndSave(Text("gems"), 9);
    auto* reread = NewCounts();
    Listener::s_Seen.clear();
    reread->Load();
    EXPECT_EQ(reread->get_Count(), 2);
    EXPECT_EQ(reread->get_Item(Text("taps")), 4);
    EXPECT_EQ(reread->get_Item(Text("gems")), 9);
    // Load announces each entry it brings in, in the order of the key list.
    EXPECT_THAT(Listener::s_Seen, ElementsAre("taps=4", "gems=9"));
}

TEST_F(StoredDictionaryTest, UnreadableKeysOfTheListAreReportedOneByOneAndLeaveTheDefaultKey)
{
    auto* numbers = StoredDictionary<int32_t, int32_t>::New(m_Store, Text("numbers"));
    // Integer keys read their decimal text; other texts are reported, each one.
    m_Store->Set<corvane::String*>(numbers->GetKeyListKey(), Text("4;x;-7;y;"));
    auto* keys = numbers->ReadKeyList();
    ASSERT_EQ(keys->get_Length(), 4);
    EXPECT_EQ(keys->UncheckedAt(0), 4);
    // An unreadable text keeps its place as key 0, so -7 stays at index 2 and the array is as long
    // as the list.
    EXPECT_EQ(keys->UncheckedAt(1), 0);
    EXPECT_EQ(keys->UncheckedAt(2), -7);
    EXPECT_EQ(keys->UncheckedAt(3), 0);
    const auto errors = ErrorsSinceMark();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("'x'"));
    EXPECT_THAT(errors[1], HasSubstr("'y'"));
}

TEST_F(StoredDictionaryTest, LoadWithoutAnyKeySetLogsOneErrorAndChangesNothing)
{
    auto* keyless = static_cast<StoredDictionaryFixtures::KeylessDictionary*>(
        corvane::NewObject(corvane::ClassOf<StoredDictionaryFixtures::KeylessDictionary>()));
    keyless->Construct(m_Store, Text("keyless"), nullptr);
    // Discards whatever construction did, so that the journal check covers Load alone.
    TakeJournal();
    keyless->Load();
    EXPECT_EQ(ErrorsSinceMark().size(), 1u);
    EXPECT_EQ(keyless->get_Count(), 0);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(StoredDictionaryTest, DeleteOfAnEnumerationKeyedDictionaryDeletesEveryMembersEntry)
{
    // Stored without going through the dictionary, so its cache does not know them; Delete must
    // find them by going through the enumeration's members.
    m_Store->Set<Balance*>(Text("balances/Apple"), Balance::New(1));
    m_Store->Set<Balance*>(Text("balances/Cherry"), Balance::New(3));
    auto* balances = NewBalances();
    balances->Set(Fruit::Banana, Balance::New(2));
    balances->Delete();
    EXPECT_THAT(StoredKeys(m_Store), IsEmpty());
    EXPECT_EQ(balances->get_Count(), 0);
}

TEST_F(StoredDictionaryTest, DeleteOfATextKeyedDictionaryLeavesNoneOfItsKeys)
{
    auto* counts = NewCounts();
    counts->Set(Text("saved"), 1);
    counts->Save();
    // Set after the last Save, so Delete cannot rely on the saved key list alone and has to cover
    // the cached keys too. The saved list itself must go as well, since the store ends up empty.
    counts->Set(Text("unlisted"), 2);
    counts->Delete();
    EXPECT_THAT(StoredKeys(m_Store), IsEmpty());
    EXPECT_EQ(counts->get_Count(), 0);
}

TEST_F(StoredDictionaryTest, SetAndSaveOfANullValueDoesNothingAtAll)
{
    auto* balances = NewBalances();
    balances->Set(Fruit::Apple, Balance::New(5));
    TakeJournal();
    Listener::s_Seen.clear();
    // Differs from Set, where null removes the entry: here the cached record stays, and no save is
    // left pending.
    balances->SetAndSave(Fruit::Apple, nullptr);
    EXPECT_TRUE(balances->ContainsKey(Fruit::Apple));
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_THAT(Listener::s_Seen, IsEmpty());
    EXPECT_FALSE(m_Store->get_SavePending());
}

TEST_F(StoredDictionaryTest, NullTextKeysAreIgnoredByTheEntryOperationsAndRaiseInTheCacheOnes)
{
    auto* counts = NewCounts();
    // The default is handed back without being cached or stored, as there is no key to file it
    // under.
    EXPECT_EQ(counts->Get(nullptr, 3), 3);
    counts->Set(nullptr, 4);
    counts->SetAndSave(nullptr, 4);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    int32_t value = 0;
    // These two raise for a null key where Get and Set pass over it, so callers cannot treat the
    // operations alike.
    EXPECT_THROW(counts->TryGetValue(nullptr, &value), corvane::ScriptThrow);
    EXPECT_THROW(counts->Remove(nullptr), corvane::ScriptThrow);
}

TEST_F(StoredDictionaryTest, AMissingStoreRaisesTheNullReferenceError)
{
    // Building over a null store does not raise; the error comes with the first operation that
    // needs the store.
    auto* counts = TextCounts::New(nullptr, Text("counts"));
    EXPECT_THROW(counts->Set(Text("a"), 1), corvane::ScriptThrow);
    EXPECT_THROW(counts->Load(), corvane::ScriptThrow);
}
}
