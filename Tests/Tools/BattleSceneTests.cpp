// The battle in the headless player over the game of Samples/Game: a new player taps the notice
// away, plays the stage from the world map and taps the stage's enemy ten times. Every tap's damage
// comes off the enemy's health, the enemy is defeated once, and the battle view before and after
// the taps is compared with its golden frames on both device kinds.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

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
    return std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n" + kIntoTheStage;
}

// Ten taps on the enemy's body, then time for the last to show.
std::string TenTaps()
{
    std::string taps;
    for (int tap = 0; tap < 10; ++tap)
        taps += "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\nrefresh 2\n";
    return taps + "refresh 30\n";
}

// The numbers the stage run logs after a fixed text, in order: its hits, the enemy's health.
std::vector<double> NumbersAfter(const std::string& output, const std::string& text)
{
    std::vector<double> numbers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind(text, 0) == 0)
            numbers.push_back(std::stod(line.substr(text.size())));
    }
    return numbers;
}

TEST(BattleSceneTest, TenTapsTakeTheirDamageOffTheStagesEnemyWhichIsDefeatedOnce)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun run = RunGame(folder, data, ToTheStage() + TenTaps(), "-frames 400");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

    const std::vector<double> full = NumbersAfter(run.output, "Stage run: stage 1, an enemy of health ");
    ASSERT_EQ(full.size(), 1u) << "one run of the first stage: " << run.output;
    const std::vector<double> hits = NumbersAfter(run.output, "Stage run: a tap hit for ");
    const std::vector<double> healths = NumbersAfter(run.output, "Stage run: the enemy's health is ");
    ASSERT_FALSE(hits.empty()) << run.output;
    ASSERT_EQ(healths.size(), hits.size()) << "every hit shows on the health bar: " << run.output;
    double expected = full[0];
    for (size_t i = 0; i < hits.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_GT(hits[i], 0.0);
        expected = std::max(0.0, expected - hits[i]);
        EXPECT_EQ(healths[i], expected) << "each tap takes exactly its damage";
    }
    EXPECT_EQ(healths.back(), 0.0) << "ten taps defeat the first stage's enemy";
    EXPECT_LE(hits.size(), 10u);
    EXPECT_EQ(CountOccurrences(run.output, "Stage run: the enemy is defeated"), 1u) << run.output;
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
    // Probes, rows top-down: the health bar's left end, filled or empty; the enemy's body, or the
    // stage's backdrop once it is defeated.
    const struct
    {
        const char* name;
        std::string events;
        std::vector<int> barLeft;
        std::vector<int> body;
    } shots[] = {{"battle-before-taps", ToTheStage(), {219, 45, 40}, {82, 168, 51}},
                 {"battle-after-taps", ToTheStage() + TenTaps(), {25, 17, 15}, {107, 64, 46}}};
    for (const auto& device : devices)
    {
        for (const auto& shot : shots)
        {
            const std::string name = std::string(shot.name) + "-" + device.device;
            SCOPED_TRACE(name);
            const std::string path = folder.Path() + "/" + name + ".png";
            const ProgramRun run =
                RunGame(folder, data, shot.events, "-frames 400 -screenshot '" + path + "'", device.environment);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(run.exitStatus, 0) << run.output;
            ASSERT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
            RGBA8Image frame;
            ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << run.output;
            ASSERT_EQ(frame.width, 1024);
            ASSERT_EQ(frame.height, 768);
            EXPECT_EQ(PixelOf(frame, 320, 64), shot.barLeft);
            EXPECT_EQ(PixelOf(frame, 512, 540), shot.body);
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}

// Ten taps across the enemy's body, each a little right of the one before, and the frames right
// after the last: every tap's damage label still shows above the point it landed.
std::string TenTapsAcross()
{
    std::string taps;
    for (int tap = 0; tap < 10; ++tap)
    {
        const std::string at = std::to_string(432 + 18 * tap) + " 420\n";
        taps += "touch-down 1 " + at + "refresh 2\ntouch-up 1 " + at + "refresh 2\n";
    }
    return taps + "refresh 10\n";
}

// The damage labels' warm yellow, also half faded over the backdrop, which nothing else in the
// battle view shows.
bool IsLabelColour(const std::vector<int>& rgb)
{
    return rgb[0] > 150 && rgb[1] > 110 && rgb[2] < 150;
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
        const std::string path = folder.Path() + "/" + name + ".png";
        // A frame is drawn every second refresh: the shot follows the last tap by a few frames.
        const ProgramRun run = RunGame(folder, data, ToTheStage() + TenTapsAcross(),
                                       "-frames 146 -screenshot '" + path + "'", device.environment);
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
        EXPECT_EQ(LabelPixelsIn(frame, 0, 0, 400, 768), 0) << "nothing left of the taps";
        EXPECT_EQ(LabelPixelsIn(frame, 630, 0, 1024, 768), 0) << "nothing right of the taps";
        EXPECT_EQ(LabelPixelsIn(frame, 400, 0, 630, 280), 0) << "nothing above the rise";
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

TEST(BattleSceneTest, ALinkOpenedDuringTheBattleReachesTheRoutesOnceAndAnUnknownCommandIsLogged)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun run =
        RunGame(folder, data, ToTheStage() + "open-url kestrum://Shop/Item/42/\nrefresh 10\n", "-frames 160");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Routes: no route answers the command \"shop\""), 1u) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
}
}
