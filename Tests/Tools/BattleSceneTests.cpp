// The battle in the headless player over the game of Samples/Game: a new player taps the notice
// away, plays the stage from the world map and taps through the stage. Its enemies fall one after
// the other, its boss follows and then the next stage; the battle view in the meadow before and
// after ten taps, an enemy on its walk in (as it sets off and halfway), a gain label of collected
// coins, and the boss, are compared with their golden frames on both device kinds.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace battle_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The world map's play button, then time for the stage to load.
const char kIntoTheStage[] = "touch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 100\n";

std::string ToTheStage()
{
    return std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n" + kIntoTheStage + kThroughTheWelcome;
}

// Taps on the battle: every tap hits the current enemy, wherever it lands in the battle's part of
// the screen; these land on the middle spawn point. Then time for the last to show (refreshes; a
// frame is drawn every second one).
std::string Taps(int count, int settle = 30)
{
    std::string taps;
    for (int tap = 0; tap < count; ++tap)
        taps += "touch-down 1 512 330\nrefresh 2\ntouch-up 1 512 330\nrefresh 2\n";
    return taps + "refresh " + std::to_string(settle) + "\n";
}

// The stage run's lines that name a play, an encounter or a defeat, in order, with the numbers cut.
std::vector<std::string> FlowLines(const std::string& output)
{
    std::vector<std::string> flow;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        for (const char* kind : {"Stage run: stage ", "Stage run: an enemy", "Stage run: the boss of",
                                 "Stage run: the enemy is", "Stage run: the boss is"})
        {
            if (line.rfind(kind, 0) == 0)
                flow.push_back(line.rfind("Stage run: stage ", 0) == 0 ? line : std::string(kind));
        }
    }
    return flow;
}

// The first stage has three enemies that walk in one after the other to the spot where they are
// fought, then its boss in the holder at the boss point; after the boss the second stage's enemies
// come. Each tap's damage comes off the enemy it hit, exactly; taps while the location walks on
// from a fallen enemy hit nothing. The script's 752 refreshes are 376 frames (the game draws every
// second refresh), and the next stage's first enemy has come by about frame 345; the run has no
// fixed clock, so its coins and timings vary a little, and it ends well after.
TEST(BattleSceneTest, TheStagesEnemiesFallOneAfterTheOtherThenItsBossThenTheNextStageComes)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun run = RunGame(folder, data, ToTheStage() + Taps(60), std::string("-frames 460") + kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

    const std::vector<std::string> expected = {
        "Stage run: stage 1 in mode 1", "Stage run: an enemy",          "Stage run: the enemy is",
        "Stage run: an enemy",          "Stage run: the enemy is",      "Stage run: an enemy",
        "Stage run: the enemy is",      "Stage run: stage 1 in mode 3", "Stage run: the boss of",
        "Stage run: the boss is",       "Stage run: stage 2 in mode 1", "Stage run: an enemy"};
    const std::vector<std::string> flow = FlowLines(run.output);
    ASSERT_GE(flow.size(), expected.size()) << run.output;
    EXPECT_EQ(std::vector<std::string>(flow.begin(), flow.begin() + static_cast<long>(expected.size())), expected)
        << run.output;

    // Every hit shows on the bar as the health before it less the hit's damage, enemy by enemy.
    std::istringstream lines(run.output);
    double health = -1.0;
    double hit = -1.0;
    int checked = 0;
    for (std::string line; std::getline(lines, line);)
    {
        const std::string full = " of health ";
        if (line.rfind("Stage run: ", 0) == 0 && line.find(full) != std::string::npos)
            health = std::stod(line.substr(line.find(full) + full.size()));
        else if (line.rfind("Stage run: a tap hit for ", 0) == 0)
            hit = std::stod(line.substr(std::strlen("Stage run: a tap hit for ")));
        else if (line.rfind("Stage run: the enemy's health is ", 0) == 0 && hit > 0.0)
        {
            const double shown = std::stod(line.substr(std::strlen("Stage run: the enemy's health is ")));
            EXPECT_EQ(shown, std::max(0.0, health - hit)) << line;
            health = shown;
            hit = -1.0;
            ++checked;
        }
    }
    EXPECT_GE(checked, 25) << run.output;
    EXPECT_NE(SavedPreferences(folder).find("{}stageProgress.currentStage=\\#q2\n"), std::string::npos)
        << "the stage model moved on to the second stage, and it was saved";
}

TEST(BattleSceneTest, TheBattleViewBeforeAndAfterTheTapsOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const struct
    {
        const char* device;
        const char* environment;
        const char* versionLine;
    } devices[] = {{"es3", "", "GLES:     3"}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};
    // Probes, rows top-down: the health bar's left end, filled or empty; the meadow left of the spot
    // where the enemies are fought (the enemies still to come wait off screen, so none stands
    // there); the spot itself, with the first enemy (the meadow's crab), the second one that walked
    // in after it fell (or, while it walks, the fallen one's puff and the last damage label), or the
    // boss in its look at the boss point. The bar is full at once for an enemy on its walk: it is
    // the current one from its first step. Each run stops some forty frames
    // after its frame is still: the welcome's dialog has gone by frame 240, and the coin counter
    // rolls on after the defeats until about frame 440 after ten taps and 520 after twenty-six.
    // A shot may go on to a second frame of the same run, some frames later, with its own spot and
    // a probe right of the spot (at 760, 345) on the way the enemies walk in.
    struct Later
    {
        const char* name;
        int frames;
        std::vector<int> middle;
        std::vector<int> onTheWay;
    };
    const struct
    {
        const char* name;
        std::string events;
        int frames;
        std::vector<int> barLeft;
        std::vector<int> left;
        std::vector<int> middle;
        // The row of the middle probe: the enemy's body, or the boss's (the first boss, a bat, flies
        // higher than the ground's enemies stand).
        int32_t middleRow;
        Later later;
    } shots[] = {
        {"battle-before-taps", ToTheStage(), 280, {219, 45, 40}, {140, 196, 106}, {210, 64, 106}, 310, {}},
        {"battle-after-taps", ToTheStage() + Taps(10), 480, {219, 45, 40}, {140, 196, 106}, {108, 192, 74}, 310, {}},
        {"battle-boss", ToTheStage() + Taps(26), 560, {219, 45, 40}, {140, 196, 106}, {94, 82, 132}, 250, {}},
        // The crab fell to five taps: in its puff the second enemy sets off on its walk to the
        // spot (frame 256, a refresh after it is drawn), and two frames on the slime has come
        // halfway, its body over the meadow right of the spot, the puff paling behind it.
        {"battle-walk-in",
         ToTheStage() + Taps(5, 7),
         256,
         {219, 45, 40},
         {140, 196, 106},
         {245, 237, 134},
         310,
         {"battle-walk-halfway", 2, {190, 247, 245}, {108, 192, 74}}},
        // The first coins collected after ten taps fly up as "+1" under the coin counter.
        {"battle-gain-label", ToTheStage() + Taps(10), 406, {219, 45, 40}, {140, 196, 106}, {108, 192, 74}, 310, {}}};
    for (const auto& device : devices)
    {
        for (const auto& shot : shots)
        {
            const std::string name = std::string(shot.name) + "-" + device.device;
            SCOPED_TRACE(name);
            // A new player every time: a run's saved progress would change where the next one starts.
            TemporaryFolder player;
            const std::string path = player.Path() + "/" + name + ".png";
            // With a later frame the shot's own is taken by the script where its events end, and
            // the run goes on to the later one.
            const bool later = shot.later.name != nullptr;
            const std::string laterName = later ? std::string(shot.later.name) + "-" + device.device : std::string();
            const std::string laterPath = player.Path() + "/" + laterName + ".png";
            const ProgramRun run =
                RunGame(player, data, later ? shot.events + "screenshot " + path + "\n" : shot.events,
                        "-frames " + std::to_string(shot.frames + shot.later.frames) + " -screenshot '" +
                            (later ? laterPath : path) + "'" + kFixedClock,
                        device.environment);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(run.exitStatus, 0) << run.output;
            ASSERT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
            const auto check = [](const std::string& name, const std::string& path, const std::vector<int>& barLeft,
                                  const std::vector<int>& left, const std::vector<int>& middle, int32_t middleRow,
                                  RGBA8Image& frame) {
                SCOPED_TRACE(name);
                ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame));
                ASSERT_EQ(frame.width, 1024);
                ASSERT_EQ(frame.height, 768);
                EXPECT_EQ(PixelOf(frame, 320, 64), barLeft);
                EXPECT_EQ(PixelOf(frame, 190, 290), left);
                EXPECT_EQ(PixelOf(frame, 512, middleRow), middle);
                EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                          GoldenRule::kFiltered));
            };
            RGBA8Image frame;
            check(name, path, shot.barLeft, shot.left, shot.middle, shot.middleRow, frame);
            if (!later)
                continue;
            RGBA8Image laterFrame;
            check(laterName, laterPath, shot.barLeft, shot.left, shot.later.middle, 310, laterFrame);
            if (laterFrame.width == 1024)
            {
                EXPECT_EQ(PixelOf(laterFrame, 760, 345), shot.later.onTheWay) << laterName;
            }
        }
    }
}

// Four taps across the enemy's body, each right of the one before, and the frames right after the
// last: every tap's damage label still shows above the point it landed. Four is one short of the
// first enemy's health: a defeat would throw its coins into the frame.
std::string FourTapsAcross()
{
    std::string taps;
    for (int tap = 0; tap < 4; ++tap)
    {
        const std::string at = std::to_string(432 + 54 * tap) + " 420\n";
        taps += "touch-down 1 " + at + "refresh 2\ntouch-up 1 " + at + "refresh 2\n";
    }
    return taps + "refresh 10\n";
}

// The damage labels' warm yellow, also half faded over the backdrop, which nothing else in the
// battle view shows (the slime's pale green highlight has far more green than red, and the crab's
// pink edges more blue than green).
bool IsLabelColour(const std::vector<int>& rgb)
{
    return rgb[0] > 150 && rgb[1] > 110 && rgb[2] < 150 && rgb[2] < rgb[1] && rgb[1] < rgb[0] + 40;
}

// Label-coloured pixels in the box (left, top, right, bottom; rows top-down).
int LabelPixelsIn(const RGBA8Image& frame, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
            count += IsLabelColour(PixelOf(frame, x, y)) ? 1 : 0;
    }
    return count;
}

TEST(BattleSceneTest, EveryTapsDamageRisesAsALabelFromWhereTheTapLandedOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const struct
    {
        const char* device;
        const char* environment;
    } devices[] = {{"es3", ""}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 "}};
    for (const auto& device : devices)
    {
        const std::string name = std::string("battle-damage-numbers-") + device.device;
        SCOPED_TRACE(name);
        // A new player every time: a run's saved progress would change where the next one starts.
        TemporaryFolder player;
        const std::string path = player.Path() + "/" + name + ".png";
        // A frame is drawn every second refresh: the shot follows the last tap by a few frames. The
        // fixed clock seeds the draw of the wave's enemies, which the frame shows.
        const ProgramRun run = RunGame(player, data, ToTheStage() + FourTapsAcross(),
                                       "-frames 254 -screenshot '" + path + "'" + kFixedClock, device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << run.output;
        ASSERT_EQ(frame.width, 1024);
        ASSERT_EQ(frame.height, 768);
        // The last tap's label has only begun to rise: its digit stands just above the tap.
        EXPECT_GT(LabelPixelsIn(frame, 574, 360, 614, 440), 30) << "the last tap's label at 594,420";
        // The labels stay over the strip the taps covered, and rise at most their 90 units.
        EXPECT_GT(LabelPixelsIn(frame, 400, 300, 630, 440), 200);
        // The HUD's own texts (coins and stage above, the rotating stat display's number at the
        // right, the guide's message from row 572 and the tap upgrade entry below) are not labels.
        EXPECT_EQ(LabelPixelsIn(frame, 0, 90, 400, 560), 0) << "nothing left of the taps";
        EXPECT_EQ(LabelPixelsIn(frame, 630, 90, 790, 560), 0) << "nothing right of the taps";
        EXPECT_EQ(LabelPixelsIn(frame, 790, 290, 1024, 560), 0) << "nothing right of the taps";
        EXPECT_EQ(LabelPixelsIn(frame, 400, 0, 630, 280), 0) << "nothing above the rise";
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

// A tap anywhere over the battle hits, and its label rises 90 units: from a tap just below the
// heroes button the labels pass behind the HUD's controls and counters, which stay readable, and
// show again below them.
TEST(BattleSceneTest, DamageLabelsRisingIntoTheHudPassBehindItsControls)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    std::string taps;
    for (int tap = 0; tap < 4; ++tap)
        taps += "touch-down 1 920 180\nrefresh 2\ntouch-up 1 920 180\nrefresh 2\n";
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(folder, data, ToTheStage() + taps + "refresh 10\n", 250, kDeviceKinds[0],
                                       "labels-under-the-hud", frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(frame.width, 1024) << run.output;
    EXPECT_GT(LabelPixelsIn(frame, 860, 140, 980, 215), 30) << "the labels below the heroes button";
    EXPECT_EQ(LabelPixelsIn(frame, 846, 92, 994, 138), 0) << "none over the heroes button";
}

TEST(BattleSceneTest, ALinkOpenedDuringTheBattleReachesItsRouteAndAnUnknownCommandIsLogged)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string shot = folder.Path() + "/zone.png";
    const ProgramRun run = RunGame(folder, data,
                                   ToTheStage() + "open-url kestrum://Shop/FreeReward/\nrefresh 10\n" +
                                       "open-url kestrum://Nowhere/Item/42/\nrefresh 10\n" +
                                       "open-url kestrum://Map/Zone/Meadows/\nrefresh 150\n",
                                   "-frames 420 -screenshot '" + shot + "'");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    // The shop's and the map's links reach their routes; the unknown command is logged once.
    EXPECT_EQ(CountOccurrences(run.output, "Routes: "), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Routes: no route answers the command \"nowhere\""), 1u) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    // The map's link takes the player to the world map, whose camera turns to the zone it names and
    // opens that zone's details.
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
    EXPECT_EQ(PixelOf(frame, 300, 400), (std::vector<int>{45, 49, 78})) << "the zone's details";
    EXPECT_EQ(PixelOf(frame, 632, 720), (std::vector<int>{60, 152, 84})) << "their go button";
}
}
