#pragma once

#include "Tests/Game/GameData/DataTableNotes.h"

#include <string>
#include <vector>

namespace kestrum::test
{
std::vector<std::string> Times(const std::string& text, int count);
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& then);
// The listed rows hold their own row name in the column.
std::vector<std::string> OwnRowName(const TableContents& table, int column, const std::string& rows);
// How many distinct texts of the column also stand in the other table's column.
int SharedTexts(const TableContents& table, int column, const std::string& otherTable, int otherColumn);
// The cell texts of a column of another table equal, as sets, those of this one.
ColumnNote SameTextsAs(const std::string& table, int column, const std::string& otherTable, int otherColumn);
// A count of the column's texts that also stand in a column of another table.
ColumnNote SharesTexts(const std::string& table, int column, const std::string& otherTable, int otherColumn, int count);
}
