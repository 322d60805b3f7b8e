/*
 * Checks the comparison behind golden-image tests on small made-up pictures. Flat fills a picture
 * with one byte value and Changed shifts the red channel of its first pixels, so each case fixes
 * exactly how many pixels differ and by how much. Most pairs go straight to ComparePixels; the
 * last test writes a golden PNG to a temporary folder and goes through MatchesGolden, where alpha
 * matters too.
 */
#include "Tests/Support/GoldenImage.h"

#include "Runtime/GraphicsDevice/FrameCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// The value fills alpha as well, so a picture is opaque only when the value is 255.
RGBA8Image Flat(int32_t width, int32_t height, uint8_t value)
{
    return RGBA8Image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height) * 4, value)};
}

// The image with the first `pixels` pixels' red channel moved by `delta`.
RGBA8Image Changed(RGBA8Image image, int pixels, int delta)
{
    // Pixels are four bytes with red first, so pixel i changes at byte i * 4.
    for (int i = 0; i < pixels; ++i)
        image.pixels[static_cast<size_t>(i) * 4] =
            static_cast<uint8_t>(image.pixels[static_cast<size_t>(i) * 4] + delta);
    return image;
}

TEST(GoldenImageTest, RulesAcceptAndRejectTheDifferencesTheyName)
{
    struct Case
    {
        const char* name;
        int pixels;
        int delta;
        bool exact;
        bool filtered;
        bool soft;
    };
    // 100 x 100 images: 0.1 % is 10 pixels, 0.5 % is 50.
    const Case cases[] = {
        {"identical", 0, 0, true, true, true},
        {"one pixel off by one", 1, 1, false, true, true},
        {"every pixel off by 2", 10000, 2, false, true, true},
        {"every pixel off by 3", 10000, 3, false, false, true},
        {"ten pixels off by 5", 10, 5, false, true, true},
        {"eleven pixels off by 5", 11, 5, false, false, true},
        {"one pixel off by 9", 1, 9, false, false, true},
        {"fifty pixels off by 20", 50, 20, false, false, true},
        {"fifty-one pixels off by 20", 51, 20, false, false, false},
        {"one pixel off by 32", 1, 32, false, false, true},
        {"one pixel off by 33", 1, 33, false, false, false},
        {"one pixel off by 100", 1, 100, false, false, false},
    };
    // A base of 100 leaves room for the largest delta: 100 + 100 = 200 still fits a byte, so no
    // case wraps round to a different distance.
    const RGBA8Image expected = Flat(100, 100, 100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RGBA8Image actual = Changed(expected, c.pixels, c.delta);
        EXPECT_EQ(static_cast<bool>(ComparePixels(actual, expected, GoldenRule::kExact)), c.exact);
        EXPECT_EQ(static_cast<bool>(ComparePixels(actual, expected, GoldenRule::kFiltered)), c.filtered);
        EXPECT_EQ(static_cast<bool>(ComparePixels(actual, expected, GoldenRule::kSoft)), c.soft);
    }
}

TEST(GoldenImageTest, ImagesOfAnotherSizeNeverMatch)
{
    EXPECT_FALSE(ComparePixels(Flat(10, 10, 0), Flat(10, 11, 0), GoldenRule::kSoft));
}

TEST(GoldenImageTest, GoldensMustBeOpaqueAndFramesAreComparedAsAScreenShowsThem)
{
    kestrum::test::TemporaryFolder folder;
    const std::string golden = folder.Path() + "/golden.png";
    RGBA8Image translucent = Flat(8, 8, 153);
    RGBA8Image opaque = translucent;
    // Starts at byte 3 and steps by 4, touching alpha alone; the colours stay 153.
    for (size_t i = 3; i < opaque.pixels.size(); i += 4)
        opaque.pixels[i] = 255;
    EXPECT_FALSE(IsOpaque(translucent));
    EXPECT_TRUE(IsOpaque(opaque));

    // A golden with a translucent pixel is refused, whatever the frame.
    ASSERT_TRUE(WritePNGRGBA8(golden.c_str(), 8, 8, translucent.pixels.data()));
    // The frame itself is opaque here, so the refusal can only be due to the golden.
    const ::testing::AssertionResult refused = MatchesGolden(opaque, golden, "translucent", GoldenRule::kExact);
    EXPECT_FALSE(refused);
    EXPECT_NE(std::string(refused.message()).find("not opaque"), std::string::npos) << refused.message();

    // A frame whose render target kept alpha 153 matches the opaque golden of its colours.
    ASSERT_TRUE(WritePNGRGBA8(golden.c_str(), 8, 8, opaque.pixels.data()));
    EXPECT_TRUE(MatchesGolden(translucent, golden, "translucent", GoldenRule::kExact));
    // One red value going from 153 to 154 still fails, so overlooking the frame's alpha does not
    // loosen the exact rule for colours.
    EXPECT_FALSE(MatchesGolden(Changed(translucent, 1, 1), golden, "translucent", GoldenRule::kExact));
}
}
