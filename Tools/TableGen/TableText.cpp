/*
 * Reads tab-separated design-data text into checked maps and tables, throwing at the first
 * problem. ReadTextLines turns a file into unescaped cells, and the three readers above it each
 * add the rules of their own format. ReadTable also needs the map from ReadColumnTexts, so the
 * column texts must be read first. Cell values stay text: a column's kind is checked as a word,
 * but its cells are not compared with it here.
 */
#include "Tools/TableGen/TableText.h"

#include <fstream>
#include <set>
#include <sstream>

namespace tablegen
{
namespace
{
// Always throws, so callers need no else branch or return after it. The message reads like
// "Items.tsv:3: unknown escape".
[[noreturn]] void Refuse(const std::string& path, size_t line, const std::string& what)
{
    throw TableTextError{path + ":" + std::to_string(line) + ": " + what};
}

// Splits at real tabs only, so an escaped tab stays inside its cell. The result holds one cell
// more than the line has tabs: it is never empty, and a trailing tab yields an empty last cell.
std::vector<std::string> SplitCells(const std::string& path, size_t lineNumber, const std::string& line)
{
    std::vector<std::string> cells(1);
    for (size_t at = 0; at < line.size(); ++at)
    {
        const char unit = line[at];
        if (unit == '\t')
            cells.emplace_back();
        else if (unit != '\\')
            cells.back() += unit;
        else
        {
            // Steps over the escaped character too, so a doubled backslash followed by t gives a
            // backslash and a t, not a tab. A backslash ending the line becomes '\0' here and is
            // refused below.
            const char escaped = at + 1 < line.size() ? line[++at] : '\0';
            if (escaped == 't')
                cells.back() += '\t';
            else if (escaped == 'n')
                cells.back() += '\n';
            else if (escaped == '\\')
                cells.back() += '\\';
            else
                Refuse(path, lineNumber, "unknown escape");
        }
    }
    return cells;
}

bool IsKind(const std::string& kind)
{
    return kind == "text" || kind == "float" || kind == "int" || kind == "bool";
}
}

bool IsMemberName(const std::string& name)
{
    // A leading digit cannot start a C++ identifier: "Row7" passes, "7Row" does not.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (const char unit : name)
        if (!((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') ||
              unit == '_'))
            return false;
    return true;
}

std::vector<std::vector<std::string>> ReadTextLines(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw TableTextError{path + ": cannot be read"};
    std::vector<std::vector<std::string>> lines;
    std::string line;
    size_t lineNumber = 0;
    while (std::getline(file, line))
    {
        ++lineNumber;
        // getline can leave the '\r' of a CRLF line end; kept, it would join the last cell and
        // turn the kind "int" into an unknown one.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(SplitCells(path, lineNumber, line));
    }
    return lines;
}

std::map<std::string, std::string> ReadSharedTexts(const std::string& path)
{
    std::map<std::string, std::string> texts;
    size_t lineNumber = 0;
    for (const auto& cells : ReadTextLines(path))
    {
        ++lineNumber;
        // The size test comes first, so cells[1] is never read from a line with one cell. emplace
        // leaves an existing key alone and reports false, which makes a repeated key an error.
        if (cells.size() != 2 || !texts.emplace(cells[0], cells[1]).second)
            Refuse(path, lineNumber, "expected one key and its text, each key once");
    }
    return texts;
}

std::map<std::string, ColumnTexts> ReadColumnTexts(const std::string& path)
{
    std::map<std::string, ColumnTexts> columns;
    // Labels and prefixes are kept in separate sets, so one column's label may equal another's
    // prefix.
    std::set<std::string> labels;
    std::set<std::string> prefixes;
    size_t lineNumber = 0;
    for (const auto& cells : ReadTextLines(path))
    {
        ++lineNumber;
        if (cells.size() != 3)
            Refuse(path, lineNumber, "expected a column name, its label and its failure prefix");
        if (!columns.emplace(cells[0], ColumnTexts{cells[1], cells[2]}).second)
            Refuse(path, lineNumber, "column name listed twice: " + cells[0]);
        // Different column names never share a label or a failure prefix.
        if (!labels.insert(cells[1]).second || !prefixes.insert(cells[2]).second)
            Refuse(path, lineNumber, "label or failure prefix of another column: " + cells[0]);
    }
    return columns;
}

// Checks the header completely before the rows, since each row is measured against the collected
// columns.
Table ReadTable(const std::string& path, const std::string& tableName,
                const std::map<std::string, ColumnTexts>& columns)
{
    const auto lines = ReadTextLines(path);
    if (lines.empty())
        Refuse(path, 1, "no header line");
    Table table;
    table.name = tableName;
    const auto& header = lines[0];
    size_t declaredRows = 0;
    size_t declaredColumns = 0;
    {
        std::istringstream counts(header[0]);
        char times = 0;
        // For "12x5" the second number runs to the end of the cell and sets eof. In "12x5a" the
        // reading stops before the end, so the cell is refused.
        if (!(counts >> declaredRows >> times >> declaredColumns) || times != 'x' || !counts.eof())
            Refuse(path, 1, "the first cell must be <rows>x<columns>");
    }
    std::set<std::string> columnNames;
    for (size_t at = 1; at < header.size(); ++at)
    {
        const std::string& cell = header[at];
        // The last colon separates the kind, so a name may hold colons itself: "Ratio:a:float" is
        // the float column "Ratio:a".
        const size_t colon = cell.rfind(':');
        if (colon == std::string::npos || !IsKind(cell.substr(colon + 1)))
            Refuse(path, 1, "column " + std::to_string(at - 1) + " needs name:kind (text, float, int or bool)");
        TableColumn column{cell.substr(0, colon), cell.substr(colon + 1), {}};
        if (!columnNames.insert(column.name).second)
            Refuse(path, 1, "column name used twice: " + column.name);
        const auto texts = columns.find(column.name);
        if (texts == columns.end())
            Refuse(path, 1, "column name without label and prefix: " + column.name);
        // Copied into the column, so the table does not depend on the caller's map afterwards.
        column.texts = texts->second;
        table.columns.push_back(std::move(column));
    }
    // The declared count catches a column lost or added by accident, as the row count does below.
    if (table.columns.size() != declaredColumns)
        Refuse(path, 1,
               "declares " + std::to_string(declaredColumns) + " columns but names " +
                   std::to_string(table.columns.size()));
    std::set<std::string> rowNames;
    for (size_t at = 1; at < lines.size(); ++at)
    {
        const auto& cells = lines[at];
        if (!IsMemberName(cells[0]))
            Refuse(path, at + 1, "row name is not a member name: '" + cells[0] + "'");
        if (!rowNames.insert(cells[0]).second)
            Refuse(path, at + 1, "row name used twice: " + cells[0]);
        // A row needs its name plus one cell per column: with 3 columns that is 4 cells. An empty
        // cell counts, a missing one does not.
        if (cells.size() != table.columns.size() + 1)
            Refuse(path, at + 1,
                   "row " + cells[0] + " has " + std::to_string(cells.size() - 1) + " cells, not " +
                       std::to_string(table.columns.size()));
        // The name is split off, so cells[i] of a row belongs to columns[i].
        table.rows.push_back({cells[0], {cells.begin() + 1, cells.end()}});
    }
    if (table.rows.size() != declaredRows)
        Refuse(path, lines.size(),
               "declares " + std::to_string(declaredRows) + " rows but holds " + std::to_string(table.rows.size()));
    return table;
}
}
