// The texture sheet and rotation modules of Particles/particle-sheet-spin-scene.json in the headless
// player, on the virtual clock: a column of particles rising from the left emitter steps through
// the four cells of a 2 x 2 sheet over its two-second life (a red drop when young near the emitter,
// then orange, yellow and a pale ring at the top), and the right emitter's bars turn 1.5 radians a
// second as they rise, so each bar stands at another angle.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace particle_sheet_spin_scene
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;

// Within six steps per channel: the cells are filtered at their edges and the devices round apart.
bool NearColour(const std::vector<int>& actual, const std::vector<int>& expected)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 6)
            return false;
    return true;
}

TEST(ParticleSheetSpinSceneTest, RisingParticlesStepThroughTheSheetsCellsAndTurnAsTheyRise)
{
    TemporaryFolder folder;
    const std::string data =
        kestrum::test::sample_runs::BuildSample(folder, "Particles/particle-sheet-spin-scene.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("particle-sheet-spin-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "", 60, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        for (const char* unwanted : {"rror", "xception"})
            EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
        // Each particle's centre shows one cell's drop: without the sheet it would fall between
        // the four cells of the whole texture, on transparent texels.
        EXPECT_PRED2(NearColour, PixelOf(frame, 362, 483), (std::vector<int>{232, 65, 58})) << "the youngest, red";
        EXPECT_PRED2(NearColour, PixelOf(frame, 371, 420), (std::vector<int>{240, 138, 46})) << "orange";
        EXPECT_PRED2(NearColour, PixelOf(frame, 362, 326), (std::vector<int>{245, 211, 63})) << "yellow";
        EXPECT_PRED2(NearColour, PixelOf(frame, 364, 296), (std::vector<int>{20, 18, 36}))
            << "inside the oldest's ring";
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}
