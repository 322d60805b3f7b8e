// Other players' rows in the headless player (Samples/Game/RemotePlayerRows.json): three sessions
// read from saved data as a download brings it, ranked for the second zone. The first player has a
// highest mark there, a picture and a timed purchase (the badge); the second a best time; the third
// is still inside the zone and shows its stage. Without a picture a row shows the default avatar.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace remote_player_rows_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

TEST(RemotePlayerRowsSceneTest, ThreePlayersRowsOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/RemotePlayerRows.json");
    const struct
    {
        int x;
        int y;
        std::vector<int> rgb;
    } probes[] = {{10, 10, {18, 23, 36}},      // the clear
                  {840, 192, {207, 165, 46}},  // the first row's purchase badge, a star
                  {288, 368, {201, 211, 222}}, // the head of the second row's default avatar
                  {288, 512, {201, 211, 222}}, // the head of the third row's default avatar
                  {840, 512, {40, 56, 86}},    // the third row, without a badge
                  {245, 180, {40, 56, 86}}};   // a clear corner of the first player's picture
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("remote-player-rows-") + device.name;
        SCOPED_TRACE(name);
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "refresh 60\nterminate\n", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_FALSE(frame.pixels.empty()) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "RemotePlayerRowsProbe: rows bound 3"), 1u) << run.output;
        for (const auto& probe : probes)
            EXPECT_EQ(PixelOf(frame, probe.x, probe.y), probe.rgb) << probe.x << ", " << probe.y;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
