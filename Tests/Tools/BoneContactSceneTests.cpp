// The bone contact sample in the headless player: the character's clip swings its arm bone out
// to a target and back once a second, and a frame key at clip frame 2 gives the arm a box trigger
// of tag "fist". The physics step reports the trigger to the arm's collider relay and the player
// hands it to the scene's listener: no touch after six player frames (a thirtieth of a second
// each), one entry by frame 12, the arm gone again by frame 32, the second swing's entry by 45.
// The listener flashes the arm's colour at each entry.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_contact_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

constexpr char kEntered[] = "BoneContactListener: b1 entered Target, tag fist\n";
constexpr char kLeft[] = "BoneContactListener: b1 left Target, tag fist\n";

TEST(BoneContactScene, TheKeyedArmTriggerIsHeardEnteringAndLeavingTheTarget)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Bones/bone-contact-scene.json");
    const struct
    {
        int frames;
        size_t entered;
        size_t left;
    } rows[] = {{6, 0, 0}, {12, 1, 0}, {32, 1, 1}, {45, 2, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.frames);
        const ProgramRun run = RunGame(folder, data, "refresh 400\nterminate\n",
                                       "-frames " + std::to_string(row.frames) + kFixedClock, "");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Bone animation player:"), std::string::npos) << run.output;
        EXPECT_EQ(kestrum::test::CountOccurrences(run.output, kEntered), row.entered) << run.output;
        EXPECT_EQ(kestrum::test::CountOccurrences(run.output, kLeft), row.left) << run.output;
    }
}

// At frame 11 the arm lies over the target, which is drawn behind it, and the listener's flash of
// the entry is under way: the arm is darker than its own teal (60, 180, 168) and not yet the full
// hit colour's (60, 54, 50).
TEST(BoneContactScene, TheArmReachesOverTheTargetInThePlayersFrame)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Bones/bone-contact-scene.json");
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("bone-contact-frame11-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "refresh 400\nterminate\n", 11, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        if (frame.pixels.empty())
            continue;
        const std::vector<int> arm = PixelOf(frame, 760, 480);
        EXPECT_EQ(arm[0], 60) << name;
        EXPECT_GT(arm[1], 54) << name;
        EXPECT_LT(arm[1], 180) << name;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kExact));
    }
}
}
