// Every indexed lookup of the game data's members with an index below, past and inside a small
// asset's rows: the warning kind logs one line and gives null, the plain kind raises the index
// exception and logs nothing.

#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/SceneFlow/LevelBonusTable.h"
#include "Game/Model/SceneFlow/ObjectiveTable.h"
#include "Game/Model/SceneFlow/StatFactorTable.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Game/Model/Scenes/Rewards/CatalogueLinkTable.h"
#include "Game/Model/Screens/GoalTable.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Model/TapLoop/UpgradeItemTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using kestrum::test::ScriptExceptionRaisedBy;

class MemberLookupTest : public kestrum::test::GameDataTest
{
protected:
    // Makes a table whose rows array holds rowCount row objects, so indices 0 to rowCount - 1 are
    // valid and rowCount is the first one past the end.
    template<class Table, class Row>
    static Table* NewTable(int32_t rowCount)
    {
        Table* table = New<Table>();
        table->rows = NewRows<Row>(rowCount);
        return table;
    }
};

// Warnings end in this shared text. Taking it from the lookup code leaves the tests to spell out
// just the part that differs by table.
constexpr const char* kClosing = GameDataLookup::kIndexWarningClosing;

TEST_F(MemberLookupTest, WarningKindLookupsWarnWithTheIdNameOrNumberAndGiveNull)
{
    // Two rows each; the index past the rows is 2, which names a member in some enumerations.
    struct Case
    {
        // Names the case in the trace, since one loop runs them all.
        const char* lookup;
        // Wraps each typed lookup as one that returns the common object base, so tables with
        // different row types fit in the same array.
        std::function<corvane::Object*(int32_t)> get;
        // The row expected at index 0, compared by address: the lookup must give the table's own
        // row and not an equal one.
        corvane::Object* firstRow;
        // Expected text for index -1, up to the closing. No enumeration member is named for it, so
        // the number itself is shown.
        std::string belowText;
        // Expected text for index 2. Where the table's enumeration has a member of that value its
        // name is shown, as in "No hero Corwin"; level bonuses show the bare number, "No level
        // bonus 2".
        std::string pastText;
    };
    // The lambdas below capture these locals by reference, so the tables must be declared ahead of
    // the cases and stay in scope while the loop runs.
    auto* heroes = NewTable<HeroTable, HeroRow>(2);
    auto* bonuses = NewTable<RowTable, StatBonusRow>(2);
    auto* items = NewTable<BonusItemTable, BonusItemRow>(2);
    auto* upgrades = NewTable<UpgradeItemTable, UpgradeItemDefinition>(2);
    auto* links = NewTable<CatalogueLinkTable, CatalogueLinkRow>(2);
    auto* events = NewTable<TimedEventTable, TimedEventRow>(2);
    auto* picks = NewTable<RandomPickTable, RandomPickRow>(2);
    auto* drops = NewTable<DropTable, DropTableRow>(2);
    auto* entries = NewTable<DropEntryTable, DropEntry>(2);
    auto* factors = NewTable<StatFactorTable, StatFactorRow>(2);
    auto* levels = NewTable<LevelBonusTable, LevelBonusRow>(2);
    auto* objectives = NewTable<ObjectiveTable, ObjectiveRow>(2);
    auto* goals = NewTable<GoalTable, GoalRow>(2);
    const Case cases[] = {
        {"HeroTable::GetByIndex", [&](int32_t i) { return heroes->GetByIndex(i); }, (*heroes->rows)[0], "No hero -1",
         "No hero Corwin"},
        {"RowTable::GetRow", [&](int32_t i) { return bonuses->GetRow(i); }, (*bonuses->rows)[0], "No stat bonus -1",
         "No stat bonus HeroDamage"},
        {"BonusItemTable::GetByIndex", [&](int32_t i) { return items->GetByIndex(i); }, (*items->rows)[0],
         "No bonus item -1", "No bonus item SwiftBoots"},
        {"UpgradeItemTable::GetByIndex", [&](int32_t i) { return upgrades->GetByIndex(i); }, (*upgrades->rows)[0],
         "No upgrade item -1", "No upgrade item QuickHands"},
        {"CatalogueLinkTable::GetByIndex", [&](int32_t i) { return links->GetByIndex(i); }, (*links->rows)[0],
         "No catalogue link -1", "No catalogue link StarterPack"},
        {"TimedEventTable::GetByIndex", [&](int32_t i) { return events->GetByIndex(i); }, (*events->rows)[0],
         "No timed event -1", "No timed event SunTrial"},
        {"RandomPickTable::GetByIndex", [&](int32_t i) { return picks->GetByIndex(i); }, (*picks->rows)[0],
         "No random pick -1", "No random pick GemShard"},
        {"DropTable::GetByIndex", [&](int32_t i) { return drops->GetByIndex(i); }, (*drops->rows)[0], "No drop -1",
         "No drop BossChest"},
        {"DropEntryTable::GetByIndex", [&](int32_t i) { return entries->GetByIndex(i); }, (*entries->rows)[0],
         "No drop entry -1", "No drop entry Scroll"},
        {"StatFactorTable::GetByIndex", [&](int32_t i) { return factors->GetByIndex(i); }, (*factors->rows)[0],
         "No stat factor -1", "No stat factor Speed"},
        {"LevelBonusTable::GetByIndex", [&](int32_t i) { return levels->GetByIndex(i); }, (*levels->rows)[0],
         "No level bonus -1", "No level bonus 2"},
        {"ObjectiveTable::GetByIndex", [&](int32_t i) { return objectives->GetByIndex(i); }, (*objectives->rows)[0],
         "No objective -1", "No objective HireHero"},
        {"GoalTable::GetByIndex", [&](int32_t i) { return goals->GetByIndex(i); }, (*goals->rows)[0], "No goal -1",
         "No goal ClearZone"},
    };
    for (const Case& lookup : cases)
    {
        SCOPED_TRACE(lookup.lookup);
        // A new recorder for each case, so the count below covers this lookup alone and not the
        // cases before it.
        kestrum::test::LogEntryRecorder log;
        EXPECT_EQ(lookup.get(0), lookup.firstRow);
        EXPECT_EQ(lookup.get(-1), nullptr);
        // With two rows the valid indices are 0 and 1, so 2 is the nearest index past the end and
        // would catch a bound that is off by one.
        EXPECT_EQ(lookup.get(2), nullptr);
        const auto logged = log.Entries();
        // Exactly two entries means that the valid lookup at 0 logged nothing. It is an ASSERT
        // because the entries are indexed next, and a shorter list would be read past its end.
        ASSERT_EQ(logged.size(), 2u);
        EXPECT_EQ(logged[0].message, lookup.belowText + kClosing);
        EXPECT_EQ(logged[1].message, lookup.pastText + kClosing);
    }
}

TEST_F(MemberLookupTest, PlainKindLookupsRaiseTheIndexExceptionWithoutAWarning)
{
    auto* encounters = NewTable<EncounterTable, EncounterDefinition>(2);
    auto* ranges = NewTable<StageRangeTable, StageRange>(2);
    // Row 1 gets a number and a list, so that the checks at the end can tell that the lookups read
    // that row's contents and not those of row 0.
    auto* tuning = NewTable<TuningTable, TuningRow>(2);
    (*tuning->rows)[1]->value = 2.5;
    (*tuning->rows)[1]->values = ArrayOf<double>({1.0, 4.0});
    struct Case
    {
        const char* lookup;
        // Results are dropped here because the lookups return different types; the loop looks at
        // the exception and the values are checked after it.
        std::function<void(int32_t)> get;
    };
    const Case cases[] = {
        {"EncounterTable::GetByIndex", [&](int32_t i) { encounters->GetByIndex(i); }},
        {"StageRangeTable::GetByIndex", [&](int32_t i) { ranges->GetByIndex(i); }},
        {"TuningTable::GetValueAt", [&](int32_t i) { tuning->GetValueAt(i); }},
        {"TuningTable::GetListAt", [&](int32_t i) { tuning->GetListAt(i); }},
    };
    for (const Case& lookup : cases)
    {
        SCOPED_TRACE(lookup.lookup);
        // The nearest invalid index on either side of the two rows. A negative index must raise
        // the same exception as one that is too large.
        for (int32_t index : {-1, 2})
        {
            SCOPED_TRACE(index);
            EXPECT_EQ(ScriptExceptionRaisedBy([&] { lookup.get(index); }), "IndexOutOfRangeException");
        }
        // Index 1 is the last valid one, so no exception is expected from it.
        EXPECT_EQ(ScriptExceptionRaisedBy([&] { lookup.get(1); }), "");
    }
    EXPECT_EQ(encounters->GetByIndex(1), (*encounters->rows)[1]);
    EXPECT_EQ(ranges->GetByIndex(1), (*ranges->rows)[1]);
    EXPECT_EQ(tuning->GetValueAt(1), 2.5);
    EXPECT_EQ(tuning->GetListAt(1), (*tuning->rows)[1]->values);
    // Covers the whole test: neither the raised lookups nor the good ones may log a line.
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(MemberLookupTest, AnAssetLackingAFixedIndexRowWarnsOrRaisesByTheLookupsKind)
{
    // Rows the readers take by fixed number, in tables one row too short for them.
    auto* heroes = NewTable<HeroTable, HeroRow>(HeroTable::kTapUpgradeRow);
    // With an array of no rows even index 0 is past the end. The array itself exists, which is a
    // different case from a missing one.
    auto* bonuses = NewTable<RowTable, StatBonusRow>(0);
    // 63 rows give the indices 0 to 62, so below 63 raises and 62 does not.
    auto* tuning = NewTable<TuningTable, TuningRow>(63);
    // Three rows end at index 2, so the fixed numbers 3, 4 and 6 are all outside.
    auto* ranges = NewTable<StageRangeTable, StageRange>(3);

    EXPECT_EQ(heroes->GetByIndex(HeroTable::kTapUpgradeRow), nullptr);
    EXPECT_EQ(bonuses->GetRow(0), nullptr);
    // Both warnings name the row by its enumeration member, in the order of the two calls above.
    EXPECT_EQ(LoggedLines(), (std::vector<std::string>{std::string("No hero TapUpgrade") + kClosing,
                                                       std::string("No stat bonus KeyedBonus") + kClosing}));
    EXPECT_EQ(ScriptExceptionRaisedBy([&] { tuning->GetValueAt(63); }), "IndexOutOfRangeException");
    EXPECT_EQ(ScriptExceptionRaisedBy([&] { tuning->GetValueAt(62); }), "");
    for (int32_t index : {3, 4, 6})
        EXPECT_EQ(ScriptExceptionRaisedBy([&] { ranges->GetByIndex(index); }), "IndexOutOfRangeException") << index;
}

TEST_F(MemberLookupTest, AMissingRowArrayWarnsOrRaisesTheNullReference)
{
    // The tables are made without NewTable, so their rows arrays stay null.
    auto* heroes = New<HeroTable>();
    auto* tuning = New<TuningTable>();
    // The warning kind treats a missing array like an index outside the rows: null and one line,
    // with no exception even for index 0.
    EXPECT_EQ(heroes->GetByIndex(0), nullptr);
    EXPECT_EQ(LoggedLines().size(), 1u);
    // The plain kind has no such guard. The missing array raises the null reference, not the index
    // exception, so a caller can tell the two failures apart.
    EXPECT_EQ(ScriptExceptionRaisedBy([&] { tuning->GetValueAt(0); }), "NullReferenceException");
}
}
