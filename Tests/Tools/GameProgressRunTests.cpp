// The game of Samples/Game played headless over the real player and its preferences store, in
// child processes on the virtual clock: the demo run's progress lines, two runs that repeat each
// other byte for byte, progress that survives a quit, a kill and a damaged line, a second player
// refused on a live save, a save that cannot be read, the welcome-back offer after two hours away,
// data folders that lack a scene the game names, and save data of a newer version.
//
// The coins, the stage and the heroes are read from the saved wallet, stage and hero records and
// compared between runs, never with fixed figures: what a run earns grows as the battle does.

#include "Game/Views/PlatformServices/MicroblogComponents.h"
#include "Game/Views/Stats/GameStartup.h"
#include "Runtime/CoreServices/Hashing/ComputeSHA1Hex.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace game_progress_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::CountOccurrences;
using kestrum::test::IsOpaque;
using kestrum::test::ProgramRun;
using kestrum::test::ReadPNGImage;
using kestrum::test::ReadWholeFile;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;

// A fixed start of the game's clock, so that runs repeat themselves (Unix seconds).
constexpr long long kStartTime = 1798488000;
constexpr long long kTwoHours = 2 * 60 * 60;
// The demo's scripted refreshes end a little before frame 410 (the player draws a frame every second
// refresh); a run of 440 frames ends shortly after.
constexpr int kFramesPastTheDemo = 440;

// The most lines the demo run prints besides its progress lines: two of them the start-up's check
// of the saved data for the one-time wipe, one the game's audio-session guard, one the microblog
// client's start, one the display's choice of storage, and in a debug build the script runtime's one
// warning about a steady frame that allocated.
constexpr size_t kDemoLineBudget = 64;

std::string DemoTaps()
{
    return ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Game/demo-taps.txt");
}

std::string Clock(long long start)
{
    return " -startTime " + std::to_string(start);
}

std::string Sha1Of(const std::string& bytes)
{
    return ComputeSHA1Hex(bytes.data(), bytes.size()).c_str();
}

// The saved lines of the coins, the stage reached and the heroes, in the file's order. The list of
// active-hero entries is left out: the battle looks up an empty entry for every hero kind, and such
// entries are written with the roster's next save (a quit's), not at once; a hero made active is.
std::string SavedProgress(const std::string& saved)
{
    static const char* const kPrefixes[] = {"{}walletCoins.",
                                            "{}stageProgress.currentStage=",
                                            "{}stageProgress.highestStage=",
                                            "{}stageProgress.stageNumber=",
                                            "{}stageProgress.stageGroup=",
                                            "heroes",
                                            "activeHeroes",
                                            "{}heroes"};
    std::string progress;
    std::istringstream lines(saved);
    for (std::string line; std::getline(lines, line);)
    {
        for (const char* prefix : kPrefixes)
        {
            if (line.rfind(prefix, 0) == 0 && line.rfind("activeHeroes#keys=", 0) != 0)
            {
                progress += line + "\n";
                break;
            }
        }
    }
    return progress;
}

// The saved value under the key, or empty.
std::string SavedValue(const std::string& saved, const std::string& key)
{
    const size_t at = saved.find("\n" + key + "=");
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + key.size() + 2;
    return saved.substr(start, saved.find('\n', start) - start);
}

void ReplaceSavedValue(const TemporaryFolder& folder, const std::string& key, const std::string& value)
{
    const std::string path = folder.Path() + "/config/com.kestrum.player/UserDefaults.txt";
    std::string saved = ReadWholeFile(path);
    const size_t at = saved.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key << " is saved";
    const size_t start = at + key.size() + 2;
    saved.replace(start, saved.find('\n', start) - start, value);
    WriteWholeFile(path, saved);
}

// The player started in the background with its output in a file, killed with SIGKILL once its
// output shows the line and a further pause has passed.
struct KilledRun
{
    bool sawLine = false;
    bool killed = false;
    std::string output;
};

KilledRun RunAndKillAfter(const TemporaryFolder& folder, const std::string& data, const std::string& events,
                          const std::string& arguments, const std::string& line, std::chrono::milliseconds pause,
                          const std::function<void()>& meanwhile = {})
{
    WriteWholeFile(folder.Path() + "/events.txt", events);
    const std::string outputPath = folder.Path() + "/killed-run.txt";
    const std::string command = "exec env XDG_CONFIG_HOME='" + folder.Path() + "/config' " + KESTRUM_PLAYER_PROGRAM +
                                " -dataFolder '" + data + "' -headless -frames 0 -events '" + folder.Path() +
                                "/events.txt' " + arguments + " >'" + outputPath + "' 2>&1";
    KilledRun run;
    const pid_t child = fork();
    if (child == 0)
    {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0)
        return run;
    // Bounded by time: a loaded machine may run the frames slowly.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!run.sawLine && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        run.sawLine = ReadWholeFile(outputPath).find(line) != std::string::npos;
    }
    if (run.sawLine)
        std::this_thread::sleep_for(pause);
    if (run.sawLine && meanwhile)
        meanwhile();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.output = ReadWholeFile(outputPath);
    return run;
}

TEST(GameProgressRunTest, TheDemoRunReachesTheBattleAndPrintsAProgressLineEvery60Frames)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // As scripts/run plays it: drawn, one line a message.
    const ProgramRun run =
        RunGame(folder, data, DemoTaps(), std::string(kDrawnRun) + "-frames 600 -stackTraceLogType None");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Stage run: a tap hit for "), std::string::npos) << "each tap's line is a verbose run's";
    // The boot scene hands the microblog client its credentials, so the share screen's posts and
    // the follow panel's follows reach it initialised.
    EXPECT_NE(run.output.find(MicroblogInitializer::kInitializingLine), std::string::npos) << run.output;

    std::vector<std::string> lines;
    size_t others = 0;
    // The store retries its product request on a clock of wall time (after 4, 8, 16 s...), so a
    // slow machine prints more of its pairs: the pair counts once.
    const std::string storeRetries[] = {"KestrumIAP:Requesting product data", "KestrumIAP:SKProductRequest::didFail"};
    std::set<std::string> retriesSeen;
    // What follows the player's summary is a sanitizer's, as are its allocator's notes.
    std::istringstream output(kestrum::test::WithoutSanitizerAllocatorNotes(run.output));
    for (std::string line; std::getline(output, line);)
    {
        if (line.rfind("Progress: frame ", 0) == 0)
            lines.push_back(line);
        else if (line.rfind("kestrum-player: frame ", 0) != 0)
        {
            const auto retry = std::find_if(std::begin(storeRetries), std::end(storeRetries),
                                            [&](const std::string& prefix) { return line.rfind(prefix, 0) == 0; });
            if (retry == std::end(storeRetries) || retriesSeen.insert(*retry).second)
                ++others;
        }
        if (line.rfind("kestrum-player: 600 frames run", 0) == 0)
            break;
    }
    // Besides the progress lines a newcomer reads the engine's start-up and summary, the five lines
    // of each of the four unused-asset sweeps, the store's and the sign-in's lines, the saved data's
    // check for the one-time wipe, the game's language and start, each stage and boss: the taps and
    // common enemies of four stage runs add nothing.
    EXPECT_LE(others, kDemoLineBudget) << run.output;
    ASSERT_EQ(lines.size(), 10u) << run.output;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].rfind("Progress: frame " + std::to_string(60 * (i + 1)) + ", stage ", 0), 0u);
        EXPECT_NE(lines[i].find(", enemy health "), std::string::npos);
        EXPECT_NE(lines[i].find(", coins "), std::string::npos);
    }
    EXPECT_NE(lines.front().find(", stage 1,"), std::string::npos) << "a new player starts on the first stage";
    EXPECT_NE(lines.back().find(", stage 2,"), std::string::npos) << "the demo's taps win the first stage";
    const size_t summary = run.output.rfind("kestrum-player: 600 frames run");
    ASSERT_NE(summary, std::string::npos) << run.output;
    EXPECT_GT(summary, run.output.rfind("Progress: frame 600")) << "the summary comes last";
}

TEST(GameProgressRunTest, TheSameDataInputAndClockGiveTheSameFramesAndSaveFiles)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    std::string frameHashes[2];
    std::string saveHashes[2];
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        TemporaryFolder player;
        const std::string shot = player.Path() + "/battle.png";
        const ProgramRun run =
            RunGame(player, data, DemoTaps(), "-frames 270 -screenshot '" + shot + "'" + Clock(kStartTime));
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        const std::string frame = ReadWholeFile(shot);
        // Stored as a screen shows it, also where the battle's panels blend.
        RGBA8Image shown;
        ASSERT_TRUE(ReadPNGImage(shot, shown));
        EXPECT_TRUE(IsOpaque(shown));
        const std::string saved = SavedPreferences(player);
        ASSERT_FALSE(frame.empty());
        ASSERT_NE(saved.find("\n{}walletCoins="), std::string::npos) << saved;
        frameHashes[i] = Sha1Of(frame);
        // The install identifier too is drawn from the run's start.
        EXPECT_NE(saved.find(GameStartup::kKeptDeviceIdKey), std::string::npos) << saved;
        saveHashes[i] = Sha1Of(saved);
    }
    EXPECT_EQ(frameHashes[0], frameHashes[1]) << "the battle's last frame";
    EXPECT_EQ(saveHashes[0], saveHashes[1]) << "the save file, byte for byte";
}

TEST(GameProgressRunTest, CoinsStageAndHeroesSurviveAQuitAndAKillOnceTheDefeatsCoinsAreIn)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);

    // The demo played to its end and quit: what a restart must find.
    TemporaryFolder quitting;
    const ProgramRun quit =
        RunGame(quitting, data, DemoTaps(), "-frames " + std::to_string(kFramesPastTheDemo) + Clock(kStartTime));
    if (HasNoDevice(quit))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(quit.exitStatus, 0) << quit.output;
    const std::string earned = SavedProgress(SavedPreferences(quitting));
    ASSERT_NE(earned.find("{}walletCoins.amount="), std::string::npos) << earned;
    ASSERT_NE(earned.find("{}stageProgress.currentStage="), std::string::npos) << earned;
    ASSERT_NE(earned.find("heroes#keys="), std::string::npos) << earned;

    // The same demo killed 1.5 s (past the store's one-second write) after frame 600: the frames after
    // the script are paced at 60 a second, so the last defeated enemy's coins, which lie up to 4.1 s
    // before the game collects them, are in the wallet by then. Coins still lying at a kill are not
    // earned yet; a quit collects them.
    TemporaryFolder killed;
    const KilledRun kill = RunAndKillAfter(killed, data, DemoTaps(), Clock(kStartTime), "Progress: frame 600",
                                           std::chrono::milliseconds(1500));
    if (HasNoDevice(ProgramRun{0, kill.output, std::string()}))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_TRUE(kill.sawLine) << kill.output;
    ASSERT_TRUE(kill.killed) << kill.output;
    // A record the run never changed may be missing from the file: it loads as its default.
    EXPECT_EQ(SavedPreferences(killed).rfind("\\#format", 0), 0u) << "the store reads as one complete state";

    // The quit's save with one bit flipped in the stage record's marker line: the record's fields
    // are all there, so the stage must survive it.
    TemporaryFolder damaged;
    std::filesystem::copy(quitting.Path() + "/config", damaged.Path() + "/config",
                          std::filesystem::copy_options::recursive);
    std::string flipped = SavedPreferences(damaged);
    const size_t marker = flipped.find("\n{}stageProgress=");
    ASSERT_NE(marker, std::string::npos) << flipped;
    flipped[marker + std::strlen("\n{}stageProgress") - 1] ^= 0x02;
    WriteWholeFile(damaged.Path() + "/config/com.kestrum.player/UserDefaults.txt", flipped);

    // Each restarts, later, without a tap, and quits: the progress it loaded is what it saves, and
    // nothing earned is lost to the kill or to the damaged line.
    const struct
    {
        const char* name;
        const TemporaryFolder* folder;
    } restarts[] = {{"after the quit", &quitting}, {"after the kill", &killed}, {"after a damaged line", &damaged}};
    for (const auto& restart : restarts)
    {
        SCOPED_TRACE(restart.name);
        const ProgramRun again = RunGame(*restart.folder, data, std::string(), "-frames 90" + Clock(kStartTime + 600));
        ASSERT_EQ(again.exitStatus, 0) << again.output;
        EXPECT_EQ(again.output.find("Exception"), std::string::npos) << again.output;
        EXPECT_EQ(SavedProgress(SavedPreferences(*restart.folder)), earned);
        const std::string stage = SavedValue(SavedPreferences(*restart.folder), "{}stageProgress.stageNumber");
        EXPECT_NE(again.output.find("Progress: frame 60, stage " + stage.substr(stage.find_first_not_of("\\#q"))),
                  std::string::npos)
            << "the restarted game plays the saved stage: " << again.output;
        EXPECT_EQ(CountOccurrences(again.output, "Stored record 'stageProgress' has lost its marker"),
                  restart.folder == &damaged ? 1u : 0u)
            << again.output;
    }
}

TEST(GameProgressRunTest, ASecondPlayerOnALiveSaveIsRefusedWithOneLineAndExitStatusOne)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    TemporaryFolder save;
    ProgramRun second;
    std::string savedBefore;
    const KilledRun first = RunAndKillAfter(
        save, data, std::string(), Clock(kStartTime), "Progress: frame 60", std::chrono::milliseconds(1500), [&] {
            savedBefore = SavedPreferences(save);
            second = RunGame(save, data, std::string(), "-frames 60" + Clock(kStartTime));
        });
    if (HasNoDevice(ProgramRun{0, first.output, std::string()}))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_TRUE(first.sawLine) << first.output;
    EXPECT_EQ(second.exitStatus, 1) << second.output;
    EXPECT_EQ(CountOccurrences(second.output, "Another player is running on the save '" + save.Path() +
                                                  "/config/com.kestrum.player/UserDefaults.txt'"),
              1u)
        << second.output;
    // Nothing else: it never started the game, so it neither read nor wrote the save.
    std::istringstream lines(kestrum::test::WithoutSanitizerAllocatorNotes(second.output));
    size_t printed = 0;
    for (std::string line; std::getline(lines, line);)
        printed += line.empty() ? 0 : 1;
    EXPECT_EQ(printed, 1u) << second.output;
    EXPECT_EQ(savedBefore.rfind("\\#format", 0), 0u) << "the first player had saved: " << savedBefore;
    EXPECT_EQ(first.output.find("in use by another process"), std::string::npos) << first.output;
}

TEST(GameProgressRunTest, ASaveThatCannotBeReadLeavesTheGamePlayingAndSaysProgressWillNotBeKept)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // The save's place is taken by a folder holding a file, which must stay as it is.
    const std::string path = folder.Path() + "/config/com.kestrum.player/UserDefaults.txt";
    std::filesystem::create_directories(path);
    WriteWholeFile(path + "/kept.txt", "kept");
    const ProgramRun run = RunGame(folder, data, DemoTaps(), "-frames 300");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "The preferences file '" + path +
                                               "' cannot be read: it is a directory. The game plays on, but its "
                                               "progress will not be kept"),
              1u)
        << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "preferences"), 1u) << "said once: " << run.output;
    // The demo's taps land: some progress line shows an enemy below its full health.
    bool hurt = false;
    for (const std::string& line : LinesAfter(run.output, "Progress: frame "))
    {
        const size_t at = line.find("enemy health ");
        int health = 0, full = 0;
        hurt = hurt || (at != std::string::npos &&
                        std::sscanf(line.c_str() + at, "enemy health %d of %d", &health, &full) == 2 && health < full);
    }
    EXPECT_TRUE(hurt) << "the demo plays: " << run.output;
    const std::vector<std::string> last = LinesAfter(run.output, "Progress: frame 300, stage ");
    ASSERT_EQ(last.size(), 1u) << run.output;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(last[0][0]))) << "a stage is played: " << last[0];
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(ReadWholeFile(path + "/kept.txt"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator()), 1);
}

TEST(GameProgressRunTest, ARestartTwoHoursLaterOffersTheOfflineEarningsOnce)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun first =
        RunGame(folder, data, DemoTaps(), "-frames " + std::to_string(kFramesPastTheDemo) + Clock(kStartTime));
    if (HasNoDevice(first))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    const double coinsBefore =
        std::strtod(SavedValue(SavedPreferences(folder), "{}walletCoins.amount").c_str(), nullptr);
    // Until a hero is hired in the player, the offer is carried from an earlier absence: 1250 coins
    // not yet collected. What the line-up earns in the two hours adds to it.
    ReplaceSavedValue(folder, "{}offlineEarnings.pending", "1250");

    // The collect button pressed twice: the second press falls in the screen's closing half second.
    // The presses come at frame 100 (the player draws every second refresh) and the collected coins
    // are told by frame 110; this run and the next end some forty frames after their taps.
    const ProgramRun back =
        RunGame(folder, data, "refresh 200\n" + std::string(kTapOnCollect) + "refresh 6\n" + kTapOnCollect,
                "-frames 150" + Clock(kStartTime + kTwoHours));
    ASSERT_EQ(back.exitStatus, 0) << back.output;
    EXPECT_EQ(back.output.find("Exception"), std::string::npos) << back.output;
    EXPECT_EQ(CountOccurrences(back.output, "Offline earnings on offer: "), 1u) << back.output;
    ASSERT_EQ(CountOccurrences(back.output, "Welcome back: collected "), 1u) << back.output;
    const size_t collected = back.output.find("Welcome back: collected ") + std::strlen("Welcome back: collected ");
    const double amount = std::strtod(back.output.c_str() + collected, nullptr);
    EXPECT_GE(amount, 1250.0);
    const std::string saved = SavedPreferences(folder);
    EXPECT_EQ(std::strtod(SavedValue(saved, "{}walletCoins.amount").c_str(), nullptr), coinsBefore + amount)
        << "the wallet holds the collected coins";
    EXPECT_EQ(SavedValue(saved, "{}offlineEarnings.pending"), "0");

    // Back again ten minutes later, with the same tap: nothing is offered or collected twice.
    const ProgramRun again = RunGame(folder, data, "refresh 200\n" + std::string(kTapOnCollect),
                                     "-frames 150" + Clock(kStartTime + kTwoHours + 600));
    ASSERT_EQ(again.exitStatus, 0) << again.output;
    EXPECT_EQ(CountOccurrences(again.output, "Offline earnings on offer: "), 0u) << again.output;
    EXPECT_EQ(CountOccurrences(again.output, "Welcome back: collected "), 0u) << again.output;
    EXPECT_EQ(std::strtod(SavedValue(SavedPreferences(folder), "{}walletCoins.amount").c_str(), nullptr),
              coinsBefore + amount);
}

// The game's description with the named scene left out, beside links to the rest of the samples.
std::string BuildGameWithout(const TemporaryFolder& folder, const std::string& sceneEntry)
{
    const std::string samples = KESTRUM_SAMPLES_DIR;
    const std::string copy = folder.Path() + "/Samples";
    const ProgramRun links = kestrum::test::RunCommand("mkdir -p '" + copy + "/Game' && ln -s '" + samples + "/Art' '" +
                                                       samples + "/GameData' '" + samples + "/GameConfig' '" + samples +
                                                       "/Sound' '" + copy + "/' && ln -s '" + samples + "/Game/'* '" +
                                                       copy + "/Game/' && rm '" + copy + "/Game/Game.json'");
    EXPECT_EQ(links.exitStatus, 0) << links.output;
    std::string game = ReadWholeFile(samples + "/Game/Game.json");
    const size_t at = game.find(sceneEntry);
    EXPECT_NE(at, std::string::npos) << sceneEntry;
    if (at != std::string::npos)
        game.erase(at, sceneEntry.size());
    WriteWholeFile(copy + "/Game/Game.json", game);
    const std::string data = folder.Path() + "/Data";
    const ProgramRun built = kestrum::test::RunCommand(kestrum::test::DataGenReachingSamples(folder.Path()) + " '" +
                                                       copy + "/Game/Game.json' '" + data + "'");
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

TEST(GameProgressRunTest, ASceneTheGameNamesButTheDataLacksIsLoggedByNameAndTheGameGoesOn)
{
    const struct
    {
        const char* entry;
        const char* message;
    } cases[] = {
        {R"({"name": "WorldMap", "file": "WorldMap.json"},)",
         "The scene \"WorldMap\" is not in the build; the start-up goes on without it"},
        {R"({"name": "Stage", "file": "Stage.json"},)", "The scene cannot be loaded: 'Stage'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        TemporaryFolder folder;
        const std::string data = BuildGameWithout(folder, c.entry);
        // The demo's way into the battle: one press of the play button.
        const ProgramRun run = RunGame(folder, data, DemoTaps(), "-frames " + std::to_string(kFramesPastTheDemo));
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, c.message), 1u) << run.output;
        EXPECT_NE(run.output.find("kestrum-player: " + std::to_string(kFramesPastTheDemo) + " frames run"),
                  std::string::npos)
            << "every frame ran: " << run.output;
    }
}

TEST(GameProgressRunTest, SaveDataOfANewerVersionIsReportedAndLeftUntouched)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun first = RunGame(folder, data, DemoTaps(), "-frames " + std::to_string(kFramesPastTheDemo));
    if (HasNoDevice(first))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    ReplaceSavedValue(folder, "saveDataVersion", "99.0");
    const std::string newer = SavedPreferences(folder);

    const ProgramRun run = RunGame(folder, data, DemoTaps(), "-frames " + std::to_string(kFramesPastTheDemo));
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "The save data was written by a newer version of the game (99.0) than "
                                           "this one (1.0)"),
              1u)
        << run.output;
    const std::vector<std::string> progress = LinesAfter(run.output, "Progress: frame ");
    ASSERT_FALSE(progress.empty()) << run.output;
    EXPECT_EQ(progress.back().find("enemy health -"), std::string::npos) << "the game plays on: " << progress.back();
    EXPECT_EQ(SavedPreferences(folder), newer) << "the newer save data is never written";
}
}
