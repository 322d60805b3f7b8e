/*
 * Pins down how the store lays lists and records out as flat keys, and what it reads back when
 * that data is whole, shrunk, damaged or written by an older type. The record types name their
 * kept fields in PersistedFields; the tests write them through m_Store and compare the exact keys,
 * calls and values that reach the back ends First() and Second(). Damage is planted by assigning
 * to First().values directly, which bypasses the store's own writing, and the reads then answer
 * from it. A LogEntryRecorder made just before an operation counts the warnings that operation
 * raises.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Platform/Corvane/Assembly.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace ArrayRecordFixtures
{
CORVANE_ASSEMBLY(ArrayRecordTestsAssembly, "GameStoredArrayRecordTests.dll")

// A record class with a list among its fields, kept in lists of its own.
class Shelf : public corvane::Object
{
    CORVANE_CLASS(Shelf, corvane::Object)
    static auto PersistedFields()
    {
        // The tuple's order is the order of writing: Tags goes out before Size, as the call log in
        // the first test expects.
        return std::tuple{Persist("Tags", &Shelf::m_Tags), Persist("Size", &Shelf::m_Size)};
    }
    System::Collections::Generic::List<corvane::String*>* m_Tags = nullptr;
    int32_t m_Size = 0;
};

// The same stored record before and after its type gained a field; the unkept field and the
// gained one start with constructor values.
class BadgeV1 : public corvane::Object
{
    CORVANE_CLASS(BadgeV1, corvane::Object)
    static auto PersistedFields() { return std::tuple{Persist("Level", &BadgeV1::m_Level)}; }
    int32_t m_Level = 0;
};
class BadgeV2 : public corvane::Object
{
    CORVANE_CLASS(BadgeV2, corvane::Object)
    static auto PersistedFields()
    {
        // "Level" has to be spelled as in BadgeV1, because the stored key is built from this name
        // and not from the class that wrote it.
        return std::tuple{Persist("Level", &BadgeV2::m_Level), Persist("Stars", &BadgeV2::m_Stars)};
    }
    int32_t m_Level = 0;
    // Differs from the int default of 0, so a read shows whether the constructor's value or the
    // type's default won.
    int32_t m_Stars = 7;
    // Absent from PersistedFields, so a read has no key for it and the 9 has to survive.
    int32_t m_Unkept = 9;
};

// Public fields are kept only for the type that marks itself; its derived type does not inherit
// the mark.
struct OpenBase
{
    using PersistAllPublicOf = OpenBase;
    static auto PersistedFields() { return std::tuple{PublicField("Open", &OpenBase::open)}; }
    int32_t open;
};
// Inherits the alias PersistAllPublicOf, but that alias still names OpenBase and not this type, so
// neither public field is stored here, not even the inherited one.
struct ClosedDerived : OpenBase
{
    static auto PersistedFields()
    {
        // The base's fields come first, then its own. Of the three, just the one declared with
        // Persist is expected in the store; the two PublicField entries depend on the mark.
        return std::tuple_cat(OpenBase::PersistedFields(), std::tuple{PublicField("Extra", &ClosedDerived::extra),
                                                                      Persist("Kept", &ClosedDerived::kept)});
    }
    int32_t extra;
    int32_t kept;
};
struct OpenButEmpty
{
    using PersistAllPublicOf = OpenButEmpty;
    // With no fields to write, a stored value of this type leaves nothing but its marker key.
    static auto PersistedFields() { return std::tuple<>{}; }
};
}

// Registering a field here does not make it persistent: m_Unkept is registered as well, yet it is
// not stored because PersistedFields leaves it out.
CORVANE_DEFINE_CLASS(ArrayRecordFixtures::Shelf, ArrayRecordFixtures::ArrayRecordTestsAssembly, "Tests", "Shelf",
                     corvane::kClassPublic, CORVANE_FIELD(m_Tags, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Size, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ArrayRecordFixtures::BadgeV1, ArrayRecordFixtures::ArrayRecordTestsAssembly, "Tests", "BadgeV1",
                     corvane::kClassPublic, CORVANE_FIELD(m_Level, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ArrayRecordFixtures::BadgeV2, ArrayRecordFixtures::ArrayRecordTestsAssembly, "Tests", "BadgeV2",
                     corvane::kClassPublic, CORVANE_FIELD(m_Level, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Stars, corvane::kFieldPublic), CORVANE_FIELD(m_Unkept, corvane::kFieldPrivate))

namespace
{
using namespace savedata::test;
using namespace ArrayRecordFixtures;
using kestrum::test::LogEntryRecorder;
using kestrum::test::RaisedExceptionName;
using System::Collections::Generic::List;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// The tag list is created even when no tags are given, so such a shelf stores a count of 0 and not
// a null list.
Shelf* NewShelf(int32_t size, std::initializer_list<const char*> tags)
{
    auto* shelf = static_cast<Shelf*>(corvane::NewObject(corvane::ClassOf<Shelf>()));
    shelf->m_Size = size;
    shelf->m_Tags = List<corvane::String*>::New();
    for (const char* tag : tags)
        shelf->m_Tags->Add(Text(tag));
    return shelf;
}

// Each shelf's size equals its index, so a test can tell which element it read back: element 1 has
// size 1. Each one carries two tags, so that there are keys nested below every record.
List<Shelf*>* Shelves(int32_t count)
{
    auto* shelves = List<Shelf*>::New();
    for (int32_t i = 0; i < count; ++i)
        shelves->Add(NewShelf(i, {"a", "b"}));
    return shelves;
}

class StoredArrayRecordTest : public TwoBackendStoreTest
{
};

TEST_F(StoredArrayRecordTest, TheFormedKeysNeverChange)
{
    std::ostringstream printed;
    // Covers the edges of key forming too: a negative index is printed as it is, and a null key
    // counts as empty text, which gives "[]#count".
    printed << Utf8(KeyValueStore::ArrayCountKey(Text("k"))) << "\n"
            << Utf8(KeyValueStore::ArrayElementKey(Text("k"), 0)) << "\n"
            << Utf8(KeyValueStore::ArrayElementKey(Text("k"), 12)) << "\n"
            << Utf8(KeyValueStore::ArrayElementKey(Text("k"), -3)) << "\n"
            << Utf8(KeyValueStore::ArrayCountKey(nullptr)) << "\n"
            << Utf8(KeyValueStore::RecordMarkerKey(Text("r"))) << "\n"
            << Utf8(KeyValueStore::RecordFieldKey(Text("r"), Text("f"))) << "\n";
    // An array of records whose field holds an array: record 1's marker and fields, and its
    // array's count and elements, each nest under the key of what holds them.
    auto* shelves = List<Shelf*>::New();
    shelves->Add(NewShelf(5, {}));
    shelves->Add(NewShelf(6, {"x", "y"}));
    // Keys grow by wrapping the holder's key. For the second shelf the element key is []k#1, its
    // marker {}[]k#1, its field {}[]k#1.Tags, and that field's count []{}[]k#1.Tags#count.
    m_Store->Set<List<Shelf*>*>(Text("k"), shelves);
    for (const std::string& call : Second().calls)
        printed << call << "\n";
    // Compared as one text, so the order of the writes is checked along with the keys: the count,
    // then for each record its marker and its fields. A change in any of these strings would leave
    // data already stored under the old keys unreachable.
    EXPECT_EQ(printed.str(), "[]k#count\n"
                             "[]k#0\n"
                             "[]k#12\n"
                             "[]k#-3\n"
                             "[]#count\n"
                             "{}r\n"
                             "{}r.f\n"
                             "SetInt []k#count=2\n"
                             "SetBool {}[]k#0=true\n"
                             "SetInt []{}[]k#0.Tags#count=0\n"
                             "SetInt {}[]k#0.Size=5\n"
                             "SetBool {}[]k#1=true\n"
                             "SetInt []{}[]k#1.Tags#count=2\n"
                             "SetString []{}[]k#1.Tags#0=x\n"
                             "SetString []{}[]k#1.Tags#1=y\n"
                             "SetInt {}[]k#1.Size=6\n");
}

TEST_F(StoredArrayRecordTest, ShrinkingAndDeletingAnArrayOfRecordsLeavesNoKeyOfItInEitherBackEnd)
{
    m_Store->Set<List<Shelf*>*>(Text("shelves"), Shelves(5));
    // Going from 5 to 2 must remove the records at index 2, 3 and 4, including their nested tag
    // keys.
    m_Store->Set<List<Shelf*>*>(Text("shelves"), Shelves(2));
    // The three records beyond the new count are gone with every key below them.
    for (const auto& [key, value] : Second().values)
    {
        SCOPED_TRACE(key);
        // Tags are numbered 0 and 1 only, so "#2" in a key can come only from a shelf's index,
        // even in a nested key such as []{}[]shelves#2.Tags#0.
        EXPECT_EQ(key.find("#2"), std::string::npos);
        EXPECT_EQ(key.find("#3"), std::string::npos);
        EXPECT_EQ(key.find("#4"), std::string::npos);
    }
    EXPECT_EQ(First().values, Second().values);
    List<Shelf*>* read = m_Store->Get<List<Shelf*>*>(Text("shelves"));
    ASSERT_EQ(read->get_Count(), 2);
    EXPECT_EQ(read->get_Item(1)->m_Size, 1);
    EXPECT_EQ(read->get_Item(1)->m_Tags->get_Count(), 2);

    // Naming the element type lets the delete follow Shelf's fields down to the tag lists, so
    // nothing is left.
    m_Store->DeleteKey<List<Shelf*>*>(Text("shelves"));
    EXPECT_THAT(First().values, IsEmpty());
    EXPECT_THAT(Second().values, IsEmpty());

    // The untyped delete knows no element type: count and element keys only.
    m_Store->Set<List<Shelf*>*>(Text("shelves"), Shelves(1));
    m_Store->DeleteArray(Text("shelves"));
    // The plain element key would be []shelves#0, while the record's marker is {}[]shelves#0. The
    // two differ, so only the count goes and all five keys of the record stay behind.
    EXPECT_THAT(Second().values,
                UnorderedElementsAre(Pair("{}[]shelves#0", "true"), Pair("[]{}[]shelves#0.Tags#count", "2"),
                                     Pair("[]{}[]shelves#0.Tags#0", "a"), Pair("[]{}[]shelves#0.Tags#1", "b"),
                                     Pair("{}[]shelves#0.Size", "0")));
}

TEST_F(StoredArrayRecordTest, DamagedOrIncompleteDataIsWarnedAboutWhereItCannotBeReadAndGivesTheDefault)
{
    // One row: the raw pairs to plant, the reader to run, the text it must give and the exact
    // number of log entries it may cause.
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> stored;
        std::function<std::string(KeyValueStore*)> read;
        std::string expected;
        int warnings;
    };
    // Recognises the default by its address, not its content: a returned copy of the fallback
    // would print "-1;" and fail the row.
    auto ints = [](KeyValueStore* store) {
        List<int32_t>* fallback = List<int32_t>::New();
        fallback->Add(-1);
        List<int32_t>* list = store->GetList<int32_t>(Text("k"), fallback);
        if (list == fallback)
            return std::string("default");
        std::string text;
        for (int32_t value : *list)
            text += std::to_string(value) + ";";
        return text;
    };
    // The fallback is a real instance with Stars at 7, so "0/0" proves that a record was read, and
    // "default" that the fallback itself came back.
    auto badge = [](KeyValueStore* store) {
        auto* fallback = static_cast<BadgeV2*>(corvane::NewObject(corvane::ClassOf<BadgeV2>()));
        BadgeV2* read = store->Get<BadgeV2*>(Text("b"), fallback);
        return read == fallback ? std::string("default")
                                : std::to_string(read->m_Level) + "/" + std::to_string(read->m_Stars);
    };
    // 42 ticks is not a whole number of seconds, so it cannot be mistaken for a date read from
    // stored seconds.
    auto date = [](KeyValueStore* store) {
        return std::to_string(store->Get<System::DateTime>(Text("d"), System::DateTime::FromTicks(42)).get_Ticks());
    };
    auto number = [](KeyValueStore* store) { return std::to_string(store->Get<double>(Text("n"), 2.5)); };
    // Some pairs of rows differ in one point. A count of -1 is as quiet as a missing count, but -5
    // warns. In a count of 3 a missing element reads as 0 and the list goes on, whereas a count of
    // 100 whose last element is missing is taken as damaged: the read ends at the first gap,
    // giving "4;5;" although element 3 is stored. A marker holding false hides its fields, while a
    // missing marker does not. The two date rows that warn lie one second outside the range from
    // year 1 to year 9999.
    const Case cases[] = {
        {"no count", {{"[]k#0", "4"}}, ints, "default", 0},
        {"count -1", {{"[]k#count", "-1"}, {"[]k#0", "4"}}, ints, "default", 0},
        {"count -5", {{"[]k#count", "-5"}, {"[]k#0", "4"}}, ints, "default", 1},
        {"count past the ceiling",
         {{"[]k#count", std::to_string(KeyValueStore::kMaxStoredCount + 1)}},
         ints,
         "default",
         1},
        {"count 2^31-1", {{"[]k#count", "2147483647"}}, ints, "default", 1},
        {"element 1 missing", {{"[]k#count", "3"}, {"[]k#0", "4"}, {"[]k#2", "6"}}, ints, "4;0;6;", 0},
        {"elements past the count",
         {{"[]k#count", "2"}, {"[]k#0", "4"}, {"[]k#1", "5"}, {"[]k#4", "8"}},
         ints,
         "4;5;",
         0},
        {"empty list", {{"[]k#count", "0"}}, ints, "", 0},
        {"a long count whose last element is missing",
         {{"[]k#count", "100"}, {"[]k#0", "4"}, {"[]k#1", "5"}, {"[]k#3", "7"}},
         ints,
         "4;5;",
         1},
        {"the ceiling announced over three stored elements",
         {{"[]k#count", std::to_string(KeyValueStore::kMaxStoredCount)},
          {"[]k#0", "4"},
          {"[]k#1", "5"},
          {"[]k#2", "6"}},
         ints,
         "4;5;6;",
         1},
        {"marker without fields", {{"{}b", "true"}}, badge, "0/0", 0},
        {"fields without marker", {{"{}b.Level", "3"}, {"{}b.Stars", "2"}}, badge, "3/2", 1},
        {"one field without marker", {{"{}b.Stars", "2"}}, badge, "0/2", 1},
        {"a marker holding false over fields", {{"{}b", "false"}, {"{}b.Level", "3"}}, badge, "default", 0},
        {"a field gained since writing", {{"{}b", "true"}, {"{}b.Level", "3"}}, badge, "3/0", 0},
        {"date past year 9999", {{"d", "253402300800"}}, date, "42", 1},
        {"date before year 1", {{"d", "-62135596801"}}, date, "42", 1},
        {"date not a number", {{"d", "soon"}}, date, "42", 0},
        {"date with spaces and a sign", {{"d", " +0 "}}, date, std::to_string(System::DateTime::kUnixEpochTicks), 0},
        {"double text abc", {{"n", "abc"}}, number, "2.500000", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Replaces the whole map, so no key planted for an earlier row can leak into this one.
        First().values = c.stored;
        LogEntryRecorder log;
        EXPECT_EQ(c.read(m_Store), c.expected);
        const std::vector<LogEntryRecorder::Entry> entries = log.Entries();
        // Rows expecting 0 matter as much as the others: ordinary gaps must not fill the log.
        ASSERT_EQ(static_cast<int>(entries.size()), c.warnings);
        for (const LogEntryRecorder::Entry& entry : entries)
        {
            EXPECT_NE(entry.mode & kLogModeWarning, 0) << entry.message;
            // The warning has to name the key that was read, so that a damaged entry can be found
            // from the log.
            EXPECT_THAT(entry.message, ::testing::AnyOf(HasSubstr("'k'"), HasSubstr("'d'"), HasSubstr("'b'")));
        }
    }
}

TEST_F(StoredArrayRecordTest, ADamagedCountCostsWhatIsStoredNotWhatItAnnounces)
{
    // The count sits exactly at the ceiling, so it is not refused for its size alone, yet only two
    // elements stand behind it.
    const std::map<std::string, std::string> damaged = {
        {"[]k#count", std::to_string(KeyValueStore::kMaxStoredCount)}, {"[]k#0", "4"}, {"[]k#1", "5"}};
    // Each operation that reads the count: a read, a write over it, a typed and an untyped delete.
    const std::function<void()> operations[] = {
        [&] { EXPECT_EQ(m_Store->Get<List<int32_t>*>(Text("k"))->get_Count(), 2); },
        [&] {
            List<int32_t>* list = List<int32_t>::New();
            // The new list has one element, so the old element at index 1 becomes the tail that
            // the write must clear.
            list->Add(9);
            m_Store->Set<List<int32_t>*>(Text("k"), list);
            EXPECT_EQ(First().values.count("[]k#1"), 0u) << "the tail that was stored is deleted";
        },
        [&] { m_Store->DeleteKey<List<int32_t>*>(Text("k")); },
        [&] { m_Store->DeleteKey<List<Shelf*>*>(Text("k")); },
        [&] { m_Store->DeleteArray(Text("k")); },
    };
    for (size_t i = 0; i < std::size(operations); ++i)
    {
        SCOPED_TRACE(i);
        // Planted anew for each operation, since the write and the deletes change the map.
        First().values = damaged;
        ClearCalls();
        LogEntryRecorder log;
        operations[i]();
        // The bound leaves room for some probing beyond the two stored elements, but a loop up to
        // the announced count would go far past it.
        EXPECT_LT(First().calls.size(), 40u) << "not one call per announced element";
        EXPECT_GE(log.Count(), 1) << "the damaged count is told";
    }
}

TEST_F(StoredArrayRecordTest, MissingElementsReadAsTheDefaultOfTheirKind)
{
    // A count with no elements at all; the same three gaps are then read as dates, lists and
    // records.
    First().values = {{"[]k#count", "3"}};
    for (System::DateTime date : *m_Store->GetList<System::DateTime>(Text("k")))
        EXPECT_EQ(date.get_Ticks(), 0) << "the zero date";
    List<List<int32_t>*>* lists = m_Store->GetList<List<int32_t>*>(Text("k"));
    ASSERT_EQ(lists->get_Count(), 3);
    ASSERT_NE(lists->get_Item(1), nullptr);
    EXPECT_EQ(lists->get_Item(1)->get_Count(), 0) << "a new empty list";
    // Each gap gets its own list. If they shared one, adding to one element would change the
    // others.
    EXPECT_NE(lists->get_Item(0), lists->get_Item(1));
    for (Shelf* shelf : *m_Store->GetList<Shelf*>(Text("k")))
        EXPECT_EQ(shelf, nullptr);

    // The two ways to read an absent list differ: GetList hands back the default it was given, or
    // null without one, while Get gives a new empty list and ignores the default.
    EXPECT_EQ(m_Store->GetList<int32_t>(Text("none")), nullptr);
    List<int32_t>* fallback = List<int32_t>::New();
    EXPECT_EQ(m_Store->GetList<int32_t>(Text("none"), fallback), fallback) << "the default itself";
    EXPECT_EQ(m_Store->Get<List<int32_t>*>(Text("none"), fallback)->get_Count(), 0);
    EXPECT_NE(m_Store->Get<List<int32_t>*>(Text("none"), fallback), fallback);

    ClearCalls();
    // The null has to be noticed before the count is written, or a failed call would leave a
    // half-changed array.
    EXPECT_EQ(RaisedExceptionName([&] { m_Store->SetArray<int32_t>(Text("k"), nullptr); }), "NullReferenceException");
    EXPECT_THAT(Second().calls, IsEmpty()) << "nothing is written";
}

TEST_F(StoredArrayRecordTest, OnlyPersistedFieldsAreKeptAndANewInstanceTakesTheirStoredOrDefaultValues)
{
    auto* old = static_cast<BadgeV1*>(corvane::NewObject(corvane::ClassOf<BadgeV1>()));
    old->m_Level = 4;
    m_Store->Set<BadgeV1*>(Text("badge"), old);
    // Reads a BadgeV1 record as BadgeV2: Level is found and gives 4, while Stars has no key and
    // becomes 0 instead of the constructor's 7.
    BadgeV2* read = m_Store->Get<BadgeV2*>(Text("badge"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Level, 4);
    EXPECT_EQ(read->m_Stars, 0) << "a gained field takes its type's default over the constructor's value";
    EXPECT_EQ(read->m_Unkept, 9) << "an unkept field keeps the constructor's value";

    m_Store->Set<OpenBase>(Text("base"), OpenBase{1});
    // The inner braces fill the OpenBase part, so open is 1, extra 2 and kept 3.
    m_Store->Set<ClosedDerived>(Text("derived"), ClosedDerived{{1}, 2, 3});
    m_Store->Set<OpenButEmpty>(Text("empty"), OpenButEmpty{});
    // Checked as a superset because the badge written above is still in the back end.
    EXPECT_THAT(Second().values,
                ::testing::IsSupersetOf({Pair("{}base", "true"), Pair("{}base.Open", "1"), Pair("{}derived", "true"),
                                         Pair("{}derived.Kept", "3"), Pair("{}empty", "true")}));
    EXPECT_EQ(Second().values.count("{}derived.Open"), 0u);
    EXPECT_EQ(Second().values.count("{}derived.Extra"), 0u);
    // The marker is present, so the default full of eights plays no part. The fields that were not
    // stored come back as 0, neither the 8 of the default nor the 1 and 2 that were set.
    const ClosedDerived derived = m_Store->Get<ClosedDerived>(Text("derived"), ClosedDerived{{8}, 8, 8});
    EXPECT_EQ(derived.open, 0);
    EXPECT_EQ(derived.extra, 0);
    EXPECT_EQ(derived.kept, 3);
}

TEST_F(StoredArrayRecordTest, TheUntypedListIsDeletedAsAListButWrittenAsARecordWithoutFields)
{
    auto* values = List<int32_t>::New();
    values->Add(1);
    m_Store->Set<List<int32_t>*>(Text("list"), values);
    // The interface type alone is enough to choose the list form of delete, which clears the count
    // and the integer elements.
    m_Store->DeleteKey<System::Collections::IList*>(Text("list"));
    EXPECT_THAT(Second().values, IsEmpty());

    // Writing through the same interface takes the record form: even a null value leaves a marker,
    // and no count is written.
    m_Store->Set<System::Collections::IList*>(Text("list"), nullptr);
    EXPECT_THAT(Second().values, UnorderedElementsAre(Pair("{}list", "true")));
    EXPECT_EQ(RaisedExceptionName([&] { m_Store->Get<System::Collections::IList*>(Text("list")); }),
              "MissingMethodException")
        << "an interface has no parameterless constructor";
}

TEST_F(StoredArrayRecordTest, EngineObjectsAreKeptByIdAndWhatCannotBeResolvedIsWarnedAboutOnce)
{
    KestrumEngine::Object* sword = RegisteredObject("sword");
    KestrumEngine::Object* fallback = RegisteredObject("fallback");
    m_Store->Set<KestrumEngine::Object*>(Text("held"), sword);
    EXPECT_THAT(Second().values, UnorderedElementsAre(Pair("held", "sword")));
    EXPECT_EQ(m_Store->GetObjectReference<KestrumEngine::Object*>(Text("held")), sword);

    LogEntryRecorder log;
    KestrumEngine::Object* stranger = UnregisteredObject("Lost Shield");
    m_Store->Set<KestrumEngine::Object*>(Text("spare"), stranger);
    // An object without an id must not leave a key behind, since no later read could resolve it.
    EXPECT_EQ(Second().values.count("spare"), 0u) << "nothing is written";
    First().values["ghost"] = "phantom";
    EXPECT_EQ(m_Store->Get<KestrumEngine::Object*>(Text("ghost"), fallback), fallback);
    const std::vector<LogEntryRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The entries follow the order of the calls: first the failed write, which names the object,
    // then the failed read, which names the id.
    EXPECT_THAT(entries[0].message, HasSubstr("'Lost Shield'"));
    EXPECT_THAT(entries[1].message, HasSubstr("'phantom'"));
    EXPECT_NE(entries[0].mode & kLogModeWarning, 0);
    EXPECT_NE(entries[1].mode & kLogModeWarning, 0);

    // Destroyed after registration: stored as the empty id, which reads as the default.
    sword->m_CachedPtr = nullptr;
    // Overwrites the id "sword" stored earlier, so the key stays but no longer points to the
    // object.
    m_Store->Set<KestrumEngine::Object*>(Text("held"), sword);
    EXPECT_EQ(Second().values["held"], "");
    EXPECT_EQ(m_Store->Get<KestrumEngine::Object*>(Text("held"), fallback), fallback);
    EXPECT_EQ(log.Count(), 2) << "an empty id is no damage";
}
}
