/*
 * Tests the shared behaviour of generated tables on a small fixture with five columns and three
 * rows. Rows made by hand through MakeRow show how a cell text is trimmed, parsed and read back;
 * the fixture's singleton shows row lookup, column lookup and description. Failures do not throw
 * in these tests: they give a default value, an empty text or a null row, and where a log line is
 * due the tests compare it too.
 */
#include "FixtureTable.gen.h"
#include "Platform/Corvane/Array.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{
using GameDataTables::FixtureTable;
using GameDataTables::FixtureTableRow;
using GameDataTables::FixtureTableRowId;

class DataTableMechanismTest : public kestrum::test::DataTableTest
{
protected:
    // A row of the fixture's column kinds (title, weight, count, enabled, note) from its cell texts.
    static FixtureTableRow* MakeRow(const std::vector<const char*>& cells)
    {
        // The array has one slot per column, so cells must not hold more entries than
        // kColumnCount. A null entry stays null and stands for a missing cell.
        auto* texts = corvane::Array<corvane::String*>::New(FixtureTableRow::kColumnCount);
        for (size_t column = 0; column < cells.size(); ++column)
            (*texts)[column] = cells[column] == nullptr ? nullptr : Text(cells[column]);
        return FixtureTableRow::New(texts);
    }
};

TEST_F(DataTableMechanismTest, EachCellIsTrimmedOrParsedAndReadsBackInItsKindsForm)
{
    struct Case
    {
        int column;
        const char* cell;
        const char* readBack;
        std::vector<std::string> logged;
    };
    // A cell that fails to parse reads back as 0 or False and logs its text untrimmed, as ' 1 2'
    // shows. Floats read back with at most seven significant digits: 1234567 stays as it is, while
    // 12345678 becomes 1.234568E+07. Small values change to exponent form between 0.0001 and
    // 0.00001.
    const Case cases[] = {
        {0, "  Alpha \t", "Alpha", {}},
        {0, " \t ", "", {}},
        {1, "", "0", {"Fixture weight '' is not a number"}},
        {1, " 1.50 ", "1.5", {}},
        {1, "12345678", "1.234568E+07", {}},
        {1, "0.00001", "1E-05", {}},
        {1, "0.0001", "0.0001", {}},
        {1, "1234567", "1234567", {}},
        {1, "(2.5)", "-2.5", {}},
        {1, "1,000.25", "1000.25", {}},
        {1, "2.5-", "-2.5", {}},
        {1, "NaN", "NaN", {}},
        {1, "-Infinity", "-Infinity", {}},
        {1, "1e39", "0", {"Fixture weight '1e39' is not a number"}},
        // Beyond the float range in the negative direction fails too, rather than reading -Infinity.
        {1, "-1e39", "0", {"Fixture weight '-1e39' is not a number"}},
        {1, "abc", "0", {"Fixture weight 'abc' is not a number"}},
        {2, "+7", "7", {}},
        {2, " -12 ", "-12", {}},
        {2, "-2147483648", "-2147483648", {}},
        {2, "7.0", "0", {"Fixture count '7.0' is not a whole number"}},
        {2, "7e2", "0", {"Fixture count '7e2' is not a whole number"}},
        {2, "2147483648", "0", {"Fixture count '2147483648' is not a whole number"}},
        {2, " 1 2", "0", {"Fixture count ' 1 2' is not a whole number"}},
        {2, "", "0", {"Fixture count '' is not a whole number"}},
        {3, " true ", "True", {}},
        {3, "FALSE", "False", {}},
        {3, "1", "False", {"Fixture enabled '1' is neither True nor False"}},
        {3, "yes", "False", {"Fixture enabled 'yes' is neither True nor False"}},
        {3, "", "False", {"Fixture enabled '' is neither True nor False"}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(std::string("column ") + std::to_string(each.column) + " cell '" + each.cell + "'");
        // Every default cell parses, so a logged line can come only from the one cell replaced
        // below.
        std::vector<const char*> cells = {"t", "1", "1", "True", "n"};
        cells[static_cast<size_t>(each.column)] = each.cell;
        const size_t before = LoggedLines().size();
        FixtureTableRow* row = MakeRow(cells);
        const auto lines = LoggedLines();
        // Compares just the lines added while this row was made, so earlier cases do not count.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()), each.logged);
        EXPECT_EQ(Utf8(row->GetCellText(each.column)), each.readBack);
    }
}

TEST_F(DataTableMechanismTest, AMissingNumberCellIsAnOrdinaryParseFailure)
{
    FixtureTableRow* row = MakeRow({"t", nullptr, nullptr, nullptr, "n"});
    // One line per failed cell, in column order; a null cell is logged as an empty text.
    EXPECT_EQ(LoggedLines(),
              (std::vector<std::string>{"Fixture weight '' is not a number", "Fixture count '' is not a whole number",
                                        "Fixture enabled '' is neither True nor False"}));
    EXPECT_EQ(row->Column01, 0.0f);
    EXPECT_EQ(row->Column02, 0);
    EXPECT_FALSE(row->Column03);
}

TEST_F(DataTableMechanismTest, FloatsReadTheSameWhateverTheProcessLocale)
{
    // Copied into a string at once, because a later setlocale call may overwrite the buffer it
    // returned.
    const std::string previous = setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so there is nothing to restore before
    // skipping.
    if (setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    FixtureTableRow* row = MakeRow({"t", "0.5", "1", "True", "n"});
    // The text is taken while the comma locale is still active, so formatting is tested as well as
    // parsing. The old locale is put back before the checks.
    const std::string text = Utf8(row->GetCellText(1));
    setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(row->Column01, 0.5f);
    EXPECT_EQ(text, "0.5");
}

TEST_F(DataTableMechanismTest, TheTableIsMadeOnceWithOneRowPerRowName)
{
    FixtureTable* table = FixtureTable::get_Instance();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(FixtureTable::get_Instance(), table);
    ASSERT_EQ(table->rowNames->GetLength(), 3);
    ASSERT_EQ(table->rows->get_Count(), 3);
    const char* const names[] = {"First", "Second", "Third"};
    for (int32_t at = 0; at < 3; ++at)
    {
        EXPECT_EQ(Utf8((*table->rowNames)[at]), names[at]);
        EXPECT_EQ(table->GetRow(Text(names[at])), table->rows->get_Item(at));
    }
    EXPECT_EQ(Utf8(table->rows->get_Item(1)->Column00), "Beta");
    // Trimming affects only the ends of a text; a tab inside it stays.
    EXPECT_EQ(Utf8(table->rows->get_Item(2)->Column04), "a\tb");
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableMechanismTest, LookupByNameFindsTrimmedMemberNamesAndNumbers)
{
    FixtureTable* table = FixtureTable::get_Instance();
    struct Case
    {
        const char* name;
        int row; // -1: no row
        const char* logged;
    };
    // Names are trimmed and match by letter case, and a number counts as a row index if it lies
    // within 0 to 2. A comma list is refused whole: "First,Second" finds nothing, although 0 and 1
    // combined as bits would give row 1. The logged text keeps its spaces, and a null name is
    // logged as empty.
    const Case cases[] = {
        {" Second ", 1, nullptr},
        {"2", 2, nullptr},
        {"+1", 1, nullptr},
        {"second", -1, "second names no row of the table"},
        {"-1", -1, "-1 names no row of the table"},
        {"3", -1, "3 names no row of the table"},
        {"First,Second", -1, "First,Second names no row of the table"},
        {"Second, Third", -1, "Second, Third names no row of the table"},
        {"Fourth", -1, "Fourth names no row of the table"},
        {"  ", -1, "   names no row of the table"},
        {nullptr, -1, " names no row of the table"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name == nullptr ? "<null>" : each.name);
        const size_t before = LoggedLines().size();
        FixtureTableRow* found = table->GetRow(each.name == nullptr ? nullptr : Text(each.name));
        EXPECT_EQ(found, each.row < 0 ? nullptr : table->rows->get_Item(each.row));
        const auto lines = LoggedLines();
        // Fatal, so that back() below is read only when a new line is known to be there.
        ASSERT_EQ(lines.size(), before + (each.logged == nullptr ? 0 : 1));
        if (each.logged != nullptr)
        {
            EXPECT_EQ(lines.back(), each.logged);
        }
    }
}

TEST_F(DataTableMechanismTest, LookupByIdOutsideTheRowsLogsTheIdAndTheRangeError)
{
    FixtureTable* table = FixtureTable::get_Instance();
    EXPECT_EQ(table->GetRow(FixtureTableRowId::Third), table->rows->get_Item(2));
    // The nearest ids on either side of the valid range 0 to 2.
    for (const int32_t id : {3, -1})
    {
        EXPECT_EQ(table->GetRow(static_cast<FixtureTableRowId>(id)), nullptr);
        const auto lines = LoggedLines();
        ASSERT_FALSE(lines.empty());
        const std::string start = std::to_string(id) + " is not a row id: ";
        // Only the start is compared; of the range error's own message the test asks just that it
        // is not empty.
        EXPECT_EQ(lines.back().substr(0, start.size()), start);
        EXPECT_GT(lines.back().size(), start.size()) << "the range error's message follows";
    }
    EXPECT_EQ(LoggedLines().size(), 2u);
}

TEST_F(DataTableMechanismTest, CellReadsOutsideTheColumnsGiveTheEmptyTextSilently)
{
    FixtureTableRow* row = FixtureTable::get_Instance()->rows->get_Item(0);
    for (const int32_t index : {-1, 5, 100})
        EXPECT_EQ(Utf8(row->GetCellText(index)), "");
    // Column names must match exactly. "title " with a trailing space finds nothing, whereas a row
    // name would be trimmed first.
    for (const char* name : {"nothing", "Title", "title ", ""})
        EXPECT_EQ(Utf8(row->GetCellText(Text(name))), "") << name;
    EXPECT_EQ(Utf8(row->GetCellText(static_cast<corvane::String*>(nullptr))), "");
    // Runs one step past both ends, so get_Item must agree with GetCellText for missing columns
    // too.
    for (int32_t index = -1; index <= 5; ++index)
        EXPECT_EQ(Utf8(row->get_Item(index)), Utf8(row->GetCellText(index)));
    EXPECT_EQ(Utf8(row->GetCellText(Text("weight"))), "1.5");
    EXPECT_EQ(Utf8(row->GetCellText(Text("enabled"))), "True");
    EXPECT_EQ(row->GetColumnCount(), 5);
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableMechanismTest, TheColumnMapIsBuiltOnTheFirstByNameReadAndShared)
{
    // Start from no map, as the process does; the map found is given back at the end.
    const GameDataTables::DataTableColumnIndex* previous = FixtureTableRow::columnIndexByName.exchange(nullptr);
    FixtureTable* table = FixtureTable::get_Instance();
    table->rows->get_Item(0)->GetCellText(static_cast<corvane::String*>(nullptr));
    EXPECT_EQ(FixtureTableRow::columnIndexByName.load(), nullptr) << "a missing name builds nothing";
    table->rows->get_Item(0)->GetCellText(Text("note"));
    const GameDataTables::DataTableColumnIndex* built = FixtureTableRow::columnIndexByName.load();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->size(), 5u);
    EXPECT_GE(built->bucket_count(), 5u);
    const char16_t* const names[] = {u"title", u"weight", u"count", u"enabled", u"note"};
    for (int32_t column = 0; column < 5; ++column)
        EXPECT_EQ(built->at(names[column]), column);
    // Read through a different row, to show that the map belongs to the row type and not to one
    // row.
    table->rows->get_Item(2)->GetCellText(Text("title"));
    EXPECT_EQ(FixtureTableRow::columnIndexByName.load(), built) << "every row shares the one map";
    // Puts the earlier map back and deletes the one built here, which exchange returns. The order
    // matters: the shared pointer must stop naming the map before it is freed.
    delete FixtureTableRow::columnIndexByName.exchange(previous);
}

TEST_F(DataTableMechanismTest, TheDescriptionListsLabelTextAndSeparatorPerColumn)
{
    FixtureTable* table = FixtureTable::get_Instance();
    // Each column writes its label, "=", its text and "; ", the last column included, so an empty
    // note still gives "Note=; " and the description ends in a space. The labels are capitalised,
    // unlike the names used for column lookup.
    EXPECT_EQ(Utf8(table->rows->get_Item(0)->ToString()), "Title=Alpha; Weight=1.5; Count=3; Enabled=True; Note=; ");
    EXPECT_EQ(Utf8(table->rows->get_Item(1)->ToString()),
              "Title=Beta; Weight=1.234568E+07; Count=-4; Enabled=False; Note=seen; ");
}
}
