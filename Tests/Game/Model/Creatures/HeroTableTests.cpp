/*
 * Checks how HeroTable turns an id text into one of its rows. A text that names no hero gives null
 * and one logged warning, whereas a text that does name one but lies past the rows raises an index
 * exception and logs nothing. The table is given three rows, so indices 0 to 2 are the valid ones.
 */
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::ScriptExceptionRaisedBy;

class HeroTableTest : public kestrum::test::GameDataTest
{
};

TEST_F(HeroTableTest, GetByIdTakesTheRowOfTheNamedHeroAndWarnsForTextsThatNameNone)
{
    auto* table = New<HeroTable>();
    table->rows = NewRows<HeroRow>(3);
    // Surrounding spaces are ignored and a number is taken as the index itself, but letter case
    // counts: "Corwin" is row 2, "corwin" is no hero. Null warns just like the empty text.
    const struct
    {
        const char* id;
        int32_t row;
        const char* warning;
    } cases[] = {
        {"Aldric", 0, nullptr},           {"Corwin", 2, nullptr},
        {" Brenna ", 1, nullptr},         {"1", 1, nullptr},
        {"corwin", -1, "No hero corwin"}, {"", -1, "No hero "},
        {"Nobody", -1, "No hero Nobody"}, {nullptr, -1, "No hero "},
    };
    for (const auto& lookup : cases)
    {
        SCOPED_TRACE(lookup.id != nullptr ? lookup.id : "(null)");
        kestrum::test::LogEntryRecorder log;
        HeroRow* found = table->GetById(lookup.id != nullptr ? Text(lookup.id) : nullptr);
        EXPECT_EQ(found, lookup.row >= 0 ? (*table->rows)[static_cast<size_t>(lookup.row)] : nullptr);
        const auto logged = log.Entries();
        ASSERT_EQ(logged.size(), lookup.warning != nullptr ? 1u : 0u);
        if (lookup.warning != nullptr)
        {
            EXPECT_EQ(logged[0].message, std::string(lookup.warning) + GameDataLookup::kIndexWarningClosing);
        }
    }
}

TEST_F(HeroTableTest, GetByIdOfAHeroPastTheRowsRaisesTheIndexException)
{
    auto* table = New<HeroTable>();
    table->rows = NewRows<HeroRow>(3);
    // "-1" is read as a number, so it fails as an index and is not mistaken for an unknown name.
    for (const char* id : {"TapUpgrade", "25", "-1"})
        EXPECT_EQ(ScriptExceptionRaisedBy([&] { table->GetById(Text(id)); }), "IndexOutOfRangeException") << id;
    EXPECT_TRUE(LoggedLines().empty());
}
}
