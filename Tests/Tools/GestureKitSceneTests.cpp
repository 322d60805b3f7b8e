// The gesture kit of Game/GestureKitSample.json in the headless player: the kit's events, the touch
// forwarder and the drag, pinch and twist recognizers on one object, with a listener that logs
// what they publish. Injected touches (points from the top left; the engine's touches count rows
// from the bottom of the 768-row screen) give, in order: the raw touches; a one-finger drag that
// starts once it has travelled past 15 pixels and ends, quick, when the finger lifts; a two-finger
// drag moving both fingers down together, ended where the pair let go; and two fingers moving apart
// along their line as pinches of 40 pixels a step.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::RunGame;

constexpr char kTouches[] = "refresh 10\n"
                            "touch-down 1 300 400\nrefresh 3\n"
                            "touch-move 1 310 400\nrefresh 3\n"
                            "touch-move 1 340 400\nrefresh 3\n"
                            "touch-move 1 380 400\nrefresh 3\n"
                            "touch-up 1 380 400\nrefresh 5\n"
                            "touch-down 1 300 300\ntouch-down 2 400 300\nrefresh 3\n"
                            "touch-move 1 300 330\ntouch-move 2 400 330\nrefresh 3\n"
                            "touch-move 1 300 360\ntouch-move 2 400 360\nrefresh 3\n"
                            "touch-up 1 300 360\ntouch-up 2 400 360\nrefresh 5\n"
                            "touch-down 1 300 600\ntouch-down 2 500 600\nrefresh 3\n"
                            "touch-move 1 280 600\ntouch-move 2 520 600\nrefresh 3\n"
                            "touch-move 1 260 600\ntouch-move 2 540 600\nrefresh 3\n"
                            "touch-up 1 260 600\ntouch-up 2 540 600\nrefresh 5\n"
                            "terminate\n";

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(GestureKitSceneTest, TouchesBecomeTheKitsDragAndPinchEventsInOrder)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/GestureKitSample.json");
    const ProgramRun run = RunGame(folder, data, kTouches, "");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const std::vector<std::string> heard = {
        "TouchBegan at (300,368)",
        "DragStarted at (340,368) by (40,0) f1 id0",
        "Drag at (380,368) by (40,0) f1 id0",
        "TouchEnded at (380,368)",
        "DragEnded at (380,368) by (80,0) f1 id0 quick",
        "TouchBegan at (300,468)",
        "TouchBegan at (400,468)",
        "MultiFingerDragStarted at (350,438) by (0,-30) f2 id0",
        "TwoFingerDrag at (350,408) by (0,-30) f2 id0",
        "TwoFingerDragEndedAt at (350,408)",
        "MultiFingerDragEnded at (350,408) by (0,-60) f2 id0 quick",
        "TouchBegan at (300,168)",
        "Pinch -40.0",
        "Pinch -40.0",
        "TouchEnded at (540,168)",
    };
    size_t from = 0;
    for (const std::string& line : heard)
    {
        const size_t at = run.output.find("GestureLog: " + line + "\n", from);
        EXPECT_NE(at, std::string::npos) << line << " after offset " << from << "\n" << run.output;
        if (at != std::string::npos)
            from = at + 1;
    }
    // Nothing was heard that the touches did not make: no one-finger drag while two fingers moved,
    // no twist while they moved apart along their line.
    EXPECT_EQ(run.output.find("GestureLog: Twist"), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, "GestureLog: DragStarted"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "GestureLog: Pinch"), 2u) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
}
}
