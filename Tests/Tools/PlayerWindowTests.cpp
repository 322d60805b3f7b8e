// The player's window on a virtual X display: what a person sees is the frame the player renders.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>

using namespace kestrum::test;

namespace
{
uint32_t BigEndian32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

int LowestBit(uint32_t mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Reads a window dump of 32-bit true-colour pixels (what the X server gives a 24-bit screen) into
// opaque RGBA rows, top-down.
::testing::AssertionResult ReadWindowDump(const std::string& bytes, RGBA8Image& image)
{
    if (bytes.size() < 100)
        return ::testing::AssertionFailure() << "a window dump of " << bytes.size() << " bytes";
    // The header's fields, in order, as big-endian 32-bit words.
    auto field = [&](int index) { return BigEndian32(bytes, static_cast<size_t>(index) * 4); };
    const uint32_t headerSize = field(0);
    const uint32_t width = field(4);
    const uint32_t height = field(5);
    const uint32_t pixelByteOrder = field(7);
    const uint32_t bitsPerPixel = field(11);
    const uint32_t bytesPerLine = field(12);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    const uint32_t colourCount = field(19);
    if (bitsPerPixel != 32 || width == 0 || height == 0)
        return ::testing::AssertionFailure() << bitsPerPixel << " bits per pixel, " << width << " x " << height;
    const size_t pixelsAt = headerSize + static_cast<size_t>(colourCount) * 12;
    if (bytes.size() < pixelsAt + static_cast<size_t>(bytesPerLine) * height)
        return ::testing::AssertionFailure() << "a window dump cut short at " << bytes.size() << " bytes";
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t at = pixelsAt + static_cast<size_t>(y) * bytesPerLine + static_cast<size_t>(x) * 4;
            uint32_t pixel = 0;
            for (size_t i = 0; i < 4; ++i)
            {
                const uint32_t byte = static_cast<uint8_t>(bytes[at + i]);
                pixel |= pixelByteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));
            }
            uint8_t* out = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = static_cast<uint8_t>((pixel & masks[channel]) >> LowestBit(masks[channel]));
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PlayerWindowTest, TheWindowShowsTheFrameTheScreenshotRecords)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    const std::string screenshot = folder.Path() + "/screenshot.png";
    const std::string dump = folder.Path() + "/window.xwd";
    // On a virtual display of 24-bit colour: the player runs a few seconds while the window is
    // dumped over and over; the last dump made while the player still ran is kept. The scene
    // stands still but for the sprite moving along its row, so outside that band every frame after
    // the first is the one the screenshot records.
    const std::string script = folder.Path() + "/session.sh";
    WriteWholeFile(script, "echo display-up\n"
                           "'" +
                               std::string(KESTRUM_PLAYER_PROGRAM) + "' -dataFolder '" + data +
                               "' -frames 90 -screenshot '" + screenshot +
                               "' &\n"
                               "player=$!\n"
                               "while kill -0 $player 2>/dev/null; do\n"
                               "  xwd -silent -name Kestrum -out '" +
                               dump +
                               ".part' 2>/dev/null &&\n"
                               "    kill -0 $player 2>/dev/null && mv '" +
                               dump + ".part' '" + dump +
                               "'\n"
                               "  sleep 0.3\n"
                               "done\n"
                               "wait $player\n");
    const ProgramRun run =
        RunCommand("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + script + "'");
    if (run.output.find("display-up") == std::string::npos)
        GTEST_SKIP() << "Xvfb cannot start here: " << run.output;
    if (run.output.find("No graphics device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output.substr(0, 4000);
    ASSERT_EQ(run.output.find("no window ("), std::string::npos) << run.output.substr(0, 4000);

    RGBA8Image expected;
    ASSERT_TRUE(ReadPNGImage(screenshot, expected)) << run.output.substr(0, 4000);
    // The window has no alpha, and the screenshot is opaque as the window shows it.
    EXPECT_TRUE(IsOpaque(expected));
    RGBA8Image window;
    ASSERT_TRUE(ReadWindowDump(ReadWholeFile(dump), window)) << "no window dump: " << run.output.substr(0, 4000);
    ASSERT_EQ(window.width, expected.width);
    ASSERT_EQ(window.height, expected.height);
    // The moving sprite's rows (top-down), blanked in both.
    constexpr int32_t kMovingRowsBegin = 340, kMovingRowsEnd = 430;
    for (RGBA8Image* image : {&window, &expected})
    {
        const size_t rowBytes = static_cast<size_t>(image->width) * 4;
        std::fill(image->pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * kMovingRowsBegin),
                  image->pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * kMovingRowsEnd), uint8_t(0));
    }
    // The canvas image's blended edges reach the window up to 1 off in a channel (911 pixels of the
    // sample's badge rim on Mesa); everything else is exact.
    EXPECT_TRUE(ComparePixels(window, expected, GoldenRule::kFiltered));
}
}
