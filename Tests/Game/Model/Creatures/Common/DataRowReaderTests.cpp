/*
 * Runs DataRowReader's typed cell reads over hand-made rows and checks the value, the number of
 * errors and the text of the reports. CellRow plays the row, and LoadKnownOnly takes the place of
 * the asset loader and notes what it was asked for. The loader, the import log and the error count
 * belong to the reader as a whole, so the fixture sets them up and resets them around each test. A
 * report shows in the error count, the import log and the engine log.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DataRowReader.h"
#include "Game/Model/Creatures/Common/ValidationLog.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace data_row_fixture
{
// A row of named cells; its text is its name.
class CellRow : public IDataRow
{
    CORVANE_CLASS(CellRow, IDataRow)
    static CellRow* Make(const char* name, const char* column, const char* cell)
    {
        auto* row = static_cast<CellRow*>(corvane::NewObject(corvane::ClassOf<CellRow>()));
        row->name = corvane::String::New(name);
        row->cells = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>::New();
        // A null cell is kept under its column as a null value, which differs from a cell with
        // empty text: the enumeration reader reports the null even when the cell is optional.
        row->cells->set_Item(corvane::String::New(column), cell != nullptr ? corvane::String::New(cell) : nullptr);
        return row;
    }
    corvane::String* Get(corvane::String* column) override
    {
        // Stays null when the row lacks the column, so a missing column and a null cell look the
        // same to the reader.
        corvane::String* cell = nullptr;
        cells->TryGetValue(column, &cell);
        return cell;
    }
    // Reports name the row by this text, which is how the tests recognise the row in the log.
    corvane::String* ToString() override { return name; }
    corvane::String* name = nullptr;
    System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>* cells = nullptr;
};

// The one asset the loader double knows: "Hero" in "Prefabs".
inline corvane::Handle<KestrumEngine::GameObject> g_KnownAsset;
// Requests as folder/name in the order they came. The list outlives a test, so SetUp empties it.
inline std::vector<std::string> g_Loads;
// The request is noted before the answer is chosen, so loads that fail are listed too. The wanted
// class is ignored.
inline KestrumEngine::Object* LoadKnownOnly(corvane::String* name, corvane::String* folder, const corvane::Class&)
{
    const std::string text = name != nullptr ? name->ToUtf8() : "<null>";
    const std::string in = folder != nullptr ? folder->ToUtf8() : "<null>";
    g_Loads.push_back(in + "/" + text);
    // Name and folder must both match. A test that expects the asset has to fill g_KnownAsset
    // first, as a match gives whatever the handle holds.
    return text == "Hero" && in == "Prefabs" ? g_KnownAsset.Get() : nullptr;
}
}

CORVANE_DEFINE_CLASS(data_row_fixture::CellRow, GameAssembly, "Tests", "CellRow", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(cells, corvane::kFieldPublic))

namespace
{
using data_row_fixture::CellRow;
using GenericsFixtures::Fruit;
using ::testing::HasSubstr;

class DataRowReaderTest : public kestrum::test::GenericsTest
{
protected:
    void SetUp() override
    {
        GenericsTest::SetUp();
        DataRowReader::ResetImportLog();
        DataRowReader::SetAssetLoader(&data_row_fixture::LoadKnownOnly);
        data_row_fixture::g_Loads.clear();
        // Errors logged up to this point are left out of what ErrorsSinceMark returns.
        Mark();
    }
    void TearDown() override
    {
        // Takes the double out before the asset it hands out is destroyed.
        DataRowReader::SetAssetLoader(nullptr);
        DataRowReader::ResetImportLog();
        // The object is destroyed while the handle still leads to it; the handle is reset
        // afterwards. Most tests make no asset and skip this.
        if (data_row_fixture::g_KnownAsset.Get() != nullptr)
            KestrumEngine::Object::DestroyImmediate(data_row_fixture::g_KnownAsset.Get());
        data_row_fixture::g_KnownAsset.Reset();
        GenericsTest::TearDown();
    }
    // Copies the messages into plain strings, in log order, for the matchers to work on.
    static std::vector<std::string> ImportLogTexts()
    {
        std::vector<std::string> texts;
        ValidationLog::Entries* log = ValidationLog::get_Entries();
        for (int32_t i = 0; i < log->get_Count(); ++i)
            texts.push_back(log->get_Item(i)->message->ToUtf8());
        return texts;
    }
};

TEST_F(DataRowReaderTest, TryReadEnumReportsByItsFlags)
{
    struct ReadCase
    {
        const char* cell; // null: a null cell
        bool required;
        bool quiet;
        bool read;
        Fruit after;
        // An unknown text gives two reports, one about the text and one about its place in the
        // table. An empty cell gives one if it is required and none if it is optional. With quiet
        // set there are none, though the read still fails.
        int reports;
    };
    const ReadCase cases[] = {
        {"", false, false, false, Fruit::Cherry, 0},     {"", true, false, false, Fruit::Cherry, 1},
        {"", true, true, false, Fruit::Cherry, 0},       {"Banana", false, false, true, Fruit::Banana, 0},
        {"Banana", true, true, true, Fruit::Banana, 0},  {"Durian", false, false, false, Fruit::Cherry, 2},
        {"Durian", true, true, false, Fruit::Cherry, 0}, {nullptr, false, false, false, Fruit::Cherry, 2},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.cell != nullptr ? c.cell : "<null>") + (c.required ? " required" : "") +
                     (c.quiet ? " quiet" : ""));
        DataRowReader::ResetImportLog();
        // The counts below are totals, so each row starts with an empty import log and a new mark.
        Mark();
        // Cherry is not member zero. A failed read that reset the variable would leave Apple
        // behind and be noticed.
        Fruit value = Fruit::Cherry;
        EXPECT_EQ(DataRowReader::TryReadEnum(CellRow::Make("row 4", "Kind", c.cell), kestrum::test::Text("Kind"), value,
                                             c.required, c.quiet),
                  c.read);
        EXPECT_EQ(value, c.after);
        EXPECT_EQ(DataRowReader::get_ErrorCount(), c.reports);
        EXPECT_EQ(ImportLogTexts().size(), static_cast<size_t>(c.reports));
        EXPECT_EQ(ErrorsSinceMark().size(), static_cast<size_t>(c.reports)) << "each report goes to the engine log";
    }
}

TEST_F(DataRowReaderTest, ReportsNameTheRowTheCellTheColumnAndTheType)
{
    Fruit value = Fruit::Apple;
    // The cell is neither required nor quiet: optional means that it may be empty, not that it may
    // hold an unknown text.
    DataRowReader::TryReadEnum(CellRow::Make("row 7", "Kind", "Durian"), kestrum::test::Text("Kind"), value, false,
                               false);
    ASSERT_EQ(ImportLogTexts().size(), 2u);
    // The first report says which text could not be read as which type, the second where it was
    // found.
    EXPECT_THAT(ImportLogTexts()[0], HasSubstr("Durian"));
    EXPECT_THAT(ImportLogTexts()[0], HasSubstr("Fruit"));
    EXPECT_THAT(ImportLogTexts()[1], HasSubstr("row 7"));
    EXPECT_THAT(ImportLogTexts()[1], HasSubstr("Kind"));
    EXPECT_THAT(ImportLogTexts()[1], HasSubstr("Fruit"));

    DataRowReader::ResetImportLog();
    DataRowReader::TryReadEnum(CellRow::Make("row 8", "Kind", ""), kestrum::test::Text("Kind"), value, true, false);
    ASSERT_EQ(ImportLogTexts().size(), 1u);
    // With no cell text, the part before the column follows directly on the part after the row
    // name.
    const std::string expected = std::string(DataRowReader::kRowStart) + "row 8" + DataRowReader::kAfterRow +
                                 DataRowReader::kBeforeColumn + "Kind";
    EXPECT_THAT(ImportLogTexts()[0], HasSubstr(expected)) << "the cell part is empty";
}

TEST_F(DataRowReaderTest, ReadEnumGivesMemberZeroForAnEmptyOrUnknownCell)
{
    struct EnumCase
    {
        const char* cell;
        bool quiet;
        Fruit read;
        // An unknown text gives one report here, where TryReadEnum gives two.
        int reports;
    };
    const EnumCase cases[] = {
        {"", false, Fruit::Apple, 0},
        {"Durian", false, Fruit::Apple, 1},
        {"Durian", true, Fruit::Apple, 0},
        {"Cherry", false, Fruit::Cherry, 0},
    };
    // ReadEnum returns the value itself and has no success flag, so a caller cannot tell an empty
    // or unknown cell from one that really says Apple; for an unknown text the report is the only
    // sign, and quiet removes that too.
    for (const EnumCase& c : cases)
    {
        SCOPED_TRACE(c.cell);
        DataRowReader::ResetImportLog();
        EXPECT_EQ(
            DataRowReader::ReadEnum<Fruit>(CellRow::Make("row", "Kind", c.cell), kestrum::test::Text("Kind"), c.quiet),
            c.read);
        EXPECT_EQ(DataRowReader::get_ErrorCount(), c.reports);
    }
    // A null row raises and does not count as an empty cell.
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [] { DataRowReader::ReadEnum<Fruit>(nullptr, corvane::String::New("Kind"), false); }),
              "NullReferenceException");
}

TEST_F(DataRowReaderTest, ReadAssetLoadsTheNamedAssetOrReportsIt)
{
    // From here on the loader double answers a request for Hero in Prefabs; TearDown destroys the
    // object.
    data_row_fixture::g_KnownAsset.Reset(KestrumEngine::GameObject::New(kestrum::test::Text("Hero")));
    EXPECT_EQ(DataRowReader::ReadAsset<KestrumEngine::GameObject>(CellRow::Make("r1", "Prefab", "Hero"),
                                                                  kestrum::test::Text("Prefab"),
                                                                  kestrum::test::Text("Prefabs"), false),
              data_row_fixture::g_KnownAsset.Get());
    EXPECT_EQ(DataRowReader::get_ErrorCount(), 0);

    // The last argument allows an empty cell. The same read with false, for r3 below, gives null
    // as well but logs a report.
    EXPECT_EQ(DataRowReader::ReadAsset<KestrumEngine::GameObject>(CellRow::Make("r2", "Prefab", ""),
                                                                  kestrum::test::Text("Prefab"),
                                                                  kestrum::test::Text("Prefabs"), true),
              nullptr);
    EXPECT_EQ(DataRowReader::get_ErrorCount(), 0) << "an optional empty cell is silent";
    // The one load is that of r1: the reader answers for an empty cell without asking the loader.
    EXPECT_EQ(data_row_fixture::g_Loads.size(), 1u) << "an empty cell loads nothing";

    EXPECT_EQ(DataRowReader::ReadAsset<KestrumEngine::GameObject>(CellRow::Make("r3", "Prefab", ""),
                                                                  kestrum::test::Text("Prefab"),
                                                                  kestrum::test::Text("Prefabs"), false),
              nullptr);
    ASSERT_EQ(ImportLogTexts().size(), 1u);
    EXPECT_THAT(ImportLogTexts()[0], HasSubstr("r3"));
    EXPECT_THAT(ImportLogTexts()[0], HasSubstr("GameObject"));

    // Clears the report about r3, so that the single entry expected below is the one about r4.
    DataRowReader::ResetImportLog();
    EXPECT_EQ(DataRowReader::ReadAsset<KestrumEngine::GameObject>(CellRow::Make("r4", "Prefab", "Villain"),
                                                                  kestrum::test::Text("Prefab"),
                                                                  kestrum::test::Text("Prefabs"), false),
              nullptr);
    ASSERT_EQ(ImportLogTexts().size(), 1u);
    const std::string report = ImportLogTexts()[0];
    // The second search starts one character after the first hit, as it would otherwise find the
    // same occurrence again.
    const size_t first = report.find("Villain");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(report.find("Villain", first + 1), std::string::npos) << "the cell text appears twice";
    EXPECT_THAT(report, HasSubstr("Prefabs"));
    // A name that is not empty does reach the loader, with the folder passed in, and the report
    // follows from its null answer.
    EXPECT_EQ(data_row_fixture::g_Loads.back(), "Prefabs/Villain");
}
}
