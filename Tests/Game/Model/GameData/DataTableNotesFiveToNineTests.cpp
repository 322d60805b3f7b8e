/*
 * States the rules for the cells and column names of DataTable05 to DataTable09 and tests them in
 * two ways. The list functions return ColumnNote values that CheckNotes runs over the collected
 * table contents, while the last two tests read rows through the generated classes themselves.
 * Many notes work as a set: a count of distinct texts together with the rows that are empty or
 * alike often fixes which rows must differ. Changing one number therefore usually means looking at
 * the other notes on that column.
 */
#include "DataTable05.gen.h"
#include "DataTable06.gen.h"
#include "DataTable07.gen.h"
#include "DataTable08.gen.h"
#include "DataTable09.gen.h"
#include "Tests/Game/Model/GameData/DataTableFamily.h"
#include "Tests/Game/Model/GameData/DataTableNotesTestSupport.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace kestrum::test;

// A row's cells stop at its first empty one: no value follows a gap.
std::vector<std::string> RunsFromTheLeft(const TableContents& table)
{
    // Comparing neighbours is enough. A row a, empty, b, c gives one failure, at b, since the left
    // neighbour of c is filled. A wholly empty row passes; the EmptyIn note on column 0 rules that
    // out.
    std::vector<std::string> failures;
    for (size_t row = 0; row < table.cells.size(); ++row)
        for (size_t column = 1; column < table.cells[row].size(); ++column)
            if (table.cells[row][column - 1].empty() && !table.cells[row][column].empty())
                failures.push_back(RowFailure(static_cast<int>(row), "a value follows an empty cell"));
    return failures;
}

// The EmptyIn patterns take the filled rows out of "*": for column 1, rows 1-4, 6, 10, 14, 34 and
// 55 hold a value. That is nine rows, and row 2 repeats row 1, so a Distinct of 8 means there are
// no other repeats. Columns 2 and 3 work the same way, with 8 filled rows for 7 texts and 7 for 6.
std::vector<ColumnNote> ValueListNotes()
{
    const std::string t = "DataTable05";
    std::vector<ColumnNote> notes = {
        Shape(t, 64, std::string(30, 't')),
        Rule(t, -1, "values run from Column00 without gaps", RunsFromTheLeft),
        Distinct(t, 0, 40),
        EmptyIn(t, 0, ""),
        Distinct(t, 1, 8),
        EmptyIn(t, 1, "*,^1-4,^6,^10,^14,^34,^55"),
        Distinct(t, 2, 7),
        EmptyIn(t, 2, "*,^1-3,^6,^10,^14,^34,^55"),
        Distinct(t, 3, 6),
        EmptyIn(t, 3, "*,^1-3,^6,^10,^14,^55"),
        Distinct(t, 9, 2),
        EmptyIn(t, 9, "*,^1-3"),
        Rule(t, 0, "row 6 holds 3, 3, 4, 4, 5, 5, 6, 6, 7",
             [](const TableContents& table) {
                 // Nine values fill columns 0 to 8, which is why row 6 is among the filled rows up
                 // to column 8 and not in column 9. Its last value, 7, is also what the SameAs
                 // note below requires in column 0 of rows 7 and 9.
                 const std::vector<std::string> expected = {"3", "3", "4", "4", "5", "5", "6", "6", "7"};
                 std::vector<std::string> failures;
                 for (size_t column = 0; column < expected.size(); ++column)
                     if (table.cells[6][column] != expected[column])
                         failures.push_back(RowFailure(6, "column " + std::to_string(column) + " differs"));
                 return failures;
             }),
        Rule(t, 0, "rows 6 and 10 hold their first eight values in equal pairs",
             [](const TableContents& table) {
                 std::vector<std::string> failures;
                 // Steps by two, so the pairs are columns 0-1, 2-3, 4-5 and 6-7. The ninth value
                 // in column 8 has no partner and stays out of the comparison.
                 for (const size_t row : {6u, 10u})
                     for (size_t column = 0; column < 8; column += 2)
                         if (table.cells[row][column] != table.cells[row][column + 1])
                             failures.push_back(RowFailure(static_cast<int>(row), "pair at " + std::to_string(column)));
                 return failures;
             }),
        SameAs(t, 0, "7,9", t, 8, "6"),
        SameAs(t, 0, "11", t, 8, "10"),
        Rule(t, -1, "62 texts in the whole table",
             [](const TableContents& table) {
                 // The set spans all columns, so a text that stands in several of them counts
                 // once. The per-column Distinct counts therefore do not add up to this number.
                 std::set<std::string> texts;
                 for (const auto& row : table.cells)
                     for (const auto& cell : row)
                         if (!cell.empty())
                             texts.insert(cell);
                 return texts.size() == 62 ? std::vector<std::string>{}
                                           : std::vector<std::string>{std::to_string(texts.size()) + " texts"};
             }),
        NamedAs(t, 0, {}),
        NumberTextsElsewhere(t, -1, 43),
        // The quest levels of DataTable13 share their number texts with the tables here.
        NumberTextsElsewhere("DataTable13", 6, 19),
    };
    // Row 2 repeats row 1 in columns 0 to 9 only. Row 1 ends there, while row 2 goes on through
    // column 19.
    for (int column = 0; column < 10; ++column)
        notes.push_back(SameAs(t, column, "2", t, column, "1"));
    // Rows 1, 2, 3, 6 and 10 are filled in these columns. As row 2 equals row 1, four distinct
    // texts means that rows 1, 3, 6 and 10 all differ.
    for (int column = 4; column <= 8; ++column)
    {
        notes.push_back(Distinct(t, column, 4));
        notes.push_back(EmptyIn(t, column, "*,^1-3,^6,^10"));
    }
    // Row 2 is the only row with values this far right, hence one text per column.
    for (int column = 10; column <= 19; ++column)
    {
        notes.push_back(Distinct(t, column, 1));
        notes.push_back(EmptyIn(t, column, "*,^2"));
    }
    // No row reaches these columns, yet they belong to the 30 that Shape expects.
    for (int column = 20; column <= 29; ++column)
        notes.push_back(EmptyIn(t, column, "*"));
    // The matching column moves two places for each step here: column 1 pairs with column 4 of
    // DataTable26, and column 14 with column 30. Column 0 and columns 15 to 29 share their names
    // with no column.
    for (int column = 1; column <= 14; ++column)
        notes.push_back(NamedAs(t, column, {{"DataTable26", 2 + 2 * column}}));
    for (int column = 15; column <= 29; ++column)
        notes.push_back(NamedAs(t, column, {}));
    return notes;
}

// Collects the notes on four tables in one list; their order affects only the order of the
// failures.
std::vector<ColumnNote> SmallTableNotes()
{
    const std::string t06 = "DataTable06";
    const std::string t07 = "DataTable07";
    const std::string t08 = "DataTable08";
    const std::string t09 = "DataTable09";
    // Distinct and OneText together describe groups of rows. In column 17 of DataTable07, rows
    // 0,3,4 and 1,2,6 and 5,7 each hold one text, and 3 distinct texts means the groups differ and
    // none is empty. In column 9 two groups cover six rows, so a count of 4 makes rows 6 and 7
    // differ from them and from each other. Where rows 1-7 are alike and the count is 2, row 0 is
    // the exception.
    return {
        Shape(t06, 5, "tiib"),
        Rule(t06, 0, "the row's own name", [](const TableContents& table) { return OwnRowName(table, 0, "*"); }),
        Reads(t06, 1, 0, {"1", "1", "1", "6", "6"}),
        Reads(t06, 2, 0, {"1", "1", "1", "5", "5"}),
        Reads(t06, 3, 0, {"True", "True", "True", "False", "False"}),
        NamedAs(t06, 0, {}),
        NamedAs(t06, 1, {{"DataTable04", 9}}),
        NamedAs(t06, 2, {}),
        NamedAs(t06, 3, {}),

        Shape(t07, 8, "biitbiiitttit" + std::string(10, 't')),
        Reads(t07, 0, 0, Times("True", 8)),
        Reads(t07, 1, 0, Joined({"1"}, Times("0", 7))),
        Reads(t07, 2, 0, Joined({"0"}, Times("1", 7))),
        Reads(t07, 4, 0, Joined({"False"}, Times("True", 7))),
        Reads(t07, 5, 0, {"0", "0", "1", "2", "3", "4", "5", "6"}),
        Distinct(t07, 6, 2),
        OneText(t07, 6, "1-7"),
        Holds(t07, 7, "0", "0"),
        Distinct(t07, 7, 2),
        OneText(t07, 7, "1-7"),
        Distinct(t07, 8, 8),
        Distinct(t07, 9, 4),
        OneText(t07, 9, "0,3"),
        OneText(t07, 9, "1,2,4,5"),
        Distinct(t07, 10, 1),
        Reads(t07, 11, 0, Times("0", 8)),
        Distinct(t07, 12, 8),
        Distinct(t07, 13, 1),
        Distinct(t07, 14, 2),
        OneText(t07, 14, "0,2,4,6"),
        OneText(t07, 14, "1,3,5,7"),
        Distinct(t07, 15, 2),
        OneText(t07, 15, "1,2"),
        OneText(t07, 15, "0,3-7"),
        Distinct(t07, 16, 2),
        OneText(t07, 16, "0,2,4,6"),
        OneText(t07, 16, "1,3,5,7"),
        Distinct(t07, 17, 3),
        OneText(t07, 17, "0,3,4"),
        OneText(t07, 17, "1,2,6"),
        OneText(t07, 17, "5,7"),
        Distinct(t07, 18, 1),
        Distinct(t07, 19, 1),
        Distinct(t07, 20, 2),
        OneText(t07, 20, "1-7"),
        Distinct(t07, 21, 2),
        OneText(t07, 21, "1-7"),
        Rule(t07, 22, "row 0 holds its own name",
             [](const TableContents& table) { return OwnRowName(table, 22, "0"); }),
        Rule(t07, 3, "row 0 holds its own name", [](const TableContents& table) { return OwnRowName(table, 3, "0"); }),
        SameAs(t07, 22, "1-7", t07, 10),
        NamedAs(t07, 5, {{"DataTable13", 1}, {"DataTable18", 1}, {"DataTable19", 3}}),
        NamedAs(t07, 6, {{"DataTable01", 12}, {"DataTable11", 4}, {"DataTable18", 9}}),
        NamedAs(t07, 12, {{"DataTable12", 0}}),
        NamedAs(t07, 0, {}),
        NamedAs(t07, 3, {}),
        NamedAs(t07, 22, {}),

        Shape(t08, 5, "tf"),
        SameAs(t08, 0, "*", "DataTable02", 0),
        Distinct(t08, 0, 5),
        Holds(t08, 1, "*", "1"),
        NamedAs(t08, 0, {{"DataTable02", 0}, {"DataTable11", 2}, {"DataTable12", 2}}),
        NamedAs(t08, 1, {}),

        Shape(t09, 6, "tiitt"),
        OneText(t09, 0, "*"),
        SameAs(t09, 0, "*", "DataTable14", 2, "0"),
        Holds(t09, 1, "0", "1"),
        Distinct(t09, 1, 6),
        Holds(t09, 2, "0", "1"),
        Distinct(t09, 2, 6),
        Distinct(t09, 3, 5),
        OneText(t09, 3, "2,3"),
        OneText(t09, 4, "0-4"),
        EmptyIn(t09, 4, "5"),
        NamedAs(t09, 1, {}),
        NamedAs(t09, 2, {{"DataTable10", 1}, {"DataTable13", 6}, {"DataTable19", 1}}),
        Rule(t09, 1, "named as the wallet's kind-4 account, the name of DataTable15 row 2",
             [](const TableContents& table) {
                 // Compares a column name with a row name of another table, a link that NamedAs
                 // cannot state because it looks at column names only.
                 return table.columnNames[1] == ContentsOf("DataTable15").rowNames[2]
                            ? std::vector<std::string>{}
                            : std::vector<std::string>{"is named " + table.columnNames[1]};
             }),
    };
}

class DataTableNotesFiveToNineTest : public DataTableTest
{
};

TEST_F(DataTableNotesFiveToNineTest, TheValueListsKeepTheirRules)
{
    CheckNotes(ValueListNotes());
    // Collecting and checking the tables must also leave the log empty, not just produce no
    // failures.
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableNotesFiveToNineTest, TheSmallTablesKeepTheirRules)
{
    CheckNotes(SmallTableNotes());
    EXPECT_TRUE(LoggedLines().empty());
}

// Row 0 has a value in column 0 only, as the EmptyIn notes for the later columns require, so it
// shows how ToString treats empty cells.
TEST_F(DataTableNotesFiveToNineTest, ASingleValueRowStillDescribesAllThirtyColumns)
{
    using GameDataTables::DataTable05;
    using GameDataTables::DataTable05Row;
    DataTable05Row* row = DataTable05::get_Instance()->rows->get_Item(0);
    std::string expected;
    for (int32_t column = 0; column < DataTable05Row::kColumnCount; ++column)
    {
        if (column > 0)
        {
            EXPECT_EQ(Utf8(row->GetCellText(column)), "") << column;
        }
        // An empty cell still adds its label and "; ", so the expected text names every column and
        // not just the filled one.
        expected += std::string(DataTable05Row::kColumns[column].label) + Utf8(row->GetCellText(column)) + "; ";
    }
    EXPECT_EQ(Utf8(row->ToString()), expected);
    // The columns run from 0 to 29, so 30 is the first index past the end. It must read as an
    // empty text in every row.
    for (int32_t at = 0; at < DataTable05::kRowCount; ++at)
        EXPECT_EQ(Utf8(DataTable05::get_Instance()->rows->get_Item(at)->GetCellText(30)), "") << at;
}

// Reads cells through the generated row classes by index, by column name and by field, including
// indexes and names that do not exist.
TEST_F(DataTableNotesFiveToNineTest, CellsReadAsTheirKindsGiveThem)
{
    using namespace GameDataTables;
    // Row 3 is the first with 6 and False in the Reads notes, so the integer and the boolean
    // differ here from those of rows 0 to 2.
    DataTable06Row* chest = DataTable06::get_Instance()->rows->get_Item(3);
    EXPECT_EQ(Utf8(chest->GetCellText(1)), "6");
    EXPECT_EQ(Utf8(chest->GetCellText(3)), "False");
    // Column 0 holds the row's own name, so looking it up has to lead back to the very same row
    // object; the pointers are compared, not the contents.
    for (int32_t at = 0; at < DataTable06::kRowCount; ++at)
        EXPECT_EQ(DataTable06::get_Instance()->GetRow(DataTable06::get_Instance()->rows->get_Item(at)->Column00),
                  DataTable06::get_Instance()->rows->get_Item(at));

    DataTable07* unlocks = DataTable07::get_Instance();
    // Reads the fields directly, where the notes on columns 3 and 22 go through the collected cell
    // texts.
    EXPECT_EQ(Utf8(unlocks->rows->get_Item(0)->Column03), Utf8((*unlocks->rowNames)[0]));
    EXPECT_EQ(Utf8(unlocks->rows->get_Item(0)->Column22), Utf8((*unlocks->rowNames)[0]));

    // The value is a float, but its text is "1" without decimals. Index 2 is one past the two
    // columns and reads as empty.
    for (int32_t at = 0; at < DataTable08::kRowCount; ++at)
    {
        DataTable08Row* weight = DataTable08::get_Instance()->rows->get_Item(at);
        EXPECT_EQ(weight->GetColumnCount(), 2);
        EXPECT_EQ(Utf8(weight->GetCellText(1)), "1");
        EXPECT_EQ(Utf8(weight->GetCellText(2)), "");
    }

    // Row 5 is the one row whose column 4 is empty. An unknown column name gives an empty text
    // too, so these results alone would not show that the lookup by name works; row 4, which is
    // filled, is read by the same name to prove it.
    DataTable09Row* ledger = DataTable09::get_Instance()->rows->get_Item(5);
    EXPECT_EQ(Utf8(ledger->GetCellText(4)), "");
    EXPECT_EQ(Utf8(ledger->GetCellText(Text(DataTable09Row::kColumns[4].name))), "");
    EXPECT_EQ(Utf8(ledger->GetCellText(Text("noSuchColumn"))), "");
    EXPECT_NE(Utf8(DataTable09::get_Instance()->rows->get_Item(4)->GetCellText(Text(DataTable09Row::kColumns[4].name))),
              "");
    // Covers the reads above as well: neither the index past the end nor the unknown name may
    // write to the log.
    EXPECT_TRUE(LoggedLines().empty());
}
}
