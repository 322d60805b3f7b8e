// The kit's button companions in the player (Samples/UI/kit-button-companions.json): taps on a
// switch and a bell hide a lamp and start a colour tween by message; a held press pad swaps its
// picture and moves, turns and grows three faces, which all come back to rest when it is let go.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_button_companions_scene
{
struct CompanionsShot
{
    const char* name;
    std::string script;
    bool held;
};

TEST(KitButtonCompanionsScene, APressMovesTurnsAndGrowsTheFacesAndTapsSwitchAndSignal)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/UI/kit-button-companions.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    // Screen centres: the switch (212, 484), the bell (612, 484), the press pad (812, 234).
    const std::string taps = "refresh 10\ntouch-down 1 212 484\nrefresh 2\ntouch-up 1 212 484\nrefresh 2\n"
                             "touch-down 1 612 484\nrefresh 2\ntouch-up 1 612 484\nrefresh 2\n"
                             "touch-down 1 812 234\nrefresh 30\n";
    const CompanionsShot shots[] = {
        {"kit-button-companions-held", taps, true},
        {"kit-button-companions-released", taps + "touch-up 1 812 234\nrefresh 30\n", false},
    };
    for (const CompanionsShot& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        const std::string events = WriteEventScript(folder, std::string(shot.name) + ".txt", shot.script);
        const std::string path = folder.Path() + "/" + shot.name + ".png";
        const ProgramRun run = RunPlayer(data, "-headless -frames 90 -startTime 1700000000 -events '" + events +
                                                   "' -screenshot '" + path + "'");
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        for (const char* unwanted : {"rror", "xception", "could not be loaded"})
            EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
        ASSERT_EQ(frame.width, 1024);
        ASSERT_EQ(frame.height, 768);
        auto pixel = [&](int32_t x, int32_t y) {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        const std::vector<int> clear{38, 51, 76};
        // The faces rest on squares 120 wide around (212, 234), (412, 234) and (612, 234).
        EXPECT_EQ(pixel(212, 190) == clear, shot.held) << "the offset face's top strip, left 40 down while held";
        EXPECT_EQ(pixel(212, 320) != clear, shot.held) << "below the offset face's rest, its foot while held";
        EXPECT_EQ(pixel(357, 179) == clear, shot.held) << "the turned face's corner";
        EXPECT_EQ(pixel(412, 160) != clear, shot.held) << "above the turn face's rest, its point while turned";
        EXPECT_EQ(pixel(530, 234) != clear, shot.held) << "beside the grow face, covered at 150 %";
        EXPECT_EQ(pixel(760, 182) == clear, shot.held) << "the pad's corner, empty while it shows the gem";
        EXPECT_EQ(pixel(412, 484), clear) << "the lamp the switch turned off";
        const std::vector<int> signal = pixel(812, 484);
        EXPECT_GT(signal[0], 150) << "the bell's light tweened to red";
        EXPECT_LT(signal[1], 100);
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + shot.name + ".png", shot.name,
                                  GoldenRule::kFiltered));
    }
}
}
