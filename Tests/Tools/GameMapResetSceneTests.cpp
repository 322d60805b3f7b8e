// A progress reset on the game's own world map in the headless player: the reset animation brings
// up the confirm panel and pauses on it, the player's tap on its button lets the clip go on, the map
// refreshes, and the result panel shows the new run before it goes again. Run over
// Samples/Game/WorldMapResetSample.json, whose probe asks for the reset and logs the panels' state.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace game_map_reset_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The confirm panel's button, in touch coordinates (rows down), once the panel stands in the middle.
constexpr char kTapOnConfirm[] = "touch-down 1 512 504\nrefresh 2\ntouch-up 1 512 504\n";

struct ResetViewState
{
    float confirm = 0.0f;
    int shown = -1;
    float speed = 0.0f;
    float result = 0.0f;
    int resets = -1;
    std::string run;
};

// The probe's reset lines by frame counted from the map's first.
std::map<int, ResetViewState> ResetViewStatesOf(const std::string& output)
{
    std::map<int, ResetViewState> states;
    for (const std::string& line : LinesAfter(output, "WorldMapVisitProbe: reset frame "))
    {
        int frame = 0;
        ResetViewState state;
        char run[64] = {};
        if (std::sscanf(line.c_str(), "%d confirm %f shown %d speed %f result %f resets %d run %63[^\n]", &frame,
                        &state.confirm, &state.shown, &state.speed, &state.result, &state.resets, run) == 7)
        {
            state.run = run;
            states[frame] = state;
        }
    }
    return states;
}

// The events: time for the reset (asked for at the map's frame 30) to reach its confirm moment, the
// tap on the confirm button, then the rest of the animation and the result panel.
std::string ThroughTheReset(bool tap)
{
    return std::string("refresh 150\n") + (tap ? kTapOnConfirm : "") + "refresh 300\n";
}

// Without a tap the reset animation waits on its confirm panel: the panel has risen to the middle,
// the clip is paused and the result panel stays below the screen. With the tap the clip goes on: the
// panel drops away, the map refreshes and the result panel rises, stays and goes again.
TEST(GameMapResetSceneTest, TheResetAnimationWaitsOnTheConfirmPanelUntilItsButtonIsTapped)
{
    TemporaryFolder build;
    const std::string data = kestrum::test::sample_runs::BuildSample(build, "Game/WorldMapResetSample.json");
    for (bool tap : {false, true})
    {
        SCOPED_TRACE(tap ? "tapped" : "not tapped");
        TemporaryFolder folder;
        const ProgramRun run = RunGame(folder, data, ThroughTheReset(tap), "-frames 500" + std::string(kFixedClock));
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        ASSERT_NE(run.output.find("WorldMapVisitProbe: reset done"), std::string::npos) << run.output;
        const std::map<int, ResetViewState> states = ResetViewStatesOf(run.output);
        ASSERT_TRUE(states.count(15) && states.count(75) && states.count(300)) << run.output;
        EXPECT_FLOAT_EQ(states.at(15).confirm, -900.0f) << "below the screen before the reset";
        EXPECT_FLOAT_EQ(states.at(15).result, -900.0f);
        EXPECT_EQ(states.at(15).resets, 0);
        EXPECT_EQ(states.at(15).shown, 0) << "the clip brings the confirm panel up";
        // Asked for at frame 30, the clip reaches its confirm moment half a second later.
        EXPECT_FLOAT_EQ(states.at(75).confirm, 0.0f) << run.output;
        EXPECT_FLOAT_EQ(states.at(75).speed, 0.0f) << "paused on the confirm panel";
        EXPECT_FLOAT_EQ(states.at(75).result, -900.0f);
        EXPECT_EQ(states.at(75).shown, 1);
        EXPECT_EQ(states.at(75).resets, 1);
        EXPECT_EQ(states.at(75).run, "Run 2") << "the run about to start, read as the panel comes up";
        if (!tap)
        {
            EXPECT_FLOAT_EQ(states.at(300).confirm, 0.0f) << "still waiting";
            EXPECT_FLOAT_EQ(states.at(300).speed, 0.0f);
            EXPECT_FLOAT_EQ(states.at(300).result, -900.0f);
            continue;
        }
        // The tap lets the clip go on: the panel drops away and does not come back; the result
        // panel rises after it, stays and goes again.
        int droppedAt = -1;
        int shownFrom = -1;
        int goneAt = -1;
        for (const auto& [frame, state] : states)
        {
            if (frame > 75 && droppedAt < 0 && state.confirm == -900.0f)
                droppedAt = frame;
            if (droppedAt >= 0 && (state.confirm != -900.0f || state.shown != 0))
                ADD_FAILURE() << "the confirm panel is back at frame " << frame;
            if (droppedAt >= 0 && shownFrom < 0 && state.result == 0.0f)
                shownFrom = frame;
            if (shownFrom >= 0 && goneAt < 0 && state.result == -900.0f)
                goneAt = frame;
        }
        EXPECT_GT(droppedAt, 75) << run.output;
        EXPECT_GT(shownFrom, droppedAt) << run.output;
        // The result clip holds the panel in the middle for two seconds.
        EXPECT_GE(goneAt - shownFrom, 60) << run.output;
        EXPECT_FLOAT_EQ(states.at(300).speed, 1.0f) << "resumed";
    }
}

// The two moments in frames: the confirm panel the animation pauses on (the new run's number, the
// stage reached, the heroes owned and the reward) over the map, and the result panel after the tap.
TEST(GameMapResetSceneTest, TheConfirmPanelAndTheResultPanelDrawOverTheMap)
{
    TemporaryFolder build;
    const std::string data = kestrum::test::sample_runs::BuildSample(build, "Game/WorldMapResetSample.json");
    const struct
    {
        const char* name;
        bool tap;
        int frames;
        std::vector<int> atTheButton;
    } moments[] = {{"world-map-reset-confirm", false, 140, {76, 178, 89}},
                   {"world-map-reset-result", true, 260, {51, 40, 76}}};
    for (const auto& moment : moments)
        for (const auto& device : kDeviceKinds)
        {
            SCOPED_TRACE(std::string(moment.name) + " " + device.name);
            const std::string name = std::string(moment.name) + "-" + device.name;
            // A fresh save each run: the reset is kept in the save.
            TemporaryFolder folder;
            RGBA8Image frame;
            const ProgramRun run =
                RunForFrame(folder, data, ThroughTheReset(moment.tap), moment.frames, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(PixelOf(frame, 400, 504), moment.atTheButton) << "the confirm button or the result panel";
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
}
}
