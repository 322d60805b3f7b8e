// The location camera's moves in the battle of the headless player over the game of Samples/Game:
// a critical tap sends the meadow's camera the shake trigger and a tap burst the zoom trigger, and
// its animator jolts the camera about its place, or closes its view in, and brings it back to rest.
// A fixture in the battle scene makes every tap critical or starts a burst and logs where the
// camera stands; a frame in the middle of the shake is compared with its golden frames.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace battle_camera_move_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// A critical chance of 2.5: every tap is critical.
const char kCriticalTaps[] =
    R"({"name": "Camera Probe", "components": [{"script": "Showcase.CameraMoveProbe", "startAfterSeconds": 0.5,
       "modifierStat": 19, "modifierValue": 1.5, "modifierSeconds": 120}]},
)";
// A tap burst, which starts as soon as the stage's enemy can be struck.
const char kTapBurst[] =
    R"({"name": "Camera Probe", "components": [{"script": "Showcase.CameraMoveProbe", "startAfterSeconds": 0.5,
       "modifierStat": 20, "modifierValue": 1, "modifierSeconds": 30}]},
)";
const char kProbe[] = "CameraMoveProbe: ";
const char kAtRest[] = "0.000 -0.300 2.400";
// One tap on the stage's enemy, then a few frames: the last is drawn while the camera shakes.
const int kMidShakeFrames = kWelcomeFrames + 127;
std::string OneTap()
{
    return ToTheStage() + "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\n";
}

struct CameraPlace
{
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
};

std::vector<CameraPlace> PlacesOf(const std::vector<std::string>& lines)
{
    std::vector<CameraPlace> places;
    for (const std::string& line : lines)
    {
        std::istringstream in(line);
        CameraPlace place;
        in >> place.x >> place.y >> place.size;
        places.push_back(place);
    }
    return places;
}

// The camera leaves its rest only after the tap, sways within a tenth of a unit of it, sideways and
// up and down both, and closes its view in by no more than the sway (so that no edge of the meadow
// shows): a shake, not the burst's deeper zoom.
void ExpectAShakeFromRest(const std::vector<std::string>& lines)
{
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), kAtRest);
    bool sideways = false;
    bool upAndDown = false;
    for (const CameraPlace& place : PlacesOf(lines))
    {
        EXPECT_LE(std::fabs(place.x), 0.1f);
        EXPECT_LE(std::fabs(place.y + 0.3f), 0.1f);
        EXPECT_LE(place.size, 2.4f);
        EXPECT_GE(place.size, 2.3f);
        sideways = sideways || std::fabs(place.x) > 0.02f;
        upAndDown = upAndDown || std::fabs(place.y + 0.3f) > 0.02f;
    }
    EXPECT_TRUE(sideways);
    EXPECT_TRUE(upAndDown);
}

TEST(BattleCameraMoveRunTest, ACriticalTapShakesTheLocationCameraOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kCriticalTaps);
    const bool ran = CheckDeviceFrames(
        data, OneTap(), kMidShakeFrames, "battle-camera-shake-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            const std::vector<std::string> lines = LinesAfter(run.output, kProbe);
            ExpectAShakeFromRest(lines);
            EXPECT_NE(lines.back(), kAtRest) << "the last frame is drawn mid-shake";
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}

TEST(BattleCameraMoveRunTest, TheShakenCameraComesBackToRest)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kCriticalTaps);
    TemporaryFolder player;
    const ProgramRun run = RunGame(player, data, OneTap() + "refresh 60\n",
                                   "-frames " + std::to_string(kMidShakeFrames + 60) + kFixedClock);
    const std::vector<std::string> lines = LinesAfter(run.output, kProbe);
    ExpectAShakeFromRest(lines);
    EXPECT_EQ(lines.back(), kAtRest) << run.output;
}

// The burst closes the view in by a tenth and lets it out again, the camera standing still.
TEST(BattleCameraMoveRunTest, ATapBurstZoomsTheLocationCameraInAndOut)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kTapBurst);
    TemporaryFolder player;
    const ProgramRun run = RunGame(player, data, ToTheStage() + "refresh 60\n",
                                   "-frames " + std::to_string(kMidShakeFrames + 60) + kFixedClock);
    const std::vector<std::string> lines = LinesAfter(run.output, kProbe);
    ASSERT_GE(lines.size(), 3u) << run.output;
    EXPECT_EQ(lines.front(), kAtRest);
    EXPECT_EQ(lines.back(), kAtRest);
    float closest = 2.4f;
    for (const CameraPlace& place : PlacesOf(lines))
    {
        EXPECT_FLOAT_EQ(place.x, 0.0f);
        EXPECT_FLOAT_EQ(place.y, -0.3f);
        EXPECT_LE(place.size, 2.4f);
        closest = std::min(closest, place.size);
    }
    EXPECT_NEAR(closest, 2.16f, 0.03f);
}
}
