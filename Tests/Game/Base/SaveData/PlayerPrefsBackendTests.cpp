/*
 * Checks the back end that keeps save data in the player preferences, here replaced by an
 * in-memory version that logs calls and can refuse writes or saves. The back end remembers the
 * values it has read or written in order to skip writes that change nothing, and counts changes so
 * that Save can skip work too. The tests pin when skipping is allowed: the remembered value must
 * have the same kind and still match what the preferences hold. They also follow failures upwards,
 * through the store and the registry, and check that writes of several keys share one update span.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PlayerPrefsBackend.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace savedata::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PlayerPrefsBackendTest : public SaveDataTest
{
protected:
    void SetUp() override
    {
        SaveDataTest::SetUp();
        m_Backend = PlayerPrefsBackend::New();
    }
    MemoryPlayerPrefs& Prefs() { return MemoryPlayerPrefs::Get(); }

    PlayerPrefsBackend* m_Backend = nullptr;
};

TEST_F(PlayerPrefsBackendTest, CallSequencesReachThePreferencesOnlyWhenSomethingChanged)
{
    struct Case
    {
        const char* name;
        // Stored in the preferences before the sequence.
        std::map<std::string, MemoryPlayerPrefs::Value> stored;
        std::function<void(PlayerPrefsBackend*)> sequence;
        // Writes, deletes and saves appear in this list; reads are not logged, so a case that only
        // reads and skips expects it empty.
        std::vector<std::string> calls;
        // Changes still waiting for a save. A successful Save brings the number back to 0, so only
        // sequences ending without one leave a count.
        int32_t changes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"read then the same value written",
         {{"gems", 3}},
         [](PlayerPrefsBackend* b) {
             // The read is what makes the skip possible: it remembers 3, so writing 3 is dropped
             // and Save finds nothing to do.
             b->GetInt(Text("gems"), 0);
             b->SetInt(Text("gems"), 3);
             b->Save();
         },
         {},
         0},
        {"read, another value written, saved twice",
         {{"gems", 3}},
         [](PlayerPrefsBackend* b) {
             b->GetInt(Text("gems"), 0);
             b->SetInt(Text("gems"), 4);
             b->Save();
             // The first save cleared the count, so this one never reaches the preferences.
             b->Save();
         },
         {"SetInt gems=4", "Save"},
         0},
        // A first write reaches the preferences and counts, so the save that follows makes it
        // durable.
        {"first write then save",
         {},
         [](PlayerPrefsBackend* b) {
             b->SetInt(Text("gems"), 5);
             b->Save();
         },
         {"SetInt gems=5", "Save"},
         0},
        // A default answered for an absent key is not taken for a stored value.
        {"absent key read with default 5, then 5 written",
         {},
         [](PlayerPrefsBackend* b) {
             b->GetInt(Text("gems"), 5);
             b->SetInt(Text("gems"), 5);
         },
         {"SetInt gems=5"},
         1},
        {"NaN written twice",
         {},
         [nan](PlayerPrefsBackend* b) {
             // NaN is not equal to itself, so a plain comparison would see a change every time and
             // write twice. The expected single call requires NaN to count as unchanged.
             b->SetFloat(Text("volume"), nan);
             b->SetFloat(Text("volume"), nan);
         },
         {"SetFloat volume=nan"},
         1},
        {"read as bool then written as int 1",
         {{"music", 1}},
         [](PlayerPrefsBackend* b) {
             // The preferences hold the int 1 either way, but the value was remembered as a bool.
             // A different kind is no match, so the write goes through.
             b->GetBool(Text("music"), false);
             b->SetInt(Text("music"), 1);
         },
         {"SetInt music=1"},
         1},
        {"same text read then written",
         {{"name", std::string("Ada")}},
         [](PlayerPrefsBackend* b) {
             // Reading remembers the text, and the later write is compared by content. The
             // booleans that follow are stored as ints, so true shows up as SetInt with 1, once.
             b->GetString(Text("name"), nullptr);
             b->SetString(Text("name"), Text("Ada"));
             b->SetBool(Text("music"), true);
             b->SetBool(Text("music"), true);
         },
         {"SetInt music=1"},
         1},
        // Deletes always reach the preferences; they count when the key was there.
        {"delete of a key never read",
         {{"gems", 3}},
         [](PlayerPrefsBackend* b) {
             b->DeleteKey(Text("gems"));
             // Logged like the first delete but not counted, because the key is already gone.
             b->DeleteKey(Text("gems"));
         },
         {"DeleteKey gems", "DeleteKey gems"},
         1},
        {"delete after a read",
         {{"gems", 3}},
         [](PlayerPrefsBackend* b) {
             b->GetInt(Text("gems"), 0);
             b->DeleteKey(Text("gems"));
             // The same 3 as before, yet it must be written: the delete has to forget the
             // remembered value, or the key would stay missing. Delete and write count as two
             // changes.
             b->SetInt(Text("gems"), 3);
         },
         {"DeleteKey gems", "SetInt gems=3"},
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs an empty call log and a new back end, or remembered values and counts
        // from the case before would alter the result.
        Prefs().Install();
        Prefs().values = c.stored;
        PlayerPrefsBackend* backend = PlayerPrefsBackend::New();
        c.sequence(backend);
        EXPECT_EQ(Prefs().calls, c.calls);
        EXPECT_EQ(backend->get_ChangeCount(), c.changes);
    }
}

TEST_F(PlayerPrefsBackendTest, ReadsAlwaysAskThePreferencesAndBooleansAreInts)
{
    // Stored as 7 to show that true is not limited to the int 1.
    Prefs().values["flag"] = 7;
    EXPECT_TRUE(m_Backend->GetBool(Text("flag"), false));
    EXPECT_FALSE(m_Backend->GetBool(Text("other"), false));
    EXPECT_TRUE(m_Backend->GetBool(Text("other"), true));
    m_Backend->SetInt(Text("gems"), 2);
    // Changes the preferences behind the back end, which still remembers 2.
    Prefs().values["gems"] = 8;
    EXPECT_EQ(m_Backend->GetInt(Text("gems"), 0), 8) << "the cache never answers a read";
    EXPECT_EQ(m_Backend->GetInt(Text("absent"), 5), 5);
    // A second default for the same absent key must win, so the 5 answered just before was not
    // kept.
    EXPECT_EQ(m_Backend->GetInt(Text("absent"), 6), 6);
    EXPECT_EQ(Utf8(m_Backend->GetString(Text("absent"), Text("x"))), "x");
    EXPECT_EQ(m_Backend->GetFloat(Text("absent"), 1.5f), 1.5f);
}

TEST_F(PlayerPrefsBackendTest, ARefusedWriteRaisesAndIsTriedAgainNextTime)
{
    Prefs().refuseWrites = true;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Backend->SetInt(Text("gems"), 4); }), "PreferencesException");
    // A refused write leaves the count alone. The value may be remembered only after the
    // preferences accept it; otherwise the retry below would be skipped as unchanged and the 4
    // lost.
    EXPECT_EQ(m_Backend->get_ChangeCount(), 0);
    Prefs().refuseWrites = false;
    Prefs().calls.clear();
    m_Backend->SetInt(Text("gems"), 4);
    EXPECT_THAT(Prefs().calls, ElementsAre("SetInt gems=4")) << "the refused value was not cached";
    EXPECT_EQ(std::get<int32_t>(Prefs().values["gems"]), 4);
    m_Backend->Save();
    EXPECT_THAT(Prefs().calls, ElementsAre("SetInt gems=4", "Save"));
}

TEST_F(PlayerPrefsBackendTest, AFailedSaveIsReportedAndTheNextSaveTriesAgainWithoutANewChange)
{
    Prefs().values["gems"] = 3;
    m_Backend->GetInt(Text("gems"), 0);
    m_Backend->SetInt(Text("gems"), 4);
    Prefs().refuseSaves = true;
    // A failed save must not clear the count, since that count is what makes the next Save try
    // again without another write.
    EXPECT_FALSE(m_Backend->Save());
    EXPECT_EQ(m_Backend->get_ChangeCount(), 1) << "the change still waits to be made durable";
    Prefs().refuseSaves = false;
    Prefs().calls.clear();
    EXPECT_TRUE(m_Backend->Save());
    EXPECT_THAT(Prefs().calls, ElementsAre("Save"));
    // True also covers the case where there was nothing to do, so callers can read false as a real
    // failure.
    EXPECT_TRUE(m_Backend->Save());
    EXPECT_THAT(Prefs().calls, ElementsAre("Save")) << "nothing left to save";

    // Through the store and the registry, the failure reaches the caller as well.
    KeyValueStore* store = KeyValueStore::New(m_Backend);
    // 5 differs from the 4 already saved; an equal value would be skipped and leave no save to
    // fail.
    store->Set<int32_t>(Text("gems"), 5);
    Prefs().refuseSaves = true;
    EXPECT_FALSE(store->Save());
    StoreRegistry::Register(Text("failing"), store);
    // One failing store is enough to make the combined result false, and the retry after it
    // succeeds without a new write.
    EXPECT_FALSE(StoreRegistry::SaveAll());
    Prefs().refuseSaves = false;
    EXPECT_TRUE(StoreRegistry::SaveAll());
}

TEST_F(PlayerPrefsBackendTest, AValueErasedOrReplacedThroughAnotherPathIsWrittenAgain)
{
    struct Case
    {
        const char* name;
        std::function<void(PlayerPrefsBackend*)> write;
        const char* key;
        // Has the same kind as the value written, so only comparing the values themselves can
        // reveal the replacement.
        MemoryPlayerPrefs::Value other;
    };
    const Case cases[] = {
        {"int", [](PlayerPrefsBackend* b) { b->SetInt(Text("gems"), 3); }, "gems", 9},
        {"bool", [](PlayerPrefsBackend* b) { b->SetBool(Text("music"), true); }, "music", 0},
        {"float", [](PlayerPrefsBackend* b) { b->SetFloat(Text("volume"), 0.5f); }, "volume", 0.25f},
        {"text", [](PlayerPrefsBackend* b) { b->SetString(Text("name"), Text("tapper")); }, "name", std::string("x")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.write(m_Backend);
        const MemoryPlayerPrefs::Value written = Prefs().values.at(c.key);
        Prefs().calls.clear();
        c.write(m_Backend);
        EXPECT_THAT(Prefs().calls, IsEmpty()) << "an unchanged value is still skipped";

        // Other code deletes every preference: the cache no longer tells what is stored.
        Prefs().values.clear();
        // The back end still remembers this value, so trusting its memory alone would skip the
        // write and leave the key erased. It has to look at the preferences before it skips.
        c.write(m_Backend);
        ASSERT_EQ(Prefs().values.count(c.key), 1u) << "written again after the erase";
        EXPECT_EQ(Prefs().values.at(c.key), written);

        Prefs().values[c.key] = c.other;
        c.write(m_Backend);
        EXPECT_EQ(Prefs().values.at(c.key), written) << "written again after another value replaced it";
    }
}

TEST_F(PlayerPrefsBackendTest, ListsAndRecordsAreWrittenInsideOneUpdateEvenWhenAWriteFails)
{
    KeyValueStore* store = KeyValueStore::New(m_Backend);
    auto* list = System::Collections::Generic::List<int32_t>::New();
    for (int32_t i = 0; i < 5; ++i)
        list->Add(i);
    // Five elements make six writes with the count. Outside one span, a timed write-out could
    // store some of them without the rest.
    store->Set<System::Collections::Generic::List<int32_t>*>(Text("scores"), list);
    EXPECT_EQ(Prefs().writesOutsideUpdates, 0) << "the count and every element in one span";
    EXPECT_EQ(Prefs().openUpdates, 0);
    EXPECT_GE(Prefs().closedUpdates, 1);
    store->Set<int32_t>(Text("gems"), 1);
    EXPECT_EQ(Prefs().writesOutsideUpdates, 1) << "a plain value is its own update";

    // A stored dictionary's entries and key list are one update too.
    auto* counts = StoredDictionary<corvane::String*, int32_t>::New(store, Text("counts"));
    counts->Set(Text("taps"), 3);
    counts->Set(Text("wins"), 1);
    // Taken just before Save, so the plain write counted above does not blur the check.
    const int outside = Prefs().writesOutsideUpdates;
    counts->Save();
    EXPECT_EQ(Prefs().writesOutsideUpdates, outside);
    EXPECT_EQ(Prefs().openUpdates, 0);

    // A refused write raises out of the list; the span still closes.
    list->Add(99);
    Prefs().refuseWrites = true;
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { store->Set<System::Collections::Generic::List<int32_t>*>(Text("scores"), list); }),
              "PreferencesException");
    // The span has to close on the way out of an exception too; left open, it would also swallow
    // the updates that follow.
    EXPECT_EQ(Prefs().openUpdates, 0);
}
}
