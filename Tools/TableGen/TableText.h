#pragma once

#include <map>
#include <string>
#include <vector>

// The readable form of the design-data tables: tab-separated lines, "\t", "\n" and "\\" escaping
// a tab, a line break and a backslash inside a cell. Readers throw TableTextError with the file
// and line of the first problem; nothing half-read is ever emitted.

namespace tablegen
{
struct TableTextError
{
    std::string message;
};

struct ColumnTexts
{
    std::string label;
    std::string failurePrefix;
};

struct TableColumn
{
    std::string name;
    std::string kind; // "text", "float", "int" or "bool"
    ColumnTexts texts;
};

struct TableRow
{
    std::string name;
    std::vector<std::string> cells;
};

struct Table
{
    std::string name;
    std::vector<TableColumn> columns;
    std::vector<TableRow> rows;
};

// The cells of every non-empty line, escapes resolved.
std::vector<std::vector<std::string>> ReadTextLines(const std::string& path);

// "key<TAB>text" lines.
std::map<std::string, std::string> ReadSharedTexts(const std::string& path);
// "column name<TAB>label<TAB>failure prefix" lines; a name listed twice is refused.
std::map<std::string, ColumnTexts> ReadColumnTexts(const std::string& path);
// First line "<rows>x<columns>" then "name:kind" per column; then one line per row, its name and
// one cell per column. Refused: a missing cell, duplicate row or column names, a row name that
// cannot be an enumeration member, counts other than the declared ones, an unknown column name.
Table ReadTable(const std::string& path, const std::string& tableName,
                const std::map<std::string, ColumnTexts>& columns);

bool IsMemberName(const std::string& name);
}
