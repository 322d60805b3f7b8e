// The game data and the game configuration as the data builder packs them and the player loads
// them: the sample's descriptions go into the resources, and the game's accessors find them there
// with every member.

#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Model/Configuration/ClientBuild.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/TextRendering/Font.h"
#include "ScriptAPI/Resources/Resources.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
using kestrum::test::BuildSampleData;
using kestrum::test::LoadedDataFolder;
using kestrum::test::ProgramRun;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;

// Two death tests build the sample data folder, load it in a child process and compare what the
// accessors return with values written into the check functions; two plain tests alter a sample
// description in memory, run the builder on it and expect exit status 1 with a message naming the
// faulty place. The check functions gather failures as text instead of asserting, because they run
// in the child, which passes its result to the parent through stderr and its exit status. A check
// returns early where its later lines would dereference what is absent.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What the loaded sample data fails to hold, one line each; empty when it holds everything.
std::string CheckLoadedSampleGameData(const std::string& dataFolder)
{
    std::ostringstream failures;
    // Declared before the asset pointers so that the loaded folder outlives their use; the
    // function hands back text, not pointers into the assets.
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    GameData* data = GameData::get_Instance();
    if (data == nullptr)
        return "no game data under its resource path";
    if (GameData::get_Instance() != data)
        failures << "a second call loaded another asset\n";
    // Walking the reflected fields covers a newly added member without a change here. Static and
    // inherited fields are skipped, since only the members GameData itself declares hold its
    // tables.
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        if (field.IsStatic() || field.declaringClass != &corvane::ClassOf<GameData>())
            continue;
        // The offset counts bytes from the start of the object, and the slot is read as an object
        // pointer. This holds only while each instance field GameData declares is an object
        // reference; a plain number among them would be misread as an address.
        auto* member = *reinterpret_cast<KestrumEngine::Object**>(reinterpret_cast<char*>(data) + field.offset);
        if (KestrumEngine::Object::op_Equality(member, nullptr))
            failures << "no " << field.name << "\n";
    }
    // The row checks below dereference the tables without testing them, so a missing member has to
    // end the function here.
    if (!failures.str().empty())
        return failures.str();
    HeroRow* tapUpgrade = data->heroTable->GetByIndex(HeroTable::kTapUpgradeRow);
    if (tapUpgrade == nullptr || tapUpgrade->nameKey->ToUtf8() != "tap_upgrade_name" ||
        tapUpgrade->bonuses->GetLength() != 5)
        failures << "hero row 20 is not the tap upgrade\n";
    HeroRow* brenna = data->heroTable->GetByIndex(1);
    // The comparison is exact on purpose: 1.9 rounded to a float on its way through the resources
    // would no longer equal the double 1.9.
    if (brenna == nullptr || brenna->kind != 1 || brenna->damagePerLevel != 1.9)
        failures << "hero row 1 lost its kind or damage per level\n";
    if (data->rowTable->GetRow(0) == nullptr || !data->rowTable->GetRow(0)->hasModifier)
        failures << "stat bonus row 0 is not the keyed bonus\n";
    if (data->tuningTable->GetValueAt(36) != 1.074 || data->tuningTable->GetListAt(63)->GetLength() != 4 ||
        data->tuningTable->criticalHitMultiplier != 10.0f)
        failures << "the tuning values differ from the sample's\n";
    for (int32_t index : {3, 4, 6})
    {
        // Ranges are ten stages apart and start at stage 1, so rows 3, 4 and 6 must begin at
        // stages 31, 41 and 61.
        if (data->stageRangeTable->GetByIndex(index)->firstStage != 1 + 10 * index)
            failures << "stage range " << index << " differs from the sample's\n";
    }
    // The built-in resources load from where the player looks for them.
    const int32_t fontID =
        GetBuiltinResourceManager().GetResourceInstanceID(TextRenderingPrivate::Font::kClassID, "Arial.ttf");
    // An instance ID alone does not show that the resource loads, so the object is fetched through
    // it and its class compared as well.
    const Object* font = InstanceIDToObject(fontID);
    if (font == nullptr || font->GetDynamicClassID() != TextRenderingPrivate::Font::kClassID)
        failures << "the built-in font does not load\n";
    return failures.str();
}

std::string Utf8(corvane::String* text)
{
    // A missing string becomes a visible placeholder, so a comparison with it reports a mismatch
    // instead of dereferencing null.
    return text != nullptr ? text->ToUtf8() : std::string("(none)");
}

// What the loaded sample configuration fails to hold, one line each; empty when it holds all.
std::string CheckSampleGameConfig(GameConfig* config)
{
    std::ostringstream failures;
    HeroCatalog* catalog = config->heroCatalog;
    // A missing catalogue yields a null list, which lets the next condition handle both cases.
    // That condition also looks for empty slots, because entries 0, 1 and 19 are dereferenced
    // afterwards.
    corvane::Array<HeroDefinition*>* definitions = catalog != nullptr ? catalog->definitions : nullptr;
    if (definitions == nullptr || definitions->get_Length() != 20 ||
        std::find(definitions->begin(), definitions->end(), nullptr) != definitions->end())
        return "the hero catalogue does not list the sample's 20 heroes\n";
    HeroDefinition* brenna = (*definitions)[1];
    if (Utf8((*definitions)[0]->id) != "Aldric" || Utf8((*definitions)[19]->id) != "Tobin" ||
        Utf8(brenna->id) != "Brenna")
        failures << "the catalogue order differs from the sample's\n";
    if (brenna->stages == nullptr || brenna->stages->get_Length() != 3 ||
        Utf8(brenna->GetStage(2)->prefabPath) != "Heroes/Brenna/Tier2")
        failures << "Brenna's stages differ from the sample's\n";
    // Ties the two assets together: the catalogue's own accessor must reach this configuration's
    // catalogue, and the hero's row must come from the game data in the same folder. The row is
    // tested for null before its kind is read.
    if (HeroCatalog::get_Instance() != catalog || HeroCatalog::FindById(corvane::String::New("Brenna")) != brenna ||
        brenna->get_TableRow() == nullptr || brenna->get_TableRow()->kind != 1)
        failures << "the catalogue's Brenna is not the game data's hero row 1\n";
    if (config->gameplaySettings == nullptr || config->gameplaySettings->bossTime != 30)
        failures << "the gameplay settings differ from the sample's\n";
    if (config->coinTypes == nullptr || config->coinTypes->types->get_Length() != 5 ||
        Utf8(config->coinTypes->ForExponent(6)->nameKey) != "coin_gold")
        failures << "the coin types differ from the sample's\n";
    if (config->overrideVersion || Utf8(config->GetClientVersion()->ToString()) != ClientBuild::kVersion)
        failures << "the sample overrides the client version\n";
    return failures.str();
}

// The configuration found through its accessor is a copy of the packaged one, and a reload after
// the copy is destroyed gives the packaged values back.
std::string CheckLoadedSampleGameConfig(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    GameConfig* config = GameConfig::get_Instance();
    if (config == nullptr)
        return "no game configuration under its resource path";
    std::string failures = CheckSampleGameConfig(config);
    // Loads the asset by its path, bypassing the accessor, to have the original to compare with
    // the accessor's copy. Differing sub-asset pointers show that the copy is deep.
    auto* packaged = KestrumEngine::Resources::Load<GameConfig>(corvane::String::New(GameConfig::kResourcePath));
    if (GameConfig::get_Instance() != config || packaged == nullptr || packaged == config ||
        packaged->heroCatalog == config->heroCatalog || packaged->gameplaySettings == config->gameplaySettings)
        failures += "the accessor does not keep one copy with copied sub-assets\n";
    // Marks the copy with a value the sample does not use. If the settings were shared with the
    // packaged asset, 99 would survive the reload and the comparison with 30 below would fail.
    config->gameplaySettings->bossTime = 99;
    // From here on config is only compared as an address and must not be dereferenced.
    KestrumEngine::Object::DestroyImmediate(config);
    GameConfig* reloaded = GameConfig::get_Instance();
    if (reloaded == nullptr || reloaded == config || reloaded->gameplaySettings->bossTime != 30)
        failures += "a reload does not restore the packaged values\n";
    return failures;
}

// Runs the check on the sample data folder in a child process, where the engine starts and stops
// (its per-thread temporary blocks stay there), and expects it to report no failure.
void ExpectTheSampleHolds(std::string (*check)(const std::string& dataFolder), const char* holds)
{
    TemporaryFolder folder;
    const std::string dataFolder = BuildSampleData(folder);
    // The child prints either the success text or the failures, and std::_Exit ends it without
    // running destructors or exit handlers. Passing takes both status 0 and the success text on
    // stderr. GoogleTest matches that text as a regular expression, so it should stay free of
    // special characters.
    EXPECT_EXIT(
        {
            const std::string failures = check(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? holds : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), holds);
}

// The data builder's run on a scene that names one description file, given its text.
ProgramRun BuildWithDescription(const char* sceneKey, const std::string& text)
{
    // The folder must last until RunCommand has returned, as the builder reads its input from
    // there and writes its output there.
    TemporaryFolder folder;
    // The sample's rows name the game's sprites, which its shared art describes.
    std::ofstream(folder.Path() + "/scene.json")
        << R"({"scenes": ["a"], "objects": [], "assetFiles": [")" << kestrum::test::SamplesSeenFrom(folder.Path())
        << R"(/Art/GameArt.json"], ")" << sceneKey << R"(": "description.json"})";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the builder starts.
    std::ofstream(folder.Path() + "/description.json") << text;
    return RunCommand(kestrum::test::DataGenReachingSamples(folder.Path()) + " '" + folder.Path() + "/scene.json' '" +
                      kestrum::test::DataFolderOf(folder) + "'");
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others, which is why these two
// tests have a suite of their own.
TEST(GameDataResourcesDeathTest, TheSamplesGameDataLoadsFromTheBuiltResourcesWithEveryMemberAndFixedRow)
{
    ExpectTheSampleHolds(CheckLoadedSampleGameData, "the game data holds the sample");
}

TEST(GameDataResourcesDeathTest, TheSamplesGameConfigurationLoadsThroughItsAccessorAsACopyOfThePackagedOne)
{
    ExpectTheSampleHolds(CheckLoadedSampleGameConfig, "the configuration holds the sample");
}

TEST(GameDataResourcesTest, TheBuilderRefusesAConfigurationWhoseHeroIsNotInTheHeroTable)
{
    std::string config = ReadText(KESTRUM_SAMPLE_GAME_CONFIG);
    const std::string brenna = "\"id\": \"Brenna\"";
    const size_t at = config.find(brenna);
    // Stops the test if the sample no longer spells the id this way; replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    config.replace(at, brenna.size(), "\"id\": \"Brennan\"");

    const ProgramRun run = BuildWithDescription("gameConfig", config);
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    // Brenna is the second hero of the sample, and the path counts from 0, hence definitions[1].
    EXPECT_NE(run.output.find("the game configuration: heroCatalog.definitions[1]: its id names no hero of the hero "
                              "table"),
              std::string::npos)
        << run.output;
}

TEST(GameDataResourcesTest, TheBuilderRefusesAGameDataDescriptionWithoutATuningRowReadByNumber)
{
    // The sample's game data without the last tuning row (row 63), one row per line.
    std::string gameData = ReadText(KESTRUM_SAMPLE_GAME_DATA);
    // Finds the line that closes the table's list, recognised by its indentation of four spaces,
    // so the search depends on the sample's layout. If the table's name is absent, the inner
    // search gives npos and the outer one does too, so one assertion covers both.
    const size_t rowsEnd = gameData.find("\n    ]", gameData.find("\"tuningTable\""));
    ASSERT_NE(rowsEnd, std::string::npos);
    // Starts one character earlier, as a search from rowsEnd itself would find that same line
    // break again.
    const size_t lastRow = gameData.rfind('\n', rowsEnd - 1);
    // Removes the last row together with the comma before it, keeping the JSON valid. In
    // "{A},\n{B}\n    ]" the line breaks are at 4 and 8, so five characters go from position 3,
    // leaving "{A}\n    ]".
    gameData.erase(lastRow - 1, rowsEnd - lastRow + 1);

    const ProgramRun run = BuildWithDescription("gameData", gameData);
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_NE(run.output.find("the game data: tuningTable: has no row 63, which the game reads by its number"),
              std::string::npos)
        << run.output;
}
}
