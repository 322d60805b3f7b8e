// The kit sample scene (Samples/UI/kit-scene.json) in the real player: a kit root with one panel of
// two pictures drawn by the panel's draw calls with the kit's shaders, which the data folder
// stores: one through a described material over "Kit/Tinted", the other with its texture alone,
// whose shader is found by name in the folder's shader table (without the table it draws nothing),
// and a second, soft-clipped panel whose stored clip region cuts its strip at both ends.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_scene
{
TEST(KitSceneTest, TheKitPanelsPicturesDrawTheGoldenFrameOnBothDeviceLevels)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/UI/kit-scene.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const struct
    {
        const char* environment;
        const char* deviceLine;
        const char* golden;
    } cases[] = {{"", "Creating OpenGL ES 3", "kit-scene"},
                 {"MESA_GLES_VERSION_OVERRIDE=2.0", "Creating OpenGL ES 2", "kit-scene-es2"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.golden);
        const std::string path = folder.Path() + "/" + c.golden + ".png";
        const ProgramRun run = RunPlayer(data, "-headless -frames 10 -screenshot '" + path + "'", c.environment);
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        if (std::string(c.environment).empty() && run.output.find("GLES:     3") == std::string::npos)
            GTEST_SKIP() << "the context offers no OpenGL ES 3";
        EXPECT_NE(run.output.find(c.deviceLine), std::string::npos) << run.output;
        for (const char* unwanted : {"OpenGLES error", "could not be loaded", "rror", "Shader Unsupported"})
            EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
        // Probes (rows top-down): the clear; the plain picture's flat fill (the drawing's own
        // colour); the tinted picture's fill, the same times the tint (1, 0.6, 0.2).
        auto pixel = [&](int32_t x, int32_t y) {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        EXPECT_EQ(pixel(10, 10), (std::vector<int>{38, 51, 76}));
        EXPECT_EQ(pixel(280, 340), (std::vector<int>{240, 160, 48}));
        EXPECT_EQ(pixel(600, 340), (std::vector<int>{240, 96, 10}));
        // The soft-clipped panel's strip (720 wide, tinted (0.4, 0.8, 1)) inside its 480-wide
        // region: fully drawn well inside, cut away outside, fading through the 40-pixel edge.
        EXPECT_EQ(pixel(360, 634), (std::vector<int>{96, 128, 48}));
        EXPECT_EQ(pixel(200, 634), (std::vector<int>{38, 51, 76}));
        EXPECT_EQ(pixel(824, 634), (std::vector<int>{38, 51, 76}));
        const std::vector<int> fading = pixel(292, 634);
        EXPECT_GT(fading[0], 38) << "between the clear and the strip";
        EXPECT_LT(fading[0], 96) << "between the clear and the strip";
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + c.golden + ".png", c.golden,
                                  GoldenRule::kFiltered));
    }
}
}
