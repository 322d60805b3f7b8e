/*
 * Exercises a key-value store over two recording back ends, checking both the values that come
 * back and the exact calls each back end receives. Writes, deletes and saves go to both back ends,
 * while reads ask the active one. That is why many tests plant text straight into First() to steer
 * a read and inspect Second() for a call log free of those reads. Plain values take one key; lists
 * and records spread over several derived keys, whose names and order are pinned here as literals.
 * A change to that key format makes these expectations fail, and data stored under the old names
 * would no longer be found.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/Assembly.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace savedata::test;
using kestrum::test::RaisedExceptionName;
using System::Collections::Generic::List;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// A record kept field by field, with a list and a nested record among its fields.
struct Position
{
    int32_t x;
    int32_t y;
    static auto PersistedFields() { return std::tuple{Persist("X", &Position::x), Persist("Y", &Position::y)}; }
};

// The order in PersistedFields is the order in which keys are written and deleted, so moving an
// entry changes the call lists expected below. The quoted names, not the C++ member names, become
// part of the stored keys.
struct HeroRecord
{
    int32_t level;
    corvane::String* name;
    List<int32_t>* skills;
    Position home;
    static auto PersistedFields()
    {
        return std::tuple{Persist("Level", &HeroRecord::level), Persist("Name", &HeroRecord::name),
                          Persist("Skills", &HeroRecord::skills), Persist("Home", &HeroRecord::home)};
    }
};

// Its empty tuple leaves the member out of storage, so whatever it holds is lost on a round trip.
struct EmptyRecord
{
    int32_t unkept;
    static auto PersistedFields() { return std::tuple<>{}; }
};

// The int64 field has no stored form. It comes second so that a write fails halfway, after an
// accepted field has already gone out.
struct WideRecord
{
    int32_t before;
    int64_t wide;
    static auto PersistedFields()
    {
        return std::tuple{Persist("Before", &WideRecord::before), Persist("Wide", &WideRecord::wide)};
    }
};

// The values have gaps on purpose of the check: kHard is the second name but must be stored as 3,
// its underlying value, and not as a position.
enum class Difficulty : int32_t
{
    kEasy = 1,
    kHard = 3,
};

List<int32_t>* Ints(std::initializer_list<int32_t> values)
{
    auto* list = List<int32_t>::New();
    for (int32_t value : values)
        list->Add(value);
    return list;
}

// Copies into a standard vector so that the gmock matchers can compare elements. The list is
// dereferenced at once, so it must not be null.
std::vector<int32_t> Values(List<int32_t>* list)
{
    std::vector<int32_t> values;
    for (int32_t value : *list)
        values.push_back(value);
    return values;
}

// Each test starts with m_First active and m_Second registered beside it.
class KeyValueStoreTest : public TwoBackendStoreTest
{
};

TEST_F(KeyValueStoreTest, WritesReachEveryBackEndAndReadsOnlyTheActiveOne)
{
    m_Store->Set<int32_t>(Text("gems"), 7);
    EXPECT_THAT(First().calls, ElementsAre("SetInt gems=7"));
    EXPECT_THAT(Second().calls, ElementsAre("SetInt gems=7"));
    // From here the back ends disagree, 7 in the first and 9 in the second, so the value read
    // tells which one answered.
    Second().values["gems"] = "9";
    // Drops the recorded writes; otherwise the lists checked after the reads would begin with
    // SetInt.
    ClearCalls();
    EXPECT_EQ(m_Store->Get<int32_t>(Text("gems")), 7);
    m_Store->SetActiveBackend(m_Second);
    EXPECT_EQ(m_Store->Get<int32_t>(Text("gems")), 9);
    EXPECT_THAT(First().calls, ElementsAre("GetInt gems"));
    EXPECT_THAT(Second().calls, ElementsAre("GetInt gems"));
    Second().values["only"] = "5";
    m_Store->SetActiveBackend(m_First);
    EXPECT_EQ(m_Store->Get<int32_t>(Text("only"), -1), -1) << "a key held by another back end only is not read";

    ClearCalls();
    m_Store->DeleteKey<int32_t>(Text("gems"));
    m_Store->Save();
    EXPECT_THAT(First().calls, ElementsAre("DeleteKey gems", "Save"));
    EXPECT_THAT(Second().calls, ElementsAre("DeleteKey gems", "Save"));
}

TEST_F(KeyValueStoreTest, AForeignActiveBackEndOrRemovingTheActiveOneRaisesAndChangesNothing)
{
    // This back end is never added to the store. Activating it raises, while removing it just
    // returns false, since there is nothing to take out.
    RecordingBackend* stranger = RecordingBackend::New();
    EXPECT_EQ(RaisedExceptionName([&] { m_Store->SetActiveBackend(stranger); }), "ArgumentException");
    EXPECT_EQ(m_Store->get_ActiveBackend(), m_First);
    EXPECT_EQ(RaisedExceptionName([&] { m_Store->RemoveBackend(m_First); }), "ArgumentException");
    EXPECT_EQ(m_Store->get_Backends()->get_Count(), 2);
    EXPECT_FALSE(m_Store->RemoveBackend(stranger));
    EXPECT_TRUE(m_Store->RemoveBackend(m_Second));
    EXPECT_EQ(m_Store->get_Backends()->get_Count(), 1);
    // The second argument makes the added back end active at once, without a separate
    // SetActiveBackend call.
    m_Store->AddBackend(m_Second, true);
    EXPECT_EQ(m_Store->get_ActiveBackend(), m_Second);
}

TEST_F(KeyValueStoreTest, EachKindIsStoredInItsPrimitiveForm)
{
    m_Store->Set<bool>(Text("music"), true);
    m_Store->Set<float>(Text("volume"), 0.5f);
    m_Store->Set<corvane::String*>(Text("name"), Text("Tapper"));
    // A double travels as text. Sixteen digits are enough here for the read below to give back
    // exactly the same value, which is why it can be compared with plain equality.
    m_Store->Set<double>(Text("third"), 1.0 / 3.0);
    m_Store->Set<Difficulty>(Text("difficulty"), Difficulty::kHard);
    EXPECT_THAT(Second().calls, ElementsAre("SetBool music=true", "SetFloat volume=0.5", "SetString name=Tapper",
                                            "SetString third=0.3333333333333333", "SetInt difficulty=3"));
    EXPECT_EQ(m_Store->Get<double>(Text("third")), 1.0 / 3.0);
    EXPECT_EQ(m_Store->Get<Difficulty>(Text("difficulty")), Difficulty::kHard);
    EXPECT_EQ(Utf8(m_Store->Get<corvane::String*>(Text("missing"))), "<null>");

    struct Case
    {
        const char* stored;
        double expected;
    };
    // Numbers beyond the double range (earlier builds wrote the largest double with 15 digits as
    // one) read as infinity of their sign, not as the default.
    const double infinity = std::numeric_limits<double>::infinity();
    // Parentheses mean a negative number, so (12.5) reads as -12.5 with the outer spaces ignored,
    // and the comma in 1,234.5 is skipped as a group separator. Text that is no number gives the
    // default 42. That covers 1e400 coins as well: the trailing word makes the whole text invalid,
    // so its huge leading number does not turn it into infinity.
    const Case texts[] = {{"1e3", 1000.0},       {" (12.5) ", -12.5},  {"1,234.5", 1234.5},
                          {"abc", 42.0},         {"", 42.0},           {"1.79769313486232E+308", infinity},
                          {"-1e400", -infinity}, {"1e400 coins", 42.0}};
    for (const Case& c : texts)
    {
        SCOPED_TRACE(c.stored);
        // Planted directly in the active back end, because Set would format the number itself and
        // these spellings would never be parsed.
        First().values["number"] = c.stored;
        EXPECT_EQ(m_Store->Get<double>(Text("number"), 42.0), c.expected);
    }
    First().values.erase("number");
    EXPECT_EQ(m_Store->Get<double>(Text("number"), 2.5), 2.5);
    m_Store->Set<double>(Text("infinite"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isinf(m_Store->Get<double>(Text("infinite"))));
}

TEST_F(KeyValueStoreTest, UnsupportedScalarsRaiseTheInvalidCastBeforeAnythingIsWrittenButDelete)
{
    kestrum::test::LogEntryRecorder log;
    try
    {
        // Caught by hand rather than through RaisedExceptionName, since the message is checked
        // too: it has to name both the key and the type.
        m_Store->Set<int64_t>(Text("coins"), 5);
        ADD_FAILURE() << "an int64 write raises";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "InvalidCastException");
        EXPECT_THAT(thrown.GetException()->get_Message()->ToUtf8(), HasSubstr("'coins'"));
        EXPECT_THAT(thrown.GetException()->get_Message()->ToUtf8(), HasSubstr("Int64"));
    }
    EXPECT_EQ(RaisedExceptionName([&] { m_Store->Get<uint8_t>(Text("coins")); }), "InvalidCastException");
    EXPECT_EQ(RaisedExceptionName([&] { m_Store->Set<char16_t>(Text("letter"), u'a'); }), "InvalidCastException");
    // Two refused writes and one refused read leave no trace in either log, so the type is checked
    // before a back end is touched.
    EXPECT_THAT(First().calls, IsEmpty());
    EXPECT_THAT(Second().calls, IsEmpty());
    // Deleting needs no stored form of the type, so int64 passes here and the plain key is
    // removed.
    m_Store->DeleteKey<int64_t>(Text("coins"));
    EXPECT_THAT(Second().calls, ElementsAre("DeleteKey coins"));
}

TEST_F(KeyValueStoreTest, DateTimesAreWholeUnixSecondsRoundedHalfToEven)
{
    const System::DateTime epoch = System::DateTime::Create(1970, 1, 1, 0, 0, 0, 0, System::DateTime::kUtc);
    struct Case
    {
        int32_t milliseconds;
        const char* stored;
    };
    // The halves tell the rounding modes apart. 2500 ms is 2.5 s and goes to the even 2, where
    // rounding away from zero would give 3; 3500 ms goes up to 4. 1500 ms gives 2, where cutting
    // off would give 1, and -1500 ms shows that times before 1970 follow the same rule.
    const Case cases[] = {{1500, "2"}, {2500, "2"}, {3500, "4"}, {-1500, "-2"}, {0, "0"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        m_Store->Set<System::DateTime>(Text("when"), epoch.AddMilliseconds(c.milliseconds));
        EXPECT_EQ(Second().values["when"], c.stored);
    }
    // 86400 seconds is one whole day, so the read must land on 2 January 1970.
    First().values["when"] = "86400";
    EXPECT_EQ(m_Store->Get<System::DateTime>(Text("when")).get_Ticks(), epoch.AddSeconds(86400).get_Ticks());
    const System::DateTime fallback = System::DateTime::Create(2020, 5, 6);
    // Each text fails to give a date for its own reason: 12.5 is not a whole number, soon is no
    // number, and 99999999999999 seconds lies far beyond the year 9999, where DateTime ends.
    for (const char* stored : {"12.5", "soon", "", "99999999999999"})
    {
        SCOPED_TRACE(stored);
        First().values["when"] = stored;
        EXPECT_EQ(m_Store->Get<System::DateTime>(Text("when"), fallback).get_Ticks(), fallback.get_Ticks());
    }
}

TEST_F(KeyValueStoreTest, ListsKeepACountAndOneKeyPerElement)
{
    // An empty list still writes its count, which keeps it distinct from a list that was never
    // stored.
    m_Store->Set<List<int32_t>*>(Text("scores"), Ints({}));
    EXPECT_THAT(Second().values, UnorderedElementsAre(Pair("[]scores#count", "0")));
    List<int32_t>* read = m_Store->Get<List<int32_t>*>(Text("scores"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_Count(), 0);
    // GetArray hands back the caller's default as it is, even null, whereas the typed Get below
    // never passes null on for a missing list.
    EXPECT_EQ(m_Store->GetArray<int32_t>(Text("missing"), nullptr), nullptr);
    EXPECT_EQ(m_Store->Get<List<int32_t>*>(Text("missing"))->get_Count(), 0) << "a typed read gives an empty list";

    // Five elements, then three under the same key. Without the clean-up, #3 and #4 would remain
    // beside a count of 3.
    m_Store->Set<List<int32_t>*>(Text("scores"), Ints({5, 6, 7, 8, 9}));
    m_Store->Set<List<int32_t>*>(Text("scores"), Ints({1, 2, 3}));
    // The shorter list removes the tail the longer one left, so nothing stale can come back.
    EXPECT_THAT(Second().values, UnorderedElementsAre(Pair("[]scores#count", "3"), Pair("[]scores#0", "1"),
                                                      Pair("[]scores#1", "2"), Pair("[]scores#2", "3")));
    EXPECT_THAT(Values(m_Store->Get<List<int32_t>*>(Text("scores"))), ElementsAre(1, 2, 3));

    ClearCalls();
    m_Store->DeleteKey<List<int32_t>*>(Text("scores"));
    EXPECT_THAT(Second().calls, ElementsAre("DeleteKey []scores#count", "DeleteKey []scores#0", "DeleteKey []scores#1",
                                            "DeleteKey []scores#2"));
    EXPECT_THAT(Second().values, IsEmpty());
    ClearCalls();
    // The stored count decides how many element keys are deleted: 3 gave #0 to #2 above, and with
    // no count only the count key itself is tried.
    m_Store->DeleteArray(Text("never"));
    EXPECT_THAT(Second().calls, ElementsAre("DeleteKey []never#count"));
    EXPECT_EQ(RaisedExceptionName([&] { m_Store->Set<List<int32_t>*>(Text("scores"), nullptr); }),
              "NullReferenceException");
}

TEST_F(KeyValueStoreTest, ACorruptedListCountIsLoggedAndReadsAsTheDefault)
{
    // The element beside the bad count is intact, yet it must not be read: without a usable count
    // the length of the list is unknown.
    First().values["[]scores#count"] = "-5";
    First().values["[]scores#0"] = "4";
    kestrum::test::LogEntryRecorder log;
    List<int32_t>* fallback = Ints({9});
    // Compares pointers, so the very list passed as the default has to come back, not a copy of
    // it.
    EXPECT_EQ(m_Store->GetArray<int32_t>(Text("scores"), fallback), fallback);
    EXPECT_EQ(m_Store->Get<List<int32_t>*>(Text("scores"))->get_Count(), 0);
    ASSERT_GE(log.Count(), 1);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("'scores' has a damaged count"));
    ClearCalls();
    // A negative count yields no element deletes, so this also has to end without walking a bogus
    // range.
    m_Store->DeleteArray(Text("scores"));
    EXPECT_THAT(Second().calls, ElementsAre("DeleteKey []scores#count"));
}

TEST_F(KeyValueStoreTest, RecordsKeepAMarkerAndEveryPersistedFieldThroughTheTypedOperations)
{
    // Keys grow from the outside in. The marker is {}hero and a field appends its name, as in
    // {}hero.Level. A list or nested record then puts its own prefix before that whole path,
    // giving []{}hero.Skills#0 and {}{}hero.Home, whose fields continue as {}{}hero.Home.X.
    HeroRecord hero{4, Text("Ada"), Ints({2, 3}), Position{5, -6}};
    m_Store->Set<HeroRecord>(Text("hero"), hero);
    EXPECT_THAT(Second().calls, ElementsAre("SetBool {}hero=true", "SetInt {}hero.Level=4", "SetString {}hero.Name=Ada",
                                            "SetInt []{}hero.Skills#count=2", "SetInt []{}hero.Skills#0=2",
                                            "SetInt []{}hero.Skills#1=3", "SetBool {}{}hero.Home=true",
                                            "SetInt {}{}hero.Home.X=5", "SetInt {}{}hero.Home.Y=-6"));
    const HeroRecord read = m_Store->Get<HeroRecord>(Text("hero"));
    EXPECT_EQ(read.level, 4);
    EXPECT_EQ(Utf8(read.name), "Ada");
    EXPECT_THAT(Values(read.skills), ElementsAre(2, 3));
    EXPECT_EQ(read.home.x, 5);
    EXPECT_EQ(read.home.y, -6);

    // A missing field reads as its zero value; a missing marker costs only itself while fields
    // are stored (a damaged save lost its line), and a marker holding false gives the default.
    First().values.erase("{}hero.Level");
    EXPECT_EQ(m_Store->Get<HeroRecord>(Text("hero")).level, 0);
    First().values.erase("{}hero");
    // 99 and the nulls occur nowhere in the stored data, so any field taken from the fallback
    // would show. The level must still read as 0: a missing field does not borrow from the
    // fallback.
    const HeroRecord fallback{99, nullptr, nullptr, Position{1, 1}};
    const HeroRecord recovered = m_Store->Get<HeroRecord>(Text("hero"), fallback);
    EXPECT_EQ(recovered.level, 0);
    EXPECT_EQ(Utf8(recovered.name), "Ada");
    EXPECT_EQ(recovered.home.x, 5);
    // All other fields are still stored, but an explicit false outranks them and the fallback is
    // returned whole.
    First().values["{}hero"] = "false";
    EXPECT_EQ(m_Store->Get<HeroRecord>(Text("hero"), fallback).level, 99);
    First().values.erase("{}hero");

    // The marker is gone, yet the delete still removes every field's keys, nested ones included.
    ClearCalls();
    m_Store->DeleteKey<HeroRecord>(Text("hero"));
    EXPECT_THAT(Second().calls, ElementsAre("DeleteKey {}hero", "DeleteKey {}hero.Level", "DeleteKey {}hero.Name",
                                            "DeleteKey []{}hero.Skills#count", "DeleteKey []{}hero.Skills#0",
                                            "DeleteKey []{}hero.Skills#1", "DeleteKey {}{}hero.Home",
                                            "DeleteKey {}{}hero.Home.X", "DeleteKey {}{}hero.Home.Y"));
    // The first back end had already lost the marker and the level, and it too must end up empty.
    EXPECT_THAT(First().values, IsEmpty());
    EXPECT_THAT(Second().values, IsEmpty());
}

TEST_F(KeyValueStoreTest, ARecordWithoutPersistedFieldsStoresOnlyItsMarker)
{
    m_Store->Set<EmptyRecord>(Text("empty"), EmptyRecord{7});
    EXPECT_THAT(Second().values, UnorderedElementsAre(Pair("{}empty", "true")));
    // Neither the 7 that was written nor the 3 of the fallback comes back. The marker says a
    // record exists, so the fallback is not used, and the member starts at zero.
    EXPECT_EQ(m_Store->Get<EmptyRecord>(Text("empty"), EmptyRecord{3}).unkept, 0) << "a new record is made";
    m_Store->DeleteKey<EmptyRecord>(Text("empty"));
    EXPECT_THAT(Second().values, IsEmpty());

    // An unsupported field raises when it is reached; what came before is written.
    EXPECT_EQ(RaisedExceptionName([&] {
                  m_Store->Set<WideRecord>(Text("wide"), WideRecord{1, 2});
              }),
              "InvalidCastException");
    // Nothing is rolled back: the marker and the field before the failing one stay, so a later
    // read would find a partly written record.
    EXPECT_THAT(Second().values, UnorderedElementsAre(Pair("{}wide", "true"), Pair("{}wide.Before", "1")));
}

TEST_F(KeyValueStoreTest, WithEmptyTablesReferencesAreWarnedAboutAndNeverWritten)
{
    First().values["boss"] = "dragon";
    kestrum::test::LogEntryRecorder log;
    // The stored id matches no known object. The read gives null and logs one message naming the
    // id, so a bad reference in a save does not raise.
    EXPECT_EQ(m_Store->Get<KestrumEngine::Object*>(Text("boss")), nullptr);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("'dragon'"));
    First().values["boss"] = "";
    EXPECT_EQ(m_Store->Get<KestrumEngine::Object*>(Text("boss")), nullptr);
    EXPECT_EQ(log.Count(), 1) << "an empty id is no error";
    // Writing null raises instead of storing something that would read back as no object.
    EXPECT_EQ(RaisedExceptionName([&] { m_Store->Set<KestrumEngine::Object*>(Text("boss"), nullptr); }),
              "ArgumentNullException");
}

TEST_F(KeyValueStoreTest, ANullBackEndRaisesTheNullReferenceInsteadOfFailingTheProcess)
{
    // Creating the store with a null back end succeeds; the error appears at the first operation,
    // as a script exception the caller can catch.
    KeyValueStore* store = KeyValueStore::New(static_cast<IKeyValueBackend*>(nullptr));
    EXPECT_EQ(RaisedExceptionName([&] { store->Set<int32_t>(Text("gems"), 1); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([&] { store->Get<int32_t>(Text("gems")); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([&] { store->Save(); }), "NullReferenceException");
}
}
