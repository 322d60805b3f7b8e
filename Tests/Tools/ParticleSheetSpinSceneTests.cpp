// The texture sheet and rotation modules of Particles/particle-sheet-spin-scene.json in the headless
// player, on the virtual clock: a column of particles rising from the left emitter steps through
// the four cells of a 2 x 2 sheet over its two-second life (a red drop when young near the emitter,
// then orange, yellow and a pale ring at the top), the right emitter's bars turn 1.5 radians a
// second as they rise, so each bar stands at another angle, and the middle emitter's bars turn by
// their speed: fast while young, they stop turning as gravity slows them, and lie nearly flat.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The longest row of the spin bars' sky blue among the middle column's oldest bars. A bar lying
// nearly flat draws a long row; one standing at its start tilt, as a bar that never turned would,
// crosses a row in a few pixels.
int LongestSpeedBarRow(const RGBA8Image& frame)
{
    int longest = 0;
    for (int32_t y = 290; y <= 370; ++y)
    {
        int run = 0;
        for (int32_t x = 480; x <= 570; ++x)
        {
            const std::vector<int> pixel = PixelOf(frame, x, y);
            run = pixel[2] > 200 && pixel[0] < 150 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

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
            EXPECT_GT(LongestSpeedBarRow(frame), 22) << "the middle column's old bars turned by their speed";
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
