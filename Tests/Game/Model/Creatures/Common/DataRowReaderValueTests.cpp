/*
 * Feeds hand-made rows of text cells to the static readers of DataRowReader and checks both the
 * value that comes back and how many entries each read leaves in ValidationLog. The log is static
 * and shared, so the fixture clears it around each test, and loops that compare counts per case
 * clear it again before each read. ValueRow supplies the cells, while the localization test also
 * fills the static Localization table, which the fixture empties afterwards. The case tables hold
 * the rules: parse, fall back to a default, clamp, and report.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DataRowReader.h"
#include "Game/Model/Creatures/Common/DateRecord.h"
#include "Game/Model/Creatures/Common/TypedKey.h"
#include "Game/Model/Creatures/Common/ValidationLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace value_row_fixture
{
// A row of any number of named cells; a cell never set reads as null. Its text is its name.
class ValueRow : public IDataRow
{
    CORVANE_CLASS(ValueRow, IDataRow)
    static ValueRow* Make(const char* name, std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        // The object starts without a name or cells. Make fills in both, and Get and ToString rely
        // on that, so rows should be created here and not with a bare NewObject.
        auto* row = static_cast<ValueRow*>(corvane::NewObject(corvane::ClassOf<ValueRow>()));
        row->name = corvane::String::New(name);
        row->cells = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>::New();
        // A null cell is stored as a null value under its column, so Get answers the same for it
        // as for a column that was not given. If a column is listed twice, the later cell replaces
        // the earlier one.
        for (const auto& [column, cell] : pairs)
            row->cells->set_Item(corvane::String::New(column), cell != nullptr ? corvane::String::New(cell) : nullptr);
        return row;
    }
    corvane::String* Get(corvane::String* column) override
    {
        corvane::String* cell = nullptr;
        // The found flag is ignored on purpose: a missing column leaves cell null, which is how a
        // blank cell is told to the reader.
        cells->TryGetValue(column, &cell);
        return cell;
    }
    corvane::String* ToString() override { return name; }
    corvane::String* name = nullptr;
    System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>* cells = nullptr;
};
}

CORVANE_DEFINE_CLASS(value_row_fixture::ValueRow, GameAssembly, "Tests", "ValueRow", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(cells, corvane::kFieldPublic))

namespace
{
using ::testing::HasSubstr;
using value_row_fixture::ValueRow;

// Shared setup for the reader tests. Both the log and the localization table are static, so
// whatever one test leaves there would show up in the counts of the next.
class DataRowValueTest : public kestrum::test::GenericsTest
{
protected:
    void SetUp() override
    {
        GenericsTest::SetUp();
        ValidationLog::Clear();
        // The mark is set last, so ErrorsSinceMark and WarningsSinceMark count only what the test
        // body reports.
        Mark();
    }
    void TearDown() override
    {
        ValidationLog::Clear();
        // SetLanguageTexts in the localization test fills static state. Putting it back to unset
        // here keeps the other tests independent of the order they run in.
        Localization::hasBeenSet = false;
        Localization::languages = nullptr;
        Localization::oneLanguageTexts = nullptr;
        Localization::language = nullptr;
        GenericsTest::TearDown();
    }
    // Passing null gives a row whose only column exists but reads as null, which is different from
    // passing an empty string.
    static ValueRow* OneCell(const char* cell) { return ValueRow::Make("row 3", {{"Cell", cell}}); }
    static corvane::String* Cell() { return kestrum::test::Text("Cell"); }
    // Copies the log into plain pairs of kind and message, so they compare easily and stay valid
    // after the log is cleared. The kind is 1 for an error and 0 for a warning.
    static std::vector<std::pair<int32_t, std::string>> LoggedEntries()
    {
        std::vector<std::pair<int32_t, std::string>> entries;
        ValidationLog::Entries* log = ValidationLog::get_Entries();
        for (int32_t i = 0; i < log->get_Count(); ++i)
            entries.emplace_back(log->get_Item(i)->isError, log->get_Item(i)->message->ToUtf8());
        return entries;
    }
};

TEST_F(DataRowValueTest, ValidationLogCountsEveryMessageAndKeepsItsKind)
{
    ValidationLog::LogError(kestrum::test::Text("first"));
    ValidationLog::LogWarning(kestrum::test::Text("second"));
    ValidationLog::LogError(kestrum::test::Text("third"));
    EXPECT_EQ(ValidationLog::get_ErrorCount(), 2);
    EXPECT_EQ(ValidationLog::get_WarningCount(), 1);
    const auto entries = LoggedEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], std::make_pair(1, std::string("first")));
    EXPECT_EQ(entries[1], std::make_pair(0, std::string("second")));
    // The same messages also reach the output the base fixture captures, with their kind kept: two
    // errors and one warning since the mark.
    EXPECT_EQ(ErrorsSinceMark().size(), 2u);
    EXPECT_EQ(WarningsSinceMark().size(), 1u);

    // Resetting zeroes only the two counters. The three entries stay until Clear, so the counts
    // and the length of the list may differ after this call.
    ValidationLog::ResetCounts();
    EXPECT_EQ(ValidationLog::get_ErrorCount(), 0);
    EXPECT_EQ(ValidationLog::get_WarningCount(), 0);
    EXPECT_EQ(ValidationLog::get_Entries()->get_Count(), 3) << "resetting the counts keeps the entries";
    ValidationLog::Clear();
    EXPECT_EQ(ValidationLog::get_Entries()->get_Count(), 0);
}

TEST_F(DataRowValueTest, ReadIntParsesThenClampsReportingEachStep)
{
    struct IntCase
    {
        const char* cell; // null: a blank cell
        int32_t min;
        int32_t max;
        bool required;
        int32_t read;
        int errors;
    };
    // Parsing and clamping can each log one error. "abc" in -5..5 falls back to 0, which is in
    // range, so one error; in 1..5 that 0 is then raised to 1, so two. "99999999999" does not fit
    // 32 bits and counts as unreadable, giving 0 and not the upper bound 100. A blank optional
    // cell is no error in itself, but null in 2..9 still logs one because its 0 is raised to 2.
    const IntCase cases[] = {
        {"42", 0, 100, true, 42, 0},
        {" -7 ", -10, 10, false, -7, 0},
        {"abc", -5, 5, false, 0, 1},
        {"abc", 1, 5, false, 1, 2},
        {"150", 0, 100, false, 100, 1},
        {"-3", 0, 100, false, 0, 1},
        {"", 0, 100, false, 0, 0},
        {"", 0, 100, true, 0, 1},
        {nullptr, 2, 9, false, 2, 1},
        {"4.5", 0, 100, false, 0, 1},
        {"99999999999", 0, 100, false, 0, 1},
    };
    for (const IntCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.cell != nullptr ? c.cell : "<null>") + " in " + std::to_string(c.min) + ".." +
                     std::to_string(c.max) + (c.required ? " required" : ""));
        ValidationLog::Clear();
        EXPECT_EQ(DataRowReader::ReadInt(OneCell(c.cell), Cell(), c.min, c.max, c.required), c.read);
        EXPECT_EQ(ValidationLog::get_ErrorCount(), c.errors);
        // Comparing the whole list with the error count also proves that no warning was logged.
        EXPECT_EQ(ValidationLog::get_Entries()->get_Count(), c.errors);
    }
    // The clamping message has to carry the value read, the bound it broke and the column, since
    // that is what someone correcting the data needs to find the cell.
    ValidationLog::Clear();
    DataRowReader::ReadInt(OneCell("150"), Cell(), 0, 100, false);
    ASSERT_EQ(LoggedEntries().size(), 1u);
    EXPECT_THAT(LoggedEntries()[0].second, HasSubstr("150"));
    EXPECT_THAT(LoggedEntries()[0].second, HasSubstr("100"));
    EXPECT_THAT(LoggedEntries()[0].second, HasSubstr("Cell"));
}

TEST_F(DataRowValueTest, ReadDoubleAndReadBoolAnswerSafeValuesForBadCells)
{
    struct DoubleCase
    {
        const char* cell;
        double read;
        int errors;
    };
    // Group separators and exponents are accepted, so "1,000.25" reads as 1000.25 and "-1e3" as
    // -1000. There is no required flag here: a blank cell logs an error just as an unreadable one
    // does, and both read as 0.
    const DoubleCase doubles[] = {{"2.5", 2.5, 0}, {"1,000.25", 1000.25, 0}, {"-1e3", -1000, 0}, {"", 0, 1},
                                  {"x", 0, 1},     {nullptr, 0, 1}};
    for (const DoubleCase& c : doubles)
    {
        SCOPED_TRACE(c.cell != nullptr ? c.cell : "<null>");
        ValidationLog::Clear();
        EXPECT_DOUBLE_EQ(DataRowReader::ReadDouble(OneCell(c.cell), Cell()), c.read);
        EXPECT_EQ(ValidationLog::get_ErrorCount(), c.errors);
    }
    struct BoolCase
    {
        const char* cell;
        bool read;
        int warnings;
    };
    // Letter case and surrounding spaces do not matter, but only the two words count. "1" and
    // "yes" read as false with a warning, and so does an empty cell.
    const BoolCase bools[] = {{"TRUE", true, 0}, {"false", false, 0}, {" True ", true, 0},
                              {"yes", false, 1}, {"1", false, 1},     {"", false, 1}};
    for (const BoolCase& c : bools)
    {
        SCOPED_TRACE(c.cell);
        ValidationLog::Clear();
        EXPECT_EQ(DataRowReader::ReadBool(OneCell(c.cell), Cell()), c.read);
        EXPECT_EQ(ValidationLog::get_WarningCount(), c.warnings);
        EXPECT_EQ(ValidationLog::get_ErrorCount(), 0) << "a bad boolean is only a warning";
    }
}

TEST_F(DataRowValueTest, TryParseColourReadsHexPiecesWithOptionalAlpha)
{
    struct ColourCase
    {
        const char* text;
        bool parsed;
        int r, g, b, a;
    };
    // Each pair of hex digits is one channel, and alpha is 255 unless a full fourth pair follows:
    // "#00ff0040" has alpha 0x40, which is 64. In "#102030Z" the single trailing character makes
    // no pair, so it is ignored and the colour is 16, 32, 48. Fewer than three readable pairs
    // fail.
    const ColourCase cases[] = {
        {"#FF8000", true, 255, 128, 0, 255}, {"FF800080", true, 255, 128, 0, 128},   {"#00ff0040", true, 0, 255, 0, 64},
        {"#102030Z", true, 16, 32, 48, 255}, {"#GG0000", false, 255, 255, 255, 255}, {"", false, 255, 255, 255, 255},
        {"#FFF", false, 255, 255, 255, 255}, {"#", false, 255, 255, 255, 255},
    };
    for (const ColourCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starting from transparent black shows that a failed parse writes opaque white into the
        // output and does not leave the caller's colour as it was.
        KestrumEngine::Color colour(0, 0, 0, 0);
        EXPECT_EQ(DataRowReader::TryParseColour(kestrum::test::Text(c.text), colour), c.parsed);
        EXPECT_FLOAT_EQ(colour.r, c.r / 255.0f);
        EXPECT_FLOAT_EQ(colour.g, c.g / 255.0f);
        EXPECT_FLOAT_EQ(colour.b, c.b / 255.0f);
        EXPECT_FLOAT_EQ(colour.a, c.a / 255.0f);
    }
    KestrumEngine::Color colour(0, 0, 0, 0);
    EXPECT_FALSE(DataRowReader::TryParseColour(nullptr, colour));
}

TEST_F(DataRowValueTest, ReadFloatSeriesStopsAtTheFirstBlankOrUnreadableCell)
{
    struct SeriesCase
    {
        ValueRow* row;
        std::vector<float> read;
    };
    // The columns are the prefix followed by 0, 1, 2 and so on. Row a ends at the blank w2, so the
    // 4 in w3 is not read; row c has no w0, so its series is empty even though w1 is filled.
    const SeriesCase cases[] = {
        {ValueRow::Make("a", {{"w0", "1.5"}, {"w1", "2"}, {"w2", ""}, {"w3", "4"}}), {1.5f, 2.0f}},
        {ValueRow::Make("b", {{"w0", "3"}, {"w1", "x"}, {"w2", "5"}}), {3.0f}},
        {ValueRow::Make("c", {{"w1", "3"}}), {}},
        {ValueRow::Make("d", {{"w0", "0.25"}, {"w1", "-1"}, {"w2", "7"}}), {0.25f, -1.0f, 7.0f}},
    };
    for (const SeriesCase& c : cases)
    {
        SCOPED_TRACE(c.row->name->ToUtf8());
        corvane::Array<float>* series = DataRowReader::ReadFloatSeries(c.row, kestrum::test::Text("w"));
        // A series without values is an empty array and not null, so callers can take its length
        // directly.
        ASSERT_NE(series, nullptr);
        std::vector<float> read;
        for (size_t i = 0; i < series->GetLength(); ++i)
            read.push_back((*series)[i]);
        EXPECT_EQ(read, c.read);
    }
    // The log is not cleared inside the loop, so this covers all four rows: even the unreadable
    // "x" ends its series without an error.
    EXPECT_EQ(ValidationLog::get_ErrorCount(), 0);
}

TEST_F(DataRowValueTest, LocalizationKeysAreCheckedAgainstTheTable)
{
    // One known key is enough: "hero.name" is found, and other keys count as unknown.
    auto* texts = Localization::Texts::New();
    texts->set_Item(kestrum::test::Text("hero.name"), kestrum::test::Text("Hero"));
    Localization::SetLanguageTexts(kestrum::test::Text("English"), texts);
    struct KeyCase
    {
        const char* cell;
        bool required;
        bool blankWhenInvalid;
        const char* read;
        int errors;
    };
    // An unknown key is an error whether or not it is required; blankWhenInvalid only decides if
    // the key or an empty string comes back. A blank cell is an error only when required. Null
    // comes back as an empty string, so the result can be used without a null check.
    const KeyCase cases[] = {
        {"hero.name", true, true, "hero.name", 0},
        {"no.such", false, false, "no.such", 1},
        {"no.such", false, true, "", 1},
        {"", false, false, "", 0},
        {"", true, true, "", 1},
        {nullptr, false, false, "", 0},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.cell != nullptr ? c.cell : "<null>") + (c.required ? " required" : "") +
                     (c.blankWhenInvalid ? " blank" : ""));
        ValidationLog::Clear();
        EXPECT_EQ(DataRowReader::ReadLocalizationKey(OneCell(c.cell), Cell(), c.required, c.blankWhenInvalid)->ToUtf8(),
                  c.read);
        EXPECT_EQ(ValidationLog::get_ErrorCount(), c.errors);
    }
    ValidationLog::Clear();
    EXPECT_EQ(DataRowReader::CheckLocalizationKey(kestrum::test::Text("hero.name"))->ToUtf8(), "hero.name");
    EXPECT_EQ(ValidationLog::get_ErrorCount(), 0);
    EXPECT_EQ(DataRowReader::CheckLocalizationKey(kestrum::test::Text("no.such"))->ToUtf8(), "no.such");
    // Checking a key directly has no optional form: the empty key is returned unchanged but counts
    // as an error, which makes two together with "no.such".
    EXPECT_EQ(DataRowReader::CheckLocalizationKey(kestrum::test::Text(""))->ToUtf8(), "");
    EXPECT_EQ(ValidationLog::get_ErrorCount(), 2);
    ASSERT_EQ(LoggedEntries().size(), 2u);
    EXPECT_THAT(LoggedEntries()[0].second, HasSubstr("no.such"));
}

TEST_F(DataRowValueTest, ReadDateReportsBlankCellsAndOutOfBoundsRecords)
{
    struct DateCase
    {
        const char* date;
        const char* time;
        int year;
        int errors;
    };
    // A blank date logs two errors even though the time is good, and its record has year 0. The
    // year 900 is parsed and kept in the record, but is still reported once as out of bounds.
    const DateCase cases[] = {
        {"2026-03-04", "10:30:00", 2026, 0},
        {"", "10:30:00", 0, 2},
        {"0900-01-01", "00:00:00", 900, 1},
    };
    for (const DateCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        ValidationLog::Clear();
        DateRecord* record = DataRowReader::ReadDate(ValueRow::Make("dates", {{"D", c.date}, {"T", c.time}}),
                                                     kestrum::test::Text("D"), kestrum::test::Text("T"));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->get_Year(), c.year);
        EXPECT_EQ(ValidationLog::get_ErrorCount(), c.errors);
    }
    ValidationLog::Clear();
    // Each end is built from its own date and time column. The differing months and the hour 12
    // would expose swapped columns.
    DateRecordPair* range = DataRowReader::ReadDateRange(
        ValueRow::Make("range", {{"SD", "2026-01-01"}, {"ST", "00:00:00"}, {"ED", "2026-02-01"}, {"ET", "12:00:00"}}),
        kestrum::test::Text("SD"), kestrum::test::Text("ST"), kestrum::test::Text("ED"), kestrum::test::Text("ET"));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->get_Start()->get_Month(), 1);
    EXPECT_EQ(range->get_End()->get_Month(), 2);
    EXPECT_EQ(range->get_End()->get_Hour(), 12);
    EXPECT_EQ(ValidationLog::get_ErrorCount(), 0);
}

TEST_F(DataRowValueTest, TypedKeyTextIsTheMemberNameSeparatorAndText)
{
    // The first part of the text is the enum member's name, not its number. The expected text uses
    // kSeparator itself, so the test follows the constant if it changes.
    TypedKey* key = TypedKey::New(GenericsFixtures::Fruit::Banana, kestrum::test::Text("tall"));
    EXPECT_EQ(key->ToString()->ToUtf8(), std::string("Banana") + TypedKey::kSeparator + "tall");
}
}
