/*
 * Checks eight generated tables against rules written here as data and against links between their
 * cells. Catalogue supplies the expected shape of each table, ReadContents turns the live table
 * into plain strings, and the first two tests compare the two, column by column. The later tests
 * go through the tables' singletons instead and follow the names held in cells with GetRow or
 * GetCellText, comparing row pointers. Several tests also check the captured log, because a failed
 * parse or lookup shows there. Ties between cells are checked by equality, so most texts are never
 * spelled out.
 */
#include "DataTable01.gen.h"
#include "DataTable02.gen.h"
#include "DataTable03.gen.h"
#include "DataTable04.gen.h"
#include "DataTable10.gen.h"
#include "DataTable11.gen.h"
#include "DataTable12.gen.h"
#include "DataTable13.gen.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Tests/Game/Model/GameData/DataTableContents.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using GameDataTables::DataTable01;
using GameDataTables::DataTable01Row;
using GameDataTables::DataTable02;
using GameDataTables::DataTable02Row;
using GameDataTables::DataTable03;
using GameDataTables::DataTable03Row;
using GameDataTables::DataTable04;
using GameDataTables::DataTable04Row;
using GameDataTables::DataTable10;
using GameDataTables::DataTable10Row;
using GameDataTables::DataTable11;
using GameDataTables::DataTable11Row;
using GameDataTables::DataTable12;
using GameDataTables::DataTable12Row;
using GameDataTables::DataTable13;
using GameDataTables::DataTable13RowId;
using kestrum::test::ReadContents;
using kestrum::test::TableContents;

// The design rules of each table, as data: shape, column kinds (t, f, i, b) and the number of
// distinct non-empty texts per column.
struct TableRules
{
    const char* name;
    // Deferred read: the table is not touched until a test calls this, so building the catalogue
    // creates no table.
    std::function<TableContents()> read;
    int rows;
    const char* kinds;
    // One count per column, in column order. A 0 means that the column holds no text in any row,
    // as for column 2 of DataTable11.
    std::vector<int> distinctTexts;
};

// Works on its own copy of start, so the caller's vector changes only if the result is assigned
// back. Repeat({4, 5}, 0, 3) gives {4, 5, 0, 0, 0}.
std::vector<int> Repeat(std::vector<int> start, int value, int times)
{
    start.insert(start.end(), static_cast<size_t>(times), value);
    return start;
}

const std::vector<TableRules>& Catalogue()
{
    // Built once, on the first call, inside a lambda because the counts for DataTable12 have to be
    // put together in steps before the list can hold them.
    static const std::vector<TableRules> rules = [] {
        // These 26 counts cover columns 0 to 25. Ten zeros then stand for columns 26 to 35, which
        // are empty in every row, and seven more counts cover columns 36 to 42. That makes 43,
        // which must equal the length of the kinds string for DataTable12.
        std::vector<int> table12 = {26, 22, 5, 3, 21, 1, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        table12 = Repeat(table12, 0, 10);
        table12.insert(table12.end(), {22, 22, 25, 25, 25, 25, 25});
        return std::vector<TableRules>{
            {"DataTable01",
             ReadContents<DataTable01>,
             5,
             "tfffttttbbbbffftttt",
             {4, 5, 4, 4, 5, 5, 5, 5, 2, 2, 1, 1, 4, 5, 4, 2, 4, 4, 4}},
            {"DataTable02", ReadContents<DataTable02>, 5, "tttttfffi", {5, 5, 5, 5, 5, 1, 5, 1, 1}},
            {"DataTable03",
             ReadContents<DataTable03>,
             21,
             "tttttttffftt",
             {19, 21, 21, 18, 21, 21, 6, 10, 10, 3, 1, 3}},
            {"DataTable04",
             ReadContents<DataTable04>,
             19,
             "ttttbtbtiiffff",
             {19, 19, 19, 19, 2, 2, 1, 1, 7, 9, 2, 7, 7, 2}},
            {"DataTable10", ReadContents<DataTable10>, 21, "tibfffiitttt", {16, 5, 2, 2, 4, 4, 2, 1, 14, 12, 12, 12}},
            {"DataTable11", ReadContents<DataTable11>, 20, "tttfitfttt", {4, 7, 0, 11, 3, 10, 4, 2, 2, 5}},
            {"DataTable12", ReadContents<DataTable12>, 26,
             "tttft"
             "tttttttttttttttttttttttttttttttttttttt",
             table12},
            {"DataTable13", ReadContents<DataTable13>, 57, "tiifttttbt", {7, 7, 3, 9, 3, 0, 22, 3, 2, 3}},
        };
    }();
    return rules;
}

// Adds nothing to the base fixture; the separate type gives these tests their own suite name,
// while LoggedLines comes from the base.
class DataTableCatalogueTest : public kestrum::test::DataTableTest
{
};

TEST_F(DataTableCatalogueTest, EveryTableHasItsShapeKindsAndTextCounts)
{
    for (const TableRules& rules : Catalogue())
    {
        SCOPED_TRACE(rules.name);
        const TableContents table = rules.read();
        const std::string kinds = rules.kinds;
        // The three size checks are fatal because the loop below indexes kinds and distinctTexts
        // by column. A mismatch ends the whole test, so the tables after the failing one are not
        // looked at in that run.
        ASSERT_EQ(table.columnCount, static_cast<int32_t>(kinds.size()));
        ASSERT_EQ(static_cast<int>(table.cells.size()), rules.rows);
        ASSERT_EQ(rules.distinctTexts.size(), kinds.size());
        for (int32_t column = 0; column < table.columnCount; ++column)
        {
            // The position of a letter in "tfib" is the integer value of its column kind: t is 0,
            // f is 1, i is 2 and b is 3. The order of those letters therefore has to follow the
            // enum behind TableContents::kinds.
            EXPECT_EQ(table.kinds[static_cast<size_t>(column)],
                      static_cast<int>(std::string("tfib").find(kinds[column])))
                << "kind of column " << column;
            EXPECT_EQ(table.DistinctNonEmpty(column), rules.distinctTexts[static_cast<size_t>(column)])
                << "texts of column " << column;
        }
    }
    EXPECT_TRUE(LoggedLines().empty()) << "the tables hold no bad cells";
}

TEST_F(DataTableCatalogueTest, EmptyCellsStandExactlyWhereTheTablesLeaveThem)
{
    // One case covers a group of columns that share the same empty rows. The row list must be
    // ascending and complete, since it is compared whole with what EmptyRows returns.
    struct Case
    {
        const char* what;
        std::function<TableContents()> read;
        std::vector<int> columns;
        std::vector<int> emptyRows; // {-1}: every row
    };
    // Both ends are included: range(0, 18) gives 19 numbers, one for each column of DataTable01.
    // It serves for column lists as well as row lists.
    auto range = [](int first, int last) {
        std::vector<int> rows;
        for (int row = first; row <= last; ++row)
            rows.push_back(row);
        return rows;
    };
    // The complement of the filled rows, in ascending order. except(21, {6, 9, 10}) gives the
    // other 18 rows, and except(26, {20}) gives every row but 20.
    auto except = [&](int rowCount, std::vector<int> filled) {
        std::vector<int> rows;
        for (int row = 0; row < rowCount; ++row)
            if (std::find(filled.begin(), filled.end(), row) == filled.end())
                rows.push_back(row);
        return rows;
    };
    std::vector<int> table12Late = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    // An empty row list is a real expectation: no cell in those columns may be empty. These cases
    // have to agree with the catalogue above; a column listed as empty in every row, such as
    // column 5 of DataTable13, has a distinct count of 0 there.
    const Case cases[] = {
        {"01 any", ReadContents<DataTable01>, range(0, 18), {}},
        {"03 Column03", ReadContents<DataTable03>, {3}, {19, 20}},
        {"03 Column10-11", ReadContents<DataTable03>, {10, 11}, except(21, {6, 9, 10})},
        {"04 Column05", ReadContents<DataTable04>, {5}, except(19, {11, 18})},
        {"04 Column07", ReadContents<DataTable04>, {7}, range(0, 17)},
        {"10 Column08", ReadContents<DataTable10>, {8}, {20}},
        {"10 Column09-11", ReadContents<DataTable10>, {9, 10, 11}, {10, 14, 15, 16, 20}},
        {"11 Column02", ReadContents<DataTable11>, {2}, range(0, 19)},
        {"12 Column16-25", ReadContents<DataTable12>, table12Late, except(26, {20})},
        {"12 Column26-35", ReadContents<DataTable12>, range(26, 35), range(0, 25)},
        {"12 others", ReadContents<DataTable12>, range(0, 15), {}},
        {"13 Column05", ReadContents<DataTable13>, {5}, range(0, 56)},
        {"13 Column07",
         ReadContents<DataTable13>,
         {7},
         {4, 5, 6, 7, 14, 16, 18, 20, 22, 24, 26, 29, 32, 35, 38, 41, 44, 47, 50}},
        {"13 Column09", ReadContents<DataTable13>, {9}, {4,  5,  6,  7,  10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 26,
                                                         29, 31, 32, 34, 35, 37, 38, 40, 41, 43, 44, 46, 47, 49, 50}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        const TableContents table = each.read();
        for (const int column : each.columns)
            EXPECT_EQ(table.EmptyRows(column), each.emptyRows) << "column " << column;
    }
}

TEST_F(DataTableCatalogueTest, TablesOneToFourReadAsTheirRulesSay)
{
    DataTable01* heroes = DataTable01::get_Instance();
    EXPECT_EQ(heroes->rows->get_Item(0)->GetColumnCount(), 19);
    EXPECT_EQ(DataTable02::get_Instance()->rows->get_Item(0)->GetColumnCount(), 9);
    EXPECT_EQ(DataTable03::get_Instance()->rows->get_Item(0)->GetColumnCount(), 12);
    EXPECT_EQ(DataTable04::get_Instance()->rows->get_Item(0)->GetColumnCount(), 14);
    // A bool cell reads back as "True" or "False" with a capital, whatever case the source text
    // had.
    EXPECT_EQ(heroes->rows->get_Item(4)->GetCellText(8)->ToUtf8(), "False");
    for (int32_t row = 0; row < 5; ++row)
    {
        EXPECT_EQ(heroes->rows->get_Item(row)->GetCellText(10)->ToUtf8(), "False");
        // The columns run from 0 to 18, so 19 is the first index past the end and gives the empty
        // text.
        EXPECT_EQ(heroes->rows->get_Item(row)->GetCellText(19)->ToUtf8(), "");
    }
    EXPECT_EQ((*heroes->rowNames)[1]->ToUtf8(), heroes->rows->get_Item(1)->GetCellText(0)->ToUtf8());

    DataTable02* elements = DataTable02::get_Instance();
    // Entry r is the DataTable01 row that Column01 of DataTable02 row r names; row 1 leads to row
    // 3, for example. Each of the five rows is named once.
    const int32_t heroOfElement[] = {0, 3, 1, 2, 4};
    for (int32_t row = 0; row < 5; ++row)
    {
        DataTable02Row* element = elements->rows->get_Item(row);
        // Compares pointers: GetRow must hand out the very object that the rows list holds, not an
        // equal copy.
        EXPECT_EQ(heroes->GetRow(element->Column01), heroes->rows->get_Item(heroOfElement[row]));
        EXPECT_EQ(element->GetCellText(5)->ToUtf8(), "0");
        // Compares an int cell with a float cell as text. This can hold because a whole float
        // reads back without a decimal point.
        EXPECT_EQ(element->GetCellText(8)->ToUtf8(), heroes->rows->get_Item(0)->GetCellText(1)->ToUtf8());
    }

    DataTable03* skills = DataTable03::get_Instance();
    for (int32_t row = 0; row < 21; ++row)
        EXPECT_EQ(skills->rows->get_Item(row)->GetCellText(7)->ToUtf8(),
                  skills->rows->get_Item(row)->GetCellText(8)->ToUtf8());
    // Here one cell names a row and the next names a column of that row. Column10 leads to row 0
    // of DataTable01, and Column11 is passed to GetCellText as a column name; for skill row 6 the
    // result must equal the cell at index 12.
    for (const auto& [row, statColumn] : {std::pair{6, 12}, std::pair{10, 13}})
    {
        DataTable03Row* skill = skills->rows->get_Item(row);
        DataTable01Row* hero = heroes->GetRow(skill->Column10);
        ASSERT_EQ(hero, heroes->rows->get_Item(0));
        EXPECT_EQ(hero->GetCellText(skill->Column11)->ToUtf8(), hero->GetCellText(statColumn)->ToUtf8());
    }
    // Row 9 also fills both cells, but its Column11 matches no column name. DataTable01 has no
    // empty cells, so an empty result here can only come from a failed column lookup.
    EXPECT_EQ(
        heroes->GetRow(skills->rows->get_Item(9)->Column10)->GetCellText(skills->rows->get_Item(9)->Column11)->ToUtf8(),
        "");

    DataTable04* perks = DataTable04::get_Instance();
    const int32_t skillOfPerk[] = {0, 1, 2, 3, 4, 5, 6, 13, 7, 8, 18, 9, 11, 12, 14, 15, 16, 17, 19};
    // Counts how often each of the 21 rows of DataTable03 is named. Column03 accounts for 19 of
    // them, and rows 11 and 18 add rows 10 and 20 through Column05, so each count must end at 1.
    std::vector<int> reached(21, 0);
    for (int32_t row = 0; row < 19; ++row)
    {
        DataTable04Row* perk = perks->rows->get_Item(row);
        DataTable03Row* first = skills->GetRow(perk->Column03);
        EXPECT_EQ(first, skills->rows->get_Item(skillOfPerk[row]));
        ++reached[static_cast<size_t>(skillOfPerk[row])];
        const bool second = row == 11 || row == 18;
        EXPECT_EQ(perk->GetCellText(4)->ToUtf8(), second ? "True" : "False");
        // Column05 is filled only in these two rows. Looking up an empty name in the others would
        // give no row and would log a line, which the final check on the log forbids.
        if (second)
        {
            DataTable03Row* other = skills->GetRow(perk->Column05);
            ASSERT_NE(other, nullptr);
            ++reached[static_cast<size_t>(row == 11 ? 10 : 20)];
            EXPECT_EQ(other, skills->rows->get_Item(row == 11 ? 10 : 20));
        }
    }
    EXPECT_EQ(reached, std::vector<int>(21, 1)) << "every skill is named exactly once";
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(DataTableCatalogueTest, TablesOneToFourKeepTheirTextTies)
{
    const TableContents t01 = ReadContents<DataTable01>();
    const TableContents t02 = ReadContents<DataTable02>();
    const TableContents t03 = ReadContents<DataTable03>();
    const TableContents t04 = ReadContents<DataTable04>();
    // Together with the next check and the one on cells[2][18], this ties four cells to one text:
    // row 0 column 12 and row 2 columns 3, 12 and 18.
    EXPECT_EQ(t01.cells[0][12], t01.cells[2][3]);
    EXPECT_EQ(t01.cells[2][12], t01.cells[2][3]);
    EXPECT_EQ(t01.cells[3][16], t01.cells[4][2]);
    EXPECT_EQ(t01.cells[4][16], t01.cells[4][2]);
    EXPECT_EQ(t01.cells[2][18], t01.cells[0][12]);
    for (int row = 0; row < 21; ++row)
    {
        SCOPED_TRACE(row);
        // Checks both directions: columns 1 and 2 must match in 19 rows and must differ in rows 1
        // and 6.
        EXPECT_EQ(t03.cells[row][1] == t03.cells[row][2], row != 1 && row != 6);
        // Checks one direction only. For the listed rows column 3 must repeat column 2; for the
        // rest nothing is claimed here.
        for (const int tied : {3, 4, 6, 7, 9, 10, 11, 13, 15, 17, 18})
            if (row == tied)
            {
                EXPECT_EQ(t03.cells[row][3], t03.cells[row][2]);
            }
        for (const int tied : {3, 9, 10, 11, 13, 14, 18})
            if (row == tied)
            {
                EXPECT_EQ(t03.cells[row][5], t03.cells[row][4]);
            }
    }
    // Row 15 is in the first tied list, so this also makes column 3 of row 16 equal to column 2 of
    // row 15.
    EXPECT_EQ(t03.cells[16][3], t03.cells[15][3]);
    EXPECT_EQ(t03.cells[0][9], t03.cells[16][7]);
    EXPECT_EQ(t03.cells[14][6], t03.cells[14][4]);
    for (const int row : {12, 13, 15})
        EXPECT_EQ(t04.cells[row][9], t02.cells[0][8]);
    // Column 11 is a float and column 15 of DataTable01 is text, so the text cell must already be
    // spelled the way a float reads back.
    EXPECT_EQ(t04.cells[1][11], t01.cells[0][15]);
    EXPECT_EQ(t04.cells[8][11], t04.cells[7][9]);
    for (int column = 8; column <= 13; ++column)
        EXPECT_TRUE(t04.cells[18][column] == "0" || t04.cells[18][column] == "1") << column;
}

TEST_F(DataTableCatalogueTest, TablesTenToThirteenReadAsTheirRulesSay)
{
    DataTable10* stages = DataTable10::get_Instance();
    // Entry r is the row that Column00 of row r leads to. Many rows name themselves, row 11 leads
    // back to row 6, and the -1 at row 17 stands for a name that matches no row.
    const int parents[] = {0, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 6, 8, 8, 14, 15, 16, -1, 18, 19, 20};
    for (int32_t row = 0; row < 21; ++row)
    {
        DataTable10Row* stage = stages->rows->get_Item(row);
        EXPECT_EQ(stage->GetCellText(12)->ToUtf8(), "");
        // Taken just before the lookup so that the line count below belongs to this one GetRow
        // call: none for a row found, exactly one for the name in row 17.
        const size_t logged = LoggedLines().size();
        DataTable10Row* parent = stages->GetRow(stage->Column00);
        EXPECT_EQ(parent, parents[row] < 0 ? nullptr : stages->rows->get_Item(parents[row])) << row;
        EXPECT_EQ(LoggedLines().size(), logged + (parents[row] < 0 ? 1 : 0));
    }

    DataTable11* waves = DataTable11::get_Instance();
    // Covers rows 10 to 18, so the index is row - 10: row 12 has entry 2 and leads to row 11. Rows
    // outside that span are not checked for this link.
    const int spawns[] = {10, 11, 11, 11, 14, 14, 14, 17, 18};
    for (int32_t row = 0; row < 20; ++row)
    {
        DataTable11Row* wave = waves->rows->get_Item(row);
        EXPECT_EQ(wave->GetCellText(2)->ToUtf8(), "");
        EXPECT_EQ(wave->GetCellText(corvane::String::New("element"))->ToUtf8(), "");
        if (row >= 10)
        {
            EXPECT_EQ(stages->GetRow(wave->Column00), stages->rows->get_Item(20));
        }
        if (row >= 10 && row <= 18)
        {
            EXPECT_EQ(waves->GetRow(wave->Column01), waves->rows->get_Item(spawns[row - 10]));
        }
        for (const int32_t flagColumn : {7, 8})
        {
            const std::string flag = wave->GetCellText(flagColumn)->ToUtf8();
            // Columns 7 and 8 are text here, while column 2 of DataTable10 is a bool. The flags
            // must therefore use the same spelling that a bool cell reads back as.
            EXPECT_TRUE(flag == stages->rows->get_Item(10)->GetCellText(2)->ToUtf8() ||
                        flag == stages->rows->get_Item(0)->GetCellText(2)->ToUtf8());
        }
    }

    DataTable12* bosses = DataTable12::get_Instance();
    DataTable02* elements = DataTable02::get_Instance();
    for (int32_t row = 0; row < 26; ++row)
    {
        DataTable12Row* boss = bosses->rows->get_Item(row);
        EXPECT_EQ(boss->GetCellText(43)->ToUtf8(), "");
        // The column is a float, so the text is formatted again from the parsed value. These three
        // results are the three distinct texts that the catalogue counts for column 3.
        EXPECT_EQ(boss->GetCellText(3)->ToUtf8(), row < 20    ? "1.5"
                                                  : row == 20 ? "2"
                                                              : "1")
            << "read back, not as written";
        // The last five rows pair with the five rows of DataTable02 in order: row 21 with row 0,
        // up to row 25 with row 4.
        if (row >= 21)
        {
            EXPECT_EQ(boss->Column00->ToUtf8(), elements->rows->get_Item(row - 21)->Column03->ToUtf8());
            EXPECT_EQ(boss->Column02->ToUtf8(), elements->rows->get_Item(row - 21)->Column00->ToUtf8());
        }
    }

    DataTable13* quests = DataTable13::get_Instance();
    for (int32_t row = 0; row < 57; ++row)
        EXPECT_EQ(quests->rows->get_Item(row)->GetCellText(5)->ToUtf8(), "");
    // A row id is the row's index, so 56 is the last of the 57 rows.
    EXPECT_EQ(quests->GetRow(static_cast<DataTable13RowId>(56)), quests->rows->get_Item(56));
    EXPECT_EQ(quests->rows->get_Item(8)->GetCellText(8)->ToUtf8(), "True");
}

// What gameplay reads from a boss row: the cells named prefix + "0", "1", ... as floats, up to
// the first empty or unreadable one.
std::vector<float> ReadNumberedRun(DataTable12Row* row, const char* prefix)
{
    std::vector<float> values;
    for (int index = 0;; ++index)
    {
        corvane::String* text = row->GetCellText(corvane::String::New((prefix + std::to_string(index)).c_str()));
        float value = 0;
        if (text->GetLength() == 0 || !System::Single::TryParse(text, System::Globalization::Any, value))
            return values;
        values.push_back(value);
    }
}

TEST_F(DataTableCatalogueTest, NumberedRunsOfBossRowsReadExactlyTheirCells)
{
    DataTable12* bosses = DataTable12::get_Instance();
    for (int32_t row = 0; row < 26; ++row)
    {
        SCOPED_TRACE(row);
        DataTable12Row* boss = bosses->rows->get_Item(row);
        const std::vector<float> speeds = ReadNumberedRun(boss, "speed");
        // Fatal, since the next lines index both values. It also shows that the run stops after
        // its second cell.
        ASSERT_EQ(speeds.size(), 2u);
        EXPECT_EQ(speeds[0], System::Single::Parse(boss->Column36));
        EXPECT_EQ(speeds[1], System::Single::Parse(boss->Column37));
        EXPECT_TRUE(ReadNumberedRun(boss, "bonus").empty()) << "a run whose first cell is empty is empty";
    }
    // "Speed0" matches no column because case counts, so the run ends at its first step.
    EXPECT_TRUE(ReadNumberedRun(bosses->rows->get_Item(0), "Speed").empty()) << "names match letter case";
}
}
