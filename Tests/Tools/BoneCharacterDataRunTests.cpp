// The fixture character's animation data and atlases, described as script assets of the sample
// data, built into a data folder and loaded by the headless player through the resources: every
// part reads back as described after the stored round trip, an atlas stored at version 0
// upgrades once, and a character stored in the first layout upgrades once to the current one,
// resolves its texture indices and takes a new bone.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace bone_character_data_run_tests
{
using namespace kestrum::test;

TEST(BoneCharacterDataRun, TheStoredCharacterAndAtlasesReadBackAsDescribed)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/Bones/bone-character-data.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const ProgramRun run = RunPlayer(data, "-headless -frames 3");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const char* const lines[] = {
        "data version 8, base weight 1, 1 material",
        "bones root body head arm",
        "hierarchy -1>0@0 0>1@1 1>2@2 1>3@2",
        "clip idle at 5 fps, last keyed 5, keyframes 0 | 0 5 | 0 | 0",
        "clip attack at 24 fps, last keyed 10, keyframes 0 10 | 0 4 | 0 3 | 0 6",
        "attack arm at 5: tex-arm of FixtureAtlas, pivot 0 0 (default), depth 0",
        "attack arm at 6: tex-arm-up of FixtureAtlas, pivot 0.25 0.5, depth 7",
        "attack body collider at 4: shape 2, size 30 40 1, tag guard, trigger",
        "attack root at 10: trigger keyed \"hit\", keys anything else no",
        "attack head at 3: key type 1, at 2 0",
        "event of clip 1 at 3: bone 2 kinds 1, tag \"\", texture , material 0, depth 0, corners (0 0) (0 0) (0 0) (0 "
        "0)",
        "event of clip 1 at 6: bone 3 kinds 4,3, tag \"\", texture tex-arm-up, material 1, depth 7, corners (-18 0) "
        "(-18 -90) (6 -90) (6 0)",
        "event of clip 1 at 10: bone 0 kinds 0, tag \"hit\", texture , material 0, depth 0, corners (0 0) (0 0) (0 0) "
        "(0 0)",
        "swing restored: bottom left -18 -90, uv 0.25 0.5 0.09375 0.351562",
        "atlas FixtureAtlas at version 4: 4 textures, tex-head is head of 64 x 64 with pivot 0 -0.5, armUp is "
        "tex-arm-up, material BoneFixture",
        "old atlas upgrade changed then unchanged: version 4, build 1024 1 off",
        "old character upgrade changed then unchanged: version 8, base weight 1, arm active with tint 0, track on, "
        "keyframes 0 4",
        "old arm at 4: position 6 8 0 keyed ynn, scale 1 keyed n, colour 1 keyed n, collider tag \"\"",
        "old arm texture indices 2 3; hand added at 2, image path root/arm/hand/handImage, 3 tracks",
    };
    for (const char* line : lines)
        EXPECT_NE(run.output.find(std::string("BoneDataProbe: ") + line + "\n"), std::string::npos) << line;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
}
}
