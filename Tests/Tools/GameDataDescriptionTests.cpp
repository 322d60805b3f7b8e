// The readable description of the game data: the sample is read whole into the root asset and
// its members, descriptions that would leave a reader without its table or row are refused, and
// so are rows whose art names no sprite of the description.

#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Resources/Resources.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Tools/SampleArt.h"
#include "Tools/kestrum-datagen/GameDataDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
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
    // Reads into a new root whose members are plain new objects; the error when refused. With
    // sprites, the description's objects are a sprite for each of those paths and a text asset
    // for "Texts/Credits".
    std::string Read(const std::string& text, const std::set<std::string>* sprites = nullptr)
    {
        m_Root = New<GameData>();
        std::string error;
        FindDescribedObject find;
        if (sprites != nullptr)
        {
            find = [this, sprites](const std::string& path) -> corvane::Object* {
                if (path == "Texts/Credits")
                    return corvane::NewObject(corvane::ClassOf<KestrumEngine::TextAsset>());
                if (sprites->count(path) == 0)
                    return nullptr;
                corvane::Object*& sprite = m_Sprites[path];
                if (sprite == nullptr)
                    sprite = corvane::NewObject(corvane::ClassOf<KestrumEngine::Sprite>());
                return sprite;
            };
        }
        const bool read = ReadGameDataDescription(
            text, *m_Root, [](const corvane::Class& klass) { return corvane::NewObject(klass); }, error, find);
        EXPECT_EQ(read, error.empty());
        return error;
    }
    GameData* m_Root = nullptr;
    // The sprite the finder handed for each path, one per path.
    std::map<std::string, corvane::Object*> m_Sprites;
};

TEST_F(GameDataDescriptionTest, TheSampleFillsEveryMemberWithTheRowsReadByFixedNumber)
{
    const std::set<std::string> sprites = kestrum::test::SampleArtSpritePaths();
    ASSERT_EQ(Read(SampleText(), &sprites), "");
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
    EXPECT_EQ(tapUpgrade->bonuses->GetLength(), 5u);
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
    EXPECT_EQ(quickHands->icon, m_Sprites.at("Sprites/Icons/QuickHands"));
    EXPECT_EQ((*m_Root->levelledEntryTable->definitions)[0]->icon, m_Sprites.at("Sprites/Icons/EmberSigil"));
    EXPECT_TRUE(LoggedLines().empty());
}

// The event screen shows a timed event's picture: every event of the sample has one, the drawing
// of its icon, and never a bare square.
TEST_F(GameDataDescriptionTest, EveryTimedEventOfTheSampleShowsThePictureOfItsIcon)
{
    const std::set<std::string> sprites = kestrum::test::SampleArtSpritePaths();
    ASSERT_EQ(Read(SampleText(), &sprites), "");
    ASSERT_NE(m_Root->timedEventTable->rows, nullptr);
    ASSERT_GT(m_Root->timedEventTable->rows->GetLength(), 0u);
    for (TimedEventRow* row : *m_Root->timedEventTable->rows)
    {
        SCOPED_TRACE(row->id);
        ASSERT_NE(row->icon, nullptr);
        const auto sprite = m_Sprites.find("Sprites/Icons/" + row->icon->ToUtf8());
        ASSERT_NE(sprite, m_Sprites.end());
        EXPECT_EQ(row->image, sprite->second);
    }
}

// A stage of a zone whose location names no scene of the game shows an empty battle that never
// brings an enemy, so the game stops there: every zone names, for each of its play modes, a
// location scene that the game's scene list holds.
TEST_F(GameDataDescriptionTest, EveryZoneOfTheSamplePlaysItsStagesInALocationSceneOfTheGame)
{
    const std::set<std::string> sprites = kestrum::test::SampleArtSpritePaths();
    ASSERT_EQ(Read(SampleText(), &sprites), "");
    std::ifstream file(std::string(KESTRUM_SAMPLES_DIR) + "/Game/Game.json", std::ios::binary);
    std::ostringstream game;
    game << file.rdbuf();
    ASSERT_FALSE(game.str().empty());
    ASSERT_NE(m_Root->zoneTable, nullptr);
    ASSERT_EQ(m_Root->zoneTable->zones->GetLength(), 7u);
    for (ZoneDefinition* zone : *m_Root->zoneTable->zones)
    {
        SCOPED_TRACE(zone->index);
        for (int32_t mode : {1, ZoneDefinition::kBossLocationMode, 3})
        {
            corvane::String* scene = zone->LocationSceneFor(mode);
            ASSERT_FALSE(corvane::String::IsNullOrEmpty(scene)) << "mode " << mode;
            EXPECT_NE(game.str().find("{\"name\": \"" + scene->ToUtf8() + "\", \"file\""), std::string::npos)
                << scene->ToUtf8();
        }
    }
}

// The HUD's stage bar aims at the next stage milestone, and past the last one at the last one: the
// milestones reach the last stage, so the bar never shows a target below the stage being played.
TEST_F(GameDataDescriptionTest, TheStageMilestonesOfTheSampleReachItsLastStage)
{
    const std::set<std::string> sprites = kestrum::test::SampleArtSpritePaths();
    ASSERT_EQ(Read(SampleText(), &sprites), "");
    ASSERT_NE(m_Root->stageTable, nullptr);
    const int32_t count = m_Root->stageTable->get_Count();
    ASSERT_GT(count, 20);
    for (int32_t stage = 1; stage <= count; ++stage)
        EXPECT_GE(m_Root->stageTable->NextMilestone(stage, false), stage) << "stage " << stage;
}

// The run ends one stage past the stage table; the map shows every zone, and one lying beyond the
// table would be named the player's zone at the end of a run without a stage to play in it.
TEST_F(GameDataDescriptionTest, TheStageTableOfTheSampleHoldsEveryStageOfItsZones)
{
    const std::set<std::string> sprites = kestrum::test::SampleArtSpritePaths();
    ASSERT_EQ(Read(SampleText(), &sprites), "");
    ASSERT_NE(m_Root->stageTable, nullptr);
    ASSERT_NE(m_Root->zoneTable, nullptr);
    EXPECT_EQ(m_Root->stageTable->get_Count(), m_Root->zoneTable->get_MaxStage());
}

// A fresh start gives up the run, not what the player paid for: the gems (the wallet's kind 0,
// the currency 100, sold in the shop's packs) and the mist charges (kind 4, the currency 104,
// sold in their own pack) keep their balances through it.
TEST_F(GameDataDescriptionTest, TheCurrenciesThePlayerBuysWithMoneyAreKeptThroughAFreshStart)
{
    const std::set<std::string> sprites = kestrum::test::SampleArtSpritePaths();
    ASSERT_EQ(Read(SampleText(), &sprites), "");
    ASSERT_NE(m_Root->currencyTable, nullptr);
    for (const CurrencyId id : {CurrencyId::EffectBurn, CurrencyId::EffectMist})
    {
        CurrencyRow* row = nullptr;
        for (CurrencyRow* candidate : *m_Root->currencyTable->rows)
            row = candidate->id == id ? candidate : row;
        ASSERT_NE(row, nullptr) << static_cast<int32_t>(id);
        EXPECT_TRUE(row->keptOnReset) << static_cast<int32_t>(id);
    }
}

TEST_F(GameDataDescriptionTest, EveryIconARowNamesMustBeASpriteOfTheDescription)
{
    const std::set<std::string> sprites = {"Sprites/Icons/icon_coins", "Sprites/Icons/EmberSigil"};
    const struct
    {
        const char* what;
        std::map<std::string, std::string> members;
        const char* error;
    } cases[] = {
        {"a key naming a sprite", {{"randomPickTable", R"({"rows": [{"icon": "icon_coins"}]})"}}, ""},
        {"an empty key, no icon", {{"timedEventTable", R"({"rows": [{"icon": ""}]})"}}, ""},
        {"a reference to a sprite",
         {{"levelledEntryTable", R"({"definitions": [{"icon": {"asset": "Sprites/Icons/EmberSigil"}}]})"}},
         ""},
        {"a key naming no sprite",
         {{"randomPickTable", R"({"rows": [{"icon": "icon_coins"}, {"icon": "icon_chest"}]})"}},
         "randomPickTable.rows[1].icon: the icon \"icon_chest\" names no sprite \"Sprites/Icons/icon_chest\" of the "
         "description"},
        {"a key in a later table naming no sprite",
         {{"timedEventTable", R"({"rows": [{"icon": "icon_frost"}]})"}},
         "timedEventTable.rows[0].icon: the icon \"icon_frost\" names no sprite \"Sprites/Icons/icon_frost\" of the "
         "description"},
        {"a reference to a missing sprite",
         {{"levelledEntryTable", R"({"definitions": [{"icon": {"asset": "Sprites/Icons/StormSigil"}}]})"}},
         "levelledEntryTable.definitions[0].icon: \"Sprites/Icons/StormSigil\" names no prefab or asset of the "
         "description"},
        {"a reference to an asset that is no sprite",
         {{"itemDefinitionTable", R"({"definitions": [{"icon": {"asset": "Texts/Credits"}}]})"}},
         "itemDefinitionTable.definitions[0].icon: \"Texts/Credits\" is no Sprite"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(Read(Description(entry.members), &sprites), entry.error);
    }
    // The sample names only sprites the game's shared art describes.
    const std::set<std::string> sample = kestrum::test::SampleArtSpritePaths();
    EXPECT_EQ(Read(SampleText(), &sample), "");
    std::set<std::string> withoutOne = sample;
    withoutOne.erase("Sprites/Icons/icon_token");
    EXPECT_EQ(Read(SampleText(), &withoutOne),
              "randomPickTable.rows[4].icon: the icon \"icon_token\" names no sprite \"Sprites/Icons/icon_token\" of "
              "the description");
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
