// The player program on data folders laid out by the data builder: a clean headless run, and the
// start-up failures with their exact lines and exit status.

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace kestrum::test;

namespace
{
struct ProgramRun
{
    int exitStatus = -1;
    std::string output;
};

// Runs the command line through the shell, standard error joined to standard output.
ProgramRun RunCommand(const std::string& commandLine)
{
    ProgramRun run;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, count);
    const int status = pclose(pipe);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string DataFolderOf(const TemporaryFolder& folder)
{
    return folder.Path() + "/Data";
}

// The sample data folder, laid out by the data builder.
std::string BuildSampleData(const TemporaryFolder& folder)
{
    const std::string data = DataFolderOf(folder);
    const ProgramRun run =
        RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLE_SCENE + "' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

ProgramRun RunPlayer(const std::string& dataFolder, const std::string& arguments)
{
    return RunCommand(std::string(KESTRUM_PLAYER_PROGRAM) + " -dataFolder '" + dataFolder + "' " + arguments);
}

// A managers file whose slots hold objects of the given classes, by slot; written through the
// engine's own transfers.
void WriteManagersFile(const std::string& path, const std::vector<std::pair<int, int32_t>>& slotClasses)
{
    EnsureObjectModelStarted();
    SerializedFileWriter writer;
    std::vector<Object*> made;
    for (const auto& [slot, classID] : slotClasses)
    {
        Object* manager = ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        ASSERT_NE(manager, nullptr) << classID;
        manager->Reset();
        made.push_back(manager);
        const int32_t type = writer.AddType(SerializedFileType::Of(*manager));
        writer.AddObject(SerializedFileObject::Of(*manager, slot + 1, type));
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    WriteFixtureFile(folder, path.substr(folder.size() + 1), writer.Write());
    for (Object* object : made)
        DeleteObjectImmediately(object);
}

TEST(KestrumPlayerTest, RunsTheSampleDataForThreeBatchFramesAndShutsDownCleanly)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    const ProgramRun run = RunPlayer(data, "-batchmode -frames 3");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("Initialize engine version: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("kestrum-player: 3 frames run, "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ERROR: LeakSanitizer"), std::string::npos) << run.output;
}

TEST(KestrumPlayerTest, TheBundlesInformationFileIsReadAtLaunchAndABrokenOneOnlyLogged)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    const std::string info = folder.Path() + "/Info.plist";
    std::ifstream written(info);
    std::ostringstream text;
    text << written.rdbuf();
    EXPECT_NE(text.str().find("<key>UISupportedInterfaceOrientations</key>"), std::string::npos) << text.str();
    const char* const kBrokenLine = "Cannot read the bundle information";

    // The file is found beside the data folder named on the command line, not beside the program.
    ProgramRun run =
        RunCommand(std::string(KESTRUM_PLAYER_PROGRAM) + " -dataFolder '" + data + "' -batchmode -frames 3");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find(kBrokenLine), std::string::npos) << run.output;

    std::ofstream(info, std::ios::trunc) << "<plist><dict><key>UIStatusBarHidden</key></dict></plist>";
    run = RunCommand(std::string(KESTRUM_PLAYER_PROGRAM) + " -dataFolder '" + data + "' -batchmode -frames 3");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find(kBrokenLine), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("kestrum-player: 3 frames run, "), std::string::npos) << run.output;
}

TEST(KestrumPlayerTest, EachBrokenDataFolderPrintsItsLineAndExitsWithStatusOne)
{
    const struct
    {
        const char* name;
        void (*breakFolder)(const std::string& data);
        const char* line;
    } rows[] = {
        {"no managers file", [](const std::string& data) { std::remove((data + "/enginemanagers").c_str()); },
         "No EngineManagers file was found, quitting player!\n   engine intialization failed\n"},
        {"quality settings slot holds a tag manager",
         [](const std::string& data) {
             // Player, input, build and graphics settings are right; slot 11 holds class 78.
             WriteManagersFile(data + "/enginemanagers", {{0, 129}, {1, 13}, {10, 141}, {6, 30}, {11, 78}});
         },
         "PlayerInitEngineNoGraphics settings: Failed to load QualitySettings (internal index #11).\r\nMost likely "
         "data file is corrupted, or built with mismatching\r\neditor and platform support versions.\n   engine "
         "intialization failed\n"},
        {"no preload data",
         [](const std::string& data) {
             const std::string folder = data;
             WriteFixtureFile(folder, "enginemanagers.assets", SerializedFileWriter().Write());
         },
         "PlayerInitEngineGraphics: PreloadData is missing. It should always be there.\n   gfx intialization "
         "failed\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        const std::string data = BuildSampleData(folder);
        row.breakFolder(data);
        const ProgramRun run = RunPlayer(data, "-batchmode -frames 3");
        EXPECT_EQ(run.exitStatus, 1) << run.output;
        EXPECT_NE(run.output.find(row.line), std::string::npos) << run.output;
    }
}

size_t FindInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines)
    {
        at = text.find(line, at);
        if (at == std::string::npos)
            return at;
        at += line.size();
    }
    return at;
}

TEST(KestrumPlayerTest, ALifeCycleScriptDrivesTheControllerAndTheFrames)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    // Two frames at start (the first not shown), one per two refreshes at the default 30 per second,
    // a last frame at resignation, none while inactive.
    const std::string script = "refresh 4\n# comment\nresign\nrefresh 6\nactivate\nrefresh 2\nterminate\n";
    WriteFixtureFile(folder.Path(), "events.txt", Bytes(script.begin(), script.end()));
    const ProgramRun run = RunPlayer(data, "-batchmode -events '" + folder.Path() + "/events.txt'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(FindInOrder(run.output, {"-> applicationDidFinishLaunching()\n", "-> applicationDidBecomeActive()\n",
                                       "-> applicationWillResignActive()\n", "-> applicationDidBecomeActive()\n",
                                       "-> applicationWillTerminate()\n", "kestrum-player: 6 frames run, "}),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("ERROR: LeakSanitizer"), std::string::npos) << run.output;

    const std::string bad = "refresh 2\nwobble\n";
    WriteFixtureFile(folder.Path(), "bad.txt", Bytes(bad.begin(), bad.end()));
    const ProgramRun refused = RunPlayer(data, "-batchmode -events '" + folder.Path() + "/bad.txt'");
    EXPECT_EQ(refused.exitStatus, 2) << refused.output;
    EXPECT_NE(refused.output.find("line 2: unknown event \"wobble\""), std::string::npos) << refused.output;
}

TEST(KestrumPlayerTest, AStopSignalEndsAnEndlessRunThroughTheApplicationsTermination)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    const ProgramRun run = RunCommand("( " + std::string(KESTRUM_PLAYER_PROGRAM) + " -dataFolder '" + data +
                                      "' -batchmode -frames 0 & pid=$!; sleep 3; kill -TERM $pid; wait $pid )");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(FindInOrder(run.output, {"-> applicationWillTerminate()\n", "kestrum-player: "}), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("ERROR: LeakSanitizer"), std::string::npos) << run.output;
}

TEST(KestrumPlayerTest, AnInteractiveRunOpensAWindowWhereADisplayExists)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    const ProgramRun run = RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                      std::string(KESTRUM_PLAYER_PROGRAM) + " -dataFolder '" + data + "' -frames 3");
    if (run.output.find("kestrum-player: no window (") != std::string::npos)
        GTEST_SKIP() << "SDL cannot open its off-screen video driver here: " << run.output;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("kestrum-player: 3 frames run, "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ERROR: LeakSanitizer"), std::string::npos) << run.output;
}

TEST(KestrumPlayerTest, TheDataBuilderRefusesAGameObjectWithAnUnknownTag)
{
    TemporaryFolder folder;
    const std::string description = folder.Path() + "/scene.json";
    const std::string json = R"({"scenes": ["a"], "objects": [{"name": "x", "tag": "Nope"}]})";
    WriteFixtureFile(folder.Path(), "scene.json", Bytes(json.begin(), json.end()));
    const ProgramRun run =
        RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + description + "' '" + DataFolderOf(folder) + "'");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_NE(run.output.find("game object \"x\": unknown tag \"Nope\""), std::string::npos) << run.output;
}
}
