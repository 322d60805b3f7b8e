// A screen text that names neither a font nor a material draws with the built-in font and its
// default material, as every built folder carries them.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace builtin_font_drawing
{
// A camera with a screen-element layer and a text in the middle of the screen in orange, which
// only the glyphs' own pixels can show over the black clear.
const char kTextScene[] = R"({"scenes": ["a"], "objects": [
  {"name": "Eye", "position": [0, 0, -5], "camera": {"clearFlags": 2, "background": [0, 0, 0, 1]},
   "components": [{"class": "GUILayer"}]},
  {"name": "Label", "position": [0.5, 0.5, 0],
   "components": [{"class": "GUIText", "m_Text": "HELLO", "m_Anchor": 4, "m_Alignment": 1, "m_FontSize": 64,
                   "m_Color": [1, 0.5, 0, 1]}]}]})";

TEST(BuiltinFontDrawingTest, AScreenTextWithoutFontOrMaterialDrawsItsGlyphsWithTheBuiltInFont)
{
    TemporaryFolder folder;
    const Built built = BuildDescription(folder, kTextScene);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const std::string path = folder.Path() + "/frame.png";
    const ProgramRun run = RunPlayer(built.dataFolder, "-headless -frames 2 -screenshot '" + path + "'");
    if (run.output.find("No graphics device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Couldn't load default font"), std::string::npos) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;

    // The glyphs' solid pixels have the text's own colour; all of them lie in the middle band.
    int solid = 0;
    int outsideTheMiddle = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x)
        {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            const bool middle =
                y > frame.height / 3 && y < frame.height * 2 / 3 && x > frame.width / 4 && x < frame.width * 3 / 4;
            outsideTheMiddle += middle ? 0 : 1;
            solid += p[0] == 255 && p[1] == 128 && p[2] == 0 ? 1 : 0;
        }
    // "HELLO" at 64 pixels covers well over a thousand pixels in full.
    EXPECT_GT(solid, 500);
    EXPECT_EQ(outsideTheMiddle, 0);
}
}
