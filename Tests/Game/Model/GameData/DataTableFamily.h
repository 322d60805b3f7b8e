#pragma once

#include "Tests/Game/Model/GameData/DataTableContents.h"

#include <string>
#include <vector>

namespace kestrum::test
{
// One of the 26 generated tables, reached by its class name.
struct FamilyTable
{
    const char* name;
    TableContents (*read)();
    // The index of the row that GetRow gives for the text, -1 for no row.
    int32_t (*findRow)(corvane::String* rowName);
    int32_t (*findRowById)(int32_t id);
    std::string (*cellTextByName)(int32_t row, corvane::String* columnName);
    std::string (*describe)(int32_t row);
};

const std::vector<FamilyTable>& TableFamily();
const FamilyTable& FamilyMember(const std::string& name);
// The table read whole once; the tables never change after creation.
const TableContents& ContentsOf(const std::string& name);
// The text of GetCellText by column name on one row.
std::string CellByName(const std::string& table, int32_t row, const char* columnName);
}
