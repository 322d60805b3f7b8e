// A new player's tour of the game of Samples/Game in the headless player: Samples/Game/tour.txt
// reaches every screen that the map and the battle open through the game's own controls and closes
// each again; the frame at each of its "# screen NAME" lines is compared with its golden frame on
// both device kinds. Beside it, a table of the openers: each control opens its screen, the screen's
// close gives the controls behind it back, and the same control opens the screen again.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace game_tour_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The events with each "# screen NAME" line followed by a screenshot of the moment into the folder
// (NAME.png), and the names in order; the run ends after the last event.
std::string WithShots(const std::string& events, const TemporaryFolder& folder, std::vector<std::string>& names)
{
    std::istringstream lines(events);
    std::string line;
    std::string shot;
    const std::string marker = "# screen ";
    while (std::getline(lines, line))
    {
        shot += line + "\n";
        if (line.rfind(marker, 0) != 0)
            continue;
        names.push_back(line.substr(marker.size()));
        shot += "screenshot " + folder.Path() + "/" + names.back() + ".png\n";
    }
    return shot + "terminate\n";
}

TEST(GameTourRunTest, EveryScreenTheMapAndTheBattleOpenOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string events = kestrum::test::ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Game/tour.txt");
    std::vector<std::string> moments;
    const std::string shot = WithShots(events, folder, moments);
    ASSERT_GE(moments.size(), 10u) << events;
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const ProgramRun run = RunGame(folder, data, shot, std::string(kFixedClock), device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("No UI camera"), std::string::npos) << run.output;
        // The music switched off on the map's settings stays off, saved with the settings.
        EXPECT_NE(SavedPreferences(folder).find("MusicOff=\\#q1\n"), std::string::npos) << SavedPreferences(folder);
        for (const std::string& moment : moments)
        {
            SCOPED_TRACE(moment);
            RGBA8Image frame;
            ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/" + moment + ".png", frame));
            EXPECT_TRUE(MatchesPlayerGolden(frame, "tour-" + moment + "-" + device.name));
        }
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}

// The way from a new player's start to the map (the notice tapped away) and to the battle (the
// map's play button and the guide's welcome).
std::string ToTheMap()
{
    return std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n";
}

std::string Tap(int x, int y, int settle)
{
    return TapAt(x, y) + "\nrefresh " + std::to_string(settle) + "\n";
}

// A player who has reset the progress once (and seen the reset), back on the map: the free reward
// is unlocked and ready.
void StandAfterTheFirstReset(const TemporaryFolder& folder)
{
    StoredUserDefaults entries{{"keyedCounts#keys", StoredText("0;")}};
    for (const char* key :
         {"noticeAccepted", "languageChosen", "keyedCounts/0", "{}stageProgress", "{}stageProgress.seenResetCount"})
        entries[key] = StoredInteger(1);
    WritePreferences(folder, entries);
}

TEST(GameTourRunTest, EachOpenerOpensItsScreenWhoseCloseGivesTheControlsBack)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // The colour of a framed button (the HUD's, the map's and the coin grant's), of one that keeps
    // the highlight of its last press, and of the map's ground.
    const std::vector<int> hudButton = {49, 86, 150};
    const std::vector<int> pressedButton = {76, 107, 157};
    const std::vector<int> mapGround = {78, 154, 69};
    const std::string shopClose = Tap(930, 44, 40);
    const std::string settingsDone = Tap(512, 632, 40);
    const std::string achievementsClose = Tap(700, 190, 40);
    // The reset portal is selected by the first tap, which turns the map to it, and opened by the
    // second, in the middle of the screen; it opens again from there.
    const std::string portalSecondTap = "refresh 150\n" + TapAt(512, 360);
    const struct
    {
        const char* name;
        std::string start;
        // The opener's tap, and what follows it (a map target is selected first, then opened).
        int openerX, openerY;
        std::string open;
        // A pixel of the screen's own panel and its colour.
        int screenX, screenY;
        std::vector<int> screenPixel;
        std::string close;
        // A pixel of the opener once the screen has closed and its colour (a HUD button, or the
        // map's ground beside the portal).
        int backX, backY;
        std::vector<int> backPixel;
        // The second opening.
        std::string reopen;
        // A player who has reset the progress once, instead of a new one.
        bool afterTheFirstReset = false;
    } rows[] = {
        {"map shop", ToTheMap(), 72, 48, "", 512, 120, {22, 25, 40}, shopClose, 32, 48, hudButton, ""},
        {"coin grant shop", ToTheMap(), 934, 206, "", 512, 120, {22, 25, 40}, shopClose, 886, 206, hudButton, ""},
        {"map settings", ToTheMap(), 188, 48, "", 300, 229, {53, 65, 99}, settingsDone, 148, 48, pressedButton, ""},
        {"map achievements",
         ToTheMap(),
         336,
         48,
         "",
         300,
         400,
         {45, 49, 78},
         achievementsClose,
         296,
         48,
         hudButton,
         ""},
        {"reset portal",
         ToTheMap(),
         337,
         215,
         portalSecondTap,
         300,
         400,
         {45, 49, 78},
         Tap(411, 478, 40),
         660,
         600,
         mapGround,
         TapAt(512, 360) + portalSecondTap},
        {"battle shop", ToTheStage(), 176, 112, "", 512, 120, {22, 25, 40}, shopClose, 136, 112, hudButton, ""},
        {"battle settings",
         ToTheStage(),
         292,
         112,
         "",
         300,
         229,
         {53, 65, 99},
         settingsDone,
         252,
         112,
         pressedButton,
         ""},
        {"battle achievements",
         ToTheStage(),
         440,
         112,
         "",
         300,
         400,
         {45, 49, 78},
         achievementsClose,
         400,
         112,
         hudButton,
         ""},
        {"login prompt",
         ToTheMap() + "refresh 300\n" + Tap(512, 330, 30) + Tap(512, 330, 120),
         512,
         584,
         "",
         410,
         460,
         {109, 110, 124},
         Tap(512, 482, 40),
         300,
         584,
         {45, 49, 78},
         ""},
        {"map free reward",
         "refresh 30\n",
         504,
         48,
         "",
         712,
         628,
         {58, 148, 82},
         shopClose,
         440,
         48,
         hudButton,
         "",
         true},
        {"battle heroes panel",
         ToTheStage(),
         920,
         116,
         "",
         330,
         675,
         {38, 49, 74},
         Tap(920, 116, 40),
         850,
         95,
         {49, 86, 150},
         ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.afterTheFirstReset)
            StandAfterTheFirstReset(folder);
        const std::string openIt = Tap(row.openerX, row.openerY, 2) + row.open + "\nrefresh 60\n";
        const std::string reopen = row.reopen.empty() ? openIt : row.reopen + "\nrefresh 60\n";
        const std::string again = row.start + openIt + "# screen open\n" + row.close + "refresh 20\n# screen shut\n" +
                                  reopen + "# screen again\n";
        std::vector<std::string> moments;
        const ProgramRun run = RunGame(folder, data, WithShots(again, folder, moments), std::string(kFixedClock));
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/open.png", frame));
        EXPECT_EQ(PixelOf(frame, row.screenX, row.screenY), row.screenPixel) << "the screen is open";
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/shut.png", frame));
        EXPECT_NE(PixelOf(frame, row.screenX, row.screenY), row.screenPixel) << "the screen is closed";
        EXPECT_EQ(PixelOf(frame, row.backX, row.backY), row.backPixel) << "the opener is back";
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/again.png", frame));
        EXPECT_EQ(PixelOf(frame, row.screenX, row.screenY), row.screenPixel) << "the opener takes taps again";
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}

// A prepared save, written where the player keeps its preferences: a player at stage 3 whose seven
// heroes stand at level 200, enough to skip 22 stages, with the guide's steps behind them (but for
// the warp's, unless `warpTutorialDone`).
void StandWithAStrongRoster(const TemporaryFolder& folder, bool warpTutorialDone = true)
{
    StoredUserDefaults entries = AtStage(3);
    entries["noticeAccepted"] = StoredInteger(1);
    entries["languageChosen"] = StoredInteger(1);
    HireHeroes(entries, {"Aldric", "Brenna", "Corwin", "Dalia", "Edric", "Fenna", "Garrick"}, 200);
    CompleteGuidedSteps(entries, warpTutorialDone);
    // The quest board's three quests, so that its slots show the same targets every run.
    entries["[]taskBoardEntries#count"] = StoredInteger(3);
    entries["{}taskBoard"] = StoredInteger(1);
    entries["{}taskBoard.tierReached"] = StoredInteger(3);
    const char* const quests[] = {"ReachStage", "DefeatBosses", "UseBoost"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string entry = "{}[]taskBoardEntries#" + std::to_string(i);
        entries[entry] = StoredInteger(1);
        entries[entry + ".CompletedFlag"] = StoredInteger(0);
        entries[entry + ".CompletionAnnounced"] = StoredInteger(1);
        entries[entry + ".Counter"] = StoredInteger(0);
        entries[entry + ".IsClaimed"] = StoredInteger(0);
        entries[entry + ".Key"] = StoredText(quests[i]);
        entries[entry + ".RefreshTime"] = StoredText("-62135596800");
    }
    WritePreferences(folder, entries);
}

// The battle of a roster that could skip stages offers the warp beside the heroes button; pressed,
// the counter counts the stages up, the results panel shows what the warp gave, its close button
// takes it away and the battle goes on at the warp's last stage.
TEST(GameTourRunTest, AStrongRostersWarpButtonWarpsAndTheResultsPanelCloses)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string events = "refresh 30\n" + Tap(512, 668, 300) + "# screen warp-button\n" + Tap(900, 184, 180) +
                               "# screen warp-results\n" + Tap(512, 506, 20) + "# screen warp-closed\n";
    // A pixel of the results panel's ground, and of the warp button's.
    const std::vector<int> panel = {45, 49, 78};
    const std::vector<int> warpButton = {114, 63, 165};
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        StandWithAStrongRoster(folder);
        std::vector<std::string> moments;
        const ProgramRun run =
            RunGame(folder, data, WithShots(events, folder, moments), std::string(kFixedClock), device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        const std::vector<std::string> stages = LinesAfter(run.output, "Stage run: stage ");
        EXPECT_LT(IndexOf(stages, "26 in mode 1"), stages.size()) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/warp-button.png", frame));
        EXPECT_EQ(PixelOf(frame, 820, 170), warpButton) << "the warp is offered";
        EXPECT_TRUE(MatchesPlayerGolden(frame, "warp-button-" + std::string(device.name)));
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/warp-results.png", frame));
        EXPECT_EQ(PixelOf(frame, 280, 400), panel) << "the results are shown";
        EXPECT_TRUE(MatchesPlayerGolden(frame, "warp-results-in-battle-" + std::string(device.name)));
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/warp-closed.png", frame));
        EXPECT_NE(PixelOf(frame, 280, 400), panel) << "the results are closed";
        EXPECT_NE(PixelOf(frame, 820, 170), warpButton) << "an armed warp is not offered again";
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}

// The first time a warp is possible the warp tutorial takes the battle over: the game is held, the
// warp button shows the tutorial's label with the stages it skips and only the button takes a tap
// (a tap on the enemy hits nothing); pressed, the warp runs, framed by the guide's three lines, each
// closed by its OK, and the step is saved as done.
TEST(GameTourRunTest, TheFirstPossibleWarpIsLedByTheWarpTutorial)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string ok = Tap(622, 508, 30);
    const std::string events = "refresh 30\n" + Tap(512, 668, 300) + "# screen warp-tutorial-offer\n" +
                               Tap(512, 330, 10) + Tap(900, 184, 150) + "# screen warp-tutorial-armed\n" + ok +
                               "refresh 300\n# screen warp-tutorial-warped\n" + ok + "# screen warp-tutorial-last\n" +
                               ok + "# screen warp-tutorial-end\n";
    // A pixel of the warp button's ground, and of the guide's OK button.
    const std::vector<int> warpButton = {114, 63, 165};
    const std::vector<int> okButton = {60, 152, 84};
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        StandWithAStrongRoster(folder, false);
        std::vector<std::string> moments;
        const ProgramRun run = RunGame(folder, data, WithShots(events, folder, moments),
                                       std::string(kFixedClock) + kVerboseRun, device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Stage run: a tap hit for"), std::string::npos) << "the tutorial held the game";
        const std::vector<std::string> stages = LinesAfter(run.output, "Stage run: stage ");
        EXPECT_LT(IndexOf(stages, "26 in mode 1"), stages.size()) << run.output;
        EXPECT_NE(SavedPreferences(folder).find("stepCompletion/WarpTutorial=\\#q1"), std::string::npos);
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/warp-tutorial-offer.png", frame));
        EXPECT_EQ(PixelOf(frame, 820, 170), warpButton) << "the tutorial offers the warp";
        EXPECT_TRUE(MatchesPlayerGolden(frame, "warp-tutorial-offer-" + std::string(device.name)));
        for (const char* line : {"armed", "warped", "last"})
        {
            ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/warp-tutorial-" + line + ".png", frame));
            EXPECT_EQ(PixelOf(frame, 560, 520), okButton) << "the guide's line after the " << line << " moment";
        }
        EXPECT_TRUE(MatchesPlayerGolden(frame, "warp-tutorial-last-" + std::string(device.name)));
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/warp-tutorial-end.png", frame));
        EXPECT_NE(PixelOf(frame, 560, 520), okButton) << "the last line is closed";
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}

// The map's free reward button, lit while the reward is ready, opens the shop at the free reward;
// its claim flies the reward out (a star on its way from the claim button to the shop's title) and
// grants it, the panel then counts down to the next one on the fixed clock, the badge goes out,
// and the shop's close gives the map back.
TEST(GameTourRunTest, AfterTheFirstResetTheMapsFreeRewardOpensInTheShopAndIsClaimed)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string events = "refresh 30\n# screen free-reward-badge\n" + Tap(504, 48, 90) +
                               "# screen free-reward-ready\n" + Tap(794, 641, 30) + "# screen free-reward-flying\n" +
                               "refresh 120\n" + "# screen free-reward-claimed\n" + Tap(930, 44, 40) +
                               "# screen free-reward-back\n";
    // A pixel of a star (the lit badge's, the flying reward's), of the claim button, and of the map
    // button itself.
    const std::vector<int> star = {218, 186, 56};
    const std::vector<int> claimButton = {58, 148, 82};
    const std::vector<int> hudButton = {49, 86, 150};
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        StandAfterTheFirstReset(folder);
        std::vector<std::string> moments;
        const ProgramRun run =
            RunGame(folder, data, WithShots(events, folder, moments), std::string(kFixedClock), device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Routes:"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/free-reward-badge.png", frame));
        EXPECT_EQ(PixelOf(frame, 580, 28), star) << "the badge is lit";
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/free-reward-ready.png", frame));
        EXPECT_EQ(PixelOf(frame, 712, 628), claimButton) << "the reward is ready to claim";
        EXPECT_TRUE(MatchesPlayerGolden(frame, "tour-free-reward-ready-" + std::string(device.name)));
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/free-reward-flying.png", frame));
        EXPECT_EQ(PixelOf(frame, 715, 350), star) << "the reward flies out, halfway to the title";
        EXPECT_NE(PixelOf(frame, 712, 628), claimButton) << "no second claim while it flies";
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/free-reward-claimed.png", frame));
        EXPECT_NE(PixelOf(frame, 712, 628), claimButton) << "claimed, the panel counts down";
        EXPECT_TRUE(MatchesPlayerGolden(frame, "tour-free-reward-claimed-" + std::string(device.name)));
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/free-reward-back.png", frame));
        EXPECT_EQ(PixelOf(frame, 440, 48), hudButton) << "the map's button is back";
        EXPECT_NE(PixelOf(frame, 580, 28), star) << "the badge is out";
        // The claim was saved with its next wait.
        EXPECT_NE(SavedPreferences(folder).find("freeRewardCountdown"), std::string::npos) << SavedPreferences(folder);
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}
