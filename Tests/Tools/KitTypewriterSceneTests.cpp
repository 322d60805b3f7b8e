// The typewriter in the player (Samples/UI/kit-typewriter.json): three labels typed at 11
// characters a second on the virtual clock (a frame is 1/30 s, so no step falls on a frame's
// edge), one plain, one fading each step in over half a second, one laid out whole with the rest
// hidden. The golden frame is taken part way through.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace kit_typewriter_scene
{
TEST(KitTypewriterScene, ThreeLabelsPartWayTypedMatchTheirGoldenFrames)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-typewriter.json");
    // An event script puts the player on the virtual clock.
    const std::string events = WriteEventScript(folder, "events.txt", "refresh 60\n");
    for (const ui_shots::DeviceKind& device : ui_shots::kDeviceKinds)
    {
        const std::string name = std::string("kit-typewriter-") + device.suffix;
        SCOPED_TRACE(name);
        const ui_shots::Shot taken =
            ui_shots::Shoot(folder, data, name, "-frames 25 -events '" + events + "' -startTime 1700000000", device);
        if (taken.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        for (const char* unwanted : {"rror", "xception"})
            EXPECT_EQ(taken.run.output.find(unwanted), std::string::npos) << unwanted << "\n" << taken.run.output;
        if (taken.frame.width != 1024)
            continue;
        EXPECT_TRUE(MatchesGolden(taken.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                  GoldenRule::kFiltered));
    }
}
}
