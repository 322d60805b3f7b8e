/*
 * Holds DataTable19 to DataTable22 to written rules and checks how their cells are parsed and read
 * back. Two builder functions return the notes for CheckNotes; rules that need several rows,
 * several columns or another table are functions that take a table's contents and return failure
 * messages, none when the rule holds. ListingSubjects and ListingIcons look into DataTable01,
 * DataTable02 and DataTable12, so a change there can fail a note on DataTable22. The remaining
 * tests build rows from unreadable text to learn which columns report it, and read cells by index
 * and by name.
 */
#include "DataTable19.gen.h"
#include "DataTable20.gen.h"
#include "DataTable21.gen.h"
#include "DataTable22.gen.h"
#include "Platform/Corvane/Array.h"
#include "Tests/Game/Model/GameData/DataTableFamily.h"
#include "Tests/Game/Model/GameData/DataTableNotesTestSupport.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using namespace kestrum::test;

// Gathers the distinct texts of Column09 block by block, compares their number with the expected
// one, then looks for texts that an earlier block has used. The three blocks cover the 45 rows
// without a gap, and 5 + 3 + 1 gives the nine texts that the Distinct note expects.
std::vector<std::string> TaskBlocks(const TableContents& table)
{
    std::vector<std::string> failures;
    const int blocks[][2] = {{0, 14}, {15, 32}, {33, 44}};
    const int icons[] = {5, 3, 1};
    // Grows from block to block, so a text shared by two blocks is reported at the later one.
    std::set<std::string> earlier;
    for (int block = 0; block < 3; ++block)
    {
        std::set<std::string> texts;
        for (int row = blocks[block][0]; row <= blocks[block][1]; ++row)
            texts.insert(table.cells[static_cast<size_t>(row)][9]);
        if (static_cast<int>(texts.size()) != icons[block])
            failures.push_back(
                RowFailure(blocks[block][0], "its block holds " + std::to_string(texts.size()) + " icons"));
        // The block's texts are already a set, so a failed insert can't come from a repeat within
        // the block; the text must stem from an earlier one.
        for (const std::string& text : texts)
            if (!earlier.insert(text).second)
                failures.push_back(RowFailure(blocks[block][0], "its block shares an icon with another block"));
    }
    return failures;
}

// Sorts the rows by what Column03 names: 'b' for a boss, 'h' for a hero, 'e' for an empty cell and
// '?' for anything else. One pass collects the groups, row counts and names per kind, and the
// totals are compared afterwards.
std::vector<std::string> ListingSubjects(const TableContents& table)
{
    const TableContents& bosses = ContentsOf("DataTable12");
    const TableContents& heroes = ContentsOf("DataTable01");
    // Takes the first 21 row names of DataTable12 as the bosses, so that table needs at least 21
    // rows. A later row named in Column03 would not count as a boss.
    const std::set<std::string> bossNames(bosses.rowNames.begin(), bosses.rowNames.begin() + 21);
    const std::set<std::string> heroNames(heroes.rowNames.begin(), heroes.rowNames.end());
    std::map<std::string, char> kindOfGroup;
    std::map<char, std::set<std::string>> groups;
    std::map<char, int> rows;
    std::map<std::string, int> bossUses;
    std::set<std::string> heroesNamed;
    std::vector<std::string> failures;
    for (size_t row = 0; row < table.cells.size(); ++row)
    {
        const std::string& subject = table.cells[row][3];
        // The order matters: the empty text is sorted out before the name lookups, and a name
        // found in both sets would count as a boss.
        const char kind = subject.empty() ? 'e' : bossNames.count(subject) ? 'b' : heroNames.count(subject) ? 'h' : '?';
        if (kind == '?')
            failures.push_back(RowFailure(static_cast<int>(row), "names no boss or hero"));
        // The first row of a group fixes its kind, as emplace leaves an existing entry alone. A
        // later row of the same group fails if its kind differs.
        if (!kindOfGroup.emplace(table.cells[row][2], kind).second && kindOfGroup[table.cells[row][2]] != kind)
            failures.push_back(RowFailure(static_cast<int>(row), "its group names two kinds of row"));
        groups[kind].insert(table.cells[row][2]);
        ++rows[kind];
        if (kind == 'b')
            ++bossUses[subject];
        if (kind == 'h')
            heroesNamed.insert(subject);
    }
    // The three numbers add up to the table's 133 rows. Indexing the map with a kind that did not
    // occur yields 0, so an absent kind fails here too.
    if (rows['b'] != 57 || rows['h'] != 29 || rows['e'] != 47)
        failures.push_back("rows by kind differ");
    // As a group has one kind, 2 + 2 + 7 gives the 11 texts that the Distinct note expects in
    // Column02.
    if (groups['b'].size() != 2 || groups['h'].size() != 2 || groups['e'].size() != 7)
        failures.push_back("groups by kind differ");
    // 21 is also the number of names taken from DataTable12, so with distinct names there each
    // boss has to appear at least once.
    if (bossUses.size() != 21 || table.cells.empty())
        failures.push_back("names " + std::to_string(bossUses.size()) + " bosses");
    if (heroesNamed.size() != 5)
        failures.push_back("names " + std::to_string(heroesNamed.size()) + " heroes");
    // The 57 boss rows are spread over 21 bosses, and this bound keeps a single boss from taking
    // more than four of them.
    for (const auto& [name, uses] : bossUses)
        if (uses < 1 || uses > 4)
            failures.push_back(name + " is named " + std::to_string(uses) + " times");
    return failures;
}

// Compares the icon in Column07 with the one that the subject in Column03 leads to. A hero is
// looked up in Column01 of DataTable02, with the icon beside it in Column02; a boss is found by
// its row name in DataTable12, with the sprite in column 38.
std::vector<std::string> ListingIcons(const TableContents& table)
{
    const TableContents& bosses = ContentsOf("DataTable12");
    const TableContents& elements = ContentsOf("DataTable02");
    std::vector<std::string> failures;
    int bossRows = 0;
    int bossIcons = 0;
    for (size_t row = 0; row < table.cells.size(); ++row)
    {
        const std::string& subject = table.cells[row][3];
        const std::string& icon = table.cells[row][7];
        // A mismatch is reported at its row here, while boss icons are counted and judged after
        // the loop, because one exception is expected among them.
        for (size_t element = 0; element < elements.cells.size(); ++element)
            if (elements.cells[element][1] == subject && elements.cells[element][2] != icon)
                failures.push_back(RowFailure(static_cast<int>(row), "is not the icon of its hero's element"));
        for (size_t boss = 0; boss < bosses.cells.size(); ++boss)
            if (bosses.rowNames[boss] == subject)
            {
                ++bossRows;
                bossIcons += bosses.cells[boss][38] == icon ? 1 : 0;
            }
    }
    // 57 boss rows with 56 matches means exactly one boss row shows another icon. The rule fixes
    // the number of exceptions but not the row, and a table with no exception fails as well.
    if (bossRows != 57 || bossIcons != 56)
        failures.push_back(std::to_string(bossIcons) + " of " + std::to_string(bossRows) +
                           " boss rows show its sprite");
    return failures;
}

// Builds the notes for DataTable19, DataTable20 and DataTable21. Where texts can be given as
// single digits they are listed with Holds or Reads; rows with other texts are marked with
// NoDigitIn, so together the notes say where the digits end.
std::vector<ColumnNote> TaskAndPageNotes()
{
    const std::string t19 = "DataTable19";
    const std::string t20 = "DataTable20";
    const std::string t21 = "DataTable21";
    // Row lists and tallies are meant to add up. The Tally of DataTable19 Column11 counts 3 + 10 +
    // 5 = 18 cells, which are rows 15 to 32; the 27 rows before and after are noted as empty, and
    // 18 + 27 = 45.
    std::vector<ColumnNote> notes = {
        Shape(t19, 45, "tttibiiiittt"),
        Distinct(t19, 0, 3),
        OneText(t19, 0, "0-14"),
        OneText(t19, 0, "15-32"),
        OneText(t19, 0, "33-44"),
        AllDiffer(t19, 0, "0,15,33"),
        SharesTexts(t19, 0, "DataTable13", 4, 2),
        Distinct(t19, 1, 29),
        Holds(t19, 1, "33-44", "1"),
        Reads(t19, 1, 15, {"3", "6"}),
        Holds(t19, 1, "28", "5"),
        NoDigitIn(t19, 1, "0-14,17-27,29-32"),
        Distinct(t19, 2, 3),
        Holds(t19, 2, "*,^12-14", "0"),
        OneText(t19, 2, "12,13"),
        Distinct(t19, 3, 7),
        Holds(t19, 3, "0-16,21,23-27,32,42-44", "0"),
        Holds(t19, 3, "17,28,33-35", "1"),
        Holds(t19, 3, "36-38", "2"),
        Holds(t19, 3, "18,29,39-41", "3"),
        Holds(t19, 3, "19", "4"),
        Holds(t19, 3, "20,30", "6"),
        Holds(t19, 3, "22,31", "7"),
        Holds(t19, 4, "*", "False"),
        SameAs(t19, 4, "*", "DataTable22", 0, "123"),
        Distinct(t19, 5, 10),
        Holds(t19, 5, "0-32,42-44", "0"),
        Reads(t19, 5, 33, {"5", "7", "9"}),
        NoDigitIn(t19, 5, "36-41"),
        Distinct(t19, 6, 10),
        Holds(t19, 6, "0-32,42-44", "0"),
        Distinct(t19, 7, 4),
        Holds(t19, 7, "0-32", "0"),
        NoDigitIn(t19, 7, "33-44"),
        Holds(t19, 8, "*", "0"),
        Distinct(t19, 9, 9),
        Rule(t19, 9, "five, three and one icons, never shared between blocks", TaskBlocks),
        Determines(t19, 9, 11, "15-32", false),
        EmptyIn(t19, 10, "*"),
        EmptyIn(t19, 11, "0-14,33-44"),
        Tally(t19, 11, "DataTable15", {{0, 3}, {1, 10}, {2, 5}}),
        NamedAs(t19, 0, {{"DataTable13", 4}}),
        NamedAs(t19, 1, {{"DataTable09", 2}, {"DataTable10", 1}, {"DataTable13", 6}}),
        NamedAs(t19, 3, {{"DataTable07", 5}, {"DataTable13", 1}, {"DataTable18", 1}}),
        NamedAs(t19, 8, {{"DataTable16", 1}}),
        NamedAs(t19, 9, Without(kIconGroup, t19, 9)),
        NamedAs(t19, 11, {{"DataTable13", 7}, {"DataTable16", 0}}),

        Shape(t20, 1, std::string(11, 't')),
        Rule(t20, 0, "the row's own name", [](const TableContents& table) { return OwnRowName(table, 0, "0"); }),
        SameAs(t20, 7, "0", t20, 9),
        Rule(t20, -1, "ten texts in eleven cells",
             [](const TableContents& table) {
                 // The row has eleven cells and the note above makes Column07 and Column09 equal.
                 // Ten distinct texts therefore mean that there is no other repeat.
                 const std::set<std::string> texts(table.cells[0].begin(), table.cells[0].end());
                 return texts.size() == 10 && texts.count("") == 0
                            ? std::vector<std::string>{}
                            : std::vector<std::string>{std::to_string(texts.size()) + " texts"};
             }),
        NamedAs(t20, 0, Without(kSectionGroup, t20, 0)),
        NamedAs(t20, 2, Without(kShownNameGroup, t20, 2)),
        NamedAs(t20, 5, Without(kIconGroup, t20, 5)),

        Shape(t21, 6, std::string(8, 'i')),
        Reads(t21, 0, 0, {"1", "1", "2", "4"}),
        Reads(t21, 1, 0, {"1", "1", "4", "8"}),
        SameAs(t21, 1, "0,1", t21, 0),
        Reads(t21, 2, 0, {"2", "2", "5"}),
        Reads(t21, 3, 0, {"2", "3", "8"}),
        Reads(t21, 4, 0, {"3", "4"}),
        Reads(t21, 5, 0, {"3", "5"}),
        Reads(t21, 6, 0, {"3"}),
        Reads(t21, 7, 0, {"5"}),
        NoDigitIn(t21, 0, "4,5"),
        NoDigitIn(t21, 1, "4,5"),
        NoDigitIn(t21, 2, "3-5"),
        NoDigitIn(t21, 3, "3-5"),
        NoDigitIn(t21, 4, "2-5"),
        NoDigitIn(t21, 5, "2-5"),
        NoDigitIn(t21, 6, "1-5"),
        NoDigitIn(t21, 7, "1-5"),
    };
    // Six rows hold five texts because rows 0 and 1 agree: both read 1 in Column00 and Column01,
    // and 2 in Column02.
    for (int column = 0; column < 3; ++column)
        notes.push_back(Distinct(t21, column, 5));
    // From Column03 on the six rows differ from one another, so the count equals the number of
    // rows.
    for (int column = 3; column < 8; ++column)
        notes.push_back(Distinct(t21, column, 6));
    for (int column = 0; column < 8; ++column)
        notes.push_back(NamedAs(t21, column, {}));
    // The other six columns of DataTable19 have partners in the list above.
    for (const int column : {2, 4, 5, 6, 7, 10})
        notes.push_back(NamedAs(t19, column, {}));
    // Column00, Column02 and Column05 are left out because they belong to the section, shown-name
    // and icon groups.
    for (const int column : {1, 3, 4, 6, 7, 8, 9, 10})
        notes.push_back(NamedAs(t20, column, {}));
    return notes;
}

// Builds the notes for DataTable22. Row 123 is a boundary in several columns: from there on
// Column00 turns to False, Column01 returns to 0 and Column05 names row 10 of DataTable13.
std::vector<ColumnNote> ListingNotes()
{
    const std::string t = "DataTable22";
    std::vector<ColumnNote> notes = {
        Shape(t, 133, "bittittt"),
        Holds(t, 0, "0-122", "True"),
        Holds(t, 0, "123-132", "False"),
        Reads(t, 1, 0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
        Holds(t, 1, "123-132", "0"),
        NoDigitIn(t, 1, "10-122"),
        Distinct(t, 1, 116),
        Distinct(t, 2, 11),
        Rule(t, 2, "rows 30, 34 and 41 hold their own name",
             [](const TableContents& table) { return OwnRowName(table, 2, "30,34,41"); }),
        SameAs(t, 2, "49,76,91,98,127", t, 2, "30"),
        SameAs(t, 2, "68,102", t, 2, "41"),
        Rule(t, 2, "three of its texts are row names of the table",
             [](const TableContents& table) {
                 // Names are taken from the table under test, so the rule follows a renamed row as
                 // long as the cells that refer to it are renamed too.
                 const std::set<std::string> names(table.rowNames.begin(), table.rowNames.end());
                 std::vector<std::string> failures;
                 for (size_t row = 0; row < table.cells.size(); ++row)
                 {
                     const bool named = names.count(table.cells[row][2]) > 0;
                     // Ten rows: 30, 34 and 41 with their own names, five that repeat row 30 and
                     // two that repeat row 41, as the notes above state.
                     const std::set<int> naming = {30, 34, 41, 49, 76, 91, 98, 127, 68, 102};
                     if (named != (naming.count(static_cast<int>(row)) > 0))
                         failures.push_back(RowFailure(static_cast<int>(row), named ? "names a row" : "names no row"));
                 }
                 return failures;
             }),
        Distinct(t, 6, 11),
        Determines(t, 2, 6, "*", true),
        Rule(t, 3, "a boss, a hero or nothing, as its group says", ListingSubjects),
        Distinct(t, 4, 43),
        Tally(t, 5, "DataTable13", {{11, 88}, {12, 27}, {13, 8}, {10, 10}}),
        Rule(t, 5, "DataTable13 row 10 in exactly the last ten rows",
             [](const TableContents& table) {
                 std::vector<std::string> failures;
                 // The name is read from DataTable13 by position, so inserting a row before row 10
                 // there changes what this rule looks for.
                 const std::string& quest = ContentsOf("DataTable13").rowNames[10];
                 // Tests both directions: the name must stand in rows 123 to 132 and must not
                 // stand in an earlier row. That agrees with the ten uses in the Tally note.
                 for (size_t row = 0; row < table.cells.size(); ++row)
                     if ((table.cells[row][5] == quest) != (row >= 123))
                         failures.push_back(RowFailure(static_cast<int>(row), "holds " + table.cells[row][5]));
                 return failures;
             }),
        Distinct(t, 7, 32),
        Determines(t, 3, 7, "*", true),
        Rule(t, 7, "the icon of the named hero's element, or the sprite of the named boss", ListingIcons),
        SharesTexts("DataTable12", 38, t, 7, 23),
        SharesTexts("DataTable02", 2, t, 7, 5),
        NamedAs(t, 2, Without(kSectionGroup, t, 2)),
        NamedAs(t, 6, Without(kShownNameGroup, t, 6)),
        NamedAs(t, 7, Without(kIconGroup, t, 7)),
    };
    for (const int column : {0, 1, 3, 4, 5})
        notes.push_back(NamedAs(t, column, {}));
    return notes;
}

// Adds a probe for parse failures to the shared fixture. It works for any row class that offers
// New, kColumnCount and kColumns with a failurePrefix per column.
class DataTableNotesNineteenToTwentyTwoTest : public DataTableTest
{
protected:
    // The columns whose names open the lines logged while building a row from unreadable cells.
    template<class Row>
    std::vector<int32_t> ColumnsThatLog()
    {
        auto* cells = corvane::Array<corvane::String*>::New(Row::kColumnCount);
        // The same word goes into each cell. It is neither a number nor a truth value, so a column
        // that parses its text has to fail on it, while a text column can store it.
        for (int32_t column = 0; column < Row::kColumnCount; ++column)
            (*cells)[column] = Text("unreadable");
        // Earlier lines stay in the log, so the count is remembered and the scan starts after
        // them. This lets one test call the method several times.
        const size_t before = LoggedLines().size();
        // The row itself is not needed; building it is what triggers the logging.
        Row::New(cells);
        std::vector<int32_t> columns;
        const std::vector<std::string> lines = LoggedLines();
        // Lines are the outer loop, so the columns come back in the order in which they logged,
        // and one that logs twice is listed twice.
        for (size_t at = before; at < lines.size(); ++at)
            for (int32_t column = 0; column < Row::kColumnCount; ++column)
                if (lines[at].rfind(Row::kColumns[column].failurePrefix, 0) == 0)
                    columns.push_back(column);
        return columns;
    }
};

TEST_F(DataTableNotesNineteenToTwentyTwoTest, TasksPagesAndGridsKeepTheirRules)
{
    CheckNotes(TaskAndPageNotes());
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableNotesNineteenToTwentyTwoTest, ListingsKeepTheirRules)
{
    CheckNotes(ListingNotes());
    EXPECT_TRUE(LoggedLines().empty());
}

// The expected lists follow the kind letters in the Shape notes: "bittittt" for DataTable22 has b
// or i at 0, 1 and 4. They also fix the order of logging. An empty log is not demanded here, as
// the lines are what the test provokes.
TEST_F(DataTableNotesNineteenToTwentyTwoTest, OnlyTheParsedColumnsCanLog)
{
    using namespace GameDataTables;
    EXPECT_EQ(ColumnsThatLog<DataTable19Row>(), (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ColumnsThatLog<DataTable20Row>(), (std::vector<int32_t>{}));
    EXPECT_EQ(ColumnsThatLog<DataTable21Row>(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ColumnsThatLog<DataTable22Row>(), (std::vector<int32_t>{0, 1, 4}));
}

TEST_F(DataTableNotesNineteenToTwentyTwoTest, GridCellsReadBackAsPlainDecimalByIndexAndByName)
{
    using GameDataTables::DataTable21;
    using GameDataTables::DataTable21Row;
    for (int32_t at = 0; at < DataTable21::kRowCount; ++at)
        for (int32_t column = 0; column < DataTable21Row::kColumnCount; ++column)
        {
            DataTable21Row* row = DataTable21::get_Instance()->rows->get_Item(at);
            const std::string text = Utf8(row->GetCellText(column));
            // Accepts 0 itself, but otherwise neither a plus sign nor a leading zero, so "0020"
            // would fail where "20" passes. The empty text is ruled out before its first character
            // is looked at.
            EXPECT_TRUE(!text.empty() && text[0] != '+' && (text == "0" || text[0] != '0')) << at << " " << text;
            // Looks the same cell up by the column's own name, so both ways of access must agree.
            EXPECT_EQ(Utf8(row->GetCellText(Text(DataTable21Row::kColumns[column].name))), text);
        }
    // Written "+10", "0020" and "0096" in the table text.
    EXPECT_EQ(Utf8(DataTable21::get_Instance()->rows->get_Item(2)->GetCellText(4)), "10");
    EXPECT_EQ(Utf8(DataTable21::get_Instance()->rows->get_Item(5)->GetCellText(0)), "20");
    EXPECT_EQ(Utf8(DataTable21::get_Instance()->rows->get_Item(3)->GetCellText(7)), "96");
    EXPECT_TRUE(LoggedLines().empty());
}

// Column10 of DataTable19 is empty in every row, and the test compares reading it by index and by
// name with reading columns that don't exist.
TEST_F(DataTableNotesNineteenToTwentyTwoTest, EmptyTaskNotesReadLikeAColumnTheTableDoesNotHave)
{
    using GameDataTables::DataTable19;
    using GameDataTables::DataTable19Row;
    for (int32_t at = 0; at < DataTable19::kRowCount; ++at)
    {
        DataTable19Row* row = DataTable19::get_Instance()->rows->get_Item(at);
        EXPECT_EQ(Utf8(row->GetCellText(10)), "");
        EXPECT_EQ(Utf8(row->GetCellText(Text(DataTable19Row::kColumns[10].name))), "");
        EXPECT_EQ(Utf8(row->GetCellText(Text("noSuchColumn"))), "");
        // The columns run from 0 to 11, so 12 and -1 lie just outside at either end.
        EXPECT_EQ(Utf8(row->GetCellText(12)), "");
        EXPECT_EQ(Utf8(row->GetCellText(-1)), "");
    }
}
}
