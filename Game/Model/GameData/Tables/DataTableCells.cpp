#include "Game/Model/GameData/Tables/DataTableCells.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cassert>
#include <limits>
#include <memory>

namespace GameDataTables
{
namespace
{
std::u16string_view UnitsOf(corvane::String* text)
{
    return {text->GetChars(), static_cast<size_t>(text->GetLength())};
}

// One error line: the pieces concatenated as they are, a missing piece adding nothing.
void LogCellLine(const char* before, corvane::String* middle, const char* after)
{
    corvane::String* line = corvane::String::Concat(corvane::String::New(before), middle, corvane::String::New(after));
    KestrumEngine::Debug::LogError(line);
}

bool IsCellWhite(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == 0x85 || unit == 0xA0;
}
}

corvane::String* ReadTextCell(corvane::String* cell)
{
    // The generator never emits a missing text; a missing one would leave the row half-made.
    assert(cell != nullptr);
    if (cell == nullptr)
        return corvane::String::Empty();
    return cell->Trim();
}

float ReadFloatCell(corvane::String* cell, const DataTableColumn& column)
{
    double value = 0;
    if (cell != nullptr && corvane::ParseRealText(UnitsOf(cell), System::Globalization::Any, true, value) ==
                               corvane::NumberParseResult::kParsed)
        return static_cast<float>(value);
    LogCellLine(column.failurePrefix, cell, kDataTableSharedTexts.floatFailureSuffix);
    return 0.0f;
}

int32_t ReadIntCell(corvane::String* cell, const DataTableColumn& column)
{
    int32_t value = 0;
    if (cell != nullptr && ParseCellInt(UnitsOf(cell), value))
        return value;
    LogCellLine(column.failurePrefix, cell, kDataTableSharedTexts.intFailureSuffix);
    return 0;
}

bool ReadBoolCell(corvane::String* cell, const DataTableColumn& column)
{
    if (cell != nullptr)
    {
        corvane::String* trimmed = cell->Trim();
        const auto equalsIgnoringCase = [trimmed](std::u16string_view word) {
            const std::u16string_view units = UnitsOf(trimmed);
            if (units.size() != word.size())
                return false;
            for (size_t i = 0; i < units.size(); ++i)
            {
                const char16_t unit = units[i] >= u'A' && units[i] <= u'Z' ? units[i] - u'A' + u'a' : units[i];
                if (unit != word[i])
                    return false;
            }
            return true;
        };
        if (equalsIgnoringCase(u"true"))
            return true;
        if (equalsIgnoringCase(u"false"))
            return false;
    }
    LogCellLine(column.failurePrefix, cell, kDataTableSharedTexts.boolFailureSuffix);
    return false;
}

corvane::String* CellText(corvane::String* value)
{
    return value;
}

corvane::String* CellText(float value)
{
    return System::Single::ToString(value);
}

corvane::String* CellText(int32_t value)
{
    return System::Int32::ToString(value);
}

corvane::String* CellText(bool value)
{
    return corvane::String::New(value ? "True" : "False");
}

bool ParseCellInt(std::u16string_view text, int32_t& value)
{
    size_t at = 0;
    while (at < text.size() && IsCellWhite(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    const size_t digitsStart = at;
    int64_t magnitude = 0;
    const int64_t limit =
        negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
    {
        magnitude = magnitude * 10 + (text[at++] - u'0');
        if (magnitude > limit)
            return false;
    }
    if (at == digitsStart)
        return false;
    while (at < text.size() && IsCellWhite(text[at]))
        ++at;
    if (at < text.size() && text[at] != u'\0')
        return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

const DataTableColumnIndex& EnsureColumnIndex(std::atomic<const DataTableColumnIndex*>& published,
                                              const DataTableColumn* columns, int32_t columnCount)
{
    if (const DataTableColumnIndex* map = published.load(std::memory_order_acquire))
        return *map;
    auto built = std::make_unique<DataTableColumnIndex>();
    built->reserve(static_cast<size_t>(columnCount));
    for (int32_t column = 0; column < columnCount; ++column)
    {
        const std::string_view name = columns[column].name;
        std::u16string units;
        corvane::String* text = corvane::String::New(name.data(), name.size());
        units.assign(UnitsOf(text));
        built->emplace(std::move(units), column);
    }
    // Two threads may build at once: the first published map is kept, the other is dropped.
    const DataTableColumnIndex* expected = nullptr;
    if (published.compare_exchange_strong(expected, built.get(), std::memory_order_acq_rel))
        return *built.release();
    return *expected;
}

int32_t FindColumnIndex(std::atomic<const DataTableColumnIndex*>& published, const DataTableColumn* columns,
                        int32_t columnCount, corvane::String* name)
{
    if (name == nullptr)
        return -1;
    const DataTableColumnIndex& map = EnsureColumnIndex(published, columns, columnCount);
    const auto found = map.find(std::u16string(UnitsOf(name)));
    return found == map.end() ? -1 : found->second;
}

int32_t FindRowIndex(const corvane::Class& rowIdClass, corvane::String* rowName, int32_t rowCount)
{
    int32_t index = -1;
    if (rowName != nullptr)
    {
        corvane::String* trimmed = rowName->Trim();
        const std::u16string_view units = UnitsOf(trimmed);
        // A comma would combine members as flags, which makes no sense for row ids.
        if (!units.empty() && units.find(u',') == std::u16string_view::npos)
        {
            const bool numeric = units[0] == u'+' || units[0] == u'-' || (units[0] >= u'0' && units[0] <= u'9');
            int64_t member = -1;
            if (numeric)
            {
                int32_t number = -1;
                if (ParseCellInt(units, number))
                    index = number;
            }
            else if (System::EnumServices::TryParse(rowIdClass, trimmed, false, member))
                index = static_cast<int32_t>(member);
        }
    }
    if (index >= 0 && index < rowCount)
        return index;
    LogCellLine("", rowName, kDataTableSharedTexts.rowNameFailure);
    return -1;
}

void LogRowIdFailure(const corvane::Class& rowIdClass, int32_t id, corvane::String* rangeErrorMessage)
{
    corvane::String* idText = System::EnumServices::ToString(rowIdClass, id);
    KestrumEngine::Debug::LogError(corvane::String::Concat(
        idText, corvane::String::Concat(corvane::String::New(kDataTableSharedTexts.rowIdFailure), rangeErrorMessage)));
}

corvane::String* DescribeRow(const DataTableColumn* columns, int32_t columnCount,
                             corvane::String* (*cellText)(corvane::Object* row, int32_t column), corvane::Object* row)
{
    std::u16string description;
    corvane::String* separator = corvane::String::New(kDataTableSharedTexts.descriptionSeparator);
    for (int32_t column = 0; column < columnCount; ++column)
    {
        description.append(UnitsOf(corvane::String::New(columns[column].label)));
        description.append(UnitsOf(cellText(row, column)));
        description.append(UnitsOf(separator));
    }
    return corvane::String::NewUtf16(description.data(), description.size());
}
}
