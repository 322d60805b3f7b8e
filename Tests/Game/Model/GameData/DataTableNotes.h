#pragma once

#include "Tests/Game/Model/GameData/DataTableContents.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrum::test
{
// The pieces of a text between its commas.
std::vector<std::string> CommaPieces(const std::string& text);
// Rows named as "0-14,33,40-44"; "*" is every row and "^N" or "^N-M" takes rows out again. The
// rows come back in ascending order whatever order the text names them in.
std::vector<int> RowSet(const std::string& pattern, int rowCount);

// One design rule on the cells of a table column, checked over the generated table. Each failure
// names the table, the column and the row.
struct ColumnNote
{
    std::string table;
    int column; // -1: the note is on the whole table
    std::string says;
    // The failures, each starting with the row it is about.
    std::function<std::vector<std::string>(const TableContents&)> check;
};

// Runs every note and reports each failure as "<table> Column<NN> row <r>: ... (<note>)".
void CheckNotes(const std::vector<ColumnNote>& notes);

// Row count and column kinds, one letter per column: t(ext), f(loat), i(nt), b(ool).
ColumnNote Shape(const std::string& table, int rows, const std::string& kinds);
// The number of distinct non-empty cell texts.
ColumnNote Distinct(const std::string& table, int column, int count);
// The column is empty in exactly these rows.
ColumnNote EmptyIn(const std::string& table, int column, const std::string& rows);
// Every listed row holds the text.
ColumnNote Holds(const std::string& table, int column, const std::string& rows, const std::string& text);
// Rows first, first + 1, ... hold the texts in turn.
ColumnNote Reads(const std::string& table, int column, int firstRow, const std::vector<std::string>& texts);
// The listed rows hold one text, the same in all of them.
ColumnNote OneText(const std::string& table, int column, const std::string& rows);
// The listed rows hold pairwise different texts.
ColumnNote AllDiffer(const std::string& table, int column, const std::string& rows);
// Each listed row's cell equals the cell of the other table and column in the matching row of
// otherRows (or in its single row, or in the same row when otherRows is empty).
ColumnNote SameAs(const std::string& table, int column, const std::string& rows, const std::string& otherTable,
                  int otherColumn, const std::string& otherRows = "");
// How many texts stand in how many rows: {rows a text stands in, number of such texts}.
ColumnNote Uses(const std::string& table, int column, const std::vector<std::pair<int, int>>& textsByUse);
// How many cells hold the row name of each listed row of the target table.
ColumnNote Tally(const std::string& table, int column, const std::string& target,
                 const std::vector<std::pair<int, int>>& cellsByTargetRow);
// The column's name, label and prefix are those of the listed columns of other tables and of no
// other column of any table.
ColumnNote NamedAs(const std::string& table, int column, const std::vector<std::pair<std::string, int>>& others);
// A rule that the forms above do not say.
ColumnNote Rule(const std::string& table, int column, const std::string& says,
                std::function<std::vector<std::string>(const TableContents&)> check);

std::string RowFailure(int row, const std::string& what);
}
