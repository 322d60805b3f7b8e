/*
 * Pins down the contents of DataTable14 to DataTable18 as lists of notes, a note being a rule on
 * one column, or on several when its column is -1. Two builder functions assemble the notes and
 * two tests pass them to CheckNotes, then require that nothing was logged on the way. Rule
 * functions such as ZoneGrid and LootRuns take a table's contents and return failure messages, so
 * an empty vector means that the rule holds. Two further tests read cells through the table
 * classes, which ties the raw text to what a caller gets back for empty, unknown and integer
 * columns.
 */
#include "DataTable15.gen.h"
#include "DataTable16.gen.h"
#include "DataTable17.gen.h"
#include "Tests/Game/Model/GameData/DataTableFamily.h"
#include "Tests/Game/Model/GameData/DataTableNotesTestSupport.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace kestrum::test;

// The float grid of Column03 to Column14: one text nearly everywhere, a second on a diagonal,
// a third in row 11 and at the start of rows 10 and 12.
std::vector<std::string> ZoneGrid(const TableContents& table)
{
    // The three texts are sampled from the table itself: among rows 0 to 3, row 2 alone keeps the
    // common text in Column03, while row 0 holds the diagonal's text and row 11 the third one.
    const std::string first = table.cells[2][3];
    const std::string second = table.cells[0][3];
    const std::string third = table.cells[11][3];
    std::vector<std::string> failures;
    // Without this check a table with a single text in all these cells would satisfy the
    // comparison below.
    if (first == second || second == third || first == third)
        failures.push_back("the grid's three texts are not distinct");
    // The bounds follow the Shape note for DataTable14, 13 rows of 3 + 12 = 15 columns. Cells are
    // indexed directly, so the table has to be at least that large.
    for (int row = 0; row < 13; ++row)
        for (int column = 3; column <= 14; ++column)
        {
            std::string expected = first;
            // The second text fills Column03 in rows 0, 1 and 3, then moves right by one column
            // per row, from Column04 in row 4 to Column09 in row 9, and stays in Column09 for row
            // 10.
            if ((row <= 3 && row != 2 && column == 3) || (row >= 4 && row <= 9 && column == row) ||
                (row == 10 && column == 9))
                expected = second;
            // Row 10 thus holds three texts: the third in Column03, the second in Column09 and the
            // first in the other ten columns of the grid.
            if (row == 11 || ((row == 10 || row == 12) && column == 3))
                expected = third;
            if (table.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] != expected)
                failures.push_back(RowFailure(row, "column " + std::to_string(column) + " breaks the grid"));
        }
    return failures;
}

// Rows at which Column00 of DataTable18 takes a new text, in ascending order. A run ends one row
// before the next start, so the second one covers rows 3 to 26. The 21 runs hold 17 distinct
// texts, because those at rows 74, 76, 77 and 78 repeat texts of other runs.
const std::vector<int> kLootRunStarts = {0,  3,  27, 30, 31, 34, 37, 40, 43, 44, 45,
                                         64, 67, 68, 69, 74, 75, 76, 77, 78, 79};

// Works in three passes: the run boundaries in Column00, then the other columns inside a run, then
// the row-to-row change of Column02 in the long run. It expects 80 rows of 14 columns.
std::vector<std::string> LootRuns(const TableContents& table)
{
    std::vector<std::string> failures;
    const std::set<int> starts(kLootRunStarts.begin(), kLootRunStarts.end());
    // Row 0 has no row before it, so its entry in the list is not tested here.
    for (int row = 1; row < 80; ++row)
    {
        const bool changes = table.cells[static_cast<size_t>(row)][0] != table.cells[static_cast<size_t>(row) - 1][0];
        // Checked both ways: a change at an unlisted row fails, and so does a listed row that
        // repeats the text above it.
        if (changes != (starts.count(row) > 0))
            failures.push_back(RowFailure(row, changes ? "starts a run" : "does not start a run"));
    }
    // Within a run of several rows the other columns keep their text, but for the two runs
    // whose cells change.
    for (size_t at = 0; at + 1 < kLootRunStarts.size(); ++at)
    {
        // Reading the next start is why the loop stops one entry early. Nothing is lost by that,
        // as the last run is row 79 alone and has no second row to compare.
        const int first = kLootRunStarts[at];
        const int last = kLootRunStarts[at + 1] - 1;
        // Column02 is free to change inside a run, except in rows 69 to 73, where the OneText note
        // for Column02 demands one text and Column01 and Column04 may change instead. Rows 45 to
        // 63 may change seven columns besides Column02.
        const std::set<int> changing = first == 45   ? std::set<int>{2, 4, 5, 6, 7, 8, 11, 13}
                                       : first == 69 ? std::set<int>{1, 4}
                                                     : std::set<int>{2};
        for (int row = first + 1; row <= last; ++row)
            for (int column = 1; column < 14; ++column)
            {
                const bool mayChange = changing.count(column) > 0;
                // The comparison is with the first row of the run and not with the row before, so
                // a single odd row gives one failure instead of two.
                const bool changed = table.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] !=
                                     table.cells[static_cast<size_t>(first)][static_cast<size_t>(column)];
                if (changed && !mayChange)
                    failures.push_back(RowFailure(row, "column " + std::to_string(column) + " changes in its run"));
            }
    }
    // The pass above permits changes but does not require them, so the run of rows 3 to 26 gets
    // its own demand. Neighbours alone are compared, so a text may return further down.
    for (int row = 4; row <= 26; ++row)
        if (table.cells[static_cast<size_t>(row)][2] == table.cells[static_cast<size_t>(row) - 1][2])
            failures.push_back(RowFailure(row, "Column02 keeps the text of the row before"));
    return failures;
}

// Builds the notes for DataTable14, DataTable15 and DataTable16. Shape takes the row count and one
// kind letter per column. Row lists are text: "1,10-12" stands for rows 1, 10, 11 and 12, "*" for
// the whole column and "*,^1" for the whole column but row 1.
std::vector<ColumnNote> ZoneAndCurrencyNotes()
{
    const std::string t14 = "DataTable14";
    const std::string t15 = "DataTable15";
    const std::string t16 = "DataTable16";
    // Notes on one column interlock. In DataTable15, Column03 has one text in rows 0 to 2 and
    // differing texts in rows 2 to 5; row 2 stands in both ranges, so the column has 1 + 3 = 4
    // texts, the number given to Distinct.
    std::vector<ColumnNote> notes = {
        Shape(t14, 13, "tit" + std::string(12, 'f')),
        Distinct(t14, 0, 7),
        Rule(t14, 0, "rows 1, 10, 11 and 12 hold their own name",
             [](const TableContents& table) { return OwnRowName(table, 0, "1,10-12"); }),
        OneText(t14, 0, "3-9"),
        AllDiffer(t14, 0, "0,2,3"),
        SameTextsAs(t14, 0, "DataTable13", 0),
        OneText(t14, 1, "*"),
        OneText(t14, 2, "*"),
        Rule(t14, -1, "the float grid", ZoneGrid),
        NamedAs(t14, 0, {{"DataTable13", 0}}),

        Shape(t15, 6, "ttbttttb"),
        Distinct(t15, 0, 6),
        SameAs(t15, 0, "2", t15, 1),
        Distinct(t15, 1, 6),
        Reads(t15, 2, 0, Joined({"False"}, Times("True", 5))),
        Distinct(t15, 3, 4),
        OneText(t15, 3, "0-2"),
        AllDiffer(t15, 3, "2-5"),
        Distinct(t15, 4, 4),
        OneText(t15, 4, "0-2"),
        AllDiffer(t15, 4, "2-5"),
        EmptyIn(t15, 5, "*"),
        EmptyIn(t15, 6, "*,^1"),
        Holds(t15, 7, "*", "False"),
        // The three columns that name currencies, all under one column name.
        Tally("DataTable13", 7, t15, {{3, 22}, {4, 7}, {5, 9}}),
        Tally("DataTable16", 0, t15, {{1, 3}}),
        Tally("DataTable19", 11, t15, {{0, 3}, {1, 10}, {2, 5}}),
        NamedAs(t15, 0, Without(kKeyGroup, t15, 0)),
        NamedAs(t15, 3, Without(kIconGroup, t15, 3)),

        Shape(t16, 4, "tiiffibtbbbbb"),
        EmptyIn(t16, 0, "2"),
        Distinct(t16, 1, 3),
        OneText(t16, 1, "0,1"),
        AllDiffer(t16, 1, "1-3"),
        OneText(t16, 2, "*"),
        Distinct(t16, 3, 3),
        OneText(t16, 3, "0,3"),
        AllDiffer(t16, 3, "0-2"),
        Distinct(t16, 4, 3),
        OneText(t16, 4, "0,3"),
        AllDiffer(t16, 4, "0-2"),
        SameAs(t16, 4, "2", t16, 3),
        Distinct(t16, 5, 4),
        Reads(t16, 6, 0, {"False", "False", "True", "False"}),
        EmptyIn(t16, 7, "0,3"),
        SameAs(t16, 9, "*", t16, 6),
        NamedAs(t16, 0, {{"DataTable13", 7}, {"DataTable19", 11}}),
        NamedAs(t16, 1, {{"DataTable19", 8}}),
    };
    // Column09 is not in this list because its note above equates it with Column06, which reads
    // True in row 2.
    for (const int column : {8, 10, 11, 12})
        notes.push_back(Holds(t16, column, "*", "False"));
    // These columns get an empty partner list. Column00 is left out, since its note above pairs it
    // with DataTable13.
    for (int column = 1; column < 15; ++column)
        notes.push_back(NamedAs(t14, column, {}));
    // Column00 and Column03 have their partners above, taken from the key group and the icon
    // group.
    for (const int column : {1, 2, 4, 5, 6, 7})
        notes.push_back(NamedAs(t15, column, {}));
    for (int column = 2; column < 13; ++column)
        notes.push_back(NamedAs(t16, column, {}));
    return notes;
}

// Builds the notes for DataTable17 and DataTable18. The lambdas read cells when a note is checked,
// not while the list is built.
std::vector<ColumnNote> EntryAndLootNotes()
{
    const std::string t17 = "DataTable17";
    const std::string t18 = "DataTable18";
    // The counts can be checked by hand. Column01 of DataTable18 has one text in rows 0-68, 70 and
    // 74-79, which is 69 + 1 + 6 = 76 rows; rows 69, 71, 72 and 73 hold four texts used once, and
    // 76 + 4 = 80.
    std::vector<ColumnNote> notes = {
        Shape(t17, 15, "ttttiiitf"),
        Distinct(t17, 0, 15),
        Rule(t17, 0, "no text is a row name of any table",
             [](const TableContents& table) {
                 // The loop skips no member of the family, and a text that matches row names in
                 // two tables is reported for both.
                 std::vector<std::string> failures;
                 for (const FamilyTable& member : TableFamily())
                     for (const std::string& name : ContentsOf(member.name).rowNames)
                         for (size_t row = 0; row < table.cells.size(); ++row)
                             if (table.cells[row][0] == name)
                                 failures.push_back(
                                     RowFailure(static_cast<int>(row), "names a row of " + std::string(member.name)));
                 return failures;
             }),
        Distinct(t17, 1, 15),
        OneText(t17, 2, "*"),
        EmptyIn(t17, 3, "*"),
        Distinct(t17, 4, 4),
        OneText(t17, 4, "1,3,4"),
        OneText(t17, 4, "5-14"),
        AllDiffer(t17, 4, "0,1,2,5"),
        OneText(t17, 5, "*"),
        SameAs(t17, 6, "*", t17, 5),
        EmptyIn(t17, 7, "*"),
        SameAs(t17, 8, "*", t17, 5),
        NamedAs(t17, 0, Without(kKeyGroup, t17, 0)),
        NamedAs(t17, 1, Without(kShownNameGroup, t17, 1)),
        NamedAs(t17, 2, Without(kSectionGroup, t17, 2)),
        NamedAs(t17, 5, {{"DataTable24", 1}}),

        Shape(t18, 80, "tifftttttfffff"),
        Distinct(t18, 0, 17),
        Rule(t18, -1, "the runs of Column00", LootRuns),
        SameAs(t18, 0, "74", t18, 0, "0"),
        SameAs(t18, 0, "76,78", t18, 0, "37"),
        SameAs(t18, 0, "77", t18, 0, "75"),
        SharesTexts(t18, 0, "DataTable11", 0, 4),
        SharesTexts(t18, 0, "DataTable03", 0, 5),
        Uses(t18, 1, {{76, 1}, {1, 4}}),
        OneText(t18, 1, "0-68,70,74-79"),
        Distinct(t18, 2, 35),
        OneText(t18, 2, "69-73"),
        Distinct(t18, 3, 2),
        OneText(t18, 3, "0-74"),
        OneText(t18, 3, "75-79"),
        Distinct(t18, 4, 23),
        Rule(t18, 4, "equal to Column05 in 47 rows",
             [](const TableContents& table) {
                 int equal = 0;
                 // Compares the two columns within the same row; equal texts in different rows do
                 // not count.
                 for (const auto& row : table.cells)
                     equal += row[4] == row[5] ? 1 : 0;
                 return equal == 47 ? std::vector<std::string>{}
                                    : std::vector<std::string>{"equal in " + std::to_string(equal) + " rows"};
             }),
        Distinct(t18, 5, 18),
        Distinct(t18, 6, 21),
        SharesTexts(t18, 6, "DataTable03", 4, 5),
        Distinct(t18, 7, 19),
        SharesTexts(t18, 7, "DataTable03", 5, 4),
        EmptyIn(t18, 8, "0-47,64-79"),
        SameTextsAs(t18, 8, "DataTable08", 0),
        OneText(t18, 8, "48-50,63"),
        OneText(t18, 8, "51-53"),
        OneText(t18, 8, "54-56"),
        OneText(t18, 8, "57-59"),
        OneText(t18, 8, "60-62"),
        AllDiffer(t18, 8, "48,51,54,57,60"),
        Distinct(t18, 9, 2),
        OneText(t18, 9, "0-73,75-79"),
        OneText(t18, 10, "*"),
        Uses(t18, 11, {{59, 1}, {18, 1}, {3, 1}}),
        Distinct(t18, 12, 2),
        OneText(t18, 12, "0-74"),
        OneText(t18, 12, "75-79"),
        Uses(t18, 13, {{54, 1}, {17, 1}, {5, 1}, {3, 1}, {1, 1}}),
        OneText(t18, 13, "75-79"),
        Rule(t18, -1, "rows 75 to 79 hold their own texts in Column03, Column12 and Column13",
             [](const TableContents& table) {
                 // Row 75 can stand for rows 75 to 79 because the OneText notes above demand one
                 // text there in these three columns. With those notes, this rule keeps that text
                 // out of rows 0 to 74.
                 std::vector<std::string> failures;
                 for (const size_t column : {3u, 12u, 13u})
                     for (size_t row = 0; row < 75; ++row)
                         if (table.cells[row][column] == table.cells[75][column])
                             failures.push_back(RowFailure(static_cast<int>(row), "shares the text of row 75"));
                 return failures;
             }),
        NamedAs(t18, 0, {{"DataTable01", 0}, {"DataTable03", 0}, {"DataTable11", 0}}),
        NamedAs(t18, 1, {{"DataTable07", 5}, {"DataTable13", 1}, {"DataTable19", 3}}),
        NamedAs(t18, 2, {{"DataTable01", 1}}),
        NamedAs(t18, 3, {{"DataTable01", 2}}),
        NamedAs(t18, 4, {{"DataTable03", 1}}),
        NamedAs(t18, 5, {{"DataTable03", 2}}),
        NamedAs(t18, 6, Without(kShownNameGroup, t18, 6)),
        NamedAs(t18, 7, {{"DataTable01", 5}, {"DataTable03", 5}}),
        NamedAs(t18, 9, {{"DataTable01", 12}, {"DataTable07", 6}, {"DataTable11", 4}}),
        NamedAs(t18, 10, {{"DataTable01", 13}}),
    };
    for (const int column : {3, 4, 6, 7, 8})
        notes.push_back(NamedAs(t17, column, {}));
    // Columns 0 to 7, 9 and 10 have their partners listed above.
    for (const int column : {8, 11, 12, 13})
        notes.push_back(NamedAs(t18, column, {}));
    return notes;
}

class DataTableNotesFourteenToEighteenTest : public DataTableTest
{
};

TEST_F(DataTableNotesFourteenToEighteenTest, ZonesCurrenciesAndPacksKeepTheirRules)
{
    CheckNotes(ZoneAndCurrencyNotes());
    // Comes after the notes so that it also covers lines logged while they were checked.
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableNotesFourteenToEighteenTest, EntriesAndLootKeepTheirRules)
{
    CheckNotes(EntryAndLootNotes());
    EXPECT_TRUE(LoggedLines().empty());
}

// A cell that is empty in the table, an unknown column name and an index past the last column give
// the same empty text, so a caller can't tell them apart by the result.
TEST_F(DataTableNotesFourteenToEighteenTest, EmptyColumnsReadLikeColumnsTheTableDoesNotHave)
{
    struct Case
    {
        const char* table;
        int32_t column;
    };
    // Text columns whose notes call them empty in every row. Column06 of DataTable15 is not here,
    // as its note excepts row 1.
    const Case cases[] = {{"DataTable15", 5}, {"DataTable17", 3}, {"DataTable17", 7}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(std::string(each.table) + " column " + std::to_string(each.column));
        const TableContents& table = ContentsOf(each.table);
        for (int32_t row = 0; row < static_cast<int32_t>(table.cells.size()); ++row)
        {
            // The raw text is checked first; if it held something, the comparison by name below
            // would say nothing about empty cells.
            EXPECT_EQ(table.cells[static_cast<size_t>(row)][static_cast<size_t>(each.column)], "") << row;
            EXPECT_EQ(CellByName(each.table, row, table.columnNames[static_cast<size_t>(each.column)].c_str()), "");
            EXPECT_EQ(CellByName(each.table, row, "noSuchColumn"), "");
        }
    }
    using namespace GameDataTables;
    // DataTable15 has 8 columns and DataTable17 has 9, so 8 and 9 are the first indexes past their
    // ends.
    EXPECT_EQ(Utf8(DataTable15::get_Instance()->rows->get_Item(0)->GetCellText(8)), "");
    EXPECT_EQ(Utf8(DataTable17::get_Instance()->rows->get_Item(0)->GetCellText(9)), "");
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableNotesFourteenToEighteenTest, IntCellsReadBackInPlainDecimal)
{
    // Pack codes are written "+101" and "0103" in the table text.
    using GameDataTables::DataTable16;
    EXPECT_EQ(Utf8(DataTable16::get_Instance()->rows->get_Item(0)->GetCellText(5)), "101");
    EXPECT_EQ(Utf8(DataTable16::get_Instance()->rows->get_Item(2)->GetCellText(5)), "103");
    // The field shows that the text comes from a number parsed in base ten: "0103" read as octal
    // would give 67.
    EXPECT_EQ(DataTable16::get_Instance()->rows->get_Item(2)->Column05, 103);
    EXPECT_TRUE(LoggedLines().empty());
}
}
