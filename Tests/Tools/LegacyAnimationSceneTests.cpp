// The legacy animation sample in the headless player: a flat-coloured square whose Animation loops
// a 2 s position clip from the data folder. At frames 31 and 61 it stands where the clip's closed
// form puts it for the state's time, on both device kinds, drawn the same in every run; a tap
// makes the scene's behaviour cross-fade to the second clip, whose pose holds alone 30 frames later.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace legacy_animation_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const std::vector<int> kBackground = {26, 31, 41};
const std::vector<int> kSquare = {232, 162, 60};
// Orthographic size 3 on a 768-row screen: 128 pixels per unit, the origin at the middle.
constexpr float kPixelsPerUnit = 128.0f;

std::string BuildLegacyAnimationSample(const TemporaryFolder& folder)
{
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built =
        kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                  "/Animation/legacy-animation-scene.json' '" + data + "'");
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

struct Report
{
    bool found = false;
    std::string clip;
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

// The behaviour's line of the frame.
Report ReportOfFrame(const std::string& output, int frame)
{
    Report report;
    for (const std::string& line : LinesAfter(output, "LegacyAnimationTapper: frame "))
    {
        int logged = 0;
        char clip[32] = {};
        if (std::sscanf(line.c_str(), "%d, %31s %f, x %f, y %f", &logged, clip, &report.time, &report.x, &report.y) ==
                5 &&
            logged == frame)
        {
            report.found = true;
            report.clip = clip;
            return report;
        }
    }
    return report;
}

// Where a clip of keys a at 0 and b at 2, looping, stands at the time.
float LoopedLine(float a, float b, float time)
{
    const float wrapped = time - 2.0f * std::floor(time / 2.0f);
    return a + (b - a) * wrapped / 2.0f;
}

// The square's centre column and row on screen.
void ExpectSquareAt(const RGBA8Image& frame, float x, float y, const std::string& name)
{
    const int column = static_cast<int>(std::lround(512.0f + x * kPixelsPerUnit));
    const int row = static_cast<int>(std::lround(384.0f - y * kPixelsPerUnit));
    EXPECT_EQ(PixelOf(frame, column, row), kSquare) << name;
    // 64 pixels to either side is the square's edge: two pixels further out is the background.
    EXPECT_EQ(PixelOf(frame, column - 62, row), kSquare) << name;
    EXPECT_EQ(PixelOf(frame, column - 66, row), kBackground) << name;
    EXPECT_EQ(PixelOf(frame, column + 66, row), kBackground) << name;
    EXPECT_EQ(PixelOf(frame, column, row - 66), kBackground) << name;
}

TEST(LegacyAnimationScene,
     TheLoopedClipPutsTheSquareAtItsClosedFormPositionAtFramesThirtyOneAndSixtyOneOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildLegacyAnimationSample(folder);
    for (const DeviceKind& device : kDeviceKinds)
        for (const int frames : {31, 61})
        {
            const std::string name = "legacy-animation-frame" + std::to_string(frames) + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, "refresh 400\nterminate\n", frames, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("could not be played"), std::string::npos) << run.output;
            const Report report = ReportOfFrame(run.output, frames);
            ASSERT_TRUE(report.found) << run.output;
            EXPECT_EQ(report.clip, "Slide");
            EXPECT_GT(report.time, 0.0f);
            EXPECT_NEAR(report.x, LoopedLine(-2.0f, 2.0f, report.time), 0.001f) << name;
            EXPECT_FLOAT_EQ(report.y, 0.0f);
            ASSERT_FALSE(frame.pixels.empty());
            ExpectSquareAt(frame, report.x, report.y, name);
            EXPECT_TRUE(
                MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kExact));

            RGBA8Image again;
            RunForFrame(folder, data, "refresh 400\nterminate\n", frames, device, name + "-again", again);
            EXPECT_TRUE(again.pixels == frame.pixels) << name << ": a second run draws other pixels";
        }
}

TEST(LegacyAnimationScene, ATapCrossFadesToTheSecondClipWhosePoseHoldsAloneThirtyFramesLater)
{
    TemporaryFolder folder;
    const std::string data = BuildLegacyAnimationSample(folder);
    const DeviceKind& device = kDeviceKinds[0];
    const std::string tap = "refresh 30\ntouch-down 1 512 384\ntouch-up 1 512 384\nrefresh 400\nterminate\n";
    const std::string name = "legacy-animation-tapped-" + std::string(device.name);
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(folder, data, tap, 61, device, name, frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    EXPECT_EQ(kestrum::test::CountOccurrences(run.output, "LegacyAnimationTapper: cross-fading to Rise\n"), 1u)
        << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    const Report report = ReportOfFrame(run.output, 61);
    ASSERT_TRUE(report.found) << run.output;
    EXPECT_EQ(report.clip, "Rise");
    // The fade of 0.3 s is long over: the first clip is stopped and the second alone places it.
    EXPECT_GT(report.time, 0.3f);
    EXPECT_FLOAT_EQ(report.x, 0.0f);
    EXPECT_NEAR(report.y, LoopedLine(-1.5f, 1.5f, report.time), 0.001f);
    ASSERT_FALSE(frame.pixels.empty());
    ExpectSquareAt(frame, report.x, report.y, name);
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kExact));
}
}
