/*
 * Checks the contents of DataTable23 to DataTable26 against lists of notes, each a rule about one
 * column or, for column -1, the whole table. Builder functions return the lists and CheckNotes
 * runs them. Rules that the shared note helpers don't cover are functions that take a table and
 * return failure texts, where an empty vector means the rule holds. Other tests read the generated
 * row objects directly, by column index and by column name. Every test ends by expecting an empty
 * log.
 */
#include "DataTable05.gen.h"
#include "DataTable17.gen.h"
#include "DataTable23.gen.h"
#include "DataTable24.gen.h"
#include "DataTable25.gen.h"
#include "DataTable26.gen.h"
#include "Tests/Game/Model/GameData/DataTableFamily.h"
#include "Tests/Game/Model/GameData/DataTableNotesTestSupport.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using namespace kestrum::test;

// Compares the cell with the row names of the whole table family, not of one target, and reports
// one failure for each name that equals it.
std::vector<std::string> NoRowNameOfAnyTable(const TableContents& table, int column, int row)
{
    std::vector<std::string> failures;
    for (const FamilyTable& member : TableFamily())
        for (const std::string& name : ContentsOf(member.name).rowNames)
            if (table.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] == name)
                failures.push_back(RowFailure(row, "names a row of " + std::string(member.name)));
    return failures;
}

// The list holds the rules that differ from column to column, and the loops after it add those
// that repeat over a run of columns. Between them each column of the three tables gets exactly one
// NamedAs note.
std::vector<ColumnNote> PairTrackAndIntroNotes()
{
    const std::string t23 = "DataTable23";
    const std::string t24 = "DataTable24";
    const std::string t26 = "DataTable26";
    std::vector<ColumnNote> notes = {
        Shape(t23, 2, "tftftftf"),
        AllDiffer(t23, 0, "*"),
        OneText(t23, 1, "*"),
        NamesRow(t23, 2, "0", "DataTable18", 67),
        Rule(t23, 2, "row 1 names no row", [](const TableContents& table) { return NoRowNameOfAnyTable(table, 2, 1); }),
        SameAs(t23, 3, "0", t23, 1),
        SameAs(t23, 3, "1", t26, 6, "2"),
        AllDiffer(t23, 3, "*"),
        EmptyIn(t23, 4, "0"),
        EmptyIn(t23, 6, "0"),
        Holds(t23, 5, "0", "0"),
        Holds(t23, 7, "0", "0"),
        AllDiffer(t23, 5, "*"),
        AllDiffer(t23, 7, "*"),

        Shape(t24, 16, "titit"),
        OneText(t24, 0, "*"),
        Distinct(t24, 1, 16),
        OneText(t24, 2, "*"),
        Reads(t24, 3, 0, {"2", "3", "4", "5", "3", "4", "4", "4", "5", "5", "4", "4", "3", "4", "5", "5"}),
        Distinct(t24, 4, 7),
        NamedAs(t24, 1, {{"DataTable17", 5}}),
        NamedAs(t24, 2, Without(kSectionGroup, t24, 2)),

        Shape(t26, 3, "b" + std::string(30, 't')),
        Reads(t26, 0, 0, {"True", "False", "False"}),
        Holds(t26, 1, "0", "0"),
        SameAs(t26, 1, "1", t26, 5, "0"),
        SameAs(t26, 1, "2", t26, 3, "0"),
        Distinct(t26, 1, 3),
        Reads(t26, 2, 0, {"1", "8"}),
        NoDigitIn(t26, 2, "2"),
        SameAs(t26, 9, "0", t26, 15, "2"),
        SameAs(t26, 11, "0", t26, 25, "2"),
        SameAs(t26, 10, "0", t26, 8, "0"),
        Holds(t26, 30, "2", "1"),
        Rule(t26, -1, "row 0 holds one text in the even columns from Column16 on",
             [](const TableContents& table) {
                 std::vector<std::string> failures;
                 for (size_t column = 18; column <= 30; column += 2)
                     if (table.cells[0][column] != table.cells[0][16])
                         failures.push_back(RowFailure(0, "column " + std::to_string(column) + " differs"));
                 return failures;
             }),
    };
    for (int column = 0; column < 8; ++column)
        notes.push_back(NamedAs(t23, column, {}));
    for (const int column : {0, 3, 4})
        notes.push_back(NamedAs(t24, column, {}));
    for (int column = 3; column <= 30; ++column)
    {
        // Row 1 is empty from Column03 on, so the next rules cover rows 0 and 2 only.
        notes.push_back(EmptyIn(t26, column, "1"));
        notes.push_back(column == 5 ? OneText(t26, column, "0,2") : AllDiffer(t26, column, "0,2"));
        // Even columns from 4 on pair with column (column - 2) / 2 of DataTable05: 4 gives 1 and
        // 30 gives 14. Column 3 and the odd columns get an empty list.
        notes.push_back(column >= 4 && column % 2 == 0 ? NamedAs(t26, column, {{"DataTable05", (column - 2) / 2}})
                                                       : NamedAs(t26, column, {}));
    }
    for (int column = 0; column < 3; ++column)
        notes.push_back(NamedAs(t26, column, {}));
    return notes;
}

// The sections of Column03: their first and last rows.
const std::vector<std::pair<int, int>> kSpawnSections = {
    {0, 9},     {10, 34},   {35, 44},   {45, 54},   {55, 79},   {80, 104},  {105, 134}, {135, 164}, {165, 194},
    {195, 224}, {225, 254}, {255, 284}, {285, 314}, {315, 344}, {345, 374}, {375, 404}, {405, 406}};

// Checks Column03 section by section. The bounds run without gaps from row 0 to row 406, so all
// 407 rows are covered.
std::vector<std::string> SpawnSections(const TableContents& table)
{
    std::vector<std::string> failures;
    auto text = [&](int row) { return table.cells[static_cast<size_t>(row)][3]; };
    for (const auto& [first, last] : kSpawnSections)
    {
        std::set<std::string> texts;
        for (int row = first; row <= last; ++row)
            texts.insert(text(row));
        const size_t expected = first == 55 ? 3 : (first == 105 || first == 165) ? 2 : 1;
        if (texts.size() != expected)
            failures.push_back(RowFailure(first, "its section holds " + std::to_string(texts.size()) + " texts"));
        // Neighbouring sections must differ where they meet, or they would be one section. The
        // first has no row before it and is skipped.
        if (first > 0 && text(first) == text(first - 1))
            failures.push_back(RowFailure(first, "continues the text of the section before"));
    }
    // Rows 55 to 78 must hold exactly two texts and row 79 a third, which makes the three expected
    // of that section above.
    std::set<std::string> alternating;
    for (int row = 55; row <= 78; ++row)
        alternating.insert(text(row));
    if (alternating.size() != 2 || alternating.count(text(79)) > 0)
        failures.push_back(RowFailure(79, "rows 55 to 78 do not alternate two texts before a third"));
    // Row 255 must repeat the text of row 10, row 405 that of row 35, and row 285 one of the two
    // texts of rows 55 to 78. One row can stand for the sections from 10, 35, 255, 285 and 405, as
    // each holds a single text.
    if (text(255) != text(10) || text(405) != text(35) || alternating.count(text(285)) == 0)
        failures.push_back(RowFailure(255, "a later section does not reuse its earlier text"));
    return failures;
}

// Checks Column02 in three steps: which tags stand in one row only, how the others repeat from row
// 225 on, and how many are also texts of DataTable10. The second step needs the first, because
// single tags are left out of the cycle.
std::vector<std::string> SpawnTags(const TableContents& table)
{
    std::vector<std::string> failures;
    std::map<std::string, int> uses;
    for (const auto& row : table.cells)
        if (!row[2].empty())
            ++uses[row[2]];
    std::set<int> once;
    for (size_t row = 0; row < table.cells.size(); ++row)
        if (!table.cells[row][2].empty() && uses[table.cells[row][2]] == 1)
            once.insert(static_cast<int>(row));
    // The first and last sections are left out: at runs from 1 to 15 and adds the last rows 34, 44
    // and so on up to 404. With row 118 that makes 16 rows, matching the 16 texts used once in the
    // Uses note of SpawnNotes.
    std::set<int> expectedOnce = {118};
    for (size_t at = 1; at + 1 < kSpawnSections.size(); ++at)
        expectedOnce.insert(kSpawnSections[at].second);
    if (once != expectedOnce)
        failures.push_back("the texts that stand in one row are not those of the sections' last rows and row 118");
    // From row 225 on, the other texts run through one cycle of 81, all used before row 225.
    std::vector<std::string> later;
    std::set<std::string> earlier;
    for (size_t row = 0; row < table.cells.size(); ++row)
    {
        const std::string& tag = table.cells[row][2];
        if (tag.empty() || once.count(static_cast<int>(row)) > 0)
            continue;
        if (row < 225)
            earlier.insert(tag);
        else
            later.push_back(tag);
    }
    // The min keeps the range inside later when fewer than 81 tags are left. A set of 81 then
    // proves both that there are enough tags and that the first 81 all differ.
    const std::set<std::string> cycle(later.begin(), later.begin() + std::min<size_t>(81, later.size()));
    if (cycle.size() != 81)
        failures.push_back("the cycle from row 225 holds " + std::to_string(cycle.size()) + " texts");
    // Here at counts the tags kept in later, not table rows: the tag at 81 must equal the one at
    // 0.
    for (size_t at = 81; at < later.size(); ++at)
        if (later[at] != later[at - 81])
            failures.push_back("tag " + std::to_string(at) + " after row 225 leaves the cycle");
    for (const std::string& tag : cycle)
        if (earlier.count(tag) == 0)
            failures.push_back(tag + " is first used after row 225");
    std::set<std::string> stageTexts;
    const TableContents& stages = ContentsOf("DataTable10");
    for (const int column : {8, 9, 10, 11})
        for (const std::string& stageText : stages.Column(column))
            if (!stageText.empty())
                stageTexts.insert(stageText);
    int shared = 0;
    for (const auto& [tag, count] : uses)
        shared += stageTexts.count(tag) > 0 ? 1 : 0;
    if (shared != 5)
        failures.push_back(std::to_string(shared) + " tags are stage texts");
    return failures;
}

// Outside rows 2 and 406, a row must name row 20 of DataTable10 exactly when its Column02,
// Column04 and Column05 are all empty. The two exceptions get checks of their own after the loop.
std::vector<std::string> SpawnZonesAndAreas(const TableContents& table)
{
    std::vector<std::string> failures;
    const std::string& summit = ContentsOf("DataTable10").rowNames[20];
    int bare = 0;
    for (size_t row = 0; row < table.cells.size(); ++row)
    {
        const auto& cells = table.cells[row];
        const bool allEmpty = cells[2].empty() && cells[4].empty() && cells[5].empty();
        bare += allEmpty ? 1 : 0;
        const bool exception = row == 2 || row == 406;
        if (!exception && (cells[1] == summit) != allEmpty)
            failures.push_back(RowFailure(static_cast<int>(row), "names the summit stage against its empty cells"));
        if (cells[4].empty() != cells[5].empty())
            failures.push_back(RowFailure(static_cast<int>(row), "Column04 and Column05 are not empty together"));
    }
    // The stage tally in SpawnNotes gives the summit stage 119 rows. Row 2 is one of them but has
    // a filled cell, which leaves 118, and row 406 is bare under another stage, which brings the
    // count to 119 again.
    if (bare != 119)
        failures.push_back(std::to_string(bare) + " rows leave Column02, Column04 and Column05 empty");
    const auto& row2 = table.cells[2];
    if (row2[1] != summit || !row2[2].empty() || row2[4].empty())
        failures.push_back(RowFailure(2, "is not the summit row with a filled mode"));
    if (table.cells[406][1] != ContentsOf("DataTable10").rowNames[14])
        failures.push_back(RowFailure(406, "does not name DataTable10 row 14"));
    return failures;
}

// Reads Column06 to Column10 as a list of up to five stages and checks its shape; which stages
// occur is left to the tallies in SpawnNotes.
std::vector<std::string> SpawnRoutes(const TableContents& table)
{
    std::vector<std::string> failures;
    std::map<int, int> rowsByFill;
    int doubled = 0;
    for (size_t row = 0; row < table.cells.size(); ++row)
    {
        int filled = 0;
        std::set<std::string> stages;
        for (size_t column = 6; column <= 10; ++column)
        {
            const std::string& stage = table.cells[row][column];
            if (stage.empty())
                continue;
            // Until a gap occurs, filled equals the column's offset from 6. With Column06 and
            // Column08 filled but Column07 empty, filled is 1 at offset 2 and the row fails.
            if (filled != static_cast<int>(column) - 6)
                failures.push_back(RowFailure(static_cast<int>(row), "a route follows an empty one"));
            ++filled;
            stages.insert(stage);
        }
        ++rowsByFill[filled];
        // The set drops repeats, so a size other than filled means a repeated stage. A row counts
        // once however many repeats it has.
        doubled += static_cast<int>(stages.size()) != filled ? 1 : 0;
    }
    // The maps must match exactly, so a row without a route would add the key 0 and fail. The
    // counts add up to 407, and the 115 rows with five routes are the 115 tallied for Column10.
    if (rowsByFill != std::map<int, int>{{1, 2}, {2, 5}, {3, 226}, {4, 59}, {5, 115}})
        failures.push_back("the rows by number of routes differ");
    if (doubled != 23)
        failures.push_back(std::to_string(doubled) + " rows name one stage twice");
    return failures;
}

// Many of these notes depend on each other, so a change in the table can touch several. The tally
// of Column07, for example, adds up to 405 because two of the 407 rows have only one route.
std::vector<ColumnNote> SpawnNotes()
{
    const std::string t = "DataTable25";
    const std::string stages = "DataTable10";
    std::vector<ColumnNote> notes = {
        Shape(t, 407, std::string(11, 't')),
        Distinct(t, 0, 2),
        OneText(t, 0, "0-404"),
        NamesRow(t, 0, "405,406", "DataTable17", 14),
        Tally(t, 1, stages, {{0, 271}, {20, 119}, {17, 11}, {18, 3}, {1, 1}, {2, 1}, {14, 1}}),
        Rule(t, 1, "the summit stage exactly where the row's other cells are empty", SpawnZonesAndAreas),
        Distinct(t, 2, 100),
        Uses(t, 2, {{1, 16}, {3, 65}, {4, 19}}),
        Rule(t, 2, "single tags, the cycle from row 225 and the stage texts", SpawnTags),
        SharesTexts("DataTable10", 9, t, 2, 2),
        Distinct(t, 3, 18),
        Rule(t, 3, "one text per section, but where two alternate", SpawnSections),
        NamesRow(t, 3, "375-404", "DataTable17", 14),
        Uses(t, 4, {{287, 1}, {1, 1}}),
        Holds(t, 4, "2", "8"),
        Distinct(t, 5, 26),
        Rule(t, 5, "DataTable14 row 1 in 263 rows",
             [](const TableContents& table) {
                 // These 263 rows, the 20 that name rows of DataTable12 and the 5 with DataTable08
                 // texts make 288, which is 407 less the 119 empty ones. Their texts number 1 + 20
                 // + 5, the 26 of the Distinct note.
                 const std::string& zone = ContentsOf("DataTable14").rowNames[1];
                 int count = 0;
                 for (const auto& row : table.cells)
                     count += row[5] == zone ? 1 : 0;
                 return count == 263 ? std::vector<std::string>{}
                                     : std::vector<std::string>{std::to_string(count) + " rows"};
             }),
        SameAs(t, 5, "4,14,24,44,49", "DataTable08", 0, "0-4"),
        Rule(t, -1, "filled from the left, 23 rows naming one stage twice", SpawnRoutes),
        Tally(t, 6, stages, {{7, 160}, {6, 97}, {3, 88}, {12, 47}, {8, 10}, {19, 4}, {5, 1}}),
        Tally(t, 7, stages, {{9, 299}, {6, 86}, {7, 14}, {19, 5}, {8, 1}}),
        Tally(t, 8, stages, {{5, 244}, {6, 89}, {4, 52}, {12, 6}, {9, 4}, {19, 4}, {8, 1}}),
        Tally(t, 9, stages, {{4, 110}, {12, 28}, {6, 16}, {13, 7}, {9, 5}, {5, 3}, {8, 3}, {7, 1}, {19, 1}}),
        Tally(t, 10, stages, {{7, 115}}),
    };
    // The position is the row of DataTable12 and the value the row here that names it, so the
    // order matters: position 3 holds 29, and row 29 must name row 3.
    const int bosses[] = {2, 9, 19, 29, 39, 54, 64, 79, 89, 104, 129, 149, 169, 189, 209, 239, 269, 299, 329, 359};
    for (int boss = 0; boss < 20; ++boss)
        notes.push_back(NamesRow(t, 5, std::to_string(bosses[boss]), "DataTable12", boss));
    for (int column = 0; column < 11; ++column)
        notes.push_back(NamedAs(t, column, {}));
    return notes;
}

class DataTableNotesTwentyThreeToTwentySixTest : public DataTableTest
{
};

TEST_F(DataTableNotesTwentyThreeToTwentySixTest, PairsTracksAndIntroductionsKeepTheirRules)
{
    CheckNotes(PairTrackAndIntroNotes());
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableNotesTwentyThreeToTwentySixTest, SpawnsKeepTheirRules)
{
    CheckNotes(SpawnNotes());
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableNotesTwentyThreeToTwentySixTest, CellsByIndexAndByNameReadAsTheTablesSay)
{
    using namespace GameDataTables;
    DataTable24Row* track = DataTable24::get_Instance()->rows->get_Item(0);
    EXPECT_EQ(Utf8(track->GetCellText(3)), "2");
    // The name comes from column 5 of DataTable17, which DataTable24 uses for its own Column01, as
    // the NamedAs note states.
    EXPECT_EQ(Utf8(track->GetCellText(Text(DataTable17Row::kColumns[5].name))), std::to_string(track->Column01));

    DataTable23Row* pair = DataTable23::get_Instance()->rows->get_Item(0);
    EXPECT_EQ(Utf8(pair->GetCellText(5)), "0");
    EXPECT_EQ(Utf8(pair->GetCellText(7)), "0");
    EXPECT_EQ(Utf8(pair->GetCellText(4)), "");
    EXPECT_EQ(Utf8(pair->GetCellText(6)), "");

    DataTable26* intro = DataTable26::get_Instance();
    for (int32_t column = 3; column <= 30; ++column)
        EXPECT_EQ(Utf8(intro->rows->get_Item(1)->GetCellText(column)), "") << column;
    EXPECT_EQ(Utf8(intro->rows->get_Item(0)->GetCellText(0)), "True");
    EXPECT_EQ(Utf8(intro->rows->get_Item(1)->GetCellText(0)), "False");
    EXPECT_EQ(Utf8(intro->rows->get_Item(2)->GetCellText(0)), "False");
    // The borrowed names follow the pairing in the notes: column 1 of DataTable05 leads to
    // Column04 and column 14 to Column30. Column 15 would lead to 32, past the last column, so its
    // name must give an empty text.
    for (int32_t at = 0; at < DataTable26::kRowCount; ++at)
    {
        DataTable26Row* row = intro->rows->get_Item(at);
        EXPECT_EQ(Utf8(row->GetCellText(Text(DataTable05Row::kColumns[1].name))), Utf8(row->Column04));
        EXPECT_EQ(Utf8(row->GetCellText(Text(DataTable05Row::kColumns[14].name))), Utf8(row->Column30));
        EXPECT_EQ(Utf8(row->GetCellText(Text(DataTable05Row::kColumns[15].name))), "");
    }
    // The first index past the end equals the column count, so indexes 8, 5 and 31 must read as
    // empty text further down.
    EXPECT_EQ(DataTable23::get_Instance()->rows->get_Item(0)->GetColumnCount(), 8);
    EXPECT_EQ(track->GetColumnCount(), 5);
    EXPECT_EQ(intro->rows->get_Item(0)->GetColumnCount(), 31);
    EXPECT_EQ(Utf8(pair->GetCellText(8)), "");
    EXPECT_EQ(Utf8(track->GetCellText(5)), "");
    EXPECT_EQ(Utf8(intro->rows->get_Item(0)->GetCellText(31)), "");
    EXPECT_TRUE(LoggedLines().empty());
}

// Valid indexes are 0 to 10; each row is read at one index below them and two above.
TEST_F(DataTableNotesTwentyThreeToTwentySixTest, SpawnCellsOutsideTheElevenColumnsAreEmpty)
{
    using GameDataTables::DataTable25;
    EXPECT_EQ(ContentsOf("DataTable25").EmptyRows(10).size(), 292u);
    for (int32_t at = 0; at < DataTable25::kRowCount; ++at)
        for (const int32_t column : {-1, 11, 12})
            EXPECT_EQ(Utf8(DataTable25::get_Instance()->rows->get_Item(at)->GetCellText(column)), "") << at;
    EXPECT_TRUE(LoggedLines().empty());
}
}
