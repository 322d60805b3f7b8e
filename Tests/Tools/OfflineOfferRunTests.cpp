// The offline-earnings offer at the start of the game, over the real player and its preferences
// store on the virtual clock: a player at stage 6 who comes back two hours later with coins waiting
// is offered them once, on the world map or, for a player whom the start sends straight into the
// battle (one progress reset not yet seen), by the battle scene; collecting them fills the wallet
// with the collect's sound.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Tools/AudioCaptures.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace offline_offer_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::ReadWholeFile;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;

constexpr long long kStartTime = 1798488000;
constexpr long long kTwoHours = 2 * 60 * 60;
// A frame while the welcome-back screen counts up the coins.
constexpr int kCountingFrame = 50;

// The preferences file of the game's store: a format line, one "key=value" line per entry in the
// keys' byte order, and an end line with the entry count.
using SavedEntries = std::map<std::string, std::string>;

std::string PreferencesPath(const TemporaryFolder& folder)
{
    return folder.Path() + "/config/com.kestrum.player/UserDefaults.txt";
}

SavedEntries ReadEntries(const TemporaryFolder& folder)
{
    SavedEntries entries;
    std::istringstream lines(ReadWholeFile(PreferencesPath(folder)));
    for (std::string line; std::getline(lines, line);)
    {
        const size_t equals = line.find('=');
        if (line.rfind("\\#", 0) != 0 && equals != std::string::npos)
            entries[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return entries;
}

void WriteEntries(const TemporaryFolder& folder, const SavedEntries& entries)
{
    std::string text = "\\#format 2\n";
    for (const auto& [key, value] : entries)
        text += key + "=" + value + "\n";
    WriteWholeFile(PreferencesPath(folder), text + "\\#end " + std::to_string(entries.size()) + "\n");
}

// The screen's own rectangle of the frame: the world map behind it is not the screen's to draw.
RGBA8Image ScreenPart(const RGBA8Image& frame, int32_t left, int32_t top, int32_t width, int32_t height)
{
    RGBA8Image part;
    part.width = width;
    part.height = height;
    part.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y)
    {
        const auto from = frame.pixels.begin() + ((static_cast<ptrdiff_t>(top + y) * frame.width + left) * 4);
        std::copy(from, from + width * 4, part.pixels.begin() + static_cast<ptrdiff_t>(y) * width * 4);
    }
    return part;
}

// A new player's game saved once it reached the battle, turned into a player at stage 6 of the
// first zone with 1250 coins of an earlier absence not yet collected (no hero is hired, so the
// absence itself earns nothing more).
void SaveStageSixPlayer(const TemporaryFolder& folder, const std::string& data, bool resetOnce)
{
    const ProgramRun first =
        RunGame(folder, data, ToTheStage(), "-frames 140 -startTime " + std::to_string(kStartTime));
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    SavedEntries entries = ReadEntries(folder);
    for (const char* key :
         {"{}stageProgress.currentStage", "{}stageProgress.highestStage", "{}stageProgress.stageNumber"})
    {
        ASSERT_EQ(entries.count(key), 1u) << key;
        entries[key] = "\\#q6";
    }
    ASSERT_EQ(entries.count("{}offlineEarnings.pending"), 1u);
    entries["{}offlineEarnings.pending"] = "1250";
    if (resetOnce)
    {
        // The world was completed once (id flag 4) and the progress reset since (key-0 count 1).
        entries["id_flags/4"] = "\\#q1";
        entries["keyedCounts#keys"] = "0;";
        entries["keyedCounts/0"] = "\\#q1";
    }
    WriteEntries(folder, entries);
}

TEST(OfflineOfferRunTest, AStageSixPlayerBackAfterTwoHoursIsOfferedTheWaitingCoinsOnceAtTheStart)
{
    TemporaryFolder build;
    const std::string data = BuildGame(build);
    const struct
    {
        const char* name;
        bool resetOnce;
        bool inTheBattle;
    } players[] = {{"never reset: the world map offers", false, false}, {"reset once: the battle offers", true, true}};
    for (const auto& player : players)
    {
        SCOPED_TRACE(player.name);
        TemporaryFolder folder;
        SaveStageSixPlayer(folder, data, player.resetOnce);
        if (HasFatalFailure())
            return;
        const std::string capturePath = folder.Path() + "/back.wav";
        // The music would sound before the collect: the window is the chime's.
        SwitchMusicOff(folder);
        const ProgramRun back = RunGame(folder, data, "refresh 200\n" + std::string(kTapOnCollect) + "refresh 60\n",
                                        "-frames 200 -audioCapture '" + capturePath + "' -startTime " +
                                            std::to_string(kStartTime + kTwoHours));
        if (HasNoDevice(back))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(back.exitStatus, 0) << back.output;
        EXPECT_EQ(back.output.find("Exception"), std::string::npos) << back.output;
        EXPECT_EQ(back.output.find("cannot be loaded"), std::string::npos) << back.output;
        EXPECT_EQ(back.output.find("Stage run: stage 6 in mode 1") != std::string::npos, player.inTheBattle)
            << back.output;
        EXPECT_EQ(CountOccurrences(back.output, "Offline earnings on offer: "), 1u) << back.output;
        // The offer's screen was open: its collect button took the coins, once.
        ASSERT_EQ(CountOccurrences(back.output, "Welcome back: collected "), 1u) << back.output;
        const size_t at = back.output.find("Welcome back: collected ") + std::strlen("Welcome back: collected ");
        EXPECT_EQ(std::strtod(back.output.c_str() + at, nullptr), 1250.0) << back.output;
        const SavedEntries saved = ReadEntries(folder);
        EXPECT_EQ(saved.at("{}offlineEarnings.pending"), "0");
        EXPECT_EQ(std::strtod(saved.at("{}walletCoins.amount").c_str(), nullptr), 1250.0);

        // The collect is heard, and nothing before it: the finger lifts from the button at frame
        // 101 and the collect's chime sounds from frame 103 (the mixer may run a block ahead).
        using namespace kestrum::test::audio_captures;
        const Capture capture = ReadCapture(capturePath);
        ASSERT_GE(capture.left.size(), 190 * kFrameSamples) << "the run's frames are all in the file";
        EXPECT_EQ(EnergyOfFrames(capture, 0, 101), 0.0) << "silence before the collect";
        for (size_t frame = 103; frame < 110; ++frame)
            EXPECT_GT(EnergyOfFrames(capture, frame, frame + 1), 1.0e9) << "heard at frame " << frame;
    }
}

// The screen as the stage-six player sees it two hours later: the away time over its bar (half of
// the four hours that pay), the waiting coins beside the coin, the collect button and the video
// button.
TEST(OfflineOfferRunTest, TheWelcomeBackScreenOfAPlayerBackAfterTwoHoursIsDrawnOnBothDeviceKinds)
{
    TemporaryFolder build;
    const std::string data = BuildGame(build);
    for (const auto& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder folder;
        SaveStageSixPlayer(folder, data, false);
        if (HasFatalFailure())
            return;
        const std::string name = std::string("welcome-back-screen-") + device.name;
        const std::string path = folder.Path() + "/" + name + ".png";
        const std::string counting = folder.Path() + "/counting.png";
        const ProgramRun back =
            RunGame(folder, data,
                    "refresh " + std::to_string(kCountingFrame) + "\nscreenshot " + counting + "\nrefresh " +
                        std::to_string(200 - kCountingFrame) + "\n",
                    "-frames 200 -screenshot '" + path + "' -startTime " + std::to_string(kStartTime + kTwoHours),
                    device.environment);
        if (HasNoDevice(back))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(back.exitStatus, 0) << back.output;
        EXPECT_NE(back.output.find(device.versionLine), std::string::npos) << back.output;
        EXPECT_EQ(back.output.find("Exception"), std::string::npos) << back.output;
        // Every trigger and flag the screen sets is one of its animator's parameters.
        EXPECT_EQ(back.output.find("does not exist"), std::string::npos) << back.output;
        EXPECT_EQ(CountOccurrences(back.output, "Offline earnings on offer: "), 1u) << back.output;
        // The screen's animator counts the coins up while the bar fills and the away time runs down:
        // partway through, the bar has not reached the share it ends at.
        RGBA8Image midway;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(counting, midway)) << back.output;
        EXPECT_EQ(PixelOf(midway, 300, 200), (std::vector<int>{45, 49, 78})) << "the screen is up";
        EXPECT_EQ(PixelOf(midway, 480, 244), (std::vector<int>{20, 25, 40})) << "the bar is still filling";
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << back.output;
        // The panel, the collect button, the video button dimmed (no video is ready this early) and
        // the bar filled to half the cap of four hours, not beyond.
        EXPECT_EQ(PixelOf(frame, 300, 200), (std::vector<int>{45, 49, 78}));
        EXPECT_EQ(PixelOf(frame, 440, 488), (std::vector<int>{60, 152, 84}));
        EXPECT_EQ(PixelOf(frame, 420, 560), (std::vector<int>{75, 58, 113}));
        EXPECT_EQ(PixelOf(frame, 480, 244), (std::vector<int>{242, 191, 51}));
        EXPECT_EQ(PixelOf(frame, 560, 244), (std::vector<int>{20, 25, 40}));
        ASSERT_EQ(frame.width, 1024);
        EXPECT_TRUE(MatchesGolden(ScreenPart(frame, 252, 164, 520, 440),
                                  std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        // Below the panel, the time warps' teaser: the free warp is usable, so it is the one shown.
        const std::string teaser = std::string("welcome-back-teaser-") + device.name;
        EXPECT_TRUE(MatchesGolden(ScreenPart(frame, 362, 640, 300, 80),
                                  std::string(KESTRUM_PLAYER_GOLDEN_DIR) + teaser + ".png", teaser,
                                  GoldenRule::kFiltered));
    }
}

// A player who bought twice earns a fifth more while away: the screen names that share of the
// coins beside its amount ("Buyer bonus" left of the number in the panel's right half; a bare green
// number before).
TEST(OfflineOfferRunTest, TheBuyersShareOfTheWaitingCoinsIsNamedBesideIt)
{
    TemporaryFolder build;
    const std::string data = BuildGame(build);
    TemporaryFolder folder;
    SaveStageSixPlayer(folder, data, false);
    if (HasFatalFailure())
        return;
    SavedEntries entries = ReadEntries(folder);
    // Key 0 of the progress's keyed values counts the purchases made with money.
    entries["keyedValues/SessionsStarted"] = "\\#q2";
    WriteEntries(folder, entries);
    const std::string path = folder.Path() + "/welcome-back-buyer-bonus-es3.png";
    const ProgramRun back =
        RunGame(folder, data, "refresh 200\n",
                "-frames 200 -screenshot '" + path + "' -startTime " + std::to_string(kStartTime + kTwoHours));
    if (HasNoDevice(back))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(back.exitStatus, 0) << back.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << back.output;
    ASSERT_EQ(frame.width, 1024);
    // The caption's letters in the left part of the bonus row's right half.
    EXPECT_GT(LightPixelsIn(frame, 525, 372, 600, 398), 40) << "the caption beside the buyer's share";
    // The share ends clear of the panel's frame (at x 765), so a longer number never touches it.
    EXPECT_GT(LightPixelsIn(frame, 690, 372, 746, 398), 40) << "the buyer's share";
    EXPECT_EQ(LightPixelsIn(frame, 746, 372, 761, 398), 0) << "nothing in the last inches before the frame";
    EXPECT_TRUE(MatchesGolden(ScreenPart(frame, 252, 164, 520, 440),
                              std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "welcome-back-buyer-bonus-es3.png",
                              "welcome-back-buyer-bonus-es3", GoldenRule::kFiltered));
}

// A tap on the teaser opens the warp's screen over the welcome-back screen; the coins still wait
// to be collected.
TEST(OfflineOfferRunTest, TheTimeWarpTeaserBelowTheWelcomeBackPanelOpensTheWarpsScreen)
{
    TemporaryFolder build;
    const std::string data = BuildGame(build);
    TemporaryFolder folder;
    SaveStageSixPlayer(folder, data, false);
    if (HasFatalFailure())
        return;
    const std::string path = folder.Path() + "/teaser-pressed.png";
    const ProgramRun back =
        RunGame(folder, data, "refresh 200\n" + kestrum::test::game_runs::TapAt(512, 680) + "refresh 30\n",
                "-frames 240 -screenshot '" + path + "' -startTime " + std::to_string(kStartTime + kTwoHours),
                kDeviceKinds[0].environment);
    if (HasNoDevice(back))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(back.exitStatus, 0) << back.output;
    EXPECT_EQ(back.output.find("Exception"), std::string::npos) << back.output;
    EXPECT_EQ(back.output.find("without a time warp"), std::string::npos) << back.output;
    EXPECT_EQ(CountOccurrences(back.output, "Welcome back: collected "), 0u) << back.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << back.output;
    ASSERT_EQ(frame.width, 1024);
    // The warp's screen stands over the panel: its Use and Close buttons where the welcome-back
    // panel was.
    const std::vector<int> use = PixelOf(frame, 330, 541);
    const std::vector<int> close = PixelOf(frame, 700, 541);
    EXPECT_EQ(use, (std::vector<int>{60, 152, 84})) << use[0] << " " << use[1] << " " << use[2];
    EXPECT_EQ(close, (std::vector<int>{102, 98, 120})) << close[0] << " " << close[1] << " " << close[2];
}

// Once the collected screen has closed, the one offer of the sample's offer table comes up: the
// reveal screen with the amber feather's card. Its button closes it; the showing is remembered. The
// reveal's script ends at frame 140 and the closing one's at 162, each with its frame already still.
TEST(OfflineOfferRunTest, AfterTheWelcomeBackScreenTheOfferTablesCardIsRevealedOnceAndItsButtonClosesIt)
{
    TemporaryFolder build;
    const std::string data = BuildGame(build);
    const std::string events = "refresh 200\n" + std::string(kTapOnCollect) + "refresh 80\n";
    for (const auto& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder folder;
        SaveStageSixPlayer(folder, data, false);
        if (HasFatalFailure())
            return;
        const std::string name = std::string("reveal-screen-") + device.name;
        const std::string path = folder.Path() + "/" + name + ".png";
        const ProgramRun back =
            RunGame(folder, data, events,
                    "-frames 180 -screenshot '" + path + "' -startTime " + std::to_string(kStartTime + kTwoHours),
                    device.environment);
        if (HasNoDevice(back))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(back.exitStatus, 0) << back.output;
        EXPECT_EQ(back.output.find("Exception"), std::string::npos) << back.output;
        EXPECT_EQ(CountOccurrences(back.output, "Welcome back: collected "), 1u) << back.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << back.output;
        ASSERT_EQ(frame.width, 1024);
        // The reveal panel and the card on it.
        EXPECT_EQ(PixelOf(frame, 300, 300), (std::vector<int>{45, 49, 78}));
        EXPECT_EQ(PixelOf(frame, 512, 400), (std::vector<int>{225, 210, 173}));
        EXPECT_TRUE(MatchesGolden(ScreenPart(frame, 292, 204, 440, 360),
                                  std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        const std::string saved = kestrum::test::game_runs::SavedPreferences(folder);
        EXPECT_NE(saved.find("amberFeatherCard"), std::string::npos) << saved;
    }

    // The card's button closes the screen: the panel's place shows the map again.
    TemporaryFolder folder;
    SaveStageSixPlayer(folder, data, false);
    if (HasFatalFailure())
        return;
    const std::string path = folder.Path() + "/after-nice.png";
    const ProgramRun closed =
        RunGame(folder, data, events + "touch-down 1 512 466\nrefresh 2\ntouch-up 1 512 466\nrefresh 40\n",
                "-frames 200 -screenshot '" + path + "' -startTime " + std::to_string(kStartTime + kTwoHours));
    ASSERT_EQ(closed.exitStatus, 0) << closed.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << closed.output;
    EXPECT_NE(PixelOf(frame, 300, 300), (std::vector<int>{45, 49, 78})) << "the reveal panel is gone";
    EXPECT_NE(PixelOf(frame, 512, 400), (std::vector<int>{225, 210, 173})) << "the card is gone";
}
}
