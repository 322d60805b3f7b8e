// The path rig and the sheet animator samples in the headless player (Samples/Motion/): on both
// device kinds the frame drawn at frame 100 of the fixed clock is the golden one and a second run
// draws the same pixels; the path's node markers stay where the scene puts them, and the clip that
// does not loop has stopped on its last frame.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace motion_samples_run
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

constexpr int kMotionFrames = 100;
constexpr char kMotionEvents[] = "refresh 400\nterminate\n";

std::string BuildMotionSample(const TemporaryFolder& folder, const char* file)
{
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built = kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" +
                                                       KESTRUM_SAMPLES_DIR + "/Motion/" + file + "' '" + data + "'");
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

// Runs the sample on each device kind, compares the frame with its golden and a second run's, and
// hands each frame to the check.
template<class Check>
void RunMotionSample(const char* file, const char* goldenStem, GoldenRule rule, Check&& check)
{
    TemporaryFolder folder;
    const std::string data = BuildMotionSample(folder, file);
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string(goldenStem) + "-" + device.name;
        SCOPED_TRACE(name);
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, kMotionEvents, kMotionFrames, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("xception"), std::string::npos) << run.output;
        ASSERT_FALSE(frame.pixels.empty());
        check(frame, run.output);
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, rule));
        RGBA8Image again;
        RunForFrame(folder, data, kMotionEvents, kMotionFrames, device, name + "-again", again);
        EXPECT_TRUE(again.pixels == frame.pixels) << name << ": a second run draws other pixels";
    }
}

TEST(MotionSamplesRun, ThePathRigsMoveAlongTheNodesWhileTheNodesStay)
{
    RunMotionSample(
        "path-rig-scene.json", "path-rig", GoldenRule::kFiltered, [](const RGBA8Image& frame, const std::string&) {
            // Orthographic size 3: 128 pixels a unit, the nodes at x ±3 and y ±2.
            const std::vector<int> marker = {95, 168, 211};
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{128, 640}, {896, 640}, {896, 128}, {128, 128}})
                EXPECT_EQ(PixelOf(frame, x, y), marker) << x << ", " << y;
            // The scatter's 30 green specks lie within 0.65 units of the middle column and 1.5 of
            // the middle row, and nowhere else.
            size_t inside = 0, outside = 0;
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x)
                {
                    const std::vector<int> p = PixelOf(frame, x, y);
                    if (p[1] > p[0] + 50 && p[1] > p[2] + 15)
                        ++(x >= 420 && x < 604 && y >= 180 && y < 588 ? inside : outside);
                }
            EXPECT_GT(inside, 300u);
            EXPECT_EQ(outside, 0u);
        });
}

TEST(MotionSamplesRun, TheSheetAnimatorsShowTheirFramesAndTheClipThatDoesNotLoopStopsOnItsLast)
{
    RunMotionSample("sheet-animator-scene.json", "sheet-animator", GoldenRule::kExact,
                    [](const RGBA8Image& frame, const std::string&) {
                        // The sheet's eight frame colours; each animator is 128 pixels square at
                        // x 182, 402, 622 and 842 on the middle row.
                        const std::vector<std::vector<int>> sheet = {{217, 93, 93},  {242, 177, 52},  {140, 194, 101},
                                                                     {95, 168, 211}, {160, 124, 197}, {224, 127, 176},
                                                                     {79, 179, 169}, {201, 201, 201}};
                        for (const int centre : {182, 402, 622, 842})
                        {
                            const std::vector<int> fill = PixelOf(frame, centre - 50, 384);
                            bool known = false;
                            for (const auto& colour : sheet)
                                known = known || colour == fill;
                            EXPECT_TRUE(known) << "a frame of the sheet at " << centre;
                        }
                        // Four frames over 0.5 s, two to a row: it ends on the sixth cell.
                        EXPECT_EQ(PixelOf(frame, 842 - 50, 384), sheet[5]);
                    });
}
}
