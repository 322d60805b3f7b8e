/*
 * Answers questions about one column of a table already read into strings, by walking its rows in
 * order.
 */
#include "Tests/Game/Model/GameData/DataTableContents.h"

#include <set>

namespace kestrum::test
{
std::vector<std::string> TableContents::Column(int32_t column) const
{
    std::vector<std::string> texts;
    // at() throws for a column outside the row, rather than reading past its end.
    for (const auto& row : cells)
        texts.push_back(row.at(static_cast<size_t>(column)));
    return texts;
}

std::vector<int> TableContents::EmptyRows(int32_t column) const
{
    std::vector<int> rows;
    for (size_t at = 0; at < cells.size(); ++at)
        if (cells[at].at(static_cast<size_t>(column)).empty())
            rows.push_back(static_cast<int>(at));
    return rows;
}

// A column holding "a", "", "a", "b" counts as 2.
int TableContents::DistinctNonEmpty(int32_t column) const
{
    std::set<std::string> texts;
    for (const auto& text : Column(column))
        if (!text.empty())
            texts.insert(text);
    return static_cast<int>(texts.size());
}
}
