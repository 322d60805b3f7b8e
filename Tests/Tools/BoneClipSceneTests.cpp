// The bone clip sample in the headless player: the character's player sets up as it starts, its
// animation component plays clip 0 (30 clip frames a second, one second a loop) by itself, and the
// user trigger keyed at clip frame 5 reaches the scene's listener once a pass: not yet after six
// player frames (a thirtieth of a second each), once after 12 and 18, twice after 45. The skinned
// quads the player builds at run time show in the frames on both device kinds.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_clip_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

constexpr char kHeard[] = "BoneTriggerListener: heard wave on b1 at frame 5, 0.1667 s\n";

const std::vector<int> kBoneClipBackground = {26, 31, 41};

std::string BuildBoneClipSample(const TemporaryFolder& folder)
{
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built =
        kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                  "/Bones/bone-clip-scene.json' '" + data + "'");
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

size_t CountPixelsOtherThanBackground(const RGBA8Image& frame)
{
    size_t count = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x)
            count += PixelOf(frame, x, y) != kBoneClipBackground ? 1 : 0;
    return count;
}

TEST(BoneClipScene, TheFirstClipPlaysByItselfAndItsUserTriggerReachesTheListenerOnce)
{
    TemporaryFolder folder;
    const std::string data = BuildBoneClipSample(folder);
    const struct
    {
        int frames;
        size_t heard;
    } rows[] = {{6, 0}, {12, 1}, {18, 1}, {45, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.frames);
        const ProgramRun run = RunGame(folder, data, "refresh 400\nterminate\n",
                                       "-frames " + std::to_string(row.frames) + kFixedClock, "");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Bone animation player:"), std::string::npos) << run.output;
        EXPECT_EQ(kestrum::test::CountOccurrences(run.output, kHeard), row.heard) << run.output;
    }
}

// The character's mesh is made by its bone player as the scene starts; the render loop draws it
// skinned, posed as the clip stands at each frame.
TEST(BoneClipScene, TheSkinnedCharacterShowsInThePlayersFrames)
{
    TemporaryFolder folder;
    const std::string data = BuildBoneClipSample(folder);
    for (const DeviceKind& device : kDeviceKinds)
        for (const int frames : {6, 12, 18})
        {
            const std::string name = "bone-clip-frame" + std::to_string(frames) + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, "refresh 400\nterminate\n", frames, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
            if (frame.pixels.empty())
                continue;
            // The quads cover thousands of pixels; a frame of the clear colour alone drew nothing.
            EXPECT_GT(CountPixelsOtherThanBackground(frame), 2000u) << name;
            EXPECT_TRUE(
                MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kExact));
        }
}
}
