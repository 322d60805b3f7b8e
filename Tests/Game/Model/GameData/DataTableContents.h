#pragma once

#include "Platform/Corvane/String.h"

#include <string>
#include <vector>

namespace kestrum::test
{
// A generated table read whole through its public operations: row names, and every cell as
// GetCellText by index gives it.
struct TableContents
{
    std::vector<std::string> rowNames;
    std::vector<std::vector<std::string>> cells;
    int32_t columnCount = 0;
    std::vector<int> kinds; // the column kinds, as integers of DataTableColumnKind
    std::vector<std::string> columnNames;

    std::vector<std::string> Column(int32_t column) const;
    // Row indexes whose cell in the column is (or is not) empty.
    std::vector<int> EmptyRows(int32_t column) const;
    int DistinctNonEmpty(int32_t column) const;
};

template<class Table>
TableContents ReadContents()
{
    using Row = std::remove_pointer_t<decltype(Table::get_Instance()->rows->get_Item(0))>;
    Table* table = Table::get_Instance();
    TableContents contents;
    contents.columnCount = Row::kColumnCount;
    for (int32_t column = 0; column < Row::kColumnCount; ++column)
    {
        contents.kinds.push_back(static_cast<int>(Row::kColumns[column].kind));
        contents.columnNames.push_back(Row::kColumns[column].name);
    }
    for (int32_t at = 0; at < table->rows->get_Count(); ++at)
    {
        contents.rowNames.push_back((*table->rowNames)[at]->ToUtf8());
        Row* row = table->rows->get_Item(at);
        std::vector<std::string> cells;
        for (int32_t column = 0; column < row->GetColumnCount(); ++column)
            cells.push_back(row->GetCellText(column)->ToUtf8());
        contents.cells.push_back(std::move(cells));
    }
    return contents;
}
}
