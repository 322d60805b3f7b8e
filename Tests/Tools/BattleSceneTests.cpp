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
    // Probes, rows top-down: the health bar's left end, filled or empty; the enemy's body, or the
    // stage's backdrop once it is defeated. After the taps the player runs until the defeated
    // enemy's coins were collected (the frames after the script come at 60 a second).
    const struct
    {
        const char* name;
        std::string events;
        int frames;
        std::vector<int> barLeft;
        std::vector<int> body;
    } shots[] = {{"battle-before-taps", ToTheStage(), 400, {219, 45, 40}, {82, 168, 51}},
                 {"battle-after-taps", ToTheStage() + TenTaps(), 800, {25, 17, 15}, {107, 64, 46}}};
    for (const DeviceKind& device : kDeviceKinds)
    {
        for (const auto& shot : shots)
        {
            const std::string name = std::string(shot.name) + "-" + device.name;
            SCOPED_TRACE(name);
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, shot.events, shot.frames, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024);
            EXPECT_EQ(PixelOf(frame, 320, 64), shot.barLeft);
            EXPECT_EQ(PixelOf(frame, 512, 540), shot.body);
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
