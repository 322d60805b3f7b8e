/*
 * Provides the building blocks for notes on data tables: lists of expected texts, a check of row
 * names, and rules that compare a column with one of another table. The rules reduce both columns
 * to sets of texts and return a list of failures, empty when the rule holds.
 */
#include "Tests/Game/GameData/DataTableNotesTestSupport.h"

#include "Tests/Game/GameData/DataTableFamily.h"

#include <set>

namespace kestrum::test
{
namespace
{
// Empty cells are left out and repeated texts count once, so row order and frequency play no part
// in a comparison.
std::set<std::string> TextsOf(const TableContents& table, int column)
{
    std::set<std::string> texts;
    for (const std::string& text : table.Column(column))
        if (!text.empty())
            texts.insert(text);
    return texts;
}
}

// The count must not be negative, since the cast would turn it into a huge size.
std::vector<std::string> Times(const std::string& text, int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), text);
}

// The first list is taken by value, so the caller's own list stays unchanged.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

std::vector<std::string> OwnRowName(const TableContents& table, int column, const std::string& rows)
{
    std::vector<std::string> failures;
    for (const int row : RowSet(rows, static_cast<int>(table.cells.size())))
        if (table.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] != table.rowNames[static_cast<size_t>(row)])
            failures.push_back(RowFailure(row, "does not hold its own row name"));
    return failures;
}

int SharedTexts(const TableContents& table, int column, const std::string& otherTable, int otherColumn)
{
    const std::set<std::string> other = TextsOf(ContentsOf(otherTable), otherColumn);
    int shared = 0;
    for (const std::string& text : TextsOf(table, column))
        shared += other.count(text) > 0 ? 1 : 0;
    return shared;
}

ColumnNote SameTextsAs(const std::string& table, int column, const std::string& otherTable, int otherColumn)
{
    // The check captures copies of the names and numbers, so it can run after this function has
    // returned.
    return Rule(table, column, "the texts of " + otherTable + " column " + std::to_string(otherColumn),
                [=](const TableContents& contents) {
                    return TextsOf(contents, column) == TextsOf(ContentsOf(otherTable), otherColumn)
                               ? std::vector<std::string>{}
                               : std::vector<std::string>{"holds other texts"};
                });
}

ColumnNote SharesTexts(const std::string& table, int column, const std::string& otherTable, int otherColumn, int count)
{
    return Rule(table, column,
                std::to_string(count) + " texts also in " + otherTable + " column " + std::to_string(otherColumn),
                [=](const TableContents& contents) {
                    // The count must match exactly; one text more fails just like one too few.
                    const int shared = SharedTexts(contents, column, otherTable, otherColumn);
                    return shared == count ? std::vector<std::string>{}
                                           : std::vector<std::string>{std::to_string(shared) + " texts are shared"};
                });
}
}
