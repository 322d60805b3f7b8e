#pragma once

#include "Platform/Corvane/String.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>

// What every embedded design-data table shares: how a cell text becomes a typed field, how a field
// reads back as text, how a row name or id finds a row, and the row type's column-name map. The
// generated tables call these; nothing here knows a particular table.

namespace GameDataTables
{
enum class DataTableColumnKind : uint8_t
{
    kText,
    kFloat,
    kInt,
    kBool,
};

// One column's literal texts, as UTF-8.
struct DataTableColumn
{
    const char* name;
    const char* label;
    const char* failurePrefix;
    DataTableColumnKind kind;
};

// The texts all tables share.
struct DataTableSharedTexts
{
    const char* floatFailureSuffix;
    const char* intFailureSuffix;
    const char* boolFailureSuffix;
    const char* rowNameFailure;
    const char* rowIdFailure;
    const char* descriptionSeparator;
};
extern const DataTableSharedTexts kDataTableSharedTexts;

// Cell text to field. A cell that does not parse logs one error line (prefix, the text as passed,
// the kind's suffix) and gives the field's default.
corvane::String* ReadTextCell(corvane::String* cell);
float ReadFloatCell(corvane::String* cell, const DataTableColumn& column);
int32_t ReadIntCell(corvane::String* cell, const DataTableColumn& column);
bool ReadBoolCell(corvane::String* cell, const DataTableColumn& column);

// Field to cell text: floats in the general format with 7 significant digits, ints in decimal,
// bools as "True"/"False"; the invariant culture throughout, so the process locale never matters.
corvane::String* CellText(corvane::String* value);
corvane::String* CellText(float value);
corvane::String* CellText(int32_t value);
corvane::String* CellText(bool value);

// The int rule of the cells: optional white space, an optional sign, decimal digits, optional
// white space; a NUL ends the number. False when the text is missing, malformed or out of range.
bool ParseCellInt(std::u16string_view text, int32_t& value);

// Column name to column index of one row type: built once, on the first by-name read, with room
// for every column, and published only when complete.
using DataTableColumnIndex = std::unordered_map<std::u16string, int32_t>;
const DataTableColumnIndex& EnsureColumnIndex(std::atomic<const DataTableColumnIndex*>& published,
                                              const DataTableColumn* columns, int32_t columnCount);
// The column index of the name, -1 when the name is missing or names no column.
int32_t FindColumnIndex(std::atomic<const DataTableColumnIndex*>& published, const DataTableColumn* columns,
                        int32_t columnCount, corvane::String* name);

// Row name to row index through the row-id enumeration's class: a member name (white space around
// it ignored) or a number by the int rule. A text holding a comma names no row. On failure, or an
// index outside the rows, logs the name then the row-name failure text and gives -1.
int32_t FindRowIndex(const corvane::Class& rowIdClass, corvane::String* rowName, int32_t rowCount);
// The log line of a row id outside the rows: the id as text, the row-id failure text, then the
// message of the range error the row list raised.
void LogRowIdFailure(const corvane::Class& rowIdClass, int32_t id, corvane::String* rangeErrorMessage);

// Label, cell text and separator of every column in turn.
corvane::String* DescribeRow(const DataTableColumn* columns, int32_t columnCount,
                             corvane::String* (*cellText)(corvane::Object* row, int32_t column), corvane::Object* row);
}
