// The world map's rig in the headless player (Samples/Game/WorldMapRig.json, the gestures of
// Samples/Game/world-map-gestures.txt): a tap on the farthest zone node selects it and the map
// camera pans until the node rests at the base position; a one-finger drag of 200 px over the ground
// moves the map, which glides on after the release while the glide dies down; two fingers moving
// apart zoom in, within the zoom's limits. The last frame is drawn by the forward render loop.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace world_map_rig_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

struct MapState
{
    float x = 0.0f;
    float z = 0.0f;
    float zoom = 0.0f;
};

// The probe's state lines by frame.
std::map<int, MapState> StatesOf(const std::string& output)
{
    std::map<int, MapState> states;
    for (const std::string& line : kestrum::test::game_runs::LinesAfter(output, "MapProbe: frame "))
    {
        int frame = 0;
        MapState state;
        if (std::sscanf(line.c_str(), "%d offset %f %f zoom %f", &frame, &state.x, &state.z, &state.zoom) == 4)
            states[frame] = state;
    }
    return states;
}

TEST(WorldMapRigSceneTest, ATapSelectsAndPansADragMovesAndGlidesAndAPinchZooms)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/WorldMapRig.json");
    const std::string events =
        kestrum::test::ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Game/world-map-gestures.txt");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("world-map-rig-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = kestrum::test::game_runs::RunForFrame(folder, data, events, 240, device, name, frame);
        if (kestrum::test::game_runs::HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;

        // The tap selected the node; the drag that began on the bare ground deselected it.
        const size_t selected = run.output.find("MapProbe: selected Zone C\n");
        ASSERT_NE(selected, std::string::npos) << run.output;
        EXPECT_NE(run.output.find("MapProbe: selected none\n", selected), std::string::npos) << run.output;

        const std::map<int, MapState> states = StatesOf(run.output);
        ASSERT_TRUE(states.count(50) && states.count(80) && states.count(100) && states.count(120) && states.count(240))
            << run.output;
        // The node at (3, 0.5, 1.5) rests at the base position.
        EXPECT_NEAR(states.at(50).x, -3.0f, 1e-3f);
        EXPECT_NEAR(states.at(50).z, -1.5f, 1e-3f);
        EXPECT_EQ(states.at(80).zoom, -7.0f);
        // Dragged to the right, then gliding on more and more slowly.
        EXPECT_GT(states.at(80).x, states.at(50).x + 2.0f);
        EXPECT_NEAR(states.at(80).z, -1.5f, 1e-3f);
        EXPECT_GT(states.at(100).x, states.at(80).x);
        EXPECT_GT(states.at(120).x, states.at(100).x);
        EXPECT_LT(states.at(120).x - states.at(100).x, states.at(100).x - states.at(80).x);
        // Zoomed in by the pinch, within the limits -9 to -5.
        EXPECT_GT(states.at(240).zoom, -7.0f);
        EXPECT_LE(states.at(240).zoom, -5.0f);

        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}
