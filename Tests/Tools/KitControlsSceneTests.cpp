// The kit's controls in the player (Samples/UI/kit-controls.json): an event camera and a kit button
// in a kit panel, whose click, stored in the scene as two callback entries, logs through TapCounter
// and fades a sprite out;
// beside it two sprites of an atlas the scene describes (one nine-sliced), a label in DejaVu Sans
// and one in a bitmap font whose glyphs are cut from the same atlas. Touches come from the
// player's event script; the button is picked through its box collider.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using kestrum::test::game_runs::WithinSteps;

namespace kit_controls
{
// The button is 240 x 120 points at the centre of the 1024 x 768 screen: x 392-632, y 324-444.
constexpr const char* kClickLine = "TapCounter Tap Counter: tap ";

std::string BuildControlsScene(const TemporaryFolder& folder)
{
    const std::string data = DataFolderOf(folder);
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                      "/UI/kit-controls.json' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

TEST(KitControlsScene, ATapOnTheKitButtonRunsItsStoredClickOnceAndATapOffItNone)
{
    const struct
    {
        const char* name;
        const char* touches;
        size_t clicks;
    } rows[] = {
        {"a tap at the centre", "touch-down 1 512 384\nrefresh 2\ntouch-up 1 512 384\n", 1},
        {"a tap near its corner", "touch-down 1 400 330\nrefresh 2\ntouch-up 1 400 330\n", 1},
        {"a tap beside it", "touch-down 1 700 384\nrefresh 2\ntouch-up 1 700 384\n", 0},
        {"released 50 points below, off the button", "touch-down 1 512 430\nrefresh 2\ntouch-up 1 512 480\n", 0},
        {"pressed and never released", "touch-down 1 512 384\nrefresh 2\n", 0},
        {"two taps",
         "touch-down 1 512 384\nrefresh 2\ntouch-up 1 512 384\nrefresh 10\n"
         "touch-down 1 512 384\nrefresh 2\ntouch-up 1 512 384\n",
         2},
    };
    TemporaryFolder folder;
    const std::string data = BuildControlsScene(folder);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string events = WriteEventScript(
            folder, "events.txt", std::string("refresh 10\n") + row.touches + "refresh 30\nterminate\n");
        const ProgramRun run = RunPlayer(data, "-headless -events '" + events + "'");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kClickLine), row.clicks) << run.output;
        for (size_t tap = 1; tap <= row.clicks; ++tap)
            EXPECT_NE(run.output.find(std::string(kClickLine) + std::to_string(tap) + "\n"), std::string::npos)
                << run.output;
        for (const char* unwanted : {"rror", "xception", "could not be loaded"})
            EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
    }
}

TEST(KitControlsScene, TheButtonDrawsPressedWhileHeldAndAtRestAfterItsClickOnBothDeviceLevels)
{
    TemporaryFolder folder;
    const std::string data = BuildControlsScene(folder);
    // 43 frames: the tint's fade (0.2 s) is over well before the last.
    const std::string clicked =
        WriteEventScript(folder, "clicked.txt", "refresh 10\ntouch-down 1 512 384\nrefresh 2\ntouch-up 1 512 384\n");
    const std::string held = WriteEventScript(folder, "held.txt", "refresh 10\ntouch-down 1 512 384\n");
    const std::string missed =
        WriteEventScript(folder, "missed.txt", "refresh 10\ntouch-down 1 512 430\nrefresh 2\ntouch-up 1 512 480\n");
    const struct
    {
        const char* suffix;
        const char* environment;
        const char* versionLine;
    } devices[] = {{"", "", "GLES:     3"}, {"-es2", "MESA_GLES_VERSION_OVERRIDE=2.0", "GLES:     2"}};
    const struct
    {
        const char* name;
        std::string events;
        std::vector<int> buttonFill;
        std::vector<int> gemFill;
        bool golden;
    } shots[] = {{"kit-controls", clicked, {240, 160, 48}, {38, 51, 76}, true},
                 {"kit-controls-pressed", held, {144, 96, 29}, {191, 228, 255}, true},
                 {"kit-controls-missed", missed, {240, 160, 48}, {191, 228, 255}, false}};
    for (const auto& device : devices)
    {
        for (const auto& shot : shots)
        {
            const std::string name = std::string(shot.name) + device.suffix;
            SCOPED_TRACE(name);
            const std::string path = folder.Path() + "/" + name + ".png";
            const ProgramRun run =
                RunPlayer(data, "-headless -frames 43 -events '" + shot.events + "' -screenshot '" + path + "'",
                          device.environment);
            if (run.output.find("No graphics device") != std::string::npos)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(run.exitStatus, 0) << run.output;
            if (run.output.find(device.versionLine) == std::string::npos)
                GTEST_SKIP() << "the context offers no " << device.versionLine;
            RGBA8Image frame;
            ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
            ASSERT_EQ(frame.width, 1024);
            ASSERT_EQ(frame.height, 768);
            auto pixel = [&](int32_t x, int32_t y) {
                const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
                return std::vector<int>{p[0], p[1], p[2]};
            };
            // Rows top-down: the button's flat fill (the drawing's own colour, times the press
            // tint while held) and the clear beside it.
            EXPECT_EQ(pixel(440, 384), shot.buttonFill);
            EXPECT_EQ(pixel(700, 384), (std::vector<int>{38, 51, 76}));
            // The atlas's sprites: the gem's inner fill (faded out by the click's alpha tween,
            // which a release off the button never starts), and the middle of the nine-slice tile
            // stretched to 200 x 96 while its 10-pixel edge stays.
            EXPECT_EQ(pixel(212, 384), shot.gemFill);
            EXPECT_EQ(pixel(832, 384), (std::vector<int>{143, 208, 96}));
            EXPECT_EQ(pixel(736, 384), (std::vector<int>{47, 107, 47}));
            // Each label's ink, in its text colour, only inside its text box.
            const struct
            {
                const char* label;
                int32_t top;
                std::vector<int> ink;
            } labels[] = {{"the DejaVu label", 172, {255, 230, 128}}, {"the bitmap-font label", 534, {153, 255, 204}}};
            for (const auto& label : labels)
            {
                SCOPED_TRACE(label.label);
                int inkInside = 0;
                int inkAbove = 0;
                for (int32_t y = label.top - 30; y < label.top + 60; ++y)
                    for (int32_t x = 312; x < 712; ++x)
                        // Within 24 steps: the inside of a filtered, blended glyph stroke.
                        if (WithinSteps(pixel(x, y), label.ink, 24))
                            ++(y < label.top ? inkAbove : inkInside);
                EXPECT_GT(inkInside, 150);
                EXPECT_EQ(inkAbove, 0);
            }
            if (shot.golden)
            {
                EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                          GoldenRule::kFiltered));
            }
        }
    }
}
}
