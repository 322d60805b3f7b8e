// The physics tap sample in the player: scripted touches pass the touch-only input module to the
// camera's 3D and 2D physics raycasters, whose hits reach the event triggers of a box collider and a
// 2D box collider; a tap between them reaches neither.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;
using namespace kestrum::test::ui_shots;

namespace
{
TEST(UIPhysicsTapScene, ATapOnEachColliderReachesItsEventTriggerOnceAndATapBetweenThemNone)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "physics-tap-scene.json");
    // The camera 10 units in front of the colliders shows 66.5 pixels per unit on the 1024 x 768
    // screen: the crate (at x -2) centres on x 379, the coin (at x 2) on x 645, both on row 384.
    std::string taps = "refresh 10\n";
    for (const int x : {379, 645, 512})
    {
        const std::string at = std::to_string(x) + " 384\n";
        taps += "touch-down 1 " + at + "refresh 5\ntouch-up 1 " + at + "refresh 5\n";
    }
    const std::string events = WriteEventScript(folder, "events.txt", taps + "terminate\n");
    const ProgramRun run = RunPlayer(data, "-headless -events '" + events + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    ExpectCleanOutput(run);
    EXPECT_EQ(CountOccurrences(run.output, "TapCounter Crate: tap 1\n"), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "TapCounter Coin: tap 1\n"), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "TapCounter "), 2u) << run.output;
}
}
