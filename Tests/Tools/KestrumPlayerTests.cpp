// The player program on data folders laid out by the data builder: a clean headless run, and the
// start-up failures with their exact lines and exit status.

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Files/SerializedFileWriter.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace kestrum::test;

namespace
{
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

TEST(KestrumPlayerTest, TheIdleSampleSceneMakesNoScriptAllocationsInASteadyFrame)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    // Past the first frames, which load the scene and build its screens.
    const ProgramRun run = RunPlayer(data, "-batchmode -frames 60");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("kestrum-player: 60 frames run, "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", 0 script allocations in the last frame\n"), std::string::npos) << run.output;
}

TEST(KestrumPlayerTest, AScreenshotOfTheLastFrameIsWrittenAndAnUnwritableOneFailsTheRun)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    const std::string path = folder.Path() + "/last-frame.png";
    ProgramRun run = RunPlayer(data, "-headless -frames 3 -screenshot '" + path + "'");
    if (run.output.find("No graphics device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The rendering device, its dynamic vertex buffer and its buffer pool go at the clean-up.
    EXPECT_EQ(run.output.find("ERROR: LeakSanitizer"), std::string::npos) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
    // The main view is the headless host's drawable, 1024 x 768, and the back buffer follows it.
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);

    run = RunPlayer(data, "-headless -frames 3 -screenshot '" + folder.Path() + "/missing/last-frame.png'");
    EXPECT_NE(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("cannot write the screenshot"), std::string::npos) << run.output;
}

// A run that draws only the frames its shots write (its script's screenshot line and the last frame)
// writes the pixels of a run that draws every frame: the frames run undrawn still move the scene on.
TEST(KestrumPlayerTest, ARunDrawingOnlyItsShotsWritesTheFramesOfARunThatDrawsThemAll)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    std::vector<RGBA8Image> shots[2];
    const char* const modes[] = {"every-frame", "only-shots"};
    for (int mode = 0; mode < 2; ++mode)
    {
        SCOPED_TRACE(modes[mode]);
        const std::string prefix = folder.Path() + "/" + modes[mode];
        WriteWholeFile(prefix + ".txt", "refresh 9\nscreenshot " + prefix + "-scripted.png\nrefresh 9\n");
        const ProgramRun run =
            RunPlayer(data, std::string("-headless -frames 12 ") + (mode == 1 ? "-drawOnlyShots " : "") + "-events '" +
                                prefix + ".txt' -screenshot '" + prefix + "-last.png'");
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        for (const char* shot : {"-scripted.png", "-last.png"})
        {
            shots[mode].emplace_back();
            ASSERT_TRUE(ReadPNGImage(prefix + shot, shots[mode].back())) << shot << "\n" << run.output;
        }
    }
    for (size_t shot = 0; shot < shots[0].size(); ++shot)
    {
        EXPECT_EQ(shots[1][shot].width, shots[0][shot].width) << shot;
        EXPECT_TRUE(shots[1][shot].pixels == shots[0][shot].pixels) << "shot " << shot << " differs";
    }
}

// The showcase: the moved sprite, the textured board, the overlay canvas's image over the two
// cameras' clears; on the OpenGL ES 3 device the player makes where the context allows, and on the
// ES 2 device under Mesa's version override (its frame is not multisampled, so it has a golden of
// its own).
TEST(KestrumPlayerTest, TheSampleScenesShowcaseRendersTheGoldenFrameOnBothDeviceLevels)
{
    struct Case
    {
        const char* environment;
        const char* deviceLine;
        const char* golden;
    };
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    for (const Case& c : {Case{"", "Creating OpenGL ES 3", "sample-scene"},
                          Case{"MESA_GLES_VERSION_OVERRIDE=2.0", "Creating OpenGL ES 2", "sample-scene-es2"}})
    {
        SCOPED_TRACE(c.golden);
        const std::string path = folder.Path() + "/" + c.golden + ".png";
        const ProgramRun run = RunPlayer(data, "-headless -frames 5 -screenshot '" + path + "'", c.environment);
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        if (std::string(c.environment).empty() && run.output.find("GLES:     3") == std::string::npos)
            GTEST_SKIP() << "the context offers no OpenGL ES 3";
        EXPECT_NE(run.output.find(c.deviceLine), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("could not be loaded"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
        // Probes (rows top-down): the main camera's solid clear, the minimap camera of depth 1 in
        // the top-right quarter of its viewport rectangle, the board's two tile colours (the SVG's
        // flat fills) and the canvas image's gold face in the top-left corner.
        auto pixel = [&](int32_t x, int32_t y) {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        EXPECT_EQ(pixel(10, 700), (std::vector<int>{51, 102, 153}));
        EXPECT_EQ(pixel(1000, 10), (std::vector<int>{230, 204, 26}));
        EXPECT_EQ(pixel(760, 10), (std::vector<int>{51, 102, 153}));
        EXPECT_EQ(pixel(678, 330), (std::vector<int>{63, 143, 79}));
        EXPECT_EQ(pixel(640, 390), (std::vector<int>{111, 191, 95}));
        EXPECT_EQ(pixel(36, 60), (std::vector<int>{242, 182, 50}));
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + c.golden + ".png", c.golden,
                                  GoldenRule::kFiltered));
    }
}

// A data folder given by -dataFolder may have any name: its default resources (the shaders among
// them) are read from it, not from a "Data" folder beside it, so the frame is the same.
TEST(KestrumPlayerTest, ADataFolderOfAnotherNameLoadsItsDefaultResourcesAndDrawsTheSameFrame)
{
    TemporaryFolder folder;
    const std::string built = BuildSampleData(folder);
    const std::string data = folder.Path() + "/Built Elsewhere";
    ASSERT_EQ(std::rename(built.c_str(), data.c_str()), 0);
    const std::string path = folder.Path() + "/renamed.png";
    const ProgramRun run = RunPlayer(data, "-headless -frames 5 -screenshot '" + path + "'", "");
    if (run.output.find("No graphics device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    if (run.output.find("GLES:     3") == std::string::npos)
        GTEST_SKIP() << "the context offers no OpenGL ES 3";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("could not be loaded"), std::string::npos) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "sample-scene.png", "renamed-data",
                              GoldenRule::kFiltered));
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

TEST(KestrumPlayerTest, EachDamagedDataFolderIsRefusedWithItsLineOrRepairedWithALoggedError)
{
    using std::string_literals::operator""s;
    const struct
    {
        const char* name;
        void (*breakFolder)(const std::string& data);
        int exitStatus;
        const char* line;
    } rows[] = {
        {"no managers file", [](const std::string& data) { std::remove((data + "/enginemanagers").c_str()); }, 1,
         "No EngineManagers file was found, quitting player!\n   engine initialization failed\n"},
        {"quality settings slot holds a tag manager",
         [](const std::string& data) {
             // Player, input, build and graphics settings are right; slot 11 holds class 78.
             WriteManagersFile(data + "/enginemanagers", {{0, 129}, {1, 13}, {10, 141}, {6, 30}, {11, 78}});
         },
         1,
         "PlayerInitEngineNoGraphics settings: Failed to load QualitySettings (internal index #11).\r\nMost likely "
         "data file is corrupted, or built with mismatching\r\neditor and platform support versions.\n   engine "
         "initialization failed\n"},
        {"no preload data",
         [](const std::string& data) {
             const std::string folder = data;
             WriteFixtureFile(folder, "enginemanagers.assets", SerializedFileWriter().Write());
         },
         1,
         "PlayerInitEngineGraphics: PreloadData is missing. It should always be there.\n   gfx initialization "
         "failed\n"},
        {"no first scene", [](const std::string& data) { std::remove((data + "/level0").c_str()); }, 1,
         "/level0' does not exist"},
        {"the first scene a folder",
         [](const std::string& data) {
             std::remove((data + "/level0").c_str());
             mkdir((data + "/level0").c_str(), 0755);
         },
         1, "/level0' is a folder, not a file"},
        {"the first scene random bytes",
         [](const std::string& data) { WriteWholeFile(data + "/level0", std::string(4000, '\xA7')); }, 1,
         "Failed to load 'level0' because it is not a serialized file."},
        {"the first scene empty", [](const std::string& data) { WriteWholeFile(data + "/level0", ""); }, 1,
         "/level0' is too short to be a serialized file (0 bytes)"},
        {"no shared assets", [](const std::string& data) { std::remove((data + "/sharedobjects0.assets").c_str()); }, 1,
         "/sharedobjects0.assets' does not exist"},
        // One byte: the six quality levels become none.
        {"no quality level",
         [](const std::string& data) {
             PatchByteAfter(data + "/enginemanagers", "\x06\0\0\0\x07\0\0\0Fastest"s, 0, 0);
         },
         0, "The quality settings hold no quality level; the default level is used."},
        // One byte: the fixed timestep 0.02 becomes about -9.4e19.
        {"a huge negative fixed timestep",
         [](const std::string& data) {
             PatchByteAfter(data + "/enginemanagers", "\x0a\xd7\xa3\x3c\0\0\x80\x3e"s, 3, '\xE0');
         },
         0, "kestrum-player: 3 frames run, "},
        // One byte: a game object names a transform that is not in the file; the stored one comes
        // back as a second transform, still a child of its parent.
        {"a lost transform reference",
         [](const std::string& data) {
             PatchByteAfter(data + "/level0", "\x0a\0\0\0\0\0\0\0\x09\0\0\0\x06\0\0\0Ground"s, 0, 0x7f);
         },
         0, "Transform component could not be found on game object. Adding one!"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        const std::string data = BuildSampleData(folder);
        row.breakFolder(data);
        const ProgramRun run = RunPlayer(data, "-batchmode -frames 3");
        EXPECT_EQ(run.exitStatus, row.exitStatus) << run.output;
        EXPECT_NE(run.output.find(row.line), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("ERROR: "), std::string::npos) << run.output;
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

// A scripted run of a given length in a window runs the headless run's frames, on the script's
// clock, and prints the same progress lines, so that the two can be compared frame for frame. The
// scene's walker and squares move with the clock: on the wall clock the last frames differ.
TEST(KestrumPlayerTest, AScriptedWindowedRunDrawsTheHeadlessRunsFramesAndPrintsItsProgress)
{
    TemporaryFolder folder;
    const std::string data =
        BuildDataFolder(folder, std::string(KESTRUM_SAMPLES_DIR) + "/Animation/animation-drivers-scene.json");
    const std::string events = WriteEventScript(folder, "events.txt", "refresh 300\n");
    RGBA8Image frames[2];
    const char* const hosts[] = {"-headless", ""};
    for (int host = 0; host < 2; ++host)
    {
        SCOPED_TRACE(host == 0 ? "headless" : "windowed");
        const std::string path = folder.Path() + "/last-" + std::to_string(host) + ".png";
        const ProgramRun run = RunPlayer(
            data, std::string(hosts[host]) + " -frames 130 -events '" + events + "' -screenshot '" + path + "'",
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        if (run.output.find("kestrum-player: no window (") != std::string::npos)
            GTEST_SKIP() << "SDL cannot open its off-screen video driver here: " << run.output;
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_NE(FindInOrder(run.output, {"kestrum-player: frame 60, ", " ms CPU a frame, ",
                                           "kestrum-player: frame 120, ", "kestrum-player: 130 frames run, "}),
                  std::string::npos)
            << run.output;
        ASSERT_TRUE(ReadPNGImage(path, frames[host])) << run.output;
    }
    EXPECT_EQ(frames[1].width, frames[0].width);
    EXPECT_TRUE(frames[1].pixels == frames[0].pixels) << "the window's last frame differs from the headless one";

    // A short windowed run stays quiet.
    const ProgramRun shortRun = RunPlayer(data, "-frames 3", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(shortRun.exitStatus, 0) << shortRun.output;
    EXPECT_EQ(shortRun.output.find("kestrum-player: frame "), std::string::npos) << shortRun.output;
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
    EXPECT_NE(run.output.find(description + ": objects[0].tag: unknown tag \"Nope\"\n"), std::string::npos)
        << run.output;
}
}
