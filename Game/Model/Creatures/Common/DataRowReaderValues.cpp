// The value readers of DataRowReader: texts, localization keys, numbers, booleans, dates, colours
// and numbered series.
#include "Game/Model/Creatures/Common/DataRowReader.h"
#include "Game/Model/Creatures/Common/DateRecord.h"
#include "Game/Model/Creatures/Common/ValidationLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{
// White space is not blank here: a cell holding a single space has length 1 and goes on to the
// parsers.
bool IsBlank(corvane::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

// A null text becomes the empty one, so a message can be built around a missing key or row name.
std::string Utf8Of(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

// "Data row <row>: the cell '<text>' of the column '<column>" (the caller closes the sentence).
std::string CellMessage(IDataRow* row, corvane::String* text, corvane::String* column)
{
    // The row is used without a check of its own: the readers that come here have already passed
    // it through Required in ReadText.
    return std::string(DataRowReader::kRowStart) + Utf8Of(row->ToString()) + DataRowReader::kAfterRow + Utf8Of(text) +
           DataRowReader::kBeforeColumn + Utf8Of(column);
}

void LogErrorText(const std::string& message)
{
    ValidationLog::LogError(corvane::String::New(message.c_str()));
}

// The blank test stands first so that the localization table is not asked about a null or empty
// key.
bool IsKnownKey(corvane::String* key)
{
    return !IsBlank(key) && Localization::Exists(key);
}

// Two characters at the offset as one hexadecimal byte; false when the text is too short or the
// characters are no hexadecimal digits.
bool TryParseHexByte(std::u16string_view text, size_t offset, uint8_t& value)
{
    // Testing the size first keeps substr from throwing on an offset past the end. In "#FF8000"
    // the alpha digits would start at 7, and 7 + 2 exceeds the size 7, so the answer is false.
    if (offset + 2 > text.size())
        return false;
    int64_t parsed = 0;
    if (corvane::ParseIntegerText(text.substr(offset, 2), System::Globalization::HexNumber, 1, false, parsed) !=
        corvane::NumberParseResult::kParsed)
        return false;
    // Two hexadecimal digits give at most 255, so the cast loses nothing. Failures return earlier
    // and leave the caller's value as it was.
    value = static_cast<uint8_t>(parsed);
    return true;
}
}

corvane::String* DataRowReader::ReadText(IDataRow* row, corvane::String* column)
{
    corvane::String* text = corvane::Required(row).Get(column);
    return text != nullptr ? text : corvane::String::Empty();
}

corvane::String* DataRowReader::ReadLocalizationKey(IDataRow* row, corvane::String* column, bool required,
                                                    bool blankWhenInvalid)
{
    corvane::String* key = ReadText(row, column);
    if (IsKnownKey(key))
        return key;
    // The key cannot be null after ReadText, so its length is read directly. An empty optional
    // cell passes without an error.
    if (key->GetLength() != 0 || required)
        LogErrorText(CellMessage(row, key, column) + kNoLocalizationKey + kMessageEnd);
    return blankWhenInvalid ? corvane::String::Empty() : key;
}

corvane::String* DataRowReader::CheckLocalizationKey(corvane::String* key)
{
    if (IsKnownKey(key))
        return key;
    // Reporting does not change the result: the caller gets its key back even when it is null or
    // unknown.
    LogErrorText(std::string(kKeyStart) + Utf8Of(key) + kKeyUnknown);
    return key;
}

int32_t DataRowReader::ReadInt(IDataRow* row, corvane::String* column, int32_t min, int32_t max, bool required)
{
    corvane::String* text = ReadText(row, column);
    int32_t value = 0;
    if (text->GetLength() == 0 || !System::Int32::TryParse(text, value))
    {
        // An empty optional cell is silent here, but its 0 still meets the bounds below: with a
        // min of 5 it logs a bound error and gives 5.
        if (text->GetLength() != 0 || required)
            LogErrorText(CellMessage(row, text, column) + kNotInteger);
        value = 0;
    }
    // The captures are references, so this has to run before value is overwritten with the bound;
    // otherwise the message would show the bound as the cell's number.
    const auto reportBound = [&](const char* crossed, int32_t bound) {
        LogErrorText(std::string(kValueStart) + Utf8Of(text) + kBeforeColumn + Utf8Of(column) + "' (" +
                     std::to_string(value) + crossed + std::to_string(bound) + kBoundUsed + std::to_string(bound) +
                     kMessageEnd);
    };
    if (value < min)
    {
        reportBound(kBelowMin, min);
        value = min;
    }
    // The upper bound is tested last and therefore wins if min exceeds max: with 10 and 5, a cell
    // of 7 becomes 10 and then 5.
    if (value > max)
    {
        reportBound(kAboveMax, max);
        value = max;
    }
    return value;
}

double DataRowReader::ReadDouble(IDataRow* row, corvane::String* column)
{
    corvane::String* text = ReadText(row, column);
    double value = 0;
    if (text->GetLength() != 0 && System::Double::TryParse(text, System::Globalization::Any, value))
        return value;
    // An empty cell is an error here too; there is no optional form as in ReadInt. A returned 0
    // can mean a cell of "0" or a failure, and the log tells them apart.
    LogErrorText(CellMessage(row, text, column) + kNotNumber);
    return 0;
}

bool DataRowReader::ReadBool(IDataRow* row, corvane::String* column)
{
    // Lower-casing first lets "TRUE" and "True" match. The warning below quotes this lower-cased
    // text, not the cell's own spelling.
    corvane::String* text = ReadText(row, column)->ToLowerInvariant();
    // Boolean parsing takes "true" and "false" with surrounding white space.
    const std::string trimmed = Utf8Of(text->Trim());
    if (trimmed == "true")
        return true;
    if (trimmed == "false")
        return false;
    ValidationLog::LogWarning(corvane::String::New((CellMessage(row, text, column) + kNotBoolean).c_str()));
    return false;
}

DateRecord* DataRowReader::ReadDate(IDataRow* row, corvane::String* dateColumn, corvane::String* timeColumn)
{
    corvane::String* date = corvane::Required(row).Get(dateColumn);
    corvane::String* time = row->Get(timeColumn);
    if (IsBlank(date) || IsBlank(time))
        LogErrorText(kRowStart + Utf8Of(row->ToString()) + kDateMissing);
    // A blank cell is reported but does not end the reading: the texts still go to Parse, whose
    // record is returned even when it is out of bounds.
    DateRecord* record = DateRecord::Parse(date, time);
    // Text that Parse cannot read comes back as six zeros. Year 0 is below the lowest valid year,
    // 1001, so such a cell is logged by Parse and again here.
    if (record != nullptr && !record->IsValid())
        LogErrorText(kRowStart + Utf8Of(row->ToString()) + kDateInvalid);
    return record;
}

DateRecordPair* DataRowReader::ReadDateRange(IDataRow* row, corvane::String* startDateColumn,
                                             corvane::String* startTimeColumn, corvane::String* endDateColumn,
                                             corvane::String* endTimeColumn)
{
    DateRecord* start = ReadDate(row, startDateColumn, startTimeColumn);
    DateRecord* end = ReadDate(row, endDateColumn, endTimeColumn);
    // The two records are not compared, so a start later than its end goes into the pair without
    // an error.
    return DateRecordPair::New(start, end);
}

bool DataRowReader::TryParseColour(corvane::String* text, KestrumEngine::Color& colour)
{
    // White is stored before any test, so a failed parse still replaces what the caller had in
    // colour.
    colour = KestrumEngine::Color(1, 1, 1, 1);
    if (IsBlank(text))
        return false;
    const std::u16string_view chars(text->GetChars(), static_cast<size_t>(text->GetLength()));
    // Reading the first character relies on the blank test above. The offset then shifts every
    // digit pair: with "#" red starts at 1, without it at 0.
    const size_t offset = chars[0] == u'#' ? 1 : 0;
    uint8_t r = 0, g = 0, b = 0, a = 255;
    if (!TryParseHexByte(chars, offset, r) || !TryParseHexByte(chars, offset + 2, g) ||
        !TryParseHexByte(chars, offset + 4, b))
        return false;
    // Alpha is the one part that may fail: "#FF8000" gives 255, 128, 0 and an opaque 255.
    if (!TryParseHexByte(chars, offset + 6, a))
        a = 255;
    colour = KestrumEngine::Color32(r, g, b, a);
    return true;
}

corvane::Array<float>* DataRowReader::ReadFloatSeries(IDataRow* row, corvane::String* prefix)
{
    std::vector<float> values;
    const std::string start = Utf8Of(prefix);
    for (int32_t n = 0;; ++n)
    {
        corvane::String* cell = corvane::Required(row).Get(corvane::String::New((start + std::to_string(n)).c_str()));
        float value = 0;
        // A gap ends the series: if cells 0 and 2 hold numbers and cell 1 is blank, the result has
        // one element. An unreadable cell ends it too, with no error logged. The loop has no other
        // exit, so the row must answer a blank at some number.
        if (IsBlank(cell) || !System::Single::TryParse(cell, value))
            break;
        values.push_back(value);
    }
    // The array's length is fixed when it is created, so the values are gathered in a vector
    // first. A blank first cell gives length 0.
    auto* series = corvane::Array<float>::New(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*series)[i] = values[i];
    return series;
}
