// The lighting samples in the player: each frame matches its golden on both device kinds, and
// probes of the frame show what the golden is there for.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/LightingSampleRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace lighting_sample_run_tests
{
using kestrum::test::RGBA8Image;
using kestrum::test::RunLightingSample;
using kestrum::test::game_runs::PixelOf;

bool SamePixel(const std::vector<int>& a, const std::vector<int>& b)
{
    return a == b;
}

int Brightness(const std::vector<int>& p)
{
    return p[0] + p[1] + p[2];
}

// The first column, walking from x along row y by the step (1 or -1), whose pixel is the base
// colour again (-1 or the width when there is none).
int32_t FirstBaseColumnFrom(const RGBA8Image& frame, int32_t x, int32_t y, int32_t step, const std::vector<int>& base)
{
    while (x >= 0 && x < frame.width && !SamePixel(PixelOf(frame, x, y), base))
        x += step;
    return x;
}

// Where the edges of a sphere seen by the sample's camera (straight down from 12 units, a 60°
// field of view, 768 rows) fall along the screen's x axis, as pixel columns.
std::pair<double, double> SphereColumns(double x, double height, double range)
{
    const double depth = 12.0 - height;
    const double distance = std::sqrt(x * x + depth * depth);
    const double centre = std::atan2(x, depth);
    const double half = std::asin(range / distance);
    const double pixelsPerUnit = 384.0 / std::tan(30.0 * 3.14159265358979 / 180.0);
    return {512.0 + std::tan(centre - half) * pixelsPerUnit, 512.0 + std::tan(centre + half) * pixelsPerUnit};
}

// A point light drawn in an add pass over a ground the base pass lights evenly. The add pass's
// falloff never reaches zero, so the light would brighten the whole ground: only its scissor
// rectangle keeps it in. Outside the rectangle every pixel is the base pass's colour; at the
// rectangle's edge the light ends in one step, still well above the base.
TEST(LightingSampleRun, AnAddLightEndsAtItsScissorRectangle)
{
    RunLightingSample("add-light-scene.json", "add-light-scene", [](const RGBA8Image& frame) {
        const std::vector<int> base = PixelOf(frame, 20, 20);
        for (const auto& corner : {PixelOf(frame, 1000, 20), PixelOf(frame, 20, 740), PixelOf(frame, 1000, 740)})
            EXPECT_EQ(corner, base) << "the ground outside the light's rectangle is the base pass alone";
        // Row and column through the light (a little right of and below the centre of the view).
        int32_t brightestX = 0;
        int32_t brightestY = 0;
        int best = -1;
        for (int32_t y = 0; y < frame.height; y += 4)
            for (int32_t x = 0; x < frame.width; x += 4)
                if (Brightness(PixelOf(frame, x, y)) > best)
                {
                    best = Brightness(PixelOf(frame, x, y));
                    brightestX = x;
                    brightestY = y;
                }
        EXPECT_GT(brightestX, 512) << "the lamp stands right of the centre";
        EXPECT_GT(best, Brightness(base) + 200);
        const int32_t right = FirstBaseColumnFrom(frame, brightestX, brightestY, 1, base);
        const int32_t left = FirstBaseColumnFrom(frame, brightestX, brightestY, -1, base);
        ASSERT_LT(right, frame.width) << "the light ends inside the frame";
        ASSERT_GE(left, 0) << "the light ends inside the frame";
        for (const int32_t inside : {right - 1, left + 1})
            EXPECT_GT(Brightness(PixelOf(frame, inside, brightestY)), Brightness(base) + 12)
                << inside << ": the light is cut off, not faded out";
        // Beyond the edges the rest of the row is the base colour.
        for (int32_t x = right; x < frame.width; x += 7)
            EXPECT_TRUE(SamePixel(PixelOf(frame, x, brightestY), base)) << x;
        for (int32_t x = left; x >= 0; x -= 7)
            EXPECT_TRUE(SamePixel(PixelOf(frame, x, brightestY), base)) << x;
        // The rectangle holds all the light reaches: the lamp's sphere (x 1.5, height 1.5, range 2.5).
        const std::pair<double, double> sphere = SphereColumns(1.5, 1.5, 2.5);
        EXPECT_LE(left, sphere.first);
        EXPECT_GE(right, sphere.second);
    });
}

// Two quads lit by baked lightmaps alone: the left one takes the whole of lightmap 0 (a warm pool
// of light fading to a dark blue), the right one the right half of lightmap 1 (green bands; its
// left half is red), so each renderer's index and scale-offset pick what it shows.
TEST(LightingSampleRun, LightmappedQuadsShowTheirPartOfTheirLightmap)
{
    RunLightingSample("lightmapped-scene.json", "lightmapped-scene", [](const RGBA8Image& frame) {
        const std::vector<int> background = PixelOf(frame, 512, 20);
        std::vector<int> brightest = background;
        for (int32_t y = 200; y < 570; y += 8)
            for (int32_t x = 40; x < 500; x += 8)
                if (Brightness(PixelOf(frame, x, y)) > Brightness(brightest))
                    brightest = PixelOf(frame, x, y);
        EXPECT_GT(brightest[0], 180) << "the pool's warm centre";
        EXPECT_GT(brightest[0], brightest[2] + 20);
        int greenest = 0;
        for (int32_t y = 200; y < 570; y += 8)
            for (int32_t x = 540; x < 1000; x += 8)
            {
                const std::vector<int> p = PixelOf(frame, x, y);
                EXPECT_LE(p[0], p[1]) << x << ", " << y << ": no red from the lightmap's other half";
                greenest = std::max(greenest, p[1]);
            }
        EXPECT_GT(greenest, 150);
    });
}

// The systems' first output is black and the shader draws the realtime lightmap alone: light on
// the surfaces comes only from the solve, and each keeps its own albedo's hue. The frames give the
// solve wall time to finish, as no frame waits for it.
TEST(LightingSampleRun, RealtimeGISurfacesAreLitByTheSolve)
{
    using kestrum::test::kFramesOutlastingTheGISolve;
    RunLightingSample(
        "realtime-gi-scene.json", "realtime-gi",
        [](const RGBA8Image& frame) {
            const std::vector<int> floor = PixelOf(frame, frame.width / 4, frame.height / 2);
            const std::vector<int> panel = PixelOf(frame, frame.width * 3 / 4, frame.height / 2);
            EXPECT_GT(Brightness(floor), 60);
            EXPECT_GT(Brightness(panel), 60);
            // Sand is redder than blue, teal bluer than red.
            EXPECT_GT(floor[0], floor[2]);
            EXPECT_GT(panel[2], panel[0]);
        },
        kFramesOutlastingTheGISolve);
}
}
