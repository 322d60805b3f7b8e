/*
 * Supplies the parts from which the column notes are made: groups of columns, small list helpers
 * and functions that return a ColumnNote. Such a function hands Rule a description and a lambda,
 * which gets the table's contents when the note is checked and returns failure messages, or an
 * empty vector when the rule holds. Comparisons across tables call ContentsOf inside the lambda,
 * so the second table is looked up at that time too. Texts are compared as written, so "5" and
 * "0005" differ.
 */
#include "Tests/Game/Model/GameData/DataTableNotesTestSupport.h"

#include "Tests/Game/Model/GameData/DataTableFamily.h"

#include <map>
#include <set>

namespace kestrum::test
{
namespace
{
// Repeats and empty cells drop out, so comparisons built on this set ignore how often a text
// occurs, where it stands and whether some rows are blank.
std::set<std::string> TextsOf(const TableContents& table, int column)
{
    std::set<std::string> texts;
    for (const std::string& text : table.Column(column))
        if (!text.empty())
            texts.insert(text);
    return texts;
}
}

// Entries are pairs of table and column number. The groups are filled during static
// initialisation, so they are meant to be read from running tests and not from initialisers in
// other files.
const ColumnList kKeyGroup = {
    {"DataTable02", 3}, {"DataTable04", 0}, {"DataTable10", 8}, {"DataTable15", 0}, {"DataTable17", 0}};
const ColumnList kIconGroup = {{"DataTable02", 2}, {"DataTable04", 2}, {"DataTable11", 9}, {"DataTable13", 9},
                               {"DataTable15", 3}, {"DataTable19", 9}, {"DataTable20", 5}, {"DataTable22", 7}};
const ColumnList kShownNameGroup = {{"DataTable01", 4}, {"DataTable03", 4}, {"DataTable17", 1},
                                    {"DataTable18", 6}, {"DataTable20", 2}, {"DataTable22", 6}};
const ColumnList kSectionGroup = {{"DataTable17", 2}, {"DataTable20", 0}, {"DataTable22", 2}, {"DataTable24", 2}};

// Gives the partners of one group member: for DataTable15 column 0 in the key group, the entries
// of DataTable02, 04, 10 and 17 remain. A pair that is not in the group leaves the list unchanged.
ColumnList Without(const ColumnList& group, const std::string& table, int column)
{
    ColumnList others;
    for (const auto& member : group)
        if (member != std::pair<std::string, int>{table, column})
            others.push_back(member);
    return others;
}

// The count must not be negative, as the cast would turn it into a huge size.
std::vector<std::string> Times(const std::string& text, int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), text);
}

// The first list is taken by value and extended, so the caller's own list stays as it was.
// Joined({"False"}, Times("True", 5)) gives six texts.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Compares cell and row name at the same row index, for the listed rows alone. Other rows may hold
// their names without a failure.
std::vector<std::string> OwnRowName(const TableContents& table, int column, const std::string& rows)
{
    std::vector<std::string> failures;
    for (const int row : RowSet(rows, static_cast<int>(table.cells.size())))
        if (table.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] !=
            table.rowNames[static_cast<size_t>(row)])
            failures.push_back(RowFailure(row, "does not hold its own row name"));
    return failures;
}

// Counts distinct texts and not rows: a, a, b against b, c gives 1. Swapping the two columns gives
// the same number.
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
    // The lambda copies its captures because it runs after this function has returned and its
    // reference parameters may be gone.
    return Rule(table, column, "the texts of " + otherTable + " column " + std::to_string(otherColumn),
                [=](const TableContents& contents) {
                    // Equality of sets: a text found in one column alone fails the note, whichever
                    // side it is on.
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
                    const int shared = SharedTexts(contents, column, otherTable, otherColumn);
                    // The count has to match exactly, so one more shared text fails just as one
                    // fewer does.
                    return shared == count ? std::vector<std::string>{}
                                           : std::vector<std::string>{std::to_string(shared) + " texts are shared"};
                });
}
}

namespace kestrum::test
{
ColumnNote NoDigitIn(const std::string& table, int column, const std::string& rows)
{
    return Rule(table, column, "further texts in rows " + rows, [=](const TableContents& contents) {
        std::vector<std::string> failures;
        for (const int row : RowSet(rows, static_cast<int>(contents.cells.size())))
        {
            const std::string& text = contents.cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
            // The length test comes first and limits the rule to texts of one character; "12",
            // "+5" and an empty cell pass.
            if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
                failures.push_back(RowFailure(row, "holds a digit"));
        }
        return failures;
    });
}

// Requires that equal texts in the first column go with equal texts in the other. With bothWays
// the reverse must hold too: the pairs (a, x) and (b, x) pass one way but fail both ways at the
// second row.
ColumnNote Determines(const std::string& table, int column, int otherColumn, const std::string& rows, bool bothWays)
{
    return Rule(table, column, "determines column " + std::to_string(otherColumn), [=](const TableContents& contents) {
        std::map<std::string, std::string> forward;
        std::map<std::string, std::string> backward;
        std::vector<std::string> failures;
        for (const int row : RowSet(rows, static_cast<int>(contents.cells.size())))
        {
            const std::string& key = contents.cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
            const std::string& value = contents.cells[static_cast<size_t>(row)][static_cast<size_t>(otherColumn)];
            // Rows with an empty key are left out of both directions. An empty value still counts
            // as a value.
            if (key.empty())
                continue;
            // emplace keeps the first value seen for a key, so later rows are measured against the
            // first one and the failure names the later row.
            if (!forward.emplace(key, value).second && forward[key] != value)
                failures.push_back(RowFailure(row, "pairs '" + key + "' with a second text"));
            if (bothWays && !backward.emplace(value, key).second && backward[value] != key)
                failures.push_back(RowFailure(row, "pairs '" + value + "' with a second text"));
        }
        return failures;
    });
}

ColumnNote NamesRow(const std::string& table, int column, const std::string& rows, const std::string& target,
                    int targetRow)
{
    return Rule(table, column, target + " row " + std::to_string(targetRow) + " in rows " + rows,
                [=](const TableContents& contents) {
                    // at() throws for a target row outside the table instead of reading past the
                    // end of the names.
                    const std::string& name = ContentsOf(target).rowNames.at(static_cast<size_t>(targetRow));
                    std::vector<std::string> failures;
                    for (const int row : RowSet(rows, static_cast<int>(contents.cells.size())))
                        if (contents.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] != name)
                            failures.push_back(RowFailure(row, "does not name it"));
                    return failures;
                });
}
}

namespace kestrum::test
{
// Collects the texts of columns of kind 1 or 2 in the other tables, then counts how many distinct
// texts of this table occur among them. A negative column means the whole table.
ColumnNote NumberTextsElsewhere(const std::string& table, int column, int count)
{
    return Rule(table, column, std::to_string(count) + " texts stand in number columns of other tables",
                [=](const TableContents& contents) {
                    std::set<std::string> numbers;
                    for (const FamilyTable& member : TableFamily())
                    {
                        // The table's own number columns would match themselves and inflate the
                        // count.
                        if (member.name == table)
                            continue;
                        const TableContents& other = ContentsOf(member.name);
                        for (int at = 0; at < other.columnCount; ++at)
                            if (other.kinds[static_cast<size_t>(at)] == 1 || other.kinds[static_cast<size_t>(at)] == 2)
                                for (const std::string& text : other.Column(at))
                                    numbers.insert(text);
                    }
                    // Empty cells are dropped here, so blanks among the collected numbers can't
                    // add to the count.
                    std::set<std::string> texts;
                    for (int at = 0; at < contents.columnCount; ++at)
                        if (column < 0 || at == column)
                            for (const std::string& text : contents.Column(at))
                                if (!text.empty())
                                    texts.insert(text);
                    int shared = 0;
                    for (const std::string& text : texts)
                        shared += numbers.count(text) > 0 ? 1 : 0;
                    return shared == count ? std::vector<std::string>{}
                                           : std::vector<std::string>{std::to_string(shared) + " texts do"};
                });
}
}
