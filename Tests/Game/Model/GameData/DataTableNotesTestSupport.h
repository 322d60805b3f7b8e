#pragma once

#include "Tests/Game/Model/GameData/DataTableNotes.h"

#include <string>
#include <vector>

namespace kestrum::test
{
using ColumnList = std::vector<std::pair<std::string, int>>;
// Columns that bear one name across tables.
extern const ColumnList kKeyGroup;
extern const ColumnList kIconGroup;
extern const ColumnList kShownNameGroup;
extern const ColumnList kSectionGroup;
// The other columns of a group, seen from one of them.
ColumnList Without(const ColumnList& group, const std::string& table, int column);

std::vector<std::string> Times(const std::string& text, int count);
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& then);
// The listed rows hold their own row name in the column.
std::vector<std::string> OwnRowName(const TableContents& table, int column, const std::string& rows);
// How many distinct texts of the column also stand in the other table's column.
int SharedTexts(const TableContents& table, int column, const std::string& otherTable, int otherColumn);
// The cell texts of a column of another table equal, as sets, those of this one.
ColumnNote SameTextsAs(const std::string& table, int column, const std::string& otherTable, int otherColumn);
// The listed rows hold none of the single digits.
ColumnNote NoDigitIn(const std::string& table, int column, const std::string& rows);
// Each non-empty text of one column goes with exactly one text of the other column (and, both
// ways, each text of the other with one of this), over the listed rows.
ColumnNote Determines(const std::string& table, int column, int otherColumn, const std::string& rows, bool bothWays);
// The listed rows hold the row name of one row of the target table.
ColumnNote NamesRow(const std::string& table, int column, const std::string& rows, const std::string& target,
                    int targetRow);
// How many distinct texts of the column (of the whole table for column -1) also stand in int or
// float columns of the other tables.
ColumnNote NumberTextsElsewhere(const std::string& table, int column, int count);
// A count of the column's texts that also stand in a column of another table.
ColumnNote SharesTexts(const std::string& table, int column, const std::string& otherTable, int otherColumn, int count);
}
