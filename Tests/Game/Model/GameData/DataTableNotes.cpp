/*
 * Builds checks on the game data tables as ColumnNote values and turns their findings into
 * GoogleTest failures. The builder functions check nothing themselves: they return a table name, a
 * column, a description and a lambda that captures its arguments by value, so a list of notes can
 * be put together before the checks run. CheckNotes later looks up the named table, passes its
 * contents to the lambda and reports the returned texts. Row patterns are expanded by RowSet
 * inside the lambda, because "*" needs the actual row count.
 */
#include "Tests/Game/Model/GameData/DataTableNotes.h"

#include "Tests/Game/Model/GameData/DataTableFamily.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

namespace kestrum::test
{
namespace
{
// The quotes keep an empty cell visible in a message: it prints as '' instead of as nothing.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Both lookups use at(), so a row or column outside the table throws std::out_of_range. A negative
// index turns into a huge size_t and throws as well, which means a whole-table note with column -1
// must not read cells through here.
const std::string& Cell(const TableContents& table, int row, int column)
{
    return table.cells.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}
}

// An empty text gives no pieces, and a comma at the very end adds no empty piece after it. A
// doubled comma does give an empty piece: "a,,b" splits into "a", "" and "b".
std::vector<std::string> CommaPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size();
        pieces.push_back(text.substr(at, end - at));
        // Steps over the comma. After the last piece, end is text.size(), so at becomes one more
        // than that and the loop stops.
        at = end + 1;
    }
    return pieces;
}

// Pieces are applied from left to right, so a removal acts only on rows added before it. With 8
// rows, "*,^1-3,^6" gives 0, 4, 5, 7, while "^6,*" gives all eight. An empty pattern gives no
// rows. Every piece other than "*" must hold numbers, since std::stoi throws on text without
// digits.
std::vector<int> RowSet(const std::string& pattern, int rowCount)
{
    std::set<int> rows;
    for (std::string token : CommaPieces(pattern))
    {
        const bool remove = !token.empty() && token[0] == '^';
        if (remove)
            token.erase(0, 1);
        // These bounds stand for "*". In an empty table last is -1, so the loop below does not
        // run.
        int first = 0;
        int last = rowCount - 1;
        if (token != "*")
        {
            // The "^" is already gone here, so "^1-4" and "1-4" parse alike: first is 1 and last
            // is 4. Without a dash, substr takes the whole token and last equals first. Written
            // numbers are not clipped to rowCount, so a check that reads such a row through Cell
            // throws instead of skipping it.
            const size_t dash = token.find('-');
            first = std::stoi(token.substr(0, dash));
            last = dash == std::string::npos ? first : std::stoi(token.substr(dash + 1));
        }
        for (int row = first; row <= last; ++row)
        {
            if (remove)
                rows.erase(row);
            else
                rows.insert(row);
        }
    }
    // The std::set drops rows named twice and sorts the rest. SameAs relies on this order when it
    // pairs two lists, and OneText when it takes the first row as its reference.
    return {rows.begin(), rows.end()};
}

std::string RowFailure(int row, const std::string& what)
{
    return "row " + std::to_string(row) + ": " + what;
}

// ADD_FAILURE does not end the test, so one run reports the failures of every note in the list, as
// long as no check throws.
void CheckNotes(const std::vector<ColumnNote>& notes)
{
    for (const ColumnNote& note : notes)
    {
        const TableContents& table = ContentsOf(note.table);
        char column[32];
        // Pads the column to two digits, so column 5 prints as " Column05". For a note on the
        // whole table the buffer is filled too, but the next line leaves it out.
        snprintf(column, sizeof column, " Column%02d", note.column);
        const std::string where = note.table + (note.column < 0 ? "" : column);
        // Stops a note whose column the table lacks before its check runs, because Cell would
        // throw there and end the remaining notes with it. A column of -1 passes this test and
        // goes on to the check.
        if (note.column >= table.columnCount)
        {
            ADD_FAILURE() << where << ": no such column (" << note.says << ")";
            continue;
        }
        for (const std::string& failure : note.check(table))
            ADD_FAILURE() << where << " " << failure << " (" << note.says << ")";
    }
}

// Compares the row count, the kinds and the width of each row separately, so one wrong row count
// does not hide a wrong kind. The column is -1 because the note concerns the whole table.
ColumnNote Shape(const std::string& table, int rows, const std::string& kinds)
{
    return {table, -1, "rows and column kinds", [=](const TableContents& contents) {
                std::vector<std::string> failures;
                if (static_cast<int>(contents.cells.size()) != rows)
                    failures.push_back("has " + std::to_string(contents.cells.size()) + " rows");
                std::string actual;
                // The kind number picks its letter from the string: 0 gives t, 1 gives f, 2 gives
                // i and 3 gives b. Kinds 0, 2, 2, 3 therefore read "tiib". The order of the
                // letters has to follow the numbering of the kinds.
                for (const int kind : contents.kinds)
                    actual += "tfib"[kind];
                if (actual != kinds)
                    failures.push_back("has the column kinds " + actual);
                for (size_t row = 0; row < contents.cells.size(); ++row)
                    if (static_cast<int>(contents.cells[row].size()) != static_cast<int>(kinds.size()))
                        failures.push_back(RowFailure(static_cast<int>(row), "GetColumnCount differs"));
                return failures;
            }};
}

// Empty cells do not count, so a count equal to the number of rows also proves that no cell is
// empty and no text repeats.
ColumnNote Distinct(const std::string& table, int column, int count)
{
    return {table, column, std::to_string(count) + " distinct texts", [=](const TableContents& contents) {
                std::vector<std::string> failures;
                if (contents.DistinctNonEmpty(column) != count)
                    failures.push_back("holds " + std::to_string(contents.DistinctNonEmpty(column)) + " texts");
                return failures;
            }};
}

// Tests both directions: a listed row that holds a text fails, and so does an empty row that is
// not listed. An empty pattern therefore demands that the column is filled throughout, and "*,^2"
// that only row 2 is filled.
ColumnNote EmptyIn(const std::string& table, int column, const std::string& rows)
{
    return {table, column, "empty in " + (rows.empty() ? std::string("no row") : rows),
            [=](const TableContents& contents) {
                std::vector<std::string> failures;
                const int count = static_cast<int>(contents.cells.size());
                const std::vector<int> empty = RowSet(rows, count);
                const std::set<int> expected(empty.begin(), empty.end());
                for (int row = 0; row < count; ++row)
                {
                    const bool isEmpty = Cell(contents, row, column).empty();
                    if (isEmpty != (expected.count(row) > 0))
                        failures.push_back(
                            RowFailure(row, isEmpty ? "is empty" : "holds " + Quoted(Cell(contents, row, column))));
                }
                return failures;
            }};
}

// Rows outside the pattern are not looked at, so this alone does not say that the text stands
// nowhere else.
ColumnNote Holds(const std::string& table, int column, const std::string& rows, const std::string& text)
{
    return {table, column, Quoted(text) + " in rows " + rows, [=](const TableContents& contents) {
                std::vector<std::string> failures;
                for (const int row : RowSet(rows, static_cast<int>(contents.cells.size())))
                    if (Cell(contents, row, column) != text)
                        failures.push_back(RowFailure(row, "holds " + Quoted(Cell(contents, row, column))));
                return failures;
            }};
}

// Rows after the last given text are not checked; Shape is what fixes the row count.
ColumnNote Reads(const std::string& table, int column, int firstRow, const std::vector<std::string>& texts)
{
    return {table, column, "texts from row " + std::to_string(firstRow), [=](const TableContents& contents) {
                std::vector<std::string> failures;
                for (size_t at = 0; at < texts.size(); ++at)
                {
                    const int row = firstRow + static_cast<int>(at);
                    // Has to come before the cell comparison, since Cell would throw for a row
                    // past the end. A short table thus yields one "is missing" failure for each
                    // text without a row.
                    if (row >= static_cast<int>(contents.cells.size()))
                        failures.push_back(RowFailure(row, "is missing"));
                    else if (Cell(contents, row, column) != texts[at])
                        failures.push_back(RowFailure(row, "holds " + Quoted(Cell(contents, row, column)) + ", not " +
                                                               Quoted(texts[at])));
                }
                return failures;
            }};
}

// Compares with the first listed row, so if that row is the odd one, the others are reported.
// Cells that are all empty count as one text; pair this with Distinct or EmptyIn where they must
// be filled.
ColumnNote OneText(const std::string& table, int column, const std::string& rows)
{
    return {table, column, "one text over rows " + rows, [=](const TableContents& contents) {
                std::vector<std::string> failures;
                const std::vector<int> listed = RowSet(rows, static_cast<int>(contents.cells.size()));
                for (const int row : listed)
                    if (Cell(contents, row, column) != Cell(contents, listed.front(), column))
                        failures.push_back(RowFailure(row, "holds " + Quoted(Cell(contents, row, column)) +
                                                               ", not the text of row " +
                                                               std::to_string(listed.front())));
                return failures;
            }};
}

// Two empty cells count as a repeat here, unlike in Distinct, which leaves them out.
ColumnNote AllDiffer(const std::string& table, int column, const std::string& rows)
{
    return {table, column, "a different text in each of rows " + rows, [=](const TableContents& contents) {
                std::vector<std::string> failures;
                std::map<std::string, int> seen;
                for (const int row : RowSet(rows, static_cast<int>(contents.cells.size())))
                {
                    // emplace keeps the entry already there, so later repeats all point to the
                    // first holder: with the same text in rows 1, 4 and 6, both 4 and 6 are
                    // reported as repeating row 1.
                    const auto [at, added] = seen.emplace(Cell(contents, row, column), row);
                    if (!added)
                        failures.push_back(RowFailure(row, "repeats row " + std::to_string(at->second)));
                }
                return failures;
            }};
}

// The other table may be the same one, which lets a note compare two columns or two rows of one
// table. CheckNotes checks only the first column against its table; a wrong otherColumn makes Cell
// throw.
ColumnNote SameAs(const std::string& table, int column, const std::string& rows, const std::string& otherTable,
                  int otherColumn, const std::string& otherRows)
{
    char says[64];
    snprintf(says, sizeof says, " Column%02d rows ", otherColumn);
    return {table, column, "as " + otherTable + says + (otherRows.empty() ? rows : otherRows),
            [=](const TableContents& contents) {
                std::vector<std::string> failures;
                const TableContents& other = ContentsOf(otherTable);
                const std::vector<int> listed = RowSet(rows, static_cast<int>(contents.cells.size()));
                // An empty otherRows means the same row numbers in both tables, so the other table
                // must have those rows too.
                const std::vector<int> matched =
                    otherRows.empty() ? listed : RowSet(otherRows, static_cast<int>(other.cells.size()));
                // One matched row serves as the reference for the whole list; otherwise the lists
                // pair up by position. Since RowSet sorts, "9,7" against "1,2" pairs 7 with 1 and
                // 9 with 2. The early return keeps matched[at] within its bounds.
                if (matched.size() != 1 && matched.size() != listed.size())
                    return std::vector<std::string>{"row lists of different lengths"};
                for (size_t at = 0; at < listed.size(); ++at)
                {
                    const int otherRow = matched.size() == 1 ? matched[0] : matched[at];
                    if (Cell(contents, listed[at], column) != Cell(other, otherRow, otherColumn))
                        failures.push_back(
                            RowFailure(listed[at], "holds " + Quoted(Cell(contents, listed[at], column)) +
                                                       ", the other " + Quoted(Cell(other, otherRow, otherColumn))));
                }
                return failures;
            }};
}

// Counts twice: first the rows of each text, then the texts for each row count. Cells a, a, b and
// an empty one give uses {a: 2, b: 1} and actual {1: 1, 2: 1}.
ColumnNote Uses(const std::string& table, int column, const std::vector<std::pair<int, int>>& textsByUse)
{
    return {table, column, "texts by the rows they stand in", [=](const TableContents& contents) {
                std::map<std::string, int> uses;
                for (const std::string& text : contents.Column(column))
                    if (!text.empty())
                        ++uses[text];
                std::map<int, int> actual;
                for (const auto& [text, count] : uses)
                    ++actual[count];
                const std::map<int, int> expected(textsByUse.begin(), textsByUse.end());
                std::vector<std::string> failures;
                for (const auto& [count, texts] : actual)
                    if (expected.count(count) == 0 || expected.at(count) != texts)
                        failures.push_back(std::to_string(texts) + " texts stand in " + std::to_string(count) +
                                           " rows");
                // The loop above sees only row counts that occur, so expected ones that never
                // occur need this second pass. An expected pair with zero texts fails here,
                // because actual has no entry for it.
                for (const auto& [count, texts] : expected)
                    if (actual.count(count) == 0)
                        failures.push_back("no text stands in " + std::to_string(count) + " rows");
                return failures;
            }};
}

// Besides each listed count, the sum is compared with the number of filled cells, so a cell naming
// an unlisted row or no row is noticed. List each target row once, since a second entry would add
// its cells to the total again.
ColumnNote Tally(const std::string& table, int column, const std::string& target,
                 const std::vector<std::pair<int, int>>& cellsByTargetRow)
{
    return {table, column, "cells naming rows of " + target, [=](const TableContents& contents) {
                const TableContents& named = ContentsOf(target);
                std::vector<std::string> failures;
                int total = 0;
                for (const auto& [targetRow, expected] : cellsByTargetRow)
                {
                    const std::string& name = named.rowNames.at(static_cast<size_t>(targetRow));
                    int count = 0;
                    for (const std::string& text : contents.Column(column))
                        count += text == name ? 1 : 0;
                    total += count;
                    if (count != expected)
                        failures.push_back(std::to_string(count) + " cells name " + target + " row " +
                                           std::to_string(targetRow) + ", not " + std::to_string(expected));
                }
                // With 10 filled cells and listed rows accounting for 8, this reports 2 cells that
                // name none of them.
                int filled = 0;
                for (const std::string& text : contents.Column(column))
                    filled += text.empty() ? 0 : 1;
                if (filled != total)
                    failures.push_back(std::to_string(filled - total) + " filled cells name none of the listed rows");
                return failures;
            }};
}

// Compares entries of columnNames across the tables of TableFamily(). An empty list states that no
// other column has this name.
ColumnNote NamedAs(const std::string& table, int column, const std::vector<std::pair<std::string, int>>& others)
{
    return {table, column, "its column name's sharing", [=](const TableContents& contents) {
                const std::string& name = contents.columnNames.at(static_cast<size_t>(column));
                std::set<std::pair<std::string, int>> actual;
                for (const FamilyTable& member : TableFamily())
                {
                    const TableContents& other = ContentsOf(member.name);
                    // Leaves out only the column itself; a second column of the same table with
                    // that name still counts as sharing.
                    for (int at = 0; at < other.columnCount; ++at)
                        if (other.columnNames[static_cast<size_t>(at)] == name &&
                            !(member.name == table && at == column))
                            actual.insert({member.name, at});
                }
                const std::set<std::pair<std::string, int>> expected(others.begin(), others.end());
                std::vector<std::string> failures;
                // Looks for unlisted sharing, and the next loop for listed sharing that does not
                // exist, so the list must be exact.
                for (const auto& [other, at] : actual)
                    if (expected.count({other, at}) == 0)
                        failures.push_back("shares its name with " + other + " column " + std::to_string(at));
                for (const auto& [other, at] : expected)
                    if (actual.count({other, at}) == 0)
                        failures.push_back("does not share its name with " + other + " column " + std::to_string(at));
                return failures;
            }};
}

// The column serves only the bounds test and the message. The check gets the whole table and has
// to pick its own cells.
ColumnNote Rule(const std::string& table, int column, const std::string& says,
                std::function<std::vector<std::string>(const TableContents&)> check)
{
    return {table, column, says, std::move(check)};
}
}
