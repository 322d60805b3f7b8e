// The lookups by name of the effect and drop-entry tables, the currency-name parse of a drop entry
// and the effect row's kind and colour questions.

#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class NameLookupTest : public kestrum::test::GameDataTest
{
protected:
    // Fills the rows by count; a name reaches its row through the value of the enumeration member
    // it spells, so a table of 3 rows answers members of value 0 to 2.
    template<class Table, class Row>
    static Table* NewNamedTable(int32_t rowCount)
    {
        Table* table = New<Table>();
        table->rows = NewRows<Row>(rowCount);
        return table;
    }
};

// Builds the full warning expected for a name that finds no row, with the name shown exactly as it
// was passed.
std::string NameLookupWarning(const char* before, const char* name)
{
    return std::string(before) + name + GameDataLookup::kIndexWarningClosing;
}

TEST_F(NameLookupTest, ANameIsTakenOnlyWhenItSpellsOneMemberExactly)
{
    // Three rows each: the member of value 3 names no row.
    auto* bonuses = NewNamedTable<RowTable, StatBonusRow>(3);
    auto* entries = NewNamedTable<DropEntryTable, DropEntry>(3);
    struct Case
    {
        const char* table;
        std::function<corvane::Object*(corvane::String*)> get;
        const char* tableText;
        const char* member;
        // The row at the member's value: HeroDamage has the value 2 and so takes rows[2], Gems has
        // 1 and takes rows[1].
        corvane::Object* memberRow;
        // The same letters in another case, which must not match.
        const char* caseVariant;
        // A real member name whose value lies past the three rows: the name parses, but the row
        // lookup then fails.
        const char* pastRows;
        // How that member appears in the warning, kept apart from the text passed in.
        const char* pastRowsName;
    };
    const Case cases[] = {
        {"RowTable", [&](corvane::String* n) { return bonuses->GetByName(n); }, "No stat bonus ", "HeroDamage",
         (*bonuses->rows)[2], "herodamage", "CriticalChance", "CriticalChance"},
        {"DropEntryTable", [&](corvane::String* n) { return entries->GetByName(n); }, "No drop entry ", "Gems",
         (*entries->rows)[1], "GEMS", "NestedRare", "NestedRare"},
    };
    for (const Case& lookup : cases)
    {
        SCOPED_TRACE(lookup.table);
        kestrum::test::LogEntryRecorder log;
        EXPECT_EQ(lookup.get(corvane::String::New(lookup.member)), lookup.memberRow);
        EXPECT_EQ(lookup.get(corvane::String::New(lookup.caseVariant)), nullptr);
        // Row 1 exists, but a number given as text is not a member name and must not be taken as
        // an index.
        EXPECT_EQ(lookup.get(corvane::String::New("1")), nullptr);
        EXPECT_EQ(lookup.get(corvane::String::New(lookup.pastRows)), nullptr);
        // A null name gives null and a warning with nothing in the name's place; it does not
        // raise.
        EXPECT_EQ(lookup.get(nullptr), nullptr);
        std::vector<std::string> messages;
        for (const auto& entry : log.Entries())
            messages.push_back(entry.message);
        // Four messages for five lookups, in call order: the exact name logs nothing.
        EXPECT_EQ(messages, (std::vector<std::string>{NameLookupWarning(lookup.tableText, lookup.caseVariant),
                                                      NameLookupWarning(lookup.tableText, "1"),
                                                      NameLookupWarning(lookup.tableText, lookup.pastRowsName),
                                                      NameLookupWarning(lookup.tableText, "")}));
    }
}

TEST_F(NameLookupTest, ADropEntryParsesCurrencyNamesAndGivesZeroAfterAWarningOtherwise)
{
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(DropEntry::ParseRowName(corvane::String::New("EffectSpark")), 102);
    EXPECT_TRUE(log.Entries().empty());
    // A name in the wrong case, an unknown one and an empty one each give 0 and log one warning,
    // hence three entries below.
    for (const char* name : {"effectspark", "Nothing", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(DropEntry::ParseRowName(corvane::String::New(name)), 0);
    }
    const auto logged = log.Entries();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].message,
              std::string(DropEntry::kUnknownNameBefore) + "effectspark" + DropEntry::kUnknownNameAfter);
}

TEST_F(NameLookupTest, AnEffectRowAnswersItsKindAndShowsItsColourOnlyWhenItHasOne)
{
    auto* row = New<StatBonusRow>();
    row->effectKind = 5;
    // The colour is set while hasColor is still false, so the white below proves that the flag
    // decides and not the stored value. These fractions are exact in a float, which makes
    // comparing with equality sound.
    row->color = KestrumEngine::Color{0.25f, 0.5f, 0.75f, 0.5f};
    EXPECT_TRUE(row->IsKind(5));
    EXPECT_FALSE(row->IsKind(4));
    EXPECT_TRUE(row->get_IsKind5());
    const KestrumEngine::Color white = row->GetColor();
    EXPECT_EQ(std::vector<float>({white.r, white.g, white.b, white.a}), std::vector<float>({1.0f, 1.0f, 1.0f, 1.0f}));
    row->hasColor = true;
    const KestrumEngine::Color own = row->GetColor();
    EXPECT_EQ(std::vector<float>({own.r, own.g, own.b, own.a}), std::vector<float>({0.25f, 0.5f, 0.75f, 0.5f}));
    // The kind question follows the field as it is now, so changing effectKind changes the answer
    // at once.
    row->effectKind = 2;
    EXPECT_FALSE(row->get_IsKind5());
}
}
