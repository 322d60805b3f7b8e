// The physics contact sample in the headless player: a crate with a rigid body falls from 1.5 m
// onto a static box floor, and a ball onto a pad that is a mesh collider. Not yet touching after
// 14 frames (a thirtieth of a second each), both have landed by frame 18, and each side's script
// has heard one collision start, with its points and the normal seen from its own side; resting
// on, they hear no second one.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace physics_contact_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

constexpr char kFloorHeard[] = "ContactReporter: Floor hit Crate, 4 points, normal (0.00, 1.00, 0.00)\n";
constexpr char kCrateHeard[] = "ContactReporter: Crate hit Floor, 4 points, normal (0.00, -1.00, 0.00)\n";
constexpr char kPadHeard[] = "ContactReporter: Pad hit Ball, 1 point, normal (0.00, 1.00, 0.00)\n";
constexpr char kBallHeard[] = "ContactReporter: Ball hit Pad, 1 point, normal (0.00, -1.00, 0.00)\n";

TEST(PhysicsContactScene, BothSidesHearTheLandingOnceWithTheirOwnNormal)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built =
        kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                  "/Physics/physics-contact-scene.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const struct
    {
        int frames;
        size_t heard;
    } rows[] = {{14, 0}, {18, 1}, {60, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.frames);
        const ProgramRun run = RunGame(folder, data, "refresh 400\nterminate\n",
                                       "-frames " + std::to_string(row.frames) + kFixedClock, "");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        for (const char* heard : {kFloorHeard, kCrateHeard, kPadHeard, kBallHeard})
            EXPECT_EQ(kestrum::test::CountOccurrences(run.output, heard), row.heard) << heard << run.output;
        EXPECT_EQ(run.output.find(" left "), std::string::npos) << run.output;
    }
}
}
