// The reward of the battle in the headless player over the game of Samples/Game: the defeated
// enemy's coins fly onto the ground, the idle delay collects them into the wallet and the wallet
// store keeps them across a restart; a game that quits before they are collected (they may still
// fly) credits them too, and only once. The coins lying on the ground are compared with their
// golden frames on both device kinds.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace battle_reward_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The first stage's enemy pays one coin.
constexpr double kFirstStageReward = 1.0;

// The coins the wallet store holds; -1 when it holds none.
double StoredCoins(const TemporaryFolder& folder)
{
    const std::string saved = SavedPreferences(folder);
    const std::string key = "\n{}walletCoins.amount=";
    const size_t at = saved.find(key);
    return at == std::string::npos ? -1.0 : std::strtod(saved.c_str() + at + key.size(), nullptr);
}

// The HUD's rows at the top (its coin icon is gold too) and at the bottom, left out of the field.
constexpr int32_t kFieldTop = 90;
constexpr int32_t kFieldBottom = 660;

// The pixels of the coin's gold (its face and its shaded rim) in the battle's field, rows top-down:
// a box of (left, top, right, bottom), or none.
std::vector<int> GoldBox(const RGBA8Image& frame)
{
    std::vector<int> box;
    for (int32_t y = kFieldTop; y < kFieldBottom; ++y)
    {
        for (int32_t x = 0; x < frame.width; ++x)
        {
            const std::vector<int> rgb = PixelOf(frame, x, y);
            if (rgb[0] <= 190 || rgb[1] <= 120 || rgb[2] >= 120)
                continue;
            if (box.empty())
                box = {x, y, x, y};
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
    }
    return box;
}

TEST(BattleRewardSceneTest, TheDefeatedEnemysCoinsAreCollectedIntoTheWalletStoreOnceAndSurviveARestart)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string shot = folder.Path() + "/collected.png";
    // The script ends soon after the defeat (its 316 refreshes are 158 frames, the game draws every
    // second refresh); the player then runs its remaining frames, well past the idle delay of the
    // coins (without a fixed clock their flights vary from run to run).
    const ProgramRun run =
        RunGame(folder, data, ToTheStage() + TenTaps(), "-frames 570 -screenshot '" + shot + "'" + kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    ASSERT_EQ(CountOccurrences(run.output, "Stage run: the enemy is defeated"), 1u) << run.output;
    EXPECT_EQ(StoredCoins(folder), kFirstStageReward) << "credited once, by the idle collection";
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
    EXPECT_TRUE(GoldBox(frame).empty()) << "the collected coin left the ground";

    const ProgramRun again = RunGame(folder, data, "refresh 60\nterminate\n", "");
    ASSERT_EQ(again.exitStatus, 0) << again.output;
    EXPECT_EQ(StoredCoins(folder), kFirstStageReward) << "the wallet store keeps the coin";
}

TEST(BattleRewardSceneTest, AGameQuitBeforeTheCoinsAreCollectedCreditsThemOnce)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun run = RunGame(
        folder, data, ToTheStage() + TenTaps().substr(0, TenTaps().rfind("refresh 30")) + "terminate\n", kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    ASSERT_EQ(CountOccurrences(run.output, "Stage run: the enemy is defeated"), 1u) << run.output;
    EXPECT_EQ(StoredCoins(folder), kFirstStageReward);
}

// The sample game with the coins landing on one point of the ground and lying there until tapped,
// so that their place and the moment of the frame do not matter.
std::string BuildGameWithLyingCoins(const TemporaryFolder& folder)
{
    const std::filesystem::path samples = folder.Path() + "/Samples";
    std::filesystem::copy(KESTRUM_SAMPLES_DIR, samples, std::filesystem::copy_options::recursive);
    const std::string stagePath = (samples / "Game" / "Stage.json").string();
    std::string stage = kestrum::test::ReadWholeFile(stagePath);
    const std::string area = "{\"class\": \"BoxCollider2D\", \"m_Size\": [8, 0.3]}";
    const std::string delay = "\"collectDelay\": 4,";
    EXPECT_NE(stage.find(area), std::string::npos);
    EXPECT_NE(stage.find(delay), std::string::npos);
    stage.replace(stage.find(area), area.size(), "{\"class\": \"BoxCollider2D\", \"m_Size\": [0, 0]}");
    stage.replace(stage.find(delay), delay.size(), "\"collectDelay\": -1,");
    kestrum::test::WriteWholeFile(stagePath, stage);
    const std::string data = DataFolderOf(folder);
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" +
                                      (samples / "Game" / "Game.json").string() + "' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

TEST(BattleRewardSceneTest, TheCoinsOnTheGroundOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithLyingCoins(folder);
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("battle-coins-on-the-ground-") + device.name;
        SCOPED_TRACE(name);
        RGBA8Image frame;
        // Each device kind plays a new player of its own. The coin has come to rest by frame 295.
        TemporaryFolder player;
        const ProgramRun run = RunForFrame(player, data, ToTheStage() + TenTaps(), 330, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024);
        // The coin lies on the grass at the drop area's point (0, -1.75), which the location's
        // camera (100 pixels a unit, centred on (0, -0.3) in the top 480 rows) shows at 512, 385.
        const std::vector<int> box = GoldBox(frame);
        ASSERT_EQ(box.size(), 4u) << "a coin lies on the ground";
        EXPECT_NEAR((box[0] + box[2]) / 2.0, 512.0, 2.0);
        EXPECT_NEAR((box[1] + box[3]) / 2.0, 240.0 + (1.75 - 0.3) * 100.0, 2.0);
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
