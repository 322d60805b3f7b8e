// The kit's shelf in the player (Samples/UI/kit-shelf.json): a table lays six cells of different
// sizes out in rows of three, a flip-book plays the frames of its prefix in string order, and a
// strip of six items that all start near its middle is laid out and wrapped round by its wrap
// content, which tells a log of the data index each placed item shows; a drag carries the items past the strip's left end round to its right, and a tap on an
// item springs the strip so that the item sits in the middle.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_shelf_scene
{
// The lines after the marker, in the order they were logged.
std::vector<std::string> LoggedAfter(const std::string& output, const std::string& marker)
{
    std::vector<std::string> lines;
    for (size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1))
    {
        const size_t start = at + marker.size();
        lines.push_back(output.substr(start, output.find('\n', start) - start));
    }
    return lines;
}

TEST(KitShelfScene, TheTableLaysOutTheFlipBookPlaysAndTheStripWrapsAndCentresATappedItem)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-shelf.json");
    // A drag on the strip's middle (512, 564) 260 pixels to the left, a rest, and a tap on the item
    // then 120 pixels right of the middle.
    std::string script = "refresh 10\ntouch-down 1 512 564\nrefresh 1\n";
    for (int step = 1; step <= 20; ++step)
        script += "touch-move 1 " + std::to_string(512 - 13 * step) + " 564\nrefresh 1\n";
    script += "touch-up 1 252 564\nrefresh 60\ntouch-down 1 632 564\nrefresh 2\ntouch-up 1 632 564\nrefresh 60\n";
    const std::string events = WriteEventScript(folder, "shelf.txt", script);
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-shelf", "-frames 100 -startTime 1700000000 -events '" + events + "'",
                        ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    const ProgramRun& run = taken.run;
    ui_shots::ExpectCleanOutput(run);
    // "Flip 10" sorts before "Flip 2"; the first step shows the second name; "Rest" is left out.
    const std::vector<std::string> frames = LoggedAfter(run.output, "SpriteFrameLog: ");
    ASSERT_GE(frames.size(), 5u) << run.output;
    EXPECT_EQ(std::vector<std::string>(frames.begin(), frames.begin() + 5),
              (std::vector<std::string>{"Rest", "Flip 2", "Flip 10", "Flip 2", "Flip 10"}));
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i], "Rest") << "step " << i;
    // The items laid out 120 apart show 0 to 5; the first pass tells every item, and the last two
    // wrap round to the left; the drag wraps them back to the right, past the fourth.
    EXPECT_EQ(LoggedAfter(run.output, "WrapIndexLog: "),
              (std::vector<std::string>{"Item 1 shows 0", "Item 2 shows 1", "Item 3 shows 2", "Item 4 shows 3",
                                        "Item 5 shows 4", "Item 6 shows 5", "Item 1 shows 0", "Item 2 shows 1",
                                        "Item 3 shows 2", "Item 4 shows 3", "Item 5 shows -2", "Item 6 shows -1",
                                        "Item 5 shows 4", "Item 6 shows 5"}))
        << run.output;

    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const std::vector<int> clear{38, 51, 76};
    const std::vector<int> orange{143, 114, 29}, green{57, 176, 43}, blue{64, 125, 96}, yellow{143, 187, 34},
        violet{128, 93, 86}, cyan{57, 187, 86};
    ui_shots::ExpectColours(taken.frame, {
                                             // Every cell of the table left its origin (52, 54) for its place.
                                             {"the table's origin", 52, 54, clear},
                                             {"the first cell", 92, 94, orange},
                                             {"the second cell", 212, 84, green},
                                             {"the third cell", 322, 114, blue},
                                             {"the fourth cell, the second row", 102, 224, yellow},
                                             {"the fifth cell", 222, 214, violet},
                                             {"the sixth cell", 327, 209, cyan},
                                             // The tapped fourth item centred, the gaps beside it empty.
                                             {"the tapped item, in the middle", 512, 564, yellow},
                                             {"the gap left of it", 457, 564, clear},
                                             {"the gap right of it", 567, 564, clear},
                                             // The fifth item began left of the middle and wrapped round.
                                             {"the fifth item, wrapped round to the right", 632, 564, violet},
                                             {"the third item", 392, 564, blue},
                                         });
    EXPECT_TRUE(MatchesGolden(taken.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-shelf.png", "kit-shelf",
                              GoldenRule::kFiltered));
}
}
