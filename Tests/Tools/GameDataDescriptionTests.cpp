// The readable description of the game data: the sample is read whole into the root asset and
// its members, and descriptions that would leave a reader without its table or row are refused.

#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tools/kestrum-datagen/GameDataDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace
{
class GameDataDescriptionTest : public kestrum::test::GameDataTest
{
protected:
    static std::string SampleText()
    {
        std::ifstream file(KESTRUM_SAMPLE_GAME_DATA, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // A table of count rows that leave every field at its default.
    static std::string Rows(int count)
    {
        std::string rows = "{\"rows\": [";
        for (int i = 0; i < count; ++i)
            rows += i == 0 ? "{}" : ", {}";
        return rows + "]}";
    }
    // Every member, with just the rows read by fixed number unless the member is given.
    static std::string Description(const std::map<std::string, std::string>& given)
    {
        std::map<std::string, std::string> members = {
            {"heroTable", Rows(21)},
            {"rowTable", Rows(1)},
            {"tuningTable", Rows(64)},
            {"stageRangeTable", Rows(7)},
        };
        for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
        {
            if (!field.IsStatic() && field.declaringClass == &corvane::ClassOf<GameData>())
                members.emplace(field.name, "{}");
        }
        for (const auto& [name, text] : given)
            members[name] = text;
        std::string text = "{";
        for (const auto& [name, member] : members)
        {
            if (member.empty())
                continue;
            text += (text.size() > 1 ? ", \"" : "\"") + name + "\": " + member;
        }
        return text + "}";
    }
    // Reads into a new root whose members are plain new objects; the error when refused.
    std::string Read(const std::string& text)
    {
        m_Root = New<GameData>();
        std::string error;
        const bool read = ReadGameDataDescription(
            text, *m_Root, [](const corvane::Class& klass) { return corvane::NewObject(klass); }, error);
        EXPECT_EQ(read, error.empty());
        return error;
    }

    GameData* m_Root = nullptr;
};

TEST_F(GameDataDescriptionTest, TheSampleFillsEveryMemberWithTheRowsReadByFixedNumber)
{
    ASSERT_EQ(Read(SampleText()), "");
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        if (!field.IsStatic() && field.declaringClass == &corvane::ClassOf<GameData>())
        {
            EXPECT_NE(*reinterpret_cast<corvane::Object**>(reinterpret_cast<char*>(m_Root) + field.offset), nullptr)
                << field.name;
        }
    }
    HeroRow* tapUpgrade = m_Root->heroTable->GetByIndex(HeroTable::kTapUpgradeRow);
    ASSERT_NE(tapUpgrade, nullptr);
    EXPECT_EQ(tapUpgrade->nameKey->ToUtf8(), "tap_upgrade_name");
    EXPECT_EQ(tapUpgrade->bonuses->GetLength(), 4u);
    EXPECT_EQ(m_Root->heroTable->GetById(Text("Lyra")), m_Root->heroTable->GetByIndex(11));
    EXPECT_FLOAT_EQ(m_Root->tuningTable->criticalHitMultiplier, 10.0f);
    EXPECT_DOUBLE_EQ(m_Root->tuningTable->GetValueAt(36), 1.074);
    EXPECT_EQ(m_Root->tuningTable->GetListAt(4)->GetLength(), 6u);
    for (int32_t index : {3, 4, 6})
        EXPECT_EQ(m_Root->stageRangeTable->GetByIndex(index)->index, index);
    // Ids given by name take the enumeration's value.
    EXPECT_EQ(m_Root->bonusItemTable->GetByIndex(3)->id, BonusItemId::LuckyCharm);
    // One item definition per item id, in the ids' order.
    ASSERT_EQ(m_Root->itemDefinitionTable->definitions->GetLength(), 3u);
    ItemDefinition* quickHands = m_Root->itemDefinitionTable->GetByName(Text("QuickHands"));
    ASSERT_NE(quickHands, nullptr);
    EXPECT_EQ(quickHands->category, 4);
    EXPECT_EQ(quickHands->maxLevel, 3);
    EXPECT_EQ(quickHands->nameKey->ToUtf8(), "item_quick_hands_name");
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(GameDataDescriptionTest, DescriptionsThatLeaveAReaderWithoutItsDataAreRefusedWithTheReason)
{
    ASSERT_EQ(Read(Description({})), "");
    // An empty text leaves a member out.
    const struct
    {
        const char* what;
        std::map<std::string, std::string> members;
        const char* error;
    } cases[] = {
        {"a member left out", {{"goalTable", ""}}, "game data: has no goalTable"},
        {"tuning row 63 missing",
         {{"tuningTable", Rows(63)}},
         "tuningTable: has no row 63, which the game reads by its number"},
        {"hero row 20 missing",
         {{"heroTable", Rows(20)}},
         "heroTable: has no row 20, which the game reads by its number"},
        {"stage range 6 missing",
         {{"stageRangeTable", Rows(6)}},
         "stageRangeTable: has no row 6, which the game reads by its number"},
        {"stat bonus 0 missing", {{"rowTable", "{}"}}, "rowTable: has no row 0, which the game reads by its number"},
        {"an unknown member", {{"shopTable", "{}"}}, "game data: unknown member \"shopTable\""},
        {"an unknown field",
         {{"dropTable", "{\"rows\": [{\"colour\": 3}]}"}},
         "dropTable.rows[0]: DropTableRow has no field \"colour\""},
        {"a text for a number",
         {{"encounterTable", "{\"chance\": \"often\"}"}},
         "encounterTable.chance: must be a number"},
        {"an integer too large",
         {{"randomPickTable", "{\"rows\": [{}, {\"displayFlags\": 40000}]}"}},
         "randomPickTable.rows[1].displayFlags: must be an integer that fits its field"},
        {"a fraction for an integer",
         {{"goalTable", "{\"rows\": [{\"order\": 1.5}]}"}},
         "goalTable.rows[0].order: must be an integer that fits its field"},
        {"an unknown id name",
         {{"goalTable", "{\"rows\": [{\"id\": \"TapThousand\"}]}"}},
         "goalTable.rows[0].id: \"TapThousand\" names no GoalId"},
        {"rows that are no list", {{"rowTable", "{\"rows\": {}}"}}, "rowTable.rows: must be a list"},
        {"a reference to another asset",
         {{"stageTable", "{\"rows\": [{\"unlocksHero\": 1}]}"}},
         "stageTable.rows[0].unlocksHero: a field of type HeroDefinition cannot be described"},
    };
    for (const auto& refused : cases)
    {
        SCOPED_TRACE(refused.what);
        EXPECT_EQ(Read(Description(refused.members)), refused.error);
    }
    EXPECT_EQ(Read("{\"heroTable\": "), "JSON error at offset 14: Invalid value.");
    EXPECT_EQ(Read("[]"), "game data: must be an object");
}
}
