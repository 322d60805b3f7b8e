// An encounter of three parts in the headless player, laid out by the data builder from
// Samples/Game/ThreePartEncounter.json: taps at the encounter's point on the screen strike it
// through the tap input, the tap model and a stage run until its last part dies; each tap takes
// exactly its damage, whichever part it meets, the defeat is raised once and the reward's coins,
// collected from the ground, end up in the wallet store.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace three_part_encounter_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

const char kProbe[] = "EncounterProbe: ";
// The sample's encounter: 30 health over three parts, a reward of 12 coins.
constexpr double kHealth = 30.0;
constexpr double kReward = 12.0;
// The middle part at world (0, 0.5) under the orthographic camera of size 5 on the 1024 x 768
// screen, in touch coordinates (rows down).
const char kTap[] = "touch-down 1 512 346\nrefresh 2\ntouch-up 1 512 346\nrefresh 2\n";

std::string BuildSample(const TemporaryFolder& folder)
{
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun run = kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                                     "/Game/ThreePartEncounter.json' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

// The coins the wallet store holds; -1 when it holds none.
double StoredCoins(const TemporaryFolder& folder)
{
    const std::string saved = SavedPreferences(folder);
    const std::string key = "\n{}walletCoins.amount=";
    const size_t at = saved.find(key);
    return at == std::string::npos ? -1.0 : std::strtod(saved.c_str() + at + key.size(), nullptr);
}

struct HealthLine
{
    double remaining;
    double damage;
};

// The "health R after D" lines in order.
std::vector<HealthLine> HealthLines(const std::vector<std::string>& lines)
{
    std::vector<HealthLine> health;
    for (const std::string& line : lines)
    {
        if (line.rfind("health ", 0) != 0)
            continue;
        char* end = nullptr;
        const double remaining = std::strtod(line.c_str() + 7, &end);
        const size_t after = line.find(" after ");
        health.push_back(
            {remaining, after == std::string::npos ? -1.0 : std::strtod(line.c_str() + after + 7, nullptr)});
    }
    return health;
}

TEST(ThreePartEncounterRunTest, TapsTakeTheTapDamageAcrossThePartsUntilOneDefeatPaysTheRewardIntoTheWalletStore)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder);
    // Two taps more than the encounter needs at one point of damage a tap: they meet no enemy.
    std::string events = "refresh 10\n";
    for (int tap = 0; tap < 32; ++tap)
        events += kTap;
    events += "refresh 30\n";
    // The script ends after its refreshes (84 frames); the player runs on to its last frame, past the
    // coins' flight and idle delay (the last coin is in by frame 150), and stores the wallet as it quits.
    const ProgramRun run = RunGame(folder, data, events, std::string("-frames 200") + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

    const std::vector<std::string> lines = LinesAfter(run.output, kProbe);
    ASSERT_FALSE(lines.empty()) << run.output;
    EXPECT_EQ(lines.front(), "parts 10 10 10") << "the health is split evenly over the three parts";

    const std::vector<HealthLine> health = HealthLines(lines);
    ASSERT_EQ(health.size(), 30u) << "one health line per tap until the last part dies: " << run.output;
    double expected = kHealth;
    for (size_t i = 0; i < health.size(); ++i)
    {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        EXPECT_EQ(health[i].damage, 1.0) << "a new player's tap";
        expected -= health[i].damage;
        EXPECT_EQ(health[i].remaining, expected) << "the tap took exactly its damage";
    }
    EXPECT_EQ(health.back().remaining, 0.0);

    const size_t defeated = IndexOf(lines, "defeated 1, reward 12");
    ASSERT_LT(defeated, lines.size()) << "the defeat with the reward: " << run.output;
    EXPECT_EQ(IndexOf(lines, "defeated 2, reward 12"), lines.size()) << "raised once: " << run.output;
    EXPECT_EQ(IndexOf(lines, "coins 0"), 1u) << "the wallet starts empty: " << run.output;
    EXPECT_EQ(lines.back(), "coins 12") << "every coin of the reward collected: " << run.output;
    EXPECT_EQ(StoredCoins(folder), kReward) << "the wallet store holds the reward after the run";
}
}
