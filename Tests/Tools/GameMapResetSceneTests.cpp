// A progress reset on the game's own world map in the headless player: the reset animation brings
// up the confirm panel and pauses on it, the panel plays its own clips and sounds, the player's tap
// on its button lets the clip go on, the map refreshes, the result panel shows the new run with the
// finished run's coins, then the first reset's message waits for the player and the camera goes
// back to the current zone. Run over Samples/Game/WorldMapResetSample.json, whose probe stands the
// player at the content's last stage, asks for the reset and logs the panels' state.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The sample map's fog bank on the screen once the map has been dragged beyond the current zone,
// the last one: the player stands at the content's last stage.
constexpr int kFogX = 100;
constexpr int kFogY = 330;
// The map camera's offset along the zones on the sample's current zone, that of its last stage.
constexpr float kCurrentZoneOffset = -18.0f;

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

struct ResetFlowState
{
    std::string panel;
    int sounds[2] = {-1, -1};
    float stage[3] = {};
    int message = -1;
    int input = -1;
    int seen = -1;
    std::string coins;
    float offset = 0.0f;
};

// The probe's reset flow lines by frame, with the map camera's offset along the zones.
std::map<int, ResetFlowState> ResetFlowOf(const std::string& output)
{
    std::map<int, ResetFlowState> states;
    for (const std::string& line : LinesAfter(output, "WorldMapVisitProbe: reset flow frame "))
    {
        int frame = 0;
        ResetFlowState state;
        char panel[32] = {};
        char coins[64] = {};
        if (std::sscanf(line.c_str(),
                        "%d panel %31s sounds %d %d stage colour %f %f %f message %d input %d seen %d coins %63[^\n]",
                        &frame, panel, &state.sounds[0], &state.sounds[1], &state.stage[0], &state.stage[1],
                        &state.stage[2], &state.message, &state.input, &state.seen, coins) == 11)
        {
            state.panel = panel;
            state.coins = coins;
            states[frame] = state;
        }
    }
    for (const std::string& line : LinesAfter(output, "WorldMapVisitProbe: frame "))
    {
        int frame = 0;
        float x = 0.0f;
        if (std::sscanf(line.c_str(), "%d offset %f", &frame, &x) == 2 && states.count(frame) != 0)
            states[frame].offset = x;
    }
    return states;
}

// The fog zone's distance along the zoom's view at each logged frame.
std::map<int, float> FogDistancesOf(const std::string& output)
{
    std::map<int, float> distances;
    for (const std::string& line : LinesAfter(output, "WorldMapVisitProbe: looks frame "))
    {
        int frame = 0;
        float distance = 0.0f;
        if (std::sscanf(line.c_str(), "%d preset %*s fog shown %*d inside %*d alpha %*f colour %*f %*f %*f distance %f",
                        &frame, &distance) == 2)
            distances[frame] = distance;
    }
    return distances;
}

// The events: time for the reset (asked for at the map's frame 30) to reach its confirm moment, the
// tap on the confirm button, then the rest of the animation and the result panel.
std::string ThroughTheReset(bool tap)
{
    return std::string("refresh 150\n") + (tap ? kTapOnConfirm : "") + "refresh 300\n";
}

// After the confirm tap: time for the result panel to come and go and the first reset's message
// to open, a drag of the map beyond the current zone while the message waits, then its OK button.
std::string ThroughTheMessage()
{
    std::string events =
        std::string("refresh 150\n") + kTapOnConfirm + "refresh 500\ntouch-down 1 700 650\nrefresh 2\n";
    for (int x = 670; x >= 400; x -= 30)
        events += "touch-move 1 " + std::to_string(x) + " 650\nrefresh 2\n";
    return events + "touch-up 1 400 650\nrefresh 60\n" + kTapOnNotice;
}

// Without a tap the reset animation waits on its confirm panel: the panel has risen to the middle,
// the clip is paused and the result panel stays below the screen. With the tap the clip goes on: the
// panel drops away, the map refreshes and the result panel rises, stays and goes again (by the map's
// frame 330).
TEST(GameMapResetSceneTest, TheResetAnimationWaitsOnTheConfirmPanelUntilItsButtonIsTapped)
{
    TemporaryFolder build;
    const std::string data = kestrum::test::sample_runs::BuildSample(build, "Game/WorldMapResetSample.json");
    for (bool tap : {false, true})
    {
        SCOPED_TRACE(tap ? "tapped" : "not tapped");
        TemporaryFolder folder;
        const ProgramRun run = RunGame(folder, data, ThroughTheReset(tap), "-frames 370" + std::string(kFixedClock));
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

// The confirm panel's own animator: it pops up on the reset clip's confirm moment (its first sound
// asked of the sound service), the clip's highlight of the stage line at the content's last stage
// turns the line to the badge's gold and asks for the second sound; the tap presses the button and
// the panel folds away. The result panel then shows the finished run's coins.
TEST(GameMapResetSceneTest, TheConfirmPanelPlaysItsOwnClipsAndSoundsAndTheResultShowsTheRunsCoins)
{
    TemporaryFolder build;
    const std::string data = kestrum::test::sample_runs::BuildSample(build, "Game/WorldMapResetSample.json");
    TemporaryFolder folder;
    const ProgramRun run = RunGame(folder, data, ThroughTheReset(true), "-frames 300" + std::string(kFixedClock));
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::map<int, ResetFlowState> flow = ResetFlowOf(run.output);
    ASSERT_TRUE(flow.count(15) && flow.count(60) && flow.count(75) && flow.count(90) && flow.count(150)) << run.output;
    EXPECT_EQ(flow.at(15).panel, "-") << "the panel is off before the reset";
    EXPECT_EQ(flow.at(15).sounds[0] + flow.at(15).sounds[1], 0);
    EXPECT_EQ(flow.at(60).panel, "Shown") << run.output;
    EXPECT_EQ(flow.at(60).sounds[0], 1) << "the pop-up's sound";
    EXPECT_EQ(flow.at(75).sounds[1], 1) << "the highlight's sound";
    EXPECT_NEAR(flow.at(75).stage[0], 0.95f, 1e-3f) << "the stage line in the badge's colour";
    EXPECT_NEAR(flow.at(75).stage[1], 0.75f, 1e-3f);
    EXPECT_NEAR(flow.at(75).stage[2], 0.2f, 1e-3f);
    EXPECT_EQ(flow.at(75).input, 0) << "the panel waits for the player";
    // Pressed on the tap (about frame 77), the button's clip ends on the panel's hide.
    EXPECT_EQ(flow.at(90).panel, "Hidden") << run.output;
    EXPECT_EQ(flow.at(90).input, 1) << "locked from the confirm on";
    EXPECT_EQ(flow.at(90).sounds[0], 1) << "each sound once";
    EXPECT_EQ(flow.at(90).sounds[1], 1);
    EXPECT_EQ(flow.at(150).coins, "1.41T") << "the coins of a stage of the finished run";
}

// The paid reset also brings up the notice of the new run at the top of the screen, which leaves the
// reset animation's panels free: the stages stay as they were until the player takes the notice
// away, and its OK button then starts the new run from its first stage (stage 1: the player holds
// no bonus of start stages).
TEST(GameMapResetSceneTest, TheNewRunsNoticeStartsTheNewRunWhenItsOkButtonIsTapped)
{
    TemporaryFolder build;
    const std::string data = kestrum::test::sample_runs::BuildSample(build, "Game/WorldMapResetSample.json");
    const std::string tapOnNoticeOk = "touch-down 1 742 81\nrefresh 2\ntouch-up 1 742 81\nrefresh 20\n";
    const struct
    {
        const char* name;
        std::string events;
        const char* savedStage;
    } cases[] = {{"waiting", ThroughTheReset(true), "{}stageProgress.currentStage=\\#q70\n"},
                 {"taken away", ThroughTheReset(true) + tapOnNoticeOk, "{}stageProgress.currentStage=\\#q1\n"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const ProgramRun run = RunGame(folder, data, c.events + "terminate\n", std::string(kFixedClock));
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_NE(SavedPreferences(folder).find(c.savedStage), std::string::npos) << SavedPreferences(folder);
    }
}

// After the result panel the first reset's message opens and waits (input free meanwhile: the
// player drags the map beyond the current zone); once it is dismissed, input is locked, the camera
// goes back to the current zone over two seconds, waits 2.3 s more, and the reset is acknowledged
// (about the map's frame 510).
TEST(GameMapResetSceneTest, TheFirstResetsMessageWaitsThenTheCameraGoesBackToTheCurrentZone)
{
    TemporaryFolder build;
    const std::string data = kestrum::test::sample_runs::BuildSample(build, "Game/WorldMapResetSample.json");
    TemporaryFolder folder;
    const ProgramRun run = RunGame(folder, data, ThroughTheMessage(), "-frames 550" + std::string(kFixedClock));
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    const std::map<int, ResetViewState> views = ResetViewStatesOf(run.output);
    const std::map<int, ResetFlowState> flow = ResetFlowOf(run.output);
    int resultGone = -1;
    for (const auto& [frame, state] : views)
        if (frame > 150 && resultGone < 0 && state.result == -900.0f)
            resultGone = frame;
    int opened = -1;
    int closed = -1;
    int arrived = -1;
    int acknowledged = -1;
    for (const auto& [frame, state] : flow)
    {
        if (opened < 0 && state.message == 1)
            opened = frame;
        if (opened >= 0 && closed < 0 && state.message == 0)
            closed = frame;
        if (closed >= 0 && arrived < 0 && state.offset == kCurrentZoneOffset)
            arrived = frame;
        if (acknowledged < 0 && frame > 30 && state.seen == 1)
            acknowledged = frame;
    }
    ASSERT_GT(resultGone, 0) << run.output;
    EXPECT_GE(opened, resultGone) << "the message comes once the result panel has gone";
    ASSERT_GT(closed, opened) << run.output;
    EXPECT_EQ(flow.at(opened).input, 0) << "free while the message waits";
    EXPECT_LT(flow.at(closed - 15).offset, kCurrentZoneOffset - 3.0f) << "dragged beyond the current zone meanwhile";
    EXPECT_EQ(flow.at(closed).input, 1) << "locked while the camera goes back";
    // Sampled every 15 frames: the two-second move ends 60 frames after the tap, give or take one step.
    ASSERT_GT(arrived, closed) << run.output;
    EXPECT_GE(arrived - closed, 45) << run.output;
    EXPECT_LE(arrived - closed, 75) << run.output;
    EXPECT_GT(flow.at(arrived - 15).offset, flow.at(closed).offset) << "on its way back";
    EXPECT_LT(flow.at(arrived - 15).offset, kCurrentZoneOffset);
    // Then 2.3 s (69 frames) more under the lock before the reset is acknowledged and input freed.
    ASSERT_GT(acknowledged, arrived) << run.output;
    EXPECT_GE(acknowledged - arrived, 60) << run.output;
    EXPECT_EQ(flow.at(acknowledged - 15).input, 1);
    EXPECT_EQ(flow.at(acknowledged).input, 0);
    EXPECT_EQ(flow.rbegin()->second.offset, kCurrentZoneOffset) << "it stays on the current zone";
}

// The moments in frames: the confirm panel the animation pauses on (the new run's number, the last
// stage reached in gold, the heroes owned and the reward) over the map, the result panel after the
// tap with the finished run's coins, and the first reset's message over the map dragged beyond the
// last zone, whose fog bank is its vertex colour drawn toward the map's fog colour by its distance
// along the zoom's view (near 0, far 3 in the sample) with the global fog colour of the Dusk look.
TEST(GameMapResetSceneTest, TheConfirmPanelTheResultPanelAndTheMessageDrawOverTheMap)
{
    TemporaryFolder build;
    const std::string data = kestrum::test::sample_runs::BuildSample(build, "Game/WorldMapResetSample.json");
    const struct
    {
        const char* name;
        std::string events;
        int frames;
        // A pixel of the panel's button or ground, in rows down.
        int x, y;
        std::vector<int> atTheButton;
    } moments[] = {{"world-map-reset-confirm", ThroughTheReset(false), 140, 400, 504, {73, 172, 87}},
                   {"world-map-reset-result", ThroughTheReset(true), 260, 400, 504, {45, 49, 78}},
                   {"world-map-reset-message", ThroughTheMessage(), 366, 540, 520, {60, 152, 84}}};
    for (const auto& moment : moments)
        for (const auto& device : kDeviceKinds)
        {
            SCOPED_TRACE(std::string(moment.name) + " " + device.name);
            const std::string name = std::string(moment.name) + "-" + device.name;
            // A fresh save each run: the reset is kept in the save.
            TemporaryFolder folder;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, moment.events, moment.frames, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(PixelOf(frame, moment.x, moment.y), moment.atTheButton) << "the button or the panel";
            if (moment.frames == 366)
            {
                const std::map<int, float> distances = FogDistancesOf(run.output);
                ASSERT_EQ(distances.count(360), 1u) << run.output;
                const float f = std::clamp(distances.at(360) / 3.0f, 0.0f, 1.0f);
                const float vertex[3] = {0.78f, 0.82f, 0.86f};
                const float fog[3] = {0.56f, 0.42f, 0.6f};
                const std::vector<int> bank = PixelOf(frame, kFogX, kFogY);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(bank[c], 255.0f * (vertex[c] + (fog[c] - vertex[c]) * f), 2.0f) << "channel " << c;
            }
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
}
}
