/*
 * Checks how a table of zones maps stage numbers to zones and back, using small tables built in
 * the tests. Most tests share one layout of three zones, whose last has no stages and so covers
 * the edge cases of the range arithmetic. Lookups by stage settle on the nearest zone, neighbours
 * end quietly in null, and lookups by index or name log a warning when they miss. Tests on misses
 * therefore also count the logged lines.
 */
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ZoneTableTest : public kestrum::test::GameDataTest
{
protected:
    // Zones by first stage and stage count, each knowing its own index.
    ZoneTable* NewZones(std::initializer_list<std::pair<int32_t, int32_t>> runs)
    {
        auto* table = New<ZoneTable>();
        table->zones = NewRows<ZoneDefinition>(static_cast<int32_t>(runs.size()));
        int32_t i = 0;
        for (const auto& [first, count] : runs)
        {
            ZoneDefinition* zone = (*table->zones)[static_cast<size_t>(i)];
            // The index is raised only after this row has been fetched and given its number, so a
            // row's index equals its place in the array. Neighbour lookups and zone numbers depend
            // on that.
            zone->index = i++;
            zone->firstStage = first;
            zone->stageCount = count;
        }
        return table;
    }
    // Stages 1-10, 11-25 and a zone of no stages at 26.
    ZoneTable* ThreeZones() { return NewZones({{1, 10}, {11, 15}, {26, 0}}); }
    // Turns a missing zone into -1, which no row uses as its index, so tables of expected results
    // can hold found and not found in one column.
    static int32_t IndexOf(ZoneDefinition* zone) { return zone != nullptr ? zone->index : -1; }
};

TEST_F(ZoneTableTest, AZoneCoversItsStagesAndCountsThePositionInIt)
{
    ZoneTable* table = ThreeZones();
    ZoneDefinition* second = table->Get(1);
    ZoneDefinition* empty = table->Get(2);
    EXPECT_EQ(second->get_LastStage(), 25);
    // First stage plus count minus one would give 25 here, which lies before the zone's own start.
    // The last stage is held to at least the first, so it stays 26.
    EXPECT_EQ(empty->get_LastStage(), 26) << "a zone without stages ends at its first";
    const struct
    {
        int32_t stage;
        int32_t indexInZone;
        bool contains;
        bool unlocked;
        // The second zone runs from 11 to 25. The position is the stage minus 10, kept within 0
        // and 15: stage 20 gives 10, stage 10 gives 0 and stage 1000 gives 15. Unlocked holds from
        // stage 11 onwards, and completed only from 26, once the last stage has been passed.
        bool completed;
    } cases[] = {{-5, 0, false, false, false}, {10, 0, false, false, false}, {11, 1, true, true, false},
                 {20, 10, true, true, false},  {25, 15, true, true, false},  {26, 15, false, true, true},
                 {1000, 15, false, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(second->IndexInZone(c.stage), c.indexInZone);
        EXPECT_EQ(second->Contains(c.stage), c.contains);
        EXPECT_EQ(second->IsUnlocked(c.stage), c.unlocked);
        EXPECT_EQ(second->IsCompleted(c.stage), c.completed);
    }
    // The position is capped by the stage count, so it stays 0 in a zone of no stages however far
    // the stage lies beyond it.
    EXPECT_EQ(empty->IndexInZone(30), 0);
    EXPECT_TRUE(empty->Contains(26));
}

TEST_F(ZoneTableTest, StagesFindTheirZone)
{
    ZoneTable* table = ThreeZones();
    const struct
    {
        int32_t stage;
        int32_t byStage;
        int32_t startingAtOrAfter;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {10, 0, 1}, {11, 1, 1}, {25, 1, 2}, {26, 2, 2}, {500, 2, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(IndexOf(table->FindByStage(c.stage)), c.byStage);
        EXPECT_EQ(IndexOf(table->FindFirstStartingAtOrAfter(c.stage)), c.startingAtOrAfter);
    }
    // The highest stage is where the last zone ends, which is 26 even though that zone holds no
    // stages.
    EXPECT_EQ(table->get_MaxStage(), 26);
    EXPECT_EQ(IndexOf(table->get_Last()), 2);
    EXPECT_TRUE(table->IsLastIndex(2));
    EXPECT_FALSE(table->IsLastIndex(1));
}

TEST_F(ZoneTableTest, NeighboursStopAtTheEnds)
{
    ZoneTable* table = ThreeZones();
    EXPECT_EQ(IndexOf(table->GetNext(table->Get(0))), 1);
    EXPECT_EQ(table->GetNext(table->Get(2)), nullptr);
    EXPECT_EQ(table->GetNext(nullptr), nullptr);
    EXPECT_EQ(IndexOf(table->GetPrevious(table->Get(2))), 1);
    EXPECT_EQ(table->GetPrevious(table->Get(0)), nullptr);
    EXPECT_EQ(table->GetPrevious(nullptr), nullptr);
    // Running off either end is an ordinary answer here, so the neighbour lookups must not reach
    // Get with an index outside the table, which would log a warning.
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(ZoneTableTest, IndicesAndNamesOutsideTheTableWarnOnceAndFindNothing)
{
    ZoneTable* table = ThreeZones();
    // The rows were given no name, so Woods can only be found through the zone identifier that
    // goes with index 1.
    EXPECT_EQ(IndexOf(table->GetByName(Text("Woods"))), 1);
    EXPECT_TRUE(LoggedLines().empty());
    const struct
    {
        const char* what;
        // The lambdas capture nothing, which lets them convert to this plain function pointer; the
        // table is passed in as the argument instead.
        ZoneDefinition* (*lookup)(ZoneTable*);
    } cases[] = {
        {"index past the end", [](ZoneTable* t) { return t->Get(3); }},
        {"negative index", [](ZoneTable* t) { return t->Get(-1); }},
        {"unknown name", [](ZoneTable* t) { return t->GetByName(corvane::String::New("Atlantis")); }},
        {"name of a case not matching", [](ZoneTable* t) { return t->GetByName(corvane::String::New("woods")); }},
        {"member past the zones", [](ZoneTable* t) { return t->GetByName(corvane::String::New("Skyreach")); }},
        {"null name", [](ZoneTable* t) { return t->GetByName(nullptr); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The log grows through the whole loop, so each case compares with the size just before
        // its lookup. A second warning for one miss fails the test as surely as none.
        const size_t before = LoggedLines().size();
        EXPECT_EQ(c.lookup(table), nullptr);
        EXPECT_EQ(LoggedLines().size(), before + 1);
    }
}

TEST_F(ZoneTableTest, ATableWithoutZonesFindsNone)
{
    auto* table = New<ZoneTable>();
    EXPECT_EQ(table->FindByStage(1), nullptr);
    EXPECT_EQ(table->FindFirstStartingAtOrAfter(1), nullptr);
    EXPECT_EQ(table->get_Last(), nullptr);
    EXPECT_EQ(table->get_MaxStage(), 0);
}

TEST_F(ZoneTableTest, NamesComeFromTheLocalizedKeyAndTheZoneId)
{
    ZoneTable* table = ThreeZones();
    ZoneDefinition* zone = table->Get(1);
    zone->nameKey = Text("zone.woods");
    // Both keys are set by hand because the rows built for these tests leave them unset, as the
    // currency key still is at the end.
    zone->descriptionKey = Text("zone.woods.about");
    // Without a language table the keys are the texts.
    EXPECT_EQ(Utf8(zone->FormatName(true)), "2. zone.woods");
    EXPECT_EQ(Utf8(zone->get_DisplayName()), "zone.woods");
    EXPECT_EQ(Utf8(zone->get_Description()), "zone.woods.about");
    EXPECT_EQ(Utf8(zone->get_IdName()), "Woods");
    // The number shown to players counts from one, so index 1 is zone 2, the same 2 that
    // FormatName puts in front of the name.
    EXPECT_EQ(zone->get_Number(), 2);
    EXPECT_EQ(zone->get_Currency(), nullptr) << "no currency key";
}

TEST_F(ZoneTableTest, TheOtherLocationServesMode3AndBossesOnlyWhereTheZoneSaysSo)
{
    ZoneDefinition* zone = ThreeZones()->Get(0);
    zone->mainLocation = Text("Meadow");
    zone->altLocation = Text("MeadowCave");
    const struct
    {
        int32_t mode;
        // Mode 3 uses the other location whatever this flag says. Mode 2 uses it only when the
        // flag is set, and mode 0 stays with the main one even then.
        bool altForBoss;
        const char* scene;
    } cases[] = {{1, false, "Meadow"},    {2, false, "Meadow"},    {3, false, "MeadowCave"},
                 {2, true, "MeadowCave"}, {3, true, "MeadowCave"}, {0, true, "Meadow"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        zone->altForBoss = c.altForBoss;
        EXPECT_EQ(Utf8(zone->LocationSceneFor(c.mode)), c.scene);
    }
}
}
