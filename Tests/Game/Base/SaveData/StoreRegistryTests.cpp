/*
 * Tests how StoreRegistry creates, shares, saves and upgrades its stores, and how DataVersion
 * parses and orders the versions that steer the upgrades. The stores run on the memory
 * preferences, whose call record shows what was written and whether a save followed. RecordingStep
 * stands in for a real upgrade step and notes each run in a static list. Upgrade tests store a
 * version stamp, run the steps and then compare that list, the new stamp and the call record.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Platform/Corvane/Assembly.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace savedata::test
{
// An upgrade step that records when it runs, and can fail.
class RecordingStep : public DataUpgradeStep
{
    CORVANE_CLASS(RecordingStep, DataUpgradeStep)

    static RecordingStep* New(const char* version, bool fails = false)
    {
        auto* step = static_cast<RecordingStep*>(corvane::NewObject(corvane::ClassOf<RecordingStep>()));
        step->m_Version = DataVersion::New(Text(version));
        step->m_Fails = fails;
        return step;
    }
    DataVersion* get_Version() override { return m_Version; }
    void Apply(DataVersion* target) override
    {
        // Noted before the failure is raised, so a step that breaks still appears in the list. The
        // text reads like "1.2->3.0": the step's own version, then the target.
        s_Ran.push_back(Utf8(m_Version->ToString()) + "->" + Utf8(target->ToString()));
        if (m_Fails)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                    "step broke");
    }

    DataVersion* m_Version = nullptr;
    // Public so that a test can let a failed step succeed on the next run.
    bool m_Fails = false;
    // Shared by all steps, so one list shows their order. It has to be cleared before each run
    // that is checked.
    static inline std::vector<std::string> s_Ran;
};
}

CORVANE_DEFINE_CLASS(savedata::test::RecordingStep, GameAssembly, "Tests", "RecordingStep", corvane::kClassPublic,
                     CORVANE_FIELD(m_Version, corvane::kFieldPublic), CORVANE_FIELD(m_Fails, corvane::kFieldPublic))

namespace
{
using namespace savedata::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StoreRegistryTest : public SaveDataTest
{
protected:
    void SetUp() override
    {
        SaveDataTest::SetUp();
        RecordingStep::s_Ran.clear();
    }
    // Both helpers look the store up anew on each call. They return null while none is registered
    // and follow the registry when it swaps its stores, which a pointer kept by a test would not.
    static KeyValueStore* Game() { return StoreRegistry::Find(StoreRegistry::GameStoreName()); }
    static KeyValueStore* Settings() { return StoreRegistry::Find(StoreRegistry::SettingsStoreName()); }
};

TEST_F(StoreRegistryTest, TheDefaultStoresShareOnePreferencesBackEnd)
{
    EXPECT_EQ(Game(), nullptr);
    EXPECT_EQ(Settings(), nullptr);
    // Saving with no stores registered is allowed and touches nothing.
    StoreRegistry::SaveAll();
    EXPECT_THAT(MemoryPlayerPrefs::Get().calls, IsEmpty());
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { StoreRegistry::Find(nullptr); }), "ArgumentNullException");

    StoreRegistry::CreateDefaultStores();
    ASSERT_NE(Game(), nullptr);
    ASSERT_NE(Settings(), nullptr);
    EXPECT_NE(Game(), Settings());
    EXPECT_EQ(Game()->get_ActiveBackend(), Settings()->get_ActiveBackend());
    Game()->Set<int32_t>(Text("gems"), 12);
    // The value was set through the other store; it is visible here because the two share a back
    // end.
    EXPECT_EQ(Settings()->Get<int32_t>(Text("gems")), 12);
    StoreRegistry::SaveAll();
    // Two stores are saved but "Save" appears once, since their shared back end is saved a single
    // time. The list can be compared exactly because the memory preferences do not record reads.
    EXPECT_THAT(MemoryPlayerPrefs::Get().calls, ElementsAre("SetInt gems=12", "Save"));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { StoreRegistry::CreateDefaultStores(); }), "ArgumentException");

    // Appends a dictionary back end behind the preferences in each store, so reads still go to the
    // preferences.
    StoreRegistry::RegisterDictionaryBackends();
    for (KeyValueStore* store : {Game(), Settings()})
    {
        ASSERT_EQ(store->get_Backends()->get_Count(), 2);
        EXPECT_EQ(store->get_Backends()->get_Item(0), store->get_ActiveBackend()) << "the preferences stay first";
    }
    Game()->Set<int32_t>(Text("level"), 4);
    // A write also reaches back ends that are not active. Each store has its own dictionary, so
    // "level" shows up in the game's but not in the settings', although both share the
    // preferences.
    EXPECT_TRUE(StoreRegistry::GetMemoryEntries(StoreRegistry::GameStoreName())->ContainsKey(Text("level")));
    EXPECT_FALSE(StoreRegistry::GetMemoryEntries(StoreRegistry::SettingsStoreName())->ContainsKey(Text("level")));
}

// With no stores to extend, the registration creates them with the dictionary as their one back
// end, so a write stays out of the preferences.
TEST_F(StoreRegistryTest, WithoutDefaultStoresTheDictionaryBackEndsMakeTheirOwn)
{
    StoreRegistry::RegisterDictionaryBackends();
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->get_Backends()->get_Count(), 1);
    Settings()->Set<int32_t>(Text("volume"), 3);
    EXPECT_TRUE(MemoryPlayerPrefs::Get().calls.empty());
}

TEST_F(StoreRegistryTest, DataVersionsParseAndCompareByNumericParts)
{
    struct Parsed
    {
        const char* text;
        const char* printed;
        bool zero;
    };
    // Parts that are empty, not numeric, negative or beyond int32_t count as 0: "1..2" prints as
    // "1.0.2" and "-1.2" as "0.2". IsZero is not a test for the value 0: it is true for "" and
    // ".5", which have no first part, and false for "0" and "99999999999", though all four print
    // "0".
    const Parsed parsed[] = {{"1.2.3", "1.2.3", false},   {"1..2", "1.0.2", false}, {"1.x", "1.0", false},
                             {".5", "0", true},           {"", "0", true},          {"0", "0", false},
                             {"99999999999", "0", false}, {"0.-4", "0.0", false},   {"-1.2", "0.2", false}};
    for (const Parsed& p : parsed)
    {
        SCOPED_TRACE(p.text);
        DataVersion* version = DataVersion::New(Text(p.text));
        EXPECT_EQ(Utf8(version->ToString()), p.printed);
        EXPECT_EQ(version->IsZero(), p.zero);
    }
    EXPECT_TRUE(DataVersion::New(nullptr)->IsZero());
    EXPECT_TRUE(DataVersion::FromParts(nullptr)->IsZero());

    struct Compared
    {
        const char* first;
        const char* second;
        int32_t expected;
    };
    // Parts compare as numbers, so "1.10" is above "1.9" and "2" below "10", where text order
    // would say the opposite. Missing parts count as 0, which makes "1.0.0" equal to "1".
    const Compared compared[] = {{"1.10", "1.9", 1}, {"1.0.0", "1", 0}, {"1.0.1", "1", 1},
                                 {"1", "1.0.1", -1}, {"1.-3", "1", 0},  {"2", "10", -1}};
    for (const Compared& c : compared)
    {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        EXPECT_EQ(DataVersion::Compare(Text(c.first), Text(c.second)), c.expected);
    }
    DataVersion* version = DataVersion::New(Text("1.2"));
    // A version sorts after null, so comparing with null gives 1 and does not raise.
    EXPECT_EQ(version->CompareTo(nullptr), 1);
    EXPECT_EQ(version->CompareTo(version), 0);
    EXPECT_TRUE(version->Equals(DataVersion::New(Text("1.2"))));
    // Equals is stricter than Compare: a trailing zero part makes two versions unequal, while
    // Compare ignores it, as "1.0.0" against "1" shows. The two cannot be swapped for one another.
    EXPECT_FALSE(version->Equals(DataVersion::New(Text("1.2.0"))));
    // CompareTo accepts another version only; a string is not parsed, even when it holds a valid
    // version.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { version->CompareTo(Text("1.2")); }), "InvalidCastException");
}

// Sorting steps needs a total order: each pair compares oppositely both ways and the order and
// its equality carry over to a third version, negative and malformed parts included.
TEST_F(StoreRegistryTest, DataVersionsAreTotallyOrdered)
{
    const char* const texts[] = {"0.0", "0", "0.-4", "", "-1", "0.0.1", "1.-3", "1", "1.0", "1.x.2", "1.0.2", "1.2"};
    const size_t count = std::size(texts);
    for (size_t a = 0; a < count; ++a)
    {
        EXPECT_EQ(DataVersion::Compare(Text(texts[a]), Text(texts[a])), 0) << texts[a];
        for (size_t b = 0; b < count; ++b)
        {
            const int32_t ab = DataVersion::Compare(Text(texts[a]), Text(texts[b]));
            SCOPED_TRACE(std::string(texts[a]) + " vs " + texts[b]);
            // Negating works as a check because the results are -1, 0 or 1, not just some number
            // of the right sign.
            EXPECT_EQ(ab, -DataVersion::Compare(Text(texts[b]), Text(texts[a])));
            for (size_t c = 0; c < count; ++c)
            {
                const int32_t bc = DataVersion::Compare(Text(texts[b]), Text(texts[c]));
                const int32_t ac = DataVersion::Compare(Text(texts[a]), Text(texts[c]));
                // Tests transitivity over all triples: if a is not above b and b not above c, a
                // must not be above c.
                if (ab <= 0 && bc <= 0)
                {
                    EXPECT_LE(ac, 0) << texts[c];
                }
                if (ab == 0 && bc == 0)
                {
                    EXPECT_EQ(ac, 0) << texts[c];
                }
            }
        }
    }
    // The loops alone would also pass for a Compare that always answers 0; these fixed results
    // rule that out. In "0.-4" the -4 counts as 0, so the third part of "0.0.1" decides.
    EXPECT_EQ(DataVersion::Compare(Text("0.0"), Text("0.-4")), 0);
    EXPECT_EQ(DataVersion::Compare(Text("0.0.1"), Text("0.-4")), 1);

    // Negative parts are tolerated in text but refused when given as numbers.
    auto* negative = corvane::Array<int32_t>::New(2);
    (*negative)[1] = -4;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { DataVersion::FromParts(negative); }),
              "ArgumentOutOfRangeException");
}

TEST_F(StoreRegistryTest, UpgradesRunTheNewerStepsInOrderAndStampEachOne)
{
    struct Case
    {
        const char* name;
        const char* stamp; // null: none stored
        std::vector<const char*> steps;
        bool force;
        std::vector<std::string> ran;
        const char* stampAfter;
        bool result;
    };
    // A fresh install without steps is stamped with the target, 3.0. Once steps run, the stamp is
    // the version of the last one: from 1.2, step 1.1 is skipped, 1.2.5 and 1.3 run in that order,
    // and the stamp becomes 1.3, not 3.0. With nothing to run, a stored stamp stays and the result
    // is false, forced or not.
    const Case cases[] = {
        {"fresh install", nullptr, {}, false, {}, "3.0", true},
        {"stamped, no steps", "1.2", {}, false, {}, "1.2", false},
        {"stamped, no steps, forced", "1.2", {}, true, {}, "1.2", false},
        {"newer steps in order", "1.2", {"1.1", "1.3", "1.2.5"}, false, {"1.2.5->3.0", "1.3->3.0"}, "1.3", true},
        {"only older steps", "2", {"1.9"}, false, {}, "2", false},
        {"fresh install, forced", nullptr, {"1.0"}, true, {"1.0->3.0"}, "1.0", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs an empty registry, because creating the default stores twice raises, and
        // empty preferences, because the previous case's stamp would otherwise count as stored.
        StoreRegistry::Clear();
        MemoryPlayerPrefs::Get().Install();
        RecordingStep::s_Ran.clear();
        StoreRegistry::CreateDefaultStores();
        if (c.stamp != nullptr)
            Game()->Set<corvane::String*>(Text("dataVersion"), Text(c.stamp));
        // Forgets the write of the starting stamp, so that the check on the last call sees just
        // what the upgrade did.
        MemoryPlayerPrefs::Get().calls.clear();
        auto* steps = corvane::Array<DataUpgradeStep*>::New(static_cast<int64_t>(c.steps.size()));
        for (size_t i = 0; i < c.steps.size(); ++i)
            steps->UncheckedAt(i) = RecordingStep::New(c.steps[i]);
        EXPECT_EQ(StoreRegistry::UpgradeData(steps, Text("dataVersion"), DataVersion::New(Text("3.0")), c.force),
                  c.result);
        EXPECT_EQ(RecordingStep::s_Ran, c.ran);
        EXPECT_EQ(Utf8(Game()->Get<corvane::String*>(Text("dataVersion"))), c.stampAfter);
        const auto& calls = MemoryPlayerPrefs::Get().calls;
        // Holds both ways: true must come with a save as the last call, and false without one.
        EXPECT_EQ(!calls.empty() && calls.back() == "Save", c.result) << "a written stamp is saved at once";
    }
}

// The steps are given out of order and run sorted: 1.1 finishes and is stamped, 1.2 raises, and
// 1.3 is not reached. The exception goes through to the caller, and the stamp stays at 1.1, so the
// broken step is tried again next time.
TEST_F(StoreRegistryTest, AFailingStepLeavesTheStampOfTheLastFinishedStep)
{
    StoreRegistry::CreateDefaultStores();
    Game()->Set<corvane::String*>(Text("dataVersion"), Text("1.0"));
    auto* steps = corvane::Array<DataUpgradeStep*>::New(3);
    steps->UncheckedAt(0) = RecordingStep::New("1.2", true);
    steps->UncheckedAt(1) = RecordingStep::New("1.1");
    steps->UncheckedAt(2) = RecordingStep::New("1.3");
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { StoreRegistry::UpgradeData(steps, Text("dataVersion"), DataVersion::New(Text("2")), true); }),
              "InvalidOperationException");
    EXPECT_THAT(RecordingStep::s_Ran, ElementsAre("1.1->2", "1.2->2"));
    EXPECT_EQ(Utf8(Game()->Get<corvane::String*>(Text("dataVersion"))), "1.1");
    // Were the stamp written but not saved, the last call would be its SetString.
    EXPECT_EQ(MemoryPlayerPrefs::Get().calls.back(), "Save") << "the finished step is durable";

    // The next start resumes after it: 1.1 does not run twice.
    RecordingStep::s_Ran.clear();
    // Resets all three steps, so it does not matter whether the upgrade has reordered the array.
    for (size_t i = 0; i < 3; ++i)
        static_cast<RecordingStep*>(steps->UncheckedAt(i))->m_Fails = false;
    EXPECT_TRUE(StoreRegistry::UpgradeData(steps, Text("dataVersion"), DataVersion::New(Text("2")), true));
    EXPECT_THAT(RecordingStep::s_Ran, ElementsAre("1.2->2", "1.3->2"));
    EXPECT_EQ(Utf8(Game()->Get<corvane::String*>(Text("dataVersion"))), "1.3");
}

// The stored 3.1 is above the target 3.0, so no step runs, even when forced, and the result is
// false. The registry then swaps its stores for ones held in memory, and the preferences keep what
// they had.
TEST_F(StoreRegistryTest, SaveDataOfANewerVersionIsKeptAsItIsAndTheStoresStartOverInMemory)
{
    StoreRegistry::CreateDefaultStores();
    Game()->Set<corvane::String*>(Text("dataVersion"), Text("3.1"));
    Game()->Set<int32_t>(Text("coins"), 1250);
    Game()->Save();
    auto* steps = corvane::Array<DataUpgradeStep*>::New(1);
    steps->UncheckedAt(0) = RecordingStep::New("3.0");
    // Drops the calls made while preparing the data, so the empty record at the end speaks for
    // everything from the upgrade on.
    MemoryPlayerPrefs::Get().calls.clear();

    EXPECT_FALSE(StoreRegistry::UpgradeData(steps, Text("dataVersion"), DataVersion::New(Text("3.0")), true));
    EXPECT_THAT(RecordingStep::s_Ran, IsEmpty());
    EXPECT_TRUE(StoreRegistry::get_SaveDataKept());
    // The game plays on in memory: what it sets and saves now never reaches the preferences.
    ASSERT_NE(Game(), nullptr);
    ASSERT_NE(Settings(), nullptr);
    // The preferences still hold 1250; getting the default shows that the new store does not read
    // them.
    EXPECT_EQ(Game()->Get<int32_t>(Text("coins"), -1), -1) << "the stores start over";
    Game()->Set<int32_t>(Text("coins"), 7);
    Settings()->Set<int32_t>(Text("volume"), 3);
    // A preferences store created later is diverted to memory as well, so no new store can
    // overwrite the kept data.
    StoreRegistry::NewPreferencesStore()->Set<int32_t>(Text("later"), 1);
    // Saving still reports success, so the game can go on as usual while nothing is written.
    EXPECT_TRUE(StoreRegistry::SaveAll());
    EXPECT_EQ(Game()->Get<int32_t>(Text("coins"), -1), 7);
    EXPECT_THAT(MemoryPlayerPrefs::Get().calls, IsEmpty()) << "the newer save data is never written";

    // Clearing the registry also ends the kept state.
    StoreRegistry::Clear();
    EXPECT_FALSE(StoreRegistry::get_SaveDataKept());
}

// There are no steps to run, so the exception comes from the absent game store itself, and the
// empty call record shows that no stamp was written.
TEST_F(StoreRegistryTest, UpgradingWithoutAGameStoreRaisesBeforeAnythingIsRead)
{
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] {
                  StoreRegistry::UpgradeDataIfNeeded(corvane::Array<DataUpgradeStep*>::New(0), Text("dataVersion"),
                                                     DataVersion::New(Text("1")));
              }),
              "NullReferenceException");
    EXPECT_THAT(MemoryPlayerPrefs::Get().calls, IsEmpty());
}
}
