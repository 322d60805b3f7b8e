// The texture sheet and rotation modules of Particles/particle-sheet-spin-scene.json in the headless
// player, on the virtual clock: a column of particles rising from the left emitter steps through
// the four cells of a 2 x 2 sheet over its two-second life (a red drop when young near the emitter,
// then orange, yellow and a pale ring at the top), and the right emitter's bars turn 1.5 radians a
// second as they rise, so each bar stands at another angle.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace particle_sheet_spin_scene
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::WithinSteps;

TEST(ParticleSheetSpinSceneTest, RisingParticlesStepThroughTheSheetsCellsAndTurnAsTheyRise)
{
    TemporaryFolder folder;
    const std::string data =
        kestrum::test::sample_runs::BuildSample(folder, "Particles/particle-sheet-spin-scene.json");
    const bool ran = CheckDeviceFrames(
        data, "", 60, "particle-sheet-spin-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
            // Each particle's centre shows one cell's drop: without the sheet it would fall between
            // the four cells of the whole texture, on transparent texels. Within six steps: the
            // cells are filtered at their edges and the devices round apart.
            EXPECT_PRED3(WithinSteps, PixelOf(frame, 362, 483), (std::vector<int>{232, 65, 58}), 6)
                << "the youngest, red";
            EXPECT_PRED3(WithinSteps, PixelOf(frame, 371, 420), (std::vector<int>{240, 138, 46}), 6) << "orange";
            EXPECT_PRED3(WithinSteps, PixelOf(frame, 362, 326), (std::vector<int>{245, 211, 63}), 6) << "yellow";
            EXPECT_PRED3(WithinSteps, PixelOf(frame, 364, 296), (std::vector<int>{20, 18, 36}), 6)
                << "inside the oldest's ring";
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
