// The game data as the data builder packs it and the player loads it: the sample's description
// goes into the resources, and the game's accessor finds it there with every member.

#include "Game/Creatures/Heroes/HeroTable.h"
#include "Game/GameData/GameData.h"
#include "Game/Scenes/Progress/RowTable.h"
#include "Game/Scenes/Progress/StageRangeTable.h"
#include "Game/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
using kestrum::test::BuildSampleData;
using kestrum::test::ProgramRun;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The player's start-up without graphics on the folder, and its shutdown.
class LoadedDataFolder
{
public:
    explicit LoadedDataFolder(const std::string& dataFolder)
    {
        RuntimeInitialize();
        const char* const noArguments[] = {""};
        // The application folder is the one the data folder lies in, as the player has it.
        const std::string appFolder = GetParentFolder(dataFolder);
        m_Started = InitializeScriptingRuntime(dataFolder.c_str(), dataFolder.c_str(), 1, noArguments) &&
                    PlayerInitEngineNoGraphics(dataFolder.c_str(), appFolder.c_str());
        // The managers of the second phase (the resources among them) load with graphics, which
        // the null device serves.
        SetGfxDevice(&m_Device);
        m_Started = m_Started && PlayerInitEngineGraphics();
    }
    ~LoadedDataFolder()
    {
        GameData::instance = nullptr;
        CleanupEngine();
        SetGfxDevice(nullptr);
        CleanupScriptingRuntime();
        CleanupPersistentManager();
        DestroyAsyncReadManager();
        RuntimeCleanup();
    }
    bool Started() const { return m_Started; }

private:
    NullGfxDevice m_Device;
    bool m_Started = false;
};

// What the loaded sample data fails to hold, one line each; empty when it holds everything.
std::string CheckLoadedSampleGameData(const std::string& dataFolder)
{
    std::ostringstream failures;
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    GameData* data = GameData::get_Instance();
    if (data == nullptr)
        return "no game data under its resource path";
    if (GameData::get_Instance() != data)
        failures << "a second call loaded another asset\n";
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        if (field.IsStatic() || field.declaringClass != &corvane::ClassOf<GameData>())
            continue;
        auto* member = *reinterpret_cast<KestrumEngine::Object**>(reinterpret_cast<char*>(data) + field.offset);
        if (KestrumEngine::Object::op_Equality(member, nullptr))
            failures << "no " << field.name << "\n";
    }
    if (!failures.str().empty())
        return failures.str();
    HeroRow* tapUpgrade = data->heroTable->GetByIndex(HeroTable::kTapUpgradeRow);
    if (tapUpgrade == nullptr || tapUpgrade->nameKey->ToUtf8() != "tap_upgrade_name" ||
        tapUpgrade->bonuses->GetLength() != 4)
        failures << "hero row 20 is not the tap upgrade\n";
    HeroRow* brenna = data->heroTable->GetByIndex(1);
    if (brenna == nullptr || brenna->kind != 1 || brenna->damagePerLevel != 1.9)
        failures << "hero row 1 lost its kind or damage per level\n";
    if (data->rowTable->GetRow(0) == nullptr || !data->rowTable->GetRow(0)->hasModifier)
        failures << "stat bonus row 0 is not the keyed bonus\n";
    if (data->tuningTable->GetValueAt(36) != 1.074 || data->tuningTable->GetListAt(63)->GetLength() != 4 ||
        data->tuningTable->criticalHitMultiplier != 10.0f)
        failures << "the tuning values differ from the sample's\n";
    for (int32_t index : {3, 4, 6})
    {
        if (data->stageRangeTable->GetByIndex(index)->firstStage != 1 + 10 * index)
            failures << "stage range " << index << " differs from the sample's\n";
    }
    // The built-in resources load from where the player looks for them.
    const int32_t fontID =
        GetBuiltinResourceManager().GetResourceInstanceID(TextRenderingPrivate::Font::kClassID, "Arial.ttf");
    const Object* font = InstanceIDToObject(fontID);
    if (font == nullptr || font->GetDynamicClassID() != TextRenderingPrivate::Font::kClassID)
        failures << "the built-in font does not load\n";
    return failures.str();
}

// The engine starts and stops in a child process: its per-thread temporary blocks stay there.
TEST(GameDataResourcesDeathTest, TheSamplesGameDataLoadsFromTheBuiltResourcesWithEveryMemberAndFixedRow)
{
    TemporaryFolder folder;
    const std::string dataFolder = BuildSampleData(folder);
    EXPECT_EXIT(
        {
            const std::string failures = CheckLoadedSampleGameData(dataFolder);
            std::fprintf(stderr, "%s", failures.empty() ? "the game data holds the sample\n" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the game data holds the sample");
}

TEST(GameDataResourcesTest, TheBuilderRefusesAGameDataDescriptionWithoutATuningRowReadByNumber)
{
    // The sample's game data without the last tuning row (row 63), one row per line.
    std::string gameData = ReadText(KESTRUM_SAMPLE_GAME_DATA);
    const size_t rowsEnd = gameData.find("\n    ]", gameData.find("\"tuningTable\""));
    ASSERT_NE(rowsEnd, std::string::npos);
    const size_t lastRow = gameData.rfind('\n', rowsEnd - 1);
    gameData.erase(lastRow - 1, rowsEnd - lastRow + 1);

    TemporaryFolder folder;
    const std::string scene = R"({"scenes": ["a"], "objects": [], "gameData": "data.json"})";
    std::ofstream(folder.Path() + "/scene.json") << scene;
    std::ofstream(folder.Path() + "/data.json") << gameData;
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + folder.Path() + "/scene.json' '" +
                                      kestrum::test::DataFolderOf(folder) + "'");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_NE(run.output.find("the game data: tuningTable: has no row 63, which the game reads by its number"),
              std::string::npos)
        << run.output;
}
}
