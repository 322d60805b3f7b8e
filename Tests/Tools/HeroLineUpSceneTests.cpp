// The hero line-up in the headless player over the game of Samples/Game: a player with 200 coins
// saved opens the hiring panel from the battle HUD, hires the first hero for its price and closes the
// panel; the hero joins the line-up and wears the stage's enemy down with no taps; the level-up button under
// it then buys its second level, and a tap on the hero itself its third. The open panel, the hired hero's detail screen, the share screen its
// share button opens, the line-up with the hired hero (its level and milestone bar under its
// column) and the column with the kind's item bought are compared with their golden frames on
// both device kinds, the line-up with the hero mid-strike after a tap on it, and the star that the tap
// pops up over the hero, gone again once it has faded. A player owning two heroes of a kind
// chooses the one in the line-up by tapping its item. The open panel's cards stand every hero's
// figure, a black silhouette for each hero not hired.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace hero_line_up_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// Touch points on the 1024 x 768 screen, rows down: the world map's play button, the HUD's heroes
// button, the hire buttons of the panel's first and second heroes
// (the tops of the first two kinds' columns), the first hero's portrait and the panel's close
// button; the detail screen's share button.
const char kPlay[] = "touch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 100\n";
const char kOpenPanel[] = "touch-down 1 920 116\nrefresh 2\ntouch-up 1 920 116\nrefresh 20\n";
const char kHireFirst[] = "touch-down 1 104 259\nrefresh 2\ntouch-up 1 104 259\n";
const char kHireSecond[] = "touch-down 1 308 259\nrefresh 2\ntouch-up 1 308 259\n";
const char kOpenFirstDetails[] = "touch-down 1 40 180\nrefresh 2\ntouch-up 1 40 180\n";
const char kClosePanel[] = "touch-down 1 956 114\nrefresh 2\ntouch-up 1 956 114\n";
const char kLevelUpFirst[] = "touch-down 1 312 513\nrefresh 2\ntouch-up 1 312 513\n";
const char kShareFromDetails[] = "touch-down 1 728 554\nrefresh 2\ntouch-up 1 728 554\n";
// The HUD's items button, the first item's buy button on the items screen and its close button.
const char kOpenItems[] = "touch-down 1 459 706\nrefresh 2\ntouch-up 1 459 706\n";
const char kBuyFirstItem[] = "touch-down 1 740 235\nrefresh 2\ntouch-up 1 740 235\n";
const char kCloseItems[] = "touch-down 1 826 140\nrefresh 2\ntouch-up 1 826 140\n";
// The first kind's hero in the battle line-up, at its feet: the coins that fall by it lie higher,
// and a coin under the finger takes the touch before the hero (a tap on its body met one now and then).
const char kTapFirstHero[] = "touch-down 1 312 482\nrefresh 2\ntouch-up 1 312 482\n";
// The hire button of the first kind's second hero, and a tap on the free part of the first kind's
// first and second items (below the name, above the button).
const char kHireSecondOfKind[] = "touch-down 1 104 415\nrefresh 2\ntouch-up 1 104 415\n";
const char kTapFirstItem[] = "touch-down 1 150 212\nrefresh 2\ntouch-up 1 150 212\n";
const char kTapSecondItemOfKind[] = "touch-down 1 150 368\nrefresh 2\ntouch-up 1 150 368\n";
// The hire button of the ninth hero (the fourth kind's second), and the box of its card's damage
// line where the gain stands, right of the damage.
const char kHireNinth[] = "touch-down 1 715 415\nrefresh 2\ntouch-up 1 715 415\n";
constexpr int kGainLeft = 745, kGainRight = 800, kDamageLineTop = 369, kDamageLineBottom = 386;
// The first hero's first three levels, from the hero table (base cost 50, growth 1.075, whole coins).
constexpr int kHirePrice = 50;
constexpr int kSecondLevelPrice = 53;
constexpr int kThirdLevelPrice = 57;
const char kSavedCoins[] = "\n{}walletCoins.amount=";
const char kGuideNotDone[] = "\nstepCompletion/FirstRunGuide=\\#q0\n";
const char kGuideDone[] = "\nstepCompletion/FirstRunGuide=\\#q1\n";
// A point of the star that a tap on the first hero pops up over its head.
constexpr int kTapStarX = 312, kTapStarY = 305;
// More than the first stage's enemies pay in the run, well below a price.
constexpr int kMostStageOneCoins = 20;

// A new player taps the notice away and reaches the stage once, which saves the whole progress;
// the saved coins are then set to 200 and the first-run guide recorded as done, so that the guide
// points at nothing. Answers that save, for each run to start from.
std::string PlayerWithCoins(const TemporaryFolder& folder, const std::string& data)
{
    const ProgramRun first =
        RunGame(folder, data, std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n" + kPlay + kThroughTheWelcome,
                "-frames 420");
    EXPECT_EQ(first.exitStatus, 0) << first.output;
    std::string saved = kestrum::test::game_runs::SavedPreferences(folder);
    const size_t at = saved.find(std::string(kSavedCoins) + "0\n");
    EXPECT_NE(at, std::string::npos) << "a new player has no coins: " << saved;
    if (at != std::string::npos)
        saved.replace(at, sizeof kSavedCoins + 1, std::string(kSavedCoins) + "200\n");
    const size_t guide = saved.find(kGuideNotDone);
    EXPECT_NE(guide, std::string::npos) << "the guide's step is stored: " << saved;
    if (guide != std::string::npos)
        saved.replace(guide, sizeof kGuideNotDone - 1, kGuideDone);
    return saved;
}

// The seeded save of PlayerWithCoins with its 200 coins replaced by the amount.
std::string WithCoins(std::string seeded, const std::string& amount)
{
    const std::string coins = std::string(kSavedCoins) + "200\n";
    const size_t at = seeded.find(coins);
    EXPECT_NE(at, std::string::npos) << seeded;
    if (at != std::string::npos)
        seeded.replace(at, coins.size(), std::string(kSavedCoins) + amount + "\n");
    return seeded;
}

void RestorePreferences(const TemporaryFolder& folder, const std::string& saved)
{
    kestrum::test::WriteWholeFile(folder.Path() + "/config/com.kestrum.player/UserDefaults.txt", saved);
}

// A returning player starts on the world map.
std::string ToTheStage()
{
    return std::string("refresh 130\n") + kPlay;
}

std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

bool StartsWith(const std::string& line, const std::string& text)
{
    return line.rfind(text, 0) == 0;
}

TEST(HeroLineUpSceneTest, AHeroHiredInThePanelWearsTheEnemyDownWithNoTaps)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    RestorePreferences(folder, PlayerWithCoins(folder, data));
    const ProgramRun run =
        RunGame(folder, data,
                ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kClosePanel + "refresh 180\n" +
                    kLevelUpFirst + "refresh 30\n" + kTapFirstHero + "refresh 30\n",
                std::string("-frames 600") + kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

    // The stage run logs every tap hit and every change of the enemy's health, in order. The
    // panel's buttons are interface, and a tap on the hero is the hero's, not the enemy's; the first enemy's health falls frame by frame to 0
    // under the hero alone, and the stage's next enemy comes.
    const std::vector<std::string> lines = Lines(run.output);
    EXPECT_EQ(CountOccurrences(run.output, "Stage run: a tap hit for "), 0u) << run.output;
    const std::string health = "Stage run: the enemy's health is ";
    std::vector<double> untapped;
    size_t next = lines.size();
    for (size_t i = 0; i < lines.size() && next == lines.size(); ++i)
    {
        if (StartsWith(lines[i], health))
            untapped.push_back(std::stod(lines[i].substr(health.size())));
        else if (!untapped.empty() && StartsWith(lines[i], "Stage run: an enemy of health "))
            next = i;
    }
    ASSERT_GE(untapped.size(), 3u) << "the health falls frame by frame: " << run.output;
    for (size_t i = 1; i < untapped.size(); ++i)
        EXPECT_LT(untapped[i], untapped[i - 1]) << i;
    EXPECT_EQ(untapped.back(), 0.0) << "the hero defeats the enemy on its own";
    EXPECT_LT(next, lines.size()) << "the stage's next enemy comes: " << run.output;

    // The hire and both levels were paid for and kept: the first hero is owned at level 3 and active
    // in its kind.
    // The defeated enemies' coins come on top of what is left.
    const std::string saved = kestrum::test::game_runs::SavedPreferences(folder);
    const size_t amount = saved.find(kSavedCoins);
    ASSERT_NE(amount, std::string::npos) << saved;
    const int coins = std::stoi(saved.substr(amount + std::string(kSavedCoins).size()));
    const int left = 200 - kHirePrice - kSecondLevelPrice - kThirdLevelPrice;
    EXPECT_GT(coins, left) << "the hero's defeats paid coins";
    EXPECT_LE(coins, left + kMostStageOneCoins) << "all three prices were paid";
    EXPECT_NE(saved.find("\n{}heroes/Aldric.level=\\#q3\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n{}activeHeroes/First.activeHeroId=Aldric\n"), std::string::npos) << saved;
}

TEST(HeroLineUpSceneTest, TheOpenPanelAndTheLineUpOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string seeded = PlayerWithCoins(folder, data);
    const struct
    {
        const char* device;
        const char* environment;
        const char* versionLine;
    } devices[] = {{"es3", "", "GLES:     3"}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};
    // Probes, rows top-down: the panel's first hire button (drawn enabled: the coins pay for it; a
    // level-up button once hired, dimmed behind a screen), or the stage's backdrop once the panel is
    // closed; then a point of the shot's own: the panel's
    // first item, the toast's banner over the panel, the detail screen's level-up button, or the
    // hired hero's body in the line-up. The
    // open panel is still from about frame 180; the line-up keeps moving (the hero fights on), so
    // its frame is the one at 408, where the hero is mid-strike: its striking pose, the sword
    // swung at the slime, is drawn instead of the standing one.
    const struct
    {
        const char* name;
        std::string events;
        std::vector<int> hireButton;
        int x, y;
        std::vector<int> probe;
        int frames;
        // A point of the hero's figure, on the screens that show it, and its colour there.
        int figureX = 0, figureY = 0;
        std::vector<int> figure;
        // The colour over the first hero's head where a tap's star shows, on the battle's shots.
        std::vector<int> overHero;
    } shots[] = {{"hero-panel", ToTheStage() + kOpenPanel, {49, 110, 174}, 150, 200, {38, 49, 74}, 210},
                 // The second hero's hire costs more than the 200 coins: its button is drawn disabled and
                 // a press on it tells why.
                 {"hero-panel-toast",
                  ToTheStage() + kOpenPanel + kHireSecond + "refresh 10\n",
                  {49, 110, 174},
                  300,
                  706,
                  {25, 17, 15},
                  160},
                 // A hired hero's item, levelled once: its level-up button and its bar to the next
                 // milestone, filled to level 2 of 10 (level 1 would end short of the probe).
                 {"hero-panel-hired",
                  ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kHireFirst + "refresh 30\n",
                  {58, 147, 81},
                  98,
                  204,
                  {242, 191, 51},
                  200},
                 // The hired hero's portrait opens its detail screen over the panel, the hero standing
                 // at its left (the blue of its tunic).
                 {"hero-detail",
                  ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kOpenFirstDetails + "refresh 30\n",
                  {24, 61, 34},
                  512,
                  553,
                  {60, 152, 84},
                  190,
                  318,
                  335,
                  {79, 127, 209}},
                 // Its share button captures the screen and opens the share screen over it: the
                 // hero's name and level in the title, the picture of the detail screen, and the
                 // rewarded post item drawn disabled (sharing is not available on this host).
                 {"hero-share",
                  ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kOpenFirstDetails + "refresh 30\n" +
                      kShareFromDetails + "refresh 20\n",
                  {24, 61, 34},
                  300,
                  560,
                  {108, 77, 59},
                  215},
                 // The tap on the hero pops a star up over its head, which stays whole for the first
                 // half of its four seconds (the shot is about half a second after the tap).
                 {"hero-tap-label",
                  ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kClosePanel + "refresh 115\n" +
                      kTapFirstHero + "refresh 20\n",
                  {140, 196, 106},
                  312,
                  513,
                  {60, 152, 84},
                  215,
                  0,
                  0,
                  {},
                  {218, 186, 68}},
                 // The tap on the hero, about 200 frames (seven seconds) before the shot, levels it up:
                 // the button asks the third level's price. The hero stands on its shadow, and the
                 // tap's star has faded and gone: the meadow shows over the hero's head.
                 {"hero-line-up",
                  ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kClosePanel + "refresh 115\n" +
                      kTapFirstHero + "refresh 20\n",
                  {140, 196, 106},
                  312,
                  420,
                  {201, 211, 222},
                  408,
                  0,
                  0,
                  {},
                  {108, 176, 72}},
                 // The first kind's item, bought on the items screen once the hero is hired, shows
                 // under the hero's column: its icon (the blade's steel at the probe) and its
                 // description, below the hero's level, its bar to the next milestone and that
                 // milestone's bonus.
                 {"hero-column-item",
                  ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kClosePanel + "refresh 40\n" + kOpenItems +
                      "refresh 60\n" + kBuyFirstItem + "refresh 20\n" + kCloseItems + "refresh 60\n",
                  {140, 196, 106},
                  249,
                  595,
                  {201, 211, 222},
                  500}};
    for (const auto& device : devices)
    {
        for (const auto& shot : shots)
        {
            const std::string name = std::string(shot.name) + "-" + device.device;
            SCOPED_TRACE(name);
            RestorePreferences(folder, seeded);
            const std::string path = folder.Path() + "/" + name + ".png";
            const ProgramRun run =
                RunGame(folder, data, shot.events,
                        "-frames " + std::to_string(shot.frames) + " -screenshot '" + path + "'" + kFixedClock,
                        device.environment);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(run.exitStatus, 0) << run.output;
            ASSERT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("The resources hold no share configuration"), std::string::npos) << run.output;
            RGBA8Image frame;
            ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << run.output;
            ASSERT_EQ(frame.width, 1024);
            ASSERT_EQ(frame.height, 768);
            EXPECT_EQ(PixelOf(frame, 40, 259), shot.hireButton);
            EXPECT_EQ(PixelOf(frame, shot.x, shot.y), shot.probe);
            if (!shot.figure.empty())
            {
                EXPECT_EQ(PixelOf(frame, shot.figureX, shot.figureY), shot.figure);
            }
            if (!shot.overHero.empty())
            {
                EXPECT_EQ(PixelOf(frame, kTapStarX, kTapStarY), shot.overHero);
            }
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}

// A hero's damage line names its gain at the next level beside its damage, both short numbers
// that grow long: the ninth hero's "217.39K dps (+21.73K)" is drawn smaller to fit its card
// whole, the gain's digits reaching over the card's right part (it wrapped onto a second line
// that the label cut off).
TEST(HeroLineUpSceneTest, AHiredHerosDamageLineShowsItsGainWhereTheNumbersRunLong)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    RestorePreferences(folder, WithCoins(PlayerWithCoins(folder, data), "100000000"));
    const std::string path = folder.Path() + "/hero-panel-long-damage-es3.png";
    const ProgramRun run = RunGame(folder, data, ToTheStage() + kOpenPanel + kHireNinth + "refresh 30\n",
                                   "-frames 200 -screenshot '" + path + "'" + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << run.output;
    ASSERT_EQ(frame.width, 1024);
    EXPECT_GT(LightPixelsIn(frame, kGainLeft, kDamageLineTop, kGainRight, kDamageLineBottom), 40)
        << "the gain's digits in the card's right part";
    EXPECT_TRUE(MatchesPlayerGolden(frame, "hero-panel-long-damage-es3"));
}

// Every card of the open panel stands its hero's figure, drawn by the interface camera over the
// card: the first kind's first hero hired and then its second (which takes the battle's place, so
// the first stands still beside the grey marker), the second kind's first hired, and every other
// hero a black silhouette; the battle's heads-up display steps aside while the panel is open, all
// but the coins, which the panel shows in their place.
TEST(HeroLineUpSceneTest, TheOpenPanelStandsEveryHerosFigureInItsCard)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    RestorePreferences(folder, WithCoins(PlayerWithCoins(folder, data), "200000"));
    const std::string path = folder.Path() + "/hero-panel-figures-es3.png";
    const ProgramRun run = RunGame(folder, data,
                                   ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kHireSecond +
                                       "refresh 20\n" + kHireSecondOfKind + "refresh 30\n",
                                   "-frames 260 -screenshot '" + path + "'" + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("found no interface camera"), std::string::npos) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << run.output;
    ASSERT_EQ(frame.width, 1024);
    const struct
    {
        const char* point;
        int x, y;
        std::vector<int> colour;
    } points[] = {{"the first hero, hired: its helmet", 40, 160, {201, 211, 222}},
                  {"the first hero stands aside: the grey marker", 6, 200, {89, 102, 127}},
                  {"the first kind's second hero, hired: its red tunic", 40, 344, {209, 105, 79}},
                  {"the first kind's second hero fights: the gold marker", 6, 350, {242, 191, 51}},
                  {"the second kind's first hero, hired: its green hood", 244, 160, {95, 168, 74}},
                  {"the second kind's second hero, locked: a black body", 248, 336, {0, 0, 0}},
                  {"the last hero, locked: a black body", 860, 648, {0, 0, 0}},
                  {"the heads-up display stepped aside: the sky where the stage bar stands", 860, 48, {120, 166, 223}},
                  {"the panel's own coin counter where the heads-up one stands: its frame", 150, 48, {43, 46, 57}}};
    for (const auto& point : points)
    {
        SCOPED_TRACE(point.point);
        EXPECT_EQ(PixelOf(frame, point.x, point.y), point.colour);
    }
    EXPECT_TRUE(MatchesPlayerGolden(frame, "hero-panel-figures-es3"));
}

// A press on the detail screen's level-up that the coins do not pay for (60 coins, 50 of them for
// the hire, the next level 53) tells why in a toast at the foot of the screen, below the detail
// panel: the panel's title row keeps its own colour beside the hero's name.
TEST(HeroLineUpSceneTest, TheToastOfAnUnaffordableLevelUpLeavesTheDetailScreensTitleUncovered)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    RestorePreferences(folder, WithCoins(PlayerWithCoins(folder, data), "60"));
    const std::string path = folder.Path() + "/detail-toast.png";
    const ProgramRun run =
        RunGame(folder, data,
                ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kOpenFirstDetails + "refresh 30\n" +
                    TapAt(512, 553) + "refresh 10\nscreenshot " + path + "\nterminate\n",
                std::string(kFixedClock));
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << run.output;
    ASSERT_EQ(frame.width, 1024);
    EXPECT_EQ(PixelOf(frame, 640, 190), (std::vector<int>{45, 49, 78})) << "the title row";
    EXPECT_EQ(PixelOf(frame, 300, 706), (std::vector<int>{25, 17, 15})) << "the toast's banner";
}

// A player who owns two heroes of the first kind picks the one that fights for it by tapping its item
// in the panel: the battle's position of the kind switches to the tapped hero and reports it as the
// kind's active hero, which the save keeps; a newly hired hero takes the position at once, and
// tapping the other one again gives it back.
TEST(HeroLineUpSceneTest, TappingAnOwnedHeroOfTheListMakesItTheOneThatFightsForItsKind)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string seeded = WithCoins(PlayerWithCoins(folder, data), "200000");
    const struct
    {
        const char* name;
        std::string taps;
        const char* active;
    } cases[] = {{"hired only", "", "Fenna"},
                 {"the first tapped", kTapFirstItem, "Aldric"},
                 {"the first, then the second tapped",
                  std::string(kTapFirstItem) + "refresh 20\n" + kTapSecondItemOfKind, "Fenna"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RestorePreferences(folder, seeded);
        const ProgramRun run = RunGame(folder, data,
                                       ToTheStage() + kOpenPanel + kHireFirst + "refresh 20\n" + kHireSecondOfKind +
                                           "refresh 20\n" + c.taps + "refresh 20\n" + kClosePanel + "refresh 20\n",
                                       "-frames 420");
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        const std::string saved = kestrum::test::game_runs::SavedPreferences(folder);
        EXPECT_NE(saved.find("\n{}heroes/Fenna.level=\\#q1\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find(std::string("\n{}activeHeroes/First.activeHeroId=") + c.active + "\n"), std::string::npos)
            << saved;
    }
}
}
