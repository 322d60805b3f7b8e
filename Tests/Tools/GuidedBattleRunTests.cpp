// The first-run guide in the game's battle scene, headless. A new player's first stage holds its
// taps while the guide's intro plays (the intro ends on its own timeline), asks for the welcome
// dialog once, and then counts the first fights: the step flags 1 to 3 are stored. A second start
// over that save shows neither intro nor dialog, takes taps at once, and goes on at the first tap
// upgrade: once the coins pay for it the guide holds play for the upgrade button. Past the upgrades
// the guide asks for the first hero and then for its first level, pointing at its own button.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace guided_battle_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const char kHit[] = "Stage run: a tap hit for ";
const char kTapOnEnemy[] = "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\nrefresh 2\n";

std::string TapsOnEnemy(int count)
{
    std::string taps;
    for (int tap = 0; tap < count; ++tap)
        taps += kTapOnEnemy;
    return taps;
}

// The stored step flag's line in the saved preferences.
std::string StepFlag(int flag)
{
    return "\nfirstEvents/" + std::to_string(flag) + "=\\#q1\n";
}

TEST(GuidedBattleRunTest, AFreshPlayerPassesTheFirstThreeStepsAndASecondStartGoesOnAtTheTapUpgrade)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    TemporaryFolder player;

    // Five taps while the intro plays, then the welcome confirmed and seventy taps on the enemies.
    const std::string toTheIntro = std::string("refresh 30\n") + kTapOnNotice +
                                   "refresh 100\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 60\n";
    const ProgramRun first = RunGame(player, data,
                                     toTheIntro + TapsOnEnemy(5) + "refresh 220\n" +
                                         "touch-down 1 622 508\nrefresh 10\ntouch-up 1 622 508\nrefresh 30\n" +
                                         TapsOnEnemy(70) + "refresh 30\n",
                                     "-frames 600" + std::string(kFixedClock) + kVerboseRun);
    if (HasNoDevice(first))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("The guide could not unload its scene"), std::string::npos) << first.output;
    // Of the seventy taps after the welcome, those while the location walks on from a fallen enemy
    // (to the next one, or from the boss to the next stage) meet no enemy.
    EXPECT_EQ(LinesAfter(first.output, kHit).size(), 46u) << "the taps during the intro count for nothing";
    const std::string afterFirst = SavedPreferences(player);
    for (int flag = 1; flag <= 3; ++flag)
        EXPECT_NE(afterFirst.find(StepFlag(flag)), std::string::npos) << flag << "\n" << afterFirst;
    EXPECT_EQ(afterFirst.find(StepFlag(4)), std::string::npos) << afterFirst;

    // The returning player: the world map, "Play" and sixty taps straight away; then time for their
    // coins to be collected (the upgrade costs 10) and ten taps more.
    const ProgramRun second = RunGame(player, data,
                                      "refresh 130\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 60\n" +
                                          TapsOnEnemy(60) + "refresh 300\n" + TapsOnEnemy(10) + "refresh 30\n",
                                      "-frames 430" + std::string(kFixedClock) + kVerboseRun);
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    EXPECT_EQ(second.output.find("Exception"), std::string::npos) << second.output;
    // Six of the sixty come while the next enemy walks in.
    EXPECT_EQ(LinesAfter(second.output, kHit).size(), 54u)
        << "no intro holds the first taps; once the upgrade is paid for the guide holds play for its button";
    const std::string afterSecond = SavedPreferences(player);
    for (int flag = 1; flag <= 3; ++flag)
        EXPECT_NE(afterSecond.find(StepFlag(flag)), std::string::npos) << flag << "\n" << afterSecond;
    EXPECT_EQ(afterSecond.find(StepFlag(4)), std::string::npos) << "the upgrade is not bought" << afterSecond;
}

// The first run of a new player through step 3: the intro, the welcome and seventy taps.
std::string ThroughTheFirstFights()
{
    return std::string("refresh 30\n") + kTapOnNotice +
           "refresh 100\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 60\nrefresh 220\n" +
           "touch-down 1 622 508\nrefresh 10\ntouch-up 1 622 508\nrefresh 30\n" + TapsOnEnemy(70) + "refresh 30\n";
}

// The returning player's stage, sixty taps and the time for their coins to pay for the upgrade.
std::string ToTheUpgradeHint()
{
    return "refresh 130\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 60\n" + TapsOnEnemy(60) +
           "refresh 300\n";
}

std::string TapAt(const char* point, int settle)
{
    return std::string("touch-down 1 ") + point + "\nrefresh 2\ntouch-up 1 " + point + "\nrefresh " +
           std::to_string(settle) + "\n";
}

// Touch points (rows down): the HUD's heroes button, its tap upgrade entry, the entry's panel's buy
// and close buttons.
const char kHeroesButton[] = "920 116";
const char kUpgradeEntry[] = "134 712";
const char kUpgradeBuy[] = "512 478";
const char kUpgradeClose[] = "756 270";

// At the first tap upgrade the guide points at its button through the hint overlay: the screen is
// dimmed but for a frame around the button and one around the coins, with the hint's text. The
// guide holds the input focus for the button: a tap on the heroes button does nothing, while the
// button opens its panel, whose buy and close buttons work. Once the level is bought the overlay
// is gone and the guide's pointer bobs over the button; a later start finds the level bought and
// stores the step flag 4.
TEST(GuidedBattleRunTest, TheFirstTapUpgradeIsPointedAtThroughTheHintOverlayAndThePointerFollowsThePurchase)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder player;
        const ProgramRun first = RunGame(player, data, ThroughTheFirstFights(),
                                         "-frames 600" + std::string(kFixedClock), device.environment);
        if (HasNoDevice(first))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(first.exitStatus, 0) << first.output;
        ASSERT_NE(SavedPreferences(player).find(StepFlag(3)), std::string::npos) << first.output;
        const std::filesystem::path saved = std::filesystem::path(player.Path()) / "config";
        const std::filesystem::path kept = std::filesystem::path(player.Path()) / "kept-config";
        std::filesystem::copy(saved, kept, std::filesystem::copy_options::recursive);

        // The hint, before anything is bought.
        const std::string hintName = std::string("guided-battle-upgrade-hint-") + device.name;
        RGBA8Image hint;
        const ProgramRun hinted = RunForFrame(player, data, ToTheUpgradeHint(), 420, device, hintName, hint);
        ASSERT_EQ(hinted.exitStatus, 0) << hinted.output;
        EXPECT_EQ(hinted.output.find("Exception"), std::string::npos) << hinted.output;
        EXPECT_EQ(hinted.output.find("HintOverlay"), std::string::npos) << "the overlay's scene loads" << hinted.output;
        ASSERT_EQ(hint.width, 1024);
        // Rows down: inside the button's frame the entry is as bright as ever; the battle beside it
        // and above it is dimmed.
        EXPECT_EQ(PixelOf(hint, 30, 700), (std::vector<int>{60, 152, 84}));
        EXPECT_EQ(PixelOf(hint, 400, 560), (std::vector<int>{13, 13, 21}));
        EXPECT_TRUE(MatchesGolden(hint, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + hintName + ".png", hintName,
                                  GoldenRule::kFiltered));
        EXPECT_EQ(SavedPreferences(player).find(StepFlag(4)), std::string::npos);

        // The same save again: the hint and the panel opened from its entry. The panel, where the
        // hint's purchase is made, is drawn over the dimming, as bright as without the guide; the
        // battle beside it stays dimmed.
        std::filesystem::remove_all(saved);
        std::filesystem::copy(kept, saved, std::filesystem::copy_options::recursive);
        const std::string panelName = std::string("guided-battle-upgrade-panel-") + device.name;
        RGBA8Image panel;
        const ProgramRun opened =
            RunForFrame(player, data, ToTheUpgradeHint() + "refresh 88\n" + TapAt(kUpgradeEntry, 30), 450, device,
                        panelName, panel);
        ASSERT_EQ(opened.exitStatus, 0) << opened.output;
        ASSERT_EQ(panel.width, 1024);
        EXPECT_EQ(PixelOf(panel, 470, 495), (std::vector<int>{60, 152, 84})) << "the buy button";
        EXPECT_EQ(PixelOf(panel, 300, 430), (std::vector<int>{45, 49, 78})) << "the panel";
        EXPECT_EQ(PixelOf(panel, 400, 560), (std::vector<int>{13, 13, 21})) << "the battle below it";
        EXPECT_TRUE(MatchesGolden(panel, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + panelName + ".png", panelName,
                                  GoldenRule::kFiltered));

        // The same save again: the hint, then the level bought through the panel.
        std::filesystem::remove_all(saved);
        std::filesystem::copy(kept, saved, std::filesystem::copy_options::recursive);
        const std::string pointerName = std::string("guided-battle-upgrade-pointer-") + device.name;
        RGBA8Image pointer;
        const ProgramRun bought =
            RunForFrame(player, data,
                        ToTheUpgradeHint() + "refresh 88\n" + TapAt(kHeroesButton, 10) + TapAt(kUpgradeEntry, 10) +
                            TapAt(kUpgradeBuy, 10) + TapAt(kUpgradeClose, 20),
                        470, device, pointerName, pointer);
        ASSERT_EQ(bought.exitStatus, 0) << bought.output;
        EXPECT_EQ(bought.output.find("Exception"), std::string::npos) << bought.output;
        EXPECT_EQ(bought.output.find("An anchored effect"), std::string::npos) << bought.output;
        ASSERT_EQ(pointer.width, 1024);
        // The pointer's arrow over the button; the battle is no longer dimmed, and no heroes panel
        // covers it.
        EXPECT_EQ(PixelOf(pointer, 134, 645), (std::vector<int>{255, 219, 76}));
        EXPECT_EQ(PixelOf(pointer, 400, 650), (std::vector<int>{26, 26, 31}));
        EXPECT_TRUE(MatchesGolden(pointer, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + pointerName + ".png", pointerName,
                                  GoldenRule::kFiltered));

        // Started again over that save, the bought level passes step 4 at once in the battle.
        const ProgramRun again =
            RunGame(player, data, "refresh 130\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 200\n",
                    "-frames 200" + std::string(kFixedClock), device.environment);
        ASSERT_EQ(again.exitStatus, 0) << again.output;
        EXPECT_NE(SavedPreferences(player).find(StepFlag(4)), std::string::npos) << "the upgrade is bought";
    }
}
}

namespace guided_battle_run_tests
{
// The saved line's value replaced, whatever it was.
void SetSavedValue(std::string& saved, const std::string& line, const std::string& value)
{
    const size_t at = saved.find(line);
    ASSERT_NE(at, std::string::npos) << line << " is saved: " << saved;
    const size_t end = saved.find('\n', at + line.size());
    saved.replace(at + line.size(), end - at - line.size(), value);
}

// Touch points (rows down): the first hero's hire button in the heroes panel and the panel's close
// button.
const char kHireFirst[] = "104 259";
const char kPanelClose[] = "956 114";

// Past both tap upgrades with 200 coins, a player is asked to hire the first hero and, once it is
// hired through the heroes panel, to level it up: the guide points at the hero's own level-up
// button (53 coins), which the hint's text leaves uncovered.
TEST(GuidedBattleRunTest, TheHeroStepNamesTheHerosPriceAndPointsAtItsOwnLevelUpButton)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder player;
        const ProgramRun first = RunGame(player, data, ThroughTheFirstFights(),
                                         "-frames 600" + std::string(kFixedClock), device.environment);
        if (HasNoDevice(first))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(first.exitStatus, 0) << first.output;
        std::string saved = SavedPreferences(player);
        ASSERT_NE(saved.find(StepFlag(3)), std::string::npos) << first.output;
        SetSavedValue(saved, "\n{}walletCoins.amount=", "200");
        // Both tap upgrades are bought: the tap is at level 3.
        SetSavedValue(saved, "\n{}tap_upgrade.level=", "\\#q3");
        kestrum::test::WriteWholeFile(player.Path() + "/config/com.kestrum.player/UserDefaults.txt", saved);

        const std::string name = std::string("guided-battle-hero-level-") + device.name;
        RGBA8Image frame;
        const ProgramRun run =
            RunForFrame(player, data,
                        "refresh 130\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 160\n" +
                            TapAt(kHeroesButton, 20) + TapAt(kHireFirst, 20) + TapAt(kPanelClose, 200),
                        420, device, name, frame);
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        ASSERT_EQ(frame.width, 1024);
        // Rows down: the hero's level-up button under its body, as bright as ever and uncovered by
        // the hint's text; the battle beside it is dimmed.
        EXPECT_EQ(PixelOf(frame, 312, 513), (std::vector<int>{60, 152, 84}));
        EXPECT_EQ(PixelOf(frame, 600, 400), (std::vector<int>{40, 67, 34}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        EXPECT_NE(SavedPreferences(player).find(StepFlag(6)), std::string::npos) << "the hero is hired";
    }
}
}
