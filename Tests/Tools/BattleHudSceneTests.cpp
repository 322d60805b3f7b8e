// The battle's HUD in the headless player over the game of Samples/Game: a new player reaches the
// battle, taps the enemy, sees the coin label follow the wallet when coins arrive, opens the tap
// upgrade panel from the HUD, buys a level with the coins, closes the panel and taps again for the
// higher damage. The battle scene gets a fixture that credits the coins (as drops will) and logs
// what the HUD shows; the HUD after the purchase is compared with its golden frames. The HUD's quest
// panel opens the quests screen over the battle, and the screen's close button gives the battle back;
// so do the HUD's row of buttons for the sigils, the items and the hero offer, each with its screen.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace battle_hud_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const char kProbeObject[] =
    R"({"name": "Battle HUD Probe", "components": [{"script": "Showcase.BattleHudProbe", "coins": 5000,
       "creditAfterSeconds": 1,
       "coinLabel": {"ref": "/Battle HUD/Coins/Amount", "component": "Text"},
       "stageText": {"ref": "/Battle HUD/Stage Bar/Current", "component": "Text"},
       "targetText": {"ref": "/Battle HUD/Stage Bar/Target", "component": "Text"}}]},
)";
const char kProbe[] = "BattleHudProbe: ";
const char kHit[] = "Stage run: a tap hit for ";

// Touch points on the 1024 x 768 screen (rows down): the enemy, the HUD's tap upgrade entry, the
// panel's buy and close buttons.
std::string Tap(const char* point, int settle)
{
    return std::string("touch-down 1 ") + point + "\nrefresh 2\ntouch-up 1 " + point + "\nrefresh " +
           std::to_string(settle) + "\n";
}
const char kEnemy[] = "512 420";
const char kEntry[] = "134 712";
const char kBuy[] = "512 478";
const char kClose[] = "756 270";
const char kQuestPanel[] = "842 692";
const char kQuestsClose[] = "856 110";
const char kSigilsButton[] = "328 708";
const char kItemsButton[] = "460 708";
const char kHeroOfferButton[] = "592 708";

// The notice tapped away, the world map's play button, time for the stage to load (the shot of the
// stage just shown is taken then) and the guide's welcome; one tap, time for the coins to arrive and
// the label to roll; the panel opened, one level bought, the panel closed and one more tap.
std::string Play(const std::string& stageShot)
{
    return std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n" + Tap("512 668", 120) + "screenshot " +
           stageShot + "\n" + kThroughTheWelcome + Tap(kEnemy, 300) + Tap(kEntry, 10) + Tap(kBuy, 40) +
           Tap(kClose, 10) + Tap(kEnemy, 30);
}

// The rotating stat display under the heroes button (rows down): a point of its empty look's dash
// and one of its number, which its first switch shows; a point of its panel beside them.
const int kStatDash[] = {898, 254};
const int kStatNumber[] = {899, 264};
const int kStatPanel[] = {830, 262};
const std::vector<int> kStatPanelColour = {45, 51, 31};
const std::vector<int> kStatDashColour = {204, 217, 242};

TEST(BattleHudSceneTest, TheCoinLabelFollowsTheWalletAndABoughtTapLevelRaisesTheTapDamage)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kProbeObject);
    const struct
    {
        const char* device;
        const char* environment;
        const char* versionLine;
    } devices[] = {{"es3", "", "GLES:     3"}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};
    for (const auto& device : devices)
    {
        const std::string name = std::string("battle-hud-") + device.device;
        SCOPED_TRACE(name);
        const std::string path = folder.Path() + "/" + name + ".png";
        std::filesystem::remove_all(folder.Path() + "/config");
        // The fixed clock seeds the draw of the wave's enemies, which the frame shows.
        const std::string stagePath = folder.Path() + "/" + name + "-stage.png";
        const ProgramRun run =
            RunGame(folder, data, Play(stagePath), "-frames 520 -screenshot '" + path + "'" + kFixedClock + kVerboseRun,
                    device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        ASSERT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

        // A new player: no coins, stage 1 on the way to the checkpoint, 10; the coins arrive and the label rolls
        // up to them; the purchase takes exactly the price and the label follows.
        const std::vector<std::string> lines = LinesAfter(run.output, kProbe);
        ASSERT_FALSE(lines.empty()) << run.output;
        EXPECT_EQ(lines.front(), "coins 0, wallet 0, stage 1 of 10, tap level 1");
        const size_t arrived = IndexOf(lines, "coins 5K, wallet 5000, stage 1 of 10, tap level 1");
        const size_t bought = IndexOf(lines, "coins 4.99K, wallet 4990, stage 1 of 10, tap level 2");
        ASSERT_LT(arrived, lines.size()) << run.output;
        EXPECT_GT(arrived, 2u) << "the label rolls through amounts between: " << run.output;
        EXPECT_LT(arrived, bought) << run.output;
        EXPECT_EQ(bought, lines.size() - 1) << "nothing changes after the purchase: " << run.output;

        const std::vector<std::string> hits = LinesAfter(run.output, kHit);
        ASSERT_EQ(hits.size(), 2u) << "the taps on the HUD's buttons do not hit the enemy: " << run.output;
        EXPECT_LT(std::stod(hits[0]), std::stod(hits[1])) << "the bought level hits harder";

        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << run.output;
        ASSERT_EQ(frame.width, 1024);
        ASSERT_EQ(frame.height, 768);
        // Probes (rows down): the star of the coin icon; the closed panel leaves the enemy's body
        // seen.
        EXPECT_EQ(PixelOf(frame, 54, 48), (std::vector<int>{255, 224, 138}));
        // The first enemy, the meadow's crab, stands at the spot where the enemies are fought.
        EXPECT_EQ(PixelOf(frame, 512, 310), (std::vector<int>{210, 64, 106}));
        // The rotating stat display has switched to its entry, the heroes' damage factor, and shows
        // its number; the stage just shown had its empty look, the dash without a number.
        EXPECT_EQ(PixelOf(frame, kStatPanel[0], kStatPanel[1]), kStatPanelColour);
        EXPECT_EQ(PixelOf(frame, kStatNumber[0], kStatNumber[1]), (std::vector<int>{255, 235, 153}));
        RGBA8Image stage;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(stagePath, stage)) << run.output;
        EXPECT_EQ(PixelOf(stage, kStatPanel[0], kStatPanel[1]), kStatPanelColour);
        EXPECT_EQ(PixelOf(stage, kStatNumber[0], kStatNumber[1]), kStatPanelColour);
        EXPECT_EQ(PixelOf(stage, kStatDash[0], kStatDash[1]), kStatDashColour);
        // The shop button's badge: the shop sells a boost the player can use, and the player never
        // turned to the shop's third page.
        EXPECT_EQ(PixelOf(frame, 220, 92), (std::vector<int>{196, 44, 46}));
        // The quest panel's slots show what their numbers count: the first quest's flag (reach a
        // stage) and the second's arrow (raise a hero).
        EXPECT_EQ(PixelOf(frame, 746, 676), (std::vector<int>{226, 87, 59}));
        EXPECT_EQ(PixelOf(frame, 843, 678), (std::vector<int>{108, 192, 74}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

TEST(BattleHudSceneTest, TheQuestPanelOpensTheQuestsScreenOverTheBattleAndItsCloseButtonGivesTheBattleBack)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kProbeObject);
    const std::string reachBattle = std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n" + Tap("512 668", 100) +
                                    kThroughTheWelcome + "refresh 60\n";
    const struct
    {
        const char* device;
        const char* environment;
    } devices[] = {{"es3", ""}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 "}};
    for (const auto& device : devices)
    {
        const std::string name = std::string("battle-quests-") + device.device;
        SCOPED_TRACE(name);
        const std::string path = folder.Path() + "/" + name + ".png";
        std::filesystem::remove_all(folder.Path() + "/config");
        const ProgramRun run =
            RunGame(folder, data, reachBattle + Tap(kQuestPanel, 40),
                    "-frames 380 -screenshot '" + path + "'" + kFixedClock + kVerboseRun, device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(LinesAfter(run.output, kHit).size(), 0u) << "the tap on the panel does not hit the enemy";

        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << run.output;
        // Rows down: the first row's claim button, drawn disabled (its quest is not done), and the
        // screen's panel where the challenge card stands while a challenge runs (none runs, so its
        // claim button is not offered); the coin icon behind the screen's backdrop is dimmed.
        EXPECT_EQ(PixelOf(frame, 722, 186), (std::vector<int>{38, 80, 65}));
        EXPECT_EQ(PixelOf(frame, 160, 590), (std::vector<int>{45, 49, 78}));
        EXPECT_EQ(PixelOf(frame, 785, 621), (std::vector<int>{45, 49, 78}));
        EXPECT_NE(PixelOf(frame, 54, 48), (std::vector<int>{242, 191, 51}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));

        std::filesystem::remove_all(folder.Path() + "/config");
        const std::string closedPath = folder.Path() + "/" + name + "-closed.png";
        const ProgramRun closed =
            RunGame(folder, data, reachBattle + Tap(kQuestPanel, 40) + Tap(kQuestsClose, 30) + Tap(kEnemy, 20),
                    "-frames 400 -screenshot '" + closedPath + "'" + kVerboseRun, device.environment);
        ASSERT_EQ(closed.exitStatus, 0) << closed.output;
        RGBA8Image after;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(closedPath, after)) << closed.output;
        EXPECT_EQ(PixelOf(after, 54, 48), (std::vector<int>{255, 224, 138})) << "the HUD shows again";
        EXPECT_EQ(LinesAfter(closed.output, kHit).size(), 1u) << "taps reach the enemy again: " << closed.output;
    }
}

// Each button of the HUD's row opens its screen over the battle (the battle behind its backdrop
// takes no tap) and the screen's close button gives the battle back, the buttons taken in turn: each
// run closes the screen before and opens the next. The sigils button opens the slots with every
// sigil, each to be chosen; the list shows the game's two items of its opening category, and its
// other category's item behind that category's tab; the hero offer has nobody to offer yet.
TEST(BattleHudSceneTest, EachButtonOfTheHudsRowOpensItsScreenAndItsCloseButtonGivesTheBattleBack)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kProbeObject);
    const std::string reachBattle = std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n" + Tap("512 668", 100) +
                                    kThroughTheWelcome + "refresh 60\n";
    // A screen opened, a tap on the enemy behind it; a screen opened, closed and a tap on the enemy.
    const auto opened = [](const char* button) { return Tap(button, 40) + Tap(kEnemy, 20); };
    const auto openedAndClosed = [](const char* button, const char* close) {
        return Tap(button, 40) + Tap(close, 30) + Tap(kEnemy, 20);
    };
    const char kSigilsClose[] = "952 124";
    const char kItemsClose[] = "826 140";
    const char kSecondCategoryTab[] = "258 142";
    const char kHeroOfferClose[] = "168 120";
    const std::string closedShot = folder.Path() + "/closed.png";
    const struct
    {
        const char* name;
        std::string events;
        // The screens closed before, each followed by a hit on the enemy.
        size_t hits;
        bool open;
        // A pixel of the open screen (rows down) and its colour: the new slot's buy button, dimmed
        // with nothing to pay for it; the buy button of a card not owned, at half opacity; the offer's
        // boost button.
        int x;
        int y;
        std::vector<int> colour;
    } cases[] = {
        {"sigils", reachBattle + opened(kSigilsButton), 0, true, 800, 215, {47, 79, 71}},
        {"items",
         reachBattle + openedAndClosed(kSigilsButton, kSigilsClose) + opened(kItemsButton),
         1,
         true,
         740,
         235,
         {142, 113, 77}},
        // The list's second category tab shows the game's item of that category alone: the
        // opening category's second card is gone from below it.
        {"items-second-category",
         reachBattle + openedAndClosed(kSigilsButton, kSigilsClose) + Tap(kItemsButton, 40) +
             Tap(kSecondCategoryTab, 30) + Tap(kEnemy, 20),
         1,
         true,
         740,
         339,
         {45, 49, 78}},
        {"hero-offer",
         reachBattle + openedAndClosed(kItemsButton, kItemsClose) + opened(kHeroOfferButton),
         1,
         true,
         332,
         559,
         {195, 135, 44}},
        // Shot also as the screen has just closed.
        {"hero-offer-closed",
         reachBattle + Tap(kHeroOfferButton, 40) + Tap(kHeroOfferClose, 30) + "screenshot " + closedShot + "\n" +
             Tap(kEnemy, 20),
         1,
         false,
         0,
         0,
         {}},
    };
    const bool drawn = kestrum::test::game_runs::CheckCaseFrames(
        folder, data, "battle-opens", cases, 420,
        [&](const auto& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(LinesAfter(run.output, kHit).size(), c.hits)
                << "an open screen holds the taps, a closed one gives them back: " << run.output;
            // The coin icon is dimmed behind an open screen's backdrop.
            EXPECT_EQ(PixelOf(frame, 54, 48) == (std::vector<int>{255, 224, 138}), !c.open);
            if (!c.open)
            {
                // The screen's gameplay lock hid the rotating stat display, which had switched to its
                // entry before: the screen just closed leaves its empty look, until its next switch
                // shows the entry again.
                RGBA8Image closed;
                ASSERT_TRUE(kestrum::test::ReadPNGImage(closedShot, closed)) << run.output;
                EXPECT_EQ(PixelOf(closed, kStatDash[0], kStatDash[1]), kStatDashColour);
                EXPECT_EQ(PixelOf(closed, kStatNumber[0], kStatNumber[1]), kStatPanelColour);
                EXPECT_EQ(PixelOf(frame, kStatNumber[0], kStatNumber[1]), (std::vector<int>{255, 235, 153}));
                return;
            }
            EXPECT_EQ(PixelOf(frame, c.x, c.y), c.colour);
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        },
        kVerboseRun);
    if (!drawn)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
