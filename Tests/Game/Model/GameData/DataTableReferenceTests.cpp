/*
 * Checks how the 26 tables refer to one another by running the texts of one table through the row
 * lookups of another. The expectations stand in constant arrays that the tests walk, so a new
 * reference or table usually needs an entry there and no new code. Several tests also count log
 * lines around a lookup, because a row that is found must log nothing and a miss must log exactly
 * one line.
 */
#include "Tests/Game/Model/GameData/DataTableFamily.h"
#include "Tests/Game/Model/GameData/DataTableNotes.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

// Equals what findRow and findRowById return for a miss, so results can be compared with it
// directly.
constexpr int kNoRow = -1;
// A marker for expected lists only, kept apart from kNoRow because it asks for some row to be
// found, whichever it is.
constexpr int kAnyRow = -2;

// A cell (or, for column -1, a row name) that names a row of a table: the source rows, in turn,
// find the expected target rows through the target's GetRow.
struct RowReference
{
    const char* source;
    int column;
    // A list for RowSet: single rows, ranges such as "0-4", "*" for every row, and "^" to take
    // rows out again.
    const char* rows;
    const char* target;
    // "10,11x7,0-4": rows in turn, "x" repeating one, "-" for no row, "*" for any row; a single
    // entry stands for every source row. With "*" or a closing "?", empty cells name nothing and
    // are passed over (the column notes say where cells are empty).
    const char* expected;
};

// Expands a pattern, without its closing "?", into row numbers in source order. "10,11x7" gives 10
// and then 11 seven times, eight entries for source rows 0-7.
std::vector<int> ExpectedRows(const std::string& pattern)
{
    std::vector<int> rows;
    for (std::string token : CommaPieces(pattern))
    {
        int times = 1;
        // The repeat is cut off first, so "-x4" becomes a bare "-" and gives kNoRow four times.
        // The bare "-" is tested before the range case, which looks for the same sign.
        const size_t x = token.find('x');
        if (x != std::string::npos)
        {
            times = std::stoi(token.substr(x + 1));
            token = token.substr(0, x);
        }
        std::vector<int> values;
        if (token == "-")
            values = {kNoRow};
        else if (token == "*")
            values = {kAnyRow};
        else if (token.find('-') != std::string::npos)
            values = RowSet(token, 1 << 20);
        else
            values = {std::stoi(token)};
        for (int time = 0; time < times; ++time)
            rows.insert(rows.end(), values.begin(), values.end());
    }
    return rows;
}

const char* const kBossListings = "0-29,31-33,35-40,42-48,50-60";
const char* const kHeroListings = "61-67,69-75,77-90,92";
const char* const kSpawnBossRows = "2,9,19,29,39,54,64,79,89,104,129,149,169,189,209,239,269,299,329,359";
const char* const kSpawnElementRows = "4,14,24,44,49";
// Leaves out the 20 rows of kSpawnBossRows and the 5 of kSpawnElementRows, so a change to either
// list belongs here too. Of the 382 rows that remain, 263 name row 1 of DataTable14 and 119 are
// empty, hence the expectation "1?".
const char* const kSpawnZoneRows = "*,^2,^9,^19,^29,^39,^54,^64,^79,^89,^104,^129,^149,^169,^189,^209,^239,^269,^299,"
                                   "^329,^359,^4,^14,^24,^44,^49";
const char* const kQuestEffectRows = "*,^4-7,^14,^16,^18,^20,^22,^24,^26,^29,^32,^35,^38,^41,^44,^47,^50";

// One source cell may be listed against several targets, and an expected miss is as firm as a hit.
// For Column00 of DataTable13 the repeats add up to its 57 rows: 4 + 6 + 18 entries come before
// "10x2", so rows 28 and 29 find row 10 of DataTable14, and the next entry has them find row 0 of
// DataTable07.
const RowReference kReferences[] = {
    {"DataTable01", 0, "1", "DataTable01", "1"},
    {"DataTable02", 1, "0-4", "DataTable01", "0,3,1,2,4"},
    {"DataTable03", 10, "6,9,10", "DataTable01", "0"},
    {"DataTable04", 3, "0-18", "DataTable03", "0,1,2,3,4,5,6,13,7,8,18,9,11,12,14,15,16,17,19"},
    {"DataTable04", 5, "11,18", "DataTable03", "10,20"},
    {"DataTable06", 0, "0-4", "DataTable06", "0-4"},
    {"DataTable06", 0, "0-4", "DataTable18", "77,78,79,75,76"},
    {"DataTable07", 3, "0-7", "DataTable14", "10,11x7"},
    {"DataTable07", 22, "0", "DataTable07", "0"},
    {"DataTable07", 22, "0", "DataTable14", "10"},
    {"DataTable07", -1, "0", "DataTable14", "10"},
    {"DataTable07", -1, "1-7", "DataTable14", "-"},
    {"DataTable10", 0, "0-20", "DataTable10", "0,0,0,3,4,5,6,7,8,9,10,6,8,8,14,15,16,-,18,19,20"},
    {"DataTable11", 0, "10-19", "DataTable10", "20"},
    {"DataTable11", 1, "0-9", "DataTable10", "20"},
    {"DataTable11", 1, "10-19", "DataTable11", "10,11,11,11,14,14,14,17,18,-"},
    {"DataTable12", 5, "0-25", "DataTable18", "67"},
    {"DataTable12", 6, "0-25", "DataTable18", "4x21,67x5"},
    {"DataTable12", 7, "0-25", "DataTable18", "4x21,67x5"},
    {"DataTable12", 8, "0-25", "DataTable18", "4x21,67x5"},
    {"DataTable12", 9, "0-25", "DataTable18", "4x21,67x5"},
    {"DataTable12", 10, "0-25", "DataTable18", "4x20,6,67x5"},
    {"DataTable12", 11, "0-25", "DataTable18", "4x21,67x5"},
    {"DataTable12", 12, "0-25", "DataTable18", "4x21,67x5"},
    {"DataTable12", 13, "0-25", "DataTable18", "4x21,67x5"},
    {"DataTable12", 14, "0-25", "DataTable18", "4x21,67x5"},
    {"DataTable12", 15, "0-25", "DataTable18", "67x20,6,67x5"},
    {"DataTable12", 16, "20", "DataTable18", "4"},
    {"DataTable12", 17, "20", "DataTable18", "4"},
    {"DataTable12", 18, "20", "DataTable18", "4"},
    {"DataTable12", 19, "20", "DataTable18", "4"},
    {"DataTable12", 20, "20", "DataTable18", "6"},
    {"DataTable12", 21, "20", "DataTable18", "4"},
    {"DataTable12", 22, "20", "DataTable18", "4"},
    {"DataTable12", 23, "20", "DataTable18", "4"},
    {"DataTable12", 24, "20", "DataTable18", "4"},
    {"DataTable12", 25, "20", "DataTable18", "6"},
    {"DataTable13", 0, "0-56", "DataTable14", "-x4,1x6,-x18,10x2,11x21,12x6"},
    {"DataTable13", 0, "28,29", "DataTable07", "0"},
    {"DataTable13", 7, kQuestEffectRows, "DataTable15", "*"},
    {"DataTable14", 0, "0-12", "DataTable14", "-,1,-x8,10,11,12"},
    {"DataTable14", -1, "10", "DataTable07", "0"},
    {"DataTable16", 0, "0-3", "DataTable15", "1,1,-,1"},
    {"DataTable18", 0, "67", "DataTable10", "20"},
    {"DataTable18", -1, "75-79", "DataTable06", "3,4,0,1,2"},
    {"DataTable18", -1, "75-79", "DataTable18", "75-79"},
    {"DataTable19", 11, "15-32", "DataTable15", "0,0,1x10,0,2x5"},
    {"DataTable20", 0, "0", "DataTable20", "0"},
    {"DataTable22", 2, "30,34,41,49,68,76,91,98,102,127", "DataTable22", "30,34,41,30,41,30,30,30,41,30"},
    {"DataTable22", 3, kBossListings, "DataTable12", "*"},
    {"DataTable22", 3, kHeroListings, "DataTable01", "*"},
    {"DataTable22", 5, "0-122", "DataTable13", "*"},
    {"DataTable22", 5, "123-132", "DataTable13", "10"},
    {"DataTable23", 2, "0", "DataTable18", "67"},
    {"DataTable24", 4, "0-15", "DataTable19", "25,43,26,43,16,44,15,26,16,15,26,27,16,16,26,44"},
    {"DataTable25", 0, "405,406", "DataTable17", "14"},
    {"DataTable25", 1, "*", "DataTable10", "*"},
    {"DataTable25", 3, "375-404", "DataTable17", "14"},
    {"DataTable25", 5, kSpawnBossRows, "DataTable12", "0-19"},
    {"DataTable25", 5, kSpawnElementRows, "DataTable12", "-"},
    {"DataTable25", 5, kSpawnElementRows, "DataTable14", "-"},
    {"DataTable25", 5, kSpawnZoneRows, "DataTable14", "1?"},
    {"DataTable25", 6, "*", "DataTable10", "*"},
    {"DataTable25", 7, "*", "DataTable10", "*"},
    {"DataTable25", 8, "*", "DataTable10", "*"},
    {"DataTable25", 9, "*", "DataTable10", "*"},
    {"DataTable25", 10, "*", "DataTable10", "*"},
};

// A cell of one column names a row of another table whose column holds the text of a second
// column of the same row.
struct CellTie
{
    const char* source;
    int namingColumn;
    int tiedColumn;
    const char* target;
    int targetColumn;
};

const CellTie kTies[] = {
    {"DataTable13", 7, 9, "DataTable15", 3},
};

struct TableSize
{
    const char* name;
    int rows;
    int columns;
};

// Needs one entry for each table of the family, or the count check in the first test fails. The
// order is free, as tables are fetched by name.
const TableSize kSizes[] = {
    {"DataTable01", 5, 19},   {"DataTable02", 5, 9},   {"DataTable03", 21, 12}, {"DataTable04", 19, 14},
    {"DataTable05", 64, 30},  {"DataTable06", 5, 4},   {"DataTable07", 8, 23},  {"DataTable08", 5, 2},
    {"DataTable09", 6, 5},    {"DataTable10", 21, 12}, {"DataTable11", 20, 10}, {"DataTable12", 26, 43},
    {"DataTable13", 57, 10},  {"DataTable14", 13, 15}, {"DataTable15", 6, 8},   {"DataTable16", 4, 13},
    {"DataTable17", 15, 9},   {"DataTable18", 80, 14}, {"DataTable19", 45, 12}, {"DataTable20", 1, 11},
    {"DataTable21", 6, 8},    {"DataTable22", 133, 8}, {"DataTable23", 2, 8},   {"DataTable24", 16, 5},
    {"DataTable25", 407, 11}, {"DataTable26", 3, 31},
};

class DataTableReferenceTest : public DataTableTest
{
};

TEST_F(DataTableReferenceTest, CreatingAllTwentySixTablesLogsNothing)
{
    ASSERT_EQ(TableFamily().size(), std::size(kSizes));
    for (const TableSize& size : kSizes)
    {
        SCOPED_TRACE(size.name);
        const TableContents& table = ContentsOf(size.name);
        EXPECT_EQ(static_cast<int>(table.rowNames.size()), size.rows);
        EXPECT_EQ(static_cast<int>(table.cells.size()), size.rows);
        EXPECT_EQ(table.columnCount, size.columns);
    }
    EXPECT_EQ(LoggedLines(), std::vector<std::string>{}) << "no table holds a cell that does not parse";
}

// A name must lead back to its own position, which also rules out one name on two rows of a table,
// since the lookup could return only one of them.
TEST_F(DataTableReferenceTest, EveryRowIsFoundByItsNameAndItsIdAtItsPlace)
{
    for (const FamilyTable& member : TableFamily())
    {
        SCOPED_TRACE(member.name);
        const TableContents& table = ContentsOf(member.name);
        const int rowCount = static_cast<int>(table.cells.size());
        const size_t logged = LoggedLines().size();
        for (int row = 0; row < rowCount; ++row)
        {
            EXPECT_EQ(member.findRow(corvane::String::New(table.rowNames[static_cast<size_t>(row)].c_str())), row);
            EXPECT_EQ(member.findRowById(row), row);
        }
        EXPECT_EQ(LoggedLines().size(), logged);
        // The row count is the first id past the end, such as 1 for the single row of DataTable20.
        // The count of log lines is asserted before back() is called, so an empty log is not read.
        EXPECT_EQ(member.findRowById(rowCount), kNoRow);
        ASSERT_EQ(LoggedLines().size(), logged + 1);
        // With position 0, rfind tests only the start of the line, and the space keeps a longer
        // number from matching.
        EXPECT_EQ(LoggedLines().back().rfind(std::to_string(rowCount) + " ", 0), 0u) << LoggedLines().back();
    }
}

// Looks up each source text in the target and compares the row found with the wanted one. Expected
// misses do log, so the log is measured around each lookup instead of having to be empty at the
// end.
TEST_F(DataTableReferenceTest, EveryRowNameInACellFindsTheRowItNames)
{
    for (const RowReference& reference : kReferences)
    {
        const TableContents& source = ContentsOf(reference.source);
        const FamilyTable& target = FamilyMember(reference.target);
        const std::vector<int> rows = RowSet(reference.rows, static_cast<int>(source.cells.size()));
        std::string pattern = reference.expected;
        // The closing "?" only allows empty cells to be skipped, so it is noted and then removed
        // before parsing: "1?" leaves the single row 1, wanted for all the listed rows.
        const bool passOverEmpty = pattern == "*" || pattern.back() == '?';
        if (pattern.back() == '?')
            pattern.pop_back();
        const std::vector<int> expected = ExpectedRows(pattern);
        // Either one entry serves all rows or both lists pair up by position. Otherwise
        // expected[at] could run past its end.
        ASSERT_TRUE(expected.size() == 1 || expected.size() == rows.size())
            << reference.source << " " << reference.column << " " << reference.rows;
        for (size_t at = 0; at < rows.size(); ++at)
        {
            const int row = rows[at];
            const int wanted = expected.size() == 1 ? expected[0] : expected[at];
            const std::string& text =
                reference.column < 0 ? source.rowNames[static_cast<size_t>(row)]
                                     : source.cells[static_cast<size_t>(row)][static_cast<size_t>(reference.column)];
            // Without "*" or "?", an empty cell is looked up like any other text and has to give
            // the wanted result.
            if (text.empty() && passOverEmpty)
                continue;
            const size_t logged = LoggedLines().size();
            const int found = target.findRow(corvane::String::New(text.c_str()));
            const bool right = wanted == kAnyRow ? found >= 0 : found == wanted;
            EXPECT_TRUE(right) << reference.source << " Column" << reference.column << " row " << row << " ('" << text
                               << "') finds " << reference.target << " row " << found << ", expected " << wanted;
            EXPECT_EQ(LoggedLines().size(), logged + (found == kNoRow ? 1 : 0));
        }
    }
}

// Follows the naming cell to a row of the target and compares the tied cell with that row. In the
// one entry, Column07 of DataTable13 names the row of DataTable15 whose Column03 must equal
// Column09.
TEST_F(DataTableReferenceTest, TiedCellsHoldTheTextOfTheNamedRow)
{
    for (const CellTie& tie : kTies)
    {
        const TableContents& source = ContentsOf(tie.source);
        const TableContents& target = ContentsOf(tie.target);
        const FamilyTable& lookup = FamilyMember(tie.target);
        int tied = 0;
        for (size_t row = 0; row < source.cells.size(); ++row)
        {
            const std::string& text = source.cells[row][static_cast<size_t>(tie.tiedColumn)];
            if (text.empty())
                continue;
            const int named =
                lookup.findRow(corvane::String::New(source.cells[row][static_cast<size_t>(tie.namingColumn)].c_str()));
            // A miss has to end the test here, because -1 cast to size_t would index far outside
            // the cells.
            ASSERT_GE(named, 0) << tie.source << " row " << row;
            EXPECT_EQ(text, target.cells[static_cast<size_t>(named)][static_cast<size_t>(tie.targetColumn)])
                << tie.source << " Column" << tie.tiedColumn << " row " << row;
            ++tied;
        }
        // A tied column without any text would otherwise pass without a single comparison.
        EXPECT_GT(tied, 0) << tie.source;
    }
    EXPECT_TRUE(LoggedLines().empty());
}

// Collects for each row name the tables that hold it, then looks at the names held by more than
// one. Only two pairs of tables may share names.
TEST_F(DataTableReferenceTest, OnlyTheStatedTablesShareRowNames)
{
    std::map<std::string, std::set<std::string>> tablesOfName;
    for (const FamilyTable& member : TableFamily())
        for (const std::string& name : ContentsOf(member.name).rowNames)
            tablesOfName[name].insert(member.name);
    std::set<std::string> shared;
    for (const auto& [name, tables] : tablesOfName)
        if (tables.size() > 1)
        {
            EXPECT_TRUE(tables == std::set<std::string>({"DataTable07", "DataTable14"}) ||
                        tables == std::set<std::string>({"DataTable06", "DataTable18"}))
                << name;
            shared.insert(name);
        }
    // Agrees with kReferences: row 0 of DataTable07 and row 10 of DataTable14 share one name, and
    // rows 0-4 of DataTable06 share five with rows 75-79 of DataTable18.
    EXPECT_EQ(shared.size(), 6u) << "one unlock zone and five chests";
}
}
