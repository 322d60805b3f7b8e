// The sticker toast sample (Game/StickerToastSample.json) in the headless player: the first
// completed stage unlocks the first world's sticker pack, and the toast shows its sticker, read
// from the sticker catalogue of the data folder's streaming assets.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sticker_toast_scene_tests
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::sample_runs::BuildSample;

// A 32 x 32 sticker of four flat quarters, red, green, blue and yellow from the top left.
void WriteStickerPng(const std::string& path)
{
    constexpr int32_t kSide = 32;
    const uint8_t quarters[4][4] = {{220, 40, 40, 255}, {40, 180, 60, 255}, {40, 70, 220, 255}, {230, 200, 30, 255}};
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
        {
            const uint8_t* colour = quarters[(y < kSide / 2 ? 0 : 2) + (x < kSide / 2 ? 0 : 1)];
            pixels.insert(pixels.end(), colour, colour + 4);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
}

// The catalogue names the first world's pack, of one sticker.
void AddStickerCatalogue(const std::string& data)
{
    std::filesystem::create_directories(data + "/Raw");
    std::ofstream(data + "/Raw/stickers.json")
        << R"({"stickerFiles": {"quarters": "quarters.png"}, "stickerPacks": {"world1Stickers": "quarters"}})";
    WriteStickerPng(data + "/Raw/quarters.png");
}

TEST(StickerToastSceneTest, TheFirstCompletedStageShowsTheFirstWorldsStickerInTheToast)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/StickerToastSample.json");
    AddStickerCatalogue(data);
    const bool ran = CheckDeviceFrames(
        data, "refresh 30\n", 30, "sticker-toast-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_EQ(LinesAfter(run.output, "StickerToastProbe: "), std::vector<std::string>{"sticker shown 1"})
                << run.output;
            // The sticker's four quarters, drawn 160 pixels wide at the toast's middle (the file
            // carries libpng's sRGB mark, and its colours come back from the image reader a little
            // darker).
            EXPECT_EQ(PixelOf(frame, 472, 374), (std::vector<int>{217, 33, 33}));
            EXPECT_EQ(PixelOf(frame, 552, 374), (std::vector<int>{33, 174, 52}));
            EXPECT_EQ(PixelOf(frame, 472, 454), (std::vector<int>{33, 62, 217}));
            EXPECT_EQ(PixelOf(frame, 552, 454), (std::vector<int>{228, 195, 24}));
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
