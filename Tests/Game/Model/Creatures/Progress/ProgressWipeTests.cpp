/*
 * Runs ProgressWipe against preferences kept in memory and checks which keys survive, what is
 * logged and what reaches analytics. A test seeds a player through m_Seed, clears the recorded
 * calls, runs the wipe, then compares the stored keys and the calls with what it expects. Two
 * marks tell that a wipe has happened: the static Wiped flag and the record kept in the stored
 * data. Tests that run the wipe twice clear the flag in between, so that the record alone decides
 * the second run.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PlayerPrefsBackend.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Creatures/Progress/ProgressWipe.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/PlatformServices/TimeService.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace
{
using savedata::test::MemoryPlayerPrefs;
using List = System::Collections::Generic::List<NamedCountEntry*>;
using services::ProductAnalyticsStandIn;

corvane::String* WipeWord(const char* text)
{
    return corvane::String::New(text);
}

MemoryPlayerPrefs& Prefs()
{
    return MemoryPlayerPrefs::Get();
}

// The engine's preferences held in memory, each call recorded; a store over them seeds a player's
// save data before each test.
class ProgressWipeTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Installed before m_Seed is built, so the store's backend works on the memory preferences
        // from its first call.
        Prefs().Install();
        // Wiped is static and a completed run leaves it true, so it is cleared before a test as
        // well as after it.
        ProgressWipe::set_Wiped(false);
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("wipe-tests");
        BackendSessionState::AdvertisingTrackingEnabled = true;
        m_Seed = KeyValueStore::New(PlayerPrefsBackend::New());
    }
    void TearDown() override
    {
        ProgressWipe::set_Wiped(false);
        ProductAnalyticsStandIn::Get().Reset();
        BackendSessionState::AdvertisingTrackingEnabled = false;
        Prefs().Uninstall();
        // The base fixture was set up first and is taken down last, so the steps above still run
        // with it in place.
        GameFixture::TearDown();
    }
    static corvane::String* FirstValueKey()
    {
        // The marking key is picked by its position in the saved-key list, not by a literal. If
        // that list is reordered, kFirstValueKeyIndex has to move with it, or the wipe and these
        // tests both look at another value.
        return RemoteProgress::GetSavedKeys()->get_Item(ProgressWipe::kFirstValueKeyIndex);
    }
    // A player with progress: the four kept settings, the values the record takes and other data.
    void SeedPlayer(int32_t firstValue, bool flag)
    {
        m_Seed->Set<int32_t>(FirstValueKey(), firstValue);
        m_Seed->Set<int32_t>(WipeWord(ProgressWipe::kSecondValueKey), 3);
        // Five entries, of which the record may take two values. The entry without a name (99) and
        // the one called "other" (98) must be passed over, and the first name comes twice, 11 and
        // then 12, to show which one counts.
        List* entries = List::New();
        entries->Add(NamedCountEntry::New(WipeWord(ProgressWipe::kFirstEntryName), 11));
        entries->Add(NamedCountEntry::New(nullptr, 99));
        entries->Add(NamedCountEntry::New(WipeWord("other"), 98));
        entries->Add(NamedCountEntry::New(WipeWord(ProgressWipe::kSecondEntryName), 21));
        entries->Add(NamedCountEntry::New(WipeWord(ProgressWipe::kFirstEntryName), 12));
        m_Seed->Set<List*>(WipeWord(ProgressWipe::kEntriesKey), entries);
        m_Seed->Set<corvane::String*>(WipeWord(GameSession::kSaveDataVersionKey), WipeWord("1.4.0"));
        m_Seed->Set<corvane::String*>(TimeService::get_Key(), WipeWord("offset 12"));
        m_Seed->Set<corvane::String*>(WipeWord(ProgressWipe::kKeptTextKey), WipeWord("Rowan"));
        m_Seed->Set<bool>(WipeWord(GameNotifications::kPermissionAskedKey), flag);
        m_Seed->Set<int32_t>(WipeWord("gems"), 250);
        m_Seed->Save();
        // Seeding is recorded too. With the list emptied here, the calls a test sees afterwards
        // begin with those of the wipe.
        Prefs().calls.clear();
    }
    bool LogHolds(const std::string& fragment) const
    {
        const auto entries = m_Log->Entries();
        return std::any_of(entries.begin(), entries.end(), [&](const kestrum::test::LogEntryRecorder::Entry& entry) {
            // Matches a part of the message, so a test can look for a constant text inside a
            // longer log line.
            return entry.message.find(fragment) != std::string::npos;
        });
    }
    static std::set<std::string> StoredKeys()
    {
        // A set makes the comparison of two snapshots independent of storage order. It holds keys
        // only, so a changed value under an unchanged key does not show here; the recorded calls
        // cover that.
        std::set<std::string> keys;
        for (const auto& [key, value] : Prefs().values)
            keys.insert(key);
        return keys;
    }
    // The saved-progress events the analytics client was given, their properties as JSON.
    static std::vector<std::string> SummariesSent()
    {
        std::vector<std::string> sent;
        for (const auto& [event, json] : ProductAnalyticsStandIn::Get().Events())
            if (event == AnalyticsEvents::kSavedProgressEvent)
                sent.push_back(json);
        return sent;
    }
    // A new store over the same preferences, so that what a test reads back does not lean on state
    // held by m_Seed.
    static KeyValueStore* FreshStore() { return KeyValueStore::New(PlayerPrefsBackend::New()); }

    KeyValueStore* m_Seed = nullptr;
};

// Only a marking value above zero lets a wipe go ahead. An absent value, 0 and -4 each have to
// leave the data alone, with a warning in the log and no event sent.
TEST_F(ProgressWipeTest, APlayerWithoutTheMarkingValueKeepsEverythingWithAWarning)
{
    struct Case
    {
        const char* name;
        bool stored;
        int32_t value;
    };
    const Case cases[] = {{"absent", false, 0}, {"zero", true, 0}, {"negative", true, -4}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Seeds a marking value of 1 again for each row, which alone would allow a wipe; the row
        // then replaces or deletes it.
        SeedPlayer(1, true);
        if (row.stored)
            m_Seed->Set<int32_t>(FirstValueKey(), row.value);
        else
            m_Seed->DeleteKey(FirstValueKey());
        const std::set<std::string> before = StoredKeys();
        // The change made for the row was recorded as well and has to go before the check that the
        // run itself made no calls.
        Prefs().calls.clear();
        ProgressWipe::New()->Run();
        EXPECT_EQ(StoredKeys(), before);
        EXPECT_THAT(Prefs().calls, IsEmpty()) << "nothing erased, nothing written";
        EXPECT_TRUE(LogHolds(ProgressWipe::kNothingToWipeWarning));
        EXPECT_FALSE(ProgressWipe::get_Wiped());
        EXPECT_THAT(SummariesSent(), IsEmpty()) << "nothing erased, nothing reported";
    }
}

// The marking key is also where the boost expiry of a player's save data lives, as a date-time
// text. An expiry must not pass for a marking value: a player who bought a boost keeps the data.
TEST_F(ProgressWipeTest, ABoostExpiryUnderTheMarkingKeyIsNoMarkingValue)
{
    SeedPlayer(1, true);
    const System::DateTime expiry = System::DateTime::Create(2027, 3, 1, 12, 0, 0, 0, System::DateTime::kUtc);
    // Replaces the 1 that SeedPlayer put under the same key, so the stored entry is now of another
    // type.
    m_Seed->Set<System::DateTime>(FirstValueKey(), expiry);
    m_Seed->Save();
    const std::set<std::string> before = StoredKeys();
    Prefs().calls.clear();
    ProgressWipe::New()->Run();
    EXPECT_EQ(StoredKeys(), before);
    EXPECT_THAT(Prefs().calls, IsEmpty()) << "nothing erased, nothing written";
    EXPECT_TRUE(LogHolds(ProgressWipe::kNothingToWipeWarning));
    EXPECT_FALSE(ProgressWipe::get_Wiped());
    // The default passed here differs from the expiry, so a lost or unreadable entry would fail
    // the comparison.
    EXPECT_EQ(m_Seed->Get<System::DateTime>(FirstValueKey(), System::DateTime::get_MinValue()), expiry)
        << "the expiry is still there for the boost to read";
}

TEST_F(ProgressWipeTest, AWipeLeavesOnlyTheKeptSettingsAndItsRecordInOneSavedUpdate)
{
    SeedPlayer(7, true);
    // A running counter that seeding may already have raised, so the test compares it before and
    // after the run instead of expecting zero.
    const int outsideBefore = Prefs().writesOutsideUpdates;
    ProgressWipe::New()->Run();
    EXPECT_TRUE(ProgressWipe::get_Wiped());
    EXPECT_TRUE(LogHolds(std::string(ProgressWipe::kStartLog) + ProgressWipe::kSourceName));

    const std::vector<std::string>& calls = Prefs().calls;
    ASSERT_FALSE(calls.empty());
    // The order protects the player's data: the erase comes first, the kept settings and the
    // record are written next, and one save closes the whole. A save in between would leave a
    // stored state without the settings.
    EXPECT_EQ(calls.front(), "DeleteAll");
    EXPECT_EQ(calls.back(), "Save");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Save"), 1) << "no save between the erase and the write-back";
    EXPECT_EQ(Prefs().writesOutsideUpdates, outsideBefore) << "every write falls inside the one update";
    // Zero means that each update the run opened was closed again.
    EXPECT_EQ(Prefs().openUpdates, 0);

    const std::set<std::string> kept = {GameSession::kSaveDataVersionKey, TimeService::kKey, ProgressWipe::kKeptTextKey,
                                        GameNotifications::kPermissionAskedKey};
    // A kept setting must match its key exactly, while the record is stored field by field and is
    // recognised by kRecordKey within the key. Leftovers such as "gems" or the entry list match
    // neither and fail here.
    for (const std::string& key : StoredKeys())
    {
        SCOPED_TRACE(key);
        EXPECT_TRUE(kept.count(key) != 0 || key.find(ProgressWipe::kRecordKey) != std::string::npos);
    }
    KeyValueStore* after = FreshStore();
    EXPECT_EQ(after->Get<corvane::String*>(WipeWord(GameSession::kSaveDataVersionKey))->ToUtf8(), "1.4.0");
    EXPECT_EQ(after->Get<corvane::String*>(TimeService::get_Key())->ToUtf8(), "offset 12");
    EXPECT_EQ(after->Get<corvane::String*>(WipeWord(ProgressWipe::kKeptTextKey))->ToUtf8(), "Rowan");
    EXPECT_TRUE(after->Get<bool>(WipeWord(GameNotifications::kPermissionAskedKey), false));
    WipeRecord* record = after->GetFields<WipeRecord*>(WipeWord(ProgressWipe::kRecordKey));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->firstValue, 7);
    EXPECT_EQ(record->secondValue, 3);
    EXPECT_EQ(record->firstEntryValue, 12) << "a later entry of the name overwrites an earlier one";
    EXPECT_EQ(record->secondEntryValue, 21);
    // SeedPlayer supplies nothing for this field, so it stays at zero.
    EXPECT_EQ(record->extraValue, 0);
}

// The four counts are the marking value 7, the second value 3 and the two entry values 12 and 21,
// sent as JSON strings. ElementsAre also demands that there is exactly one such event after two
// runs.
TEST_F(ProgressWipeTest, AWipeReportsTheFourCountsOfItsRecordOnce)
{
    SeedPlayer(7, true);
    ProgressWipe::New()->Run();
    ProgressWipe::set_Wiped(false);
    ProgressWipe::New()->Run();
    EXPECT_THAT(
        SummariesSent(),
        ::testing::ElementsAre(R"({"saved_count1":"7","saved_count2":"3","saved_count3":"12","saved_count4":"21"})"))
        << "the run the record stops reports nothing";
}

// A kept setting is written back only when it holds something. A missing flag reads as false
// through the default given to Get, so leaving it out loses nothing.
TEST_F(ProgressWipeTest, AFalseFlagAndEmptyTextsAreNotWrittenBack)
{
    SeedPlayer(2, false);
    m_Seed->Set<corvane::String*>(WipeWord(ProgressWipe::kKeptTextKey), corvane::String::Empty());
    ProgressWipe::New()->Run();
    const std::set<std::string> keys = StoredKeys();
    EXPECT_EQ(keys.count(GameNotifications::kPermissionAskedKey), 0u);
    EXPECT_EQ(keys.count(ProgressWipe::kKeptTextKey), 0u);
    // The control: a setting that does hold a value came back, so the two absences above are not
    // simply the result of the erase.
    EXPECT_EQ(keys.count(TimeService::kKey), 1u);
}

TEST_F(ProgressWipeTest, TheRecordStopsEveryLaterRun)
{
    SeedPlayer(5, true);
    ProgressWipe::New()->Run();
    ProgressWipe::set_Wiped(false);
    m_Seed = FreshStore();
    // A marking value of 9 would allow a wipe by itself, so only the record can be what stops the
    // run below.
    m_Seed->Set<int32_t>(FirstValueKey(), 9);
    m_Seed->Set<int32_t>(WipeWord("gems"), 10);
    m_Seed->Save();
    Prefs().calls.clear();
    ProgressWipe::New()->Run();
    EXPECT_THAT(Prefs().calls, IsEmpty());
    EXPECT_EQ(StoredKeys().count("gems"), 1u);
    EXPECT_TRUE(LogHolds(ProgressWipe::kAlreadyWipedError));
    // A refused run does not raise the flag; it stands for a wipe done by this run, not for one
    // found in the stored data.
    EXPECT_FALSE(ProgressWipe::get_Wiped());
}

TEST_F(ProgressWipeTest, ANullEntryStopsTheRunBeforeAnythingIsErased)
{
    SeedPlayer(5, true);
    // Two entries counted, the second one never stored: it reads as null.
    List* entries = List::New();
    entries->Add(NamedCountEntry::New(WipeWord(ProgressWipe::kFirstEntryName), 1));
    entries->Add(NamedCountEntry::New(WipeWord(ProgressWipe::kSecondEntryName), 2));
    m_Seed->Set<List*>(WipeWord(ProgressWipe::kEntriesKey), entries);
    m_Seed->DeleteFields<NamedCountEntry*>(KeyValueStore::ArrayElementKey(WipeWord(ProgressWipe::kEntriesKey), 1));
    // Taken after the element is removed, so the damaged list is part of what has to stay
    // unchanged.
    const std::set<std::string> before = StoredKeys();
    Prefs().calls.clear();
    // The entries are read before the erase. If the order were turned round, the exception would
    // leave the player with nothing stored and no record.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { ProgressWipe::New()->Run(); }), "NullReferenceException");
    EXPECT_EQ(StoredKeys(), before);
    EXPECT_THAT(Prefs().calls, ::testing::Not(Contains("DeleteAll")));
}
}
