// The particle sample in the headless player: a fountain of alpha-blended billboards sorted by
// distance, drawn by its particle renderer at frames 30 and 60 on both device kinds, the same bytes
// in every run; a tap reaches the sample's behaviour, whose burst of 20 is in the next frames.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace particles_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const std::vector<int> kBackground = {20, 18, 36};
// Where the emitter at (0, -2, 0) appears on the 1024 x 768 screen, in pixels (rows down).
constexpr int32_t kEmitterX = 512;
constexpr int32_t kEmitterY = 669;

// A particle system stops where no camera saw it in the last frame drawn and catches up once seen
// again: these runs draw every frame, as a player on a screen does.
ProgramRun RunForDrawnFrame(const TemporaryFolder& folder, const std::string& data, const std::string& events,
                            int frames, const DeviceKind& device, const std::string& name, RGBA8Image& frame)
{
    return RunForFrame(folder, data, events, frames, device, name, frame, std::string(" ") + kDrawnRun);
}

std::string BuildParticleSample(const TemporaryFolder& folder, const std::string& scene = "particles-scene.json")
{
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built = kestrum::test::RunCommand(
        std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR + "/Particles/" + scene + "' '" + data + "'");
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

// Pixels clearly brighter than the clear colour, in the columns [left, right): where particles
// were drawn.
size_t CountLitPixels(const RGBA8Image& frame, int32_t left = 0, int32_t right = 1 << 30)
{
    size_t lit = 0;
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4)
    {
        const auto x = static_cast<int32_t>((i / 4) % frame.width);
        lit += x >= left && x < right && frame.pixels[i] > 80 && frame.pixels[i + 1] > 60 ? 1 : 0;
    }
    return lit;
}

TEST(ParticlesScene, TheFountainAtFramesThirtyAndSixtyOnBothDeviceKindsTheSameInEveryRun)
{
    TemporaryFolder folder;
    const std::string data = BuildParticleSample(folder);
    for (const DeviceKind& device : kDeviceKinds)
    {
        size_t litBefore = 0;
        for (const int frames : {30, 60})
        {
            const std::string name = "particles-frame" + std::to_string(frames) + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run =
                RunForDrawnFrame(folder, data, "refresh 400\nterminate\n", frames, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
            ASSERT_FALSE(frame.pixels.empty());
            // The corners show the clear colour; the emitter sits below the middle of the frame.
            EXPECT_EQ(PixelOf(frame, 4, 4), kBackground);
            EXPECT_EQ(PixelOf(frame, 1019, 763), kBackground);
            const size_t lit = CountLitPixels(frame);
            EXPECT_GT(lit, 2000u) << name;
            EXPECT_GT(lit, litBefore) << "more particles live at frame 60 than at frame 30";
            litBefore = lit;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));

            RGBA8Image again;
            RunForDrawnFrame(folder, data, "refresh 400\nterminate\n", frames, device, name + "-again", again);
            EXPECT_TRUE(again.pixels == frame.pixels) << name << ": a second run draws other pixels";
        }
    }
}

TEST(ParticlesScene, ATapReachesTheBehaviourAndItsBurstIsDrawnInTheNextFrames)
{
    TemporaryFolder folder;
    const std::string data = BuildParticleSample(folder);
    const DeviceKind& device = kDeviceKinds[0];
    const std::string tap = "refresh 30\ntouch-down 1 512 384\ntouch-up 1 512 384\nrefresh 400\nterminate\n";
    RGBA8Image tapped;
    const ProgramRun run = RunForDrawnFrame(folder, data, tap, 20, device, "particles-burst-es3", tapped);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    EXPECT_EQ(kestrum::test::CountOccurrences(run.output, "ParticleBurst: emitted 20\n"), 1u) << run.output;
    RGBA8Image untouched;
    RunForDrawnFrame(folder, data, "refresh 400\nterminate\n", 20, device, "particles-no-burst", untouched);
    ASSERT_FALSE(tapped.pixels.empty());
    ASSERT_FALSE(untouched.pixels.empty());
    // The twenty new sparks still sit on the emitter, one over the other: their soft rims add up to
    // a nearly opaque disc where one spark is half transparent.
    const std::vector<int> burst = PixelOf(tapped, kEmitterX + 15, kEmitterY);
    const std::vector<int> stream = PixelOf(untouched, kEmitterX + 15, kEmitterY);
    EXPECT_GE(burst[0], 240) << burst[0] << " " << burst[1] << " " << burst[2];
    EXPECT_GT(burst[0] + burst[1] + burst[2], stream[0] + stream[1] + stream[2] + 150)
        << stream[0] << " " << stream[1] << " " << stream[2];
    EXPECT_TRUE(MatchesGolden(tapped, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "particles-burst-es3.png",
                              "particles-burst-es3", GoldenRule::kFiltered));
}

// Frame 60 of a side-by-side sample on each device kind, drawn without error over the clear
// colour (golden "<prefix><device>"); the check sees each frame, its name and a second run's frame
// when asked for. Empty when the machine has no context.
struct SampleFrame
{
    std::string name;
    RGBA8Image frame;
    RGBA8Image again;
};

std::vector<SampleFrame> FramesSixtyOnEachDevice(const std::string& scene, const std::string& prefix, bool runTwice)
{
    TemporaryFolder folder;
    const std::string data = BuildParticleSample(folder, scene);
    std::vector<SampleFrame> frames;
    for (const DeviceKind& device : kDeviceKinds)
    {
        SampleFrame sample{prefix + device.name, {}, {}};
        const ProgramRun run =
            RunForDrawnFrame(folder, data, "refresh 400\nterminate\n", 60, device, sample.name, sample.frame);
        if (HasNoDevice(run))
            return {};
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_FALSE(sample.frame.pixels.empty());
        if (sample.frame.pixels.empty())
            continue;
        EXPECT_EQ(PixelOf(sample.frame, 4, 4), kBackground);
        EXPECT_TRUE(MatchesGolden(sample.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + sample.name + ".png",
                                  sample.name, GoldenRule::kFiltered));
        if (runTwice)
            RunForDrawnFrame(folder, data, "refresh 400\nterminate\n", 60, device, sample.name + "-again",
                             sample.again);
        frames.push_back(std::move(sample));
    }
    return frames;
}

TEST(ParticlesScene, StretchedMeshAndGroundQuadsSideBySideOnBothDeviceKinds)
{
    const std::vector<SampleFrame> frames =
        FramesSixtyOnEachDevice("particle-modes-scene.json", "particle-modes-", false);
    if (frames.empty())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    for (const SampleFrame& sample : frames)
    {
        // Each system lights its own third of the frame: streaks left, boxes in the middle, the
        // flat ground quads (thin from this camera) right.
        EXPECT_GT(CountLitPixels(sample.frame, 0, 400), 3000u) << sample.name;
        EXPECT_GT(CountLitPixels(sample.frame, 420, 600), 3000u) << sample.name;
        EXPECT_GT(CountLitPixels(sample.frame, 620, 1024), 100u) << sample.name;
    }
}

// Pixels in the columns [left, right) where the channel (0 red, 1 green, 2 blue) is bright and
// clearly above the other two: where particles of that tint were drawn.
size_t CountTintedPixels(const RGBA8Image& frame, int32_t left, int32_t right, int channel)
{
    size_t tinted = 0;
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4)
    {
        const auto x = static_cast<int32_t>((i / 4) % frame.width);
        const int value = frame.pixels[i + channel];
        const int others = std::max(frame.pixels[i + (channel + 1) % 3], frame.pixels[i + (channel + 2) % 3]);
        tinted += x >= left && x < right && value > 80 && value > others + 30 ? 1 : 0;
    }
    return tinted;
}

TEST(ParticlesScene, StoredSystemSettingsGiveEachSystemItsColourRateAndBursts)
{
    const std::vector<SampleFrame> frames =
        FramesSixtyOnEachDevice("particle-settings-scene.json", "particle-settings-", true);
    if (frames.empty())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    for (const SampleFrame& sample : frames)
    {
        const RGBA8Image& frame = sample.frame;
        // Orange embers left, the blue bursts in the middle, the delayed slow green system right:
        // each stored start colour reaches its own particles and no other system's. The embers'
        // spread reaches a few pixels past column 400, the bursts start near 440.
        EXPECT_GT(CountTintedPixels(frame, 0, 380, 0), 2000u) << sample.name;
        EXPECT_EQ(CountTintedPixels(frame, 0, 380, 2), 0u) << sample.name;
        EXPECT_GT(CountTintedPixels(frame, 410, 624, 2), 150u) << sample.name;
        EXPECT_EQ(CountTintedPixels(frame, 410, 624, 0), 0u) << sample.name;
        EXPECT_GT(CountTintedPixels(frame, 644, 1024, 1), 100u) << sample.name;
        // Every system has its own seed, so the bursts' random counts repeat run after run.
        EXPECT_TRUE(sample.again.pixels == frame.pixels) << sample.name << ": a second run draws other pixels";
    }
}
}

namespace particles_scene_tests
{
// Lit pixels within the rectangle [left, right) x [top, bottom) (rows down).
size_t CountLitPixelsIn(const RGBA8Image& frame, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    size_t lit = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4;
            lit += frame.pixels[i] > 80 && frame.pixels[i + 1] > 60 ? 1 : 0;
        }
    return lit;
}

TEST(ParticlesScene, EachShapeEmitsInItsOwnPlaceAndThePrewarmedConeIsFullFromTheStart)
{
    const std::vector<SampleFrame> frames =
        FramesSixtyOnEachDevice("particle-shapes-scene.json", "particle-shapes-", true);
    if (frames.empty())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    for (const SampleFrame& sample : frames)
    {
        const RGBA8Image& frame = sample.frame;
        // Top row: sphere, hemisphere, box and arc around x = 200, 408, 616 and 824.
        for (const int32_t centre : {200, 408, 616, 824})
            EXPECT_GT(CountLitPixelsIn(frame, centre - 90, centre + 90, 200, 400), 400u)
                << sample.name << " " << centre;
        // Between the top-row shapes nothing is drawn.
        EXPECT_EQ(CountLitPixelsIn(frame, 300, 310, 150, 250), 0u) << sample.name;
        // Bottom row: the edge's upward sheet on the left; the prewarmed cone has a whole life of
        // particles in the air at frame 60 (one second), above its emitter too.
        EXPECT_GT(CountLitPixelsIn(frame, 230, 450, 420, 560), 400u) << sample.name;
        EXPECT_GT(CountLitPixelsIn(frame, 640, 720, 420, 560), 300u) << sample.name;
        // Bottom right: sparks born on the faces of the cube that a hidden mesh renderer draws, tinted
        // by that renderer's sky-blue material.
        size_t skyBlue = 0;
        for (int32_t y = 470; y < 640; ++y)
            for (int32_t x = 820; x < 1000; ++x)
            {
                const uint8_t* pixel =
                    &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
                skyBlue += pixel[2] > 80 && pixel[2] > pixel[0] + 40 ? 1 : 0;
            }
        EXPECT_GT(skyBlue, 800u) << sample.name;
        EXPECT_TRUE(sample.again.pixels == frame.pixels) << sample.name << ": a second run draws other pixels";
    }
}
}

namespace particles_scene_tests
{
// Pixels within [left, right) x [top, bottom) (rows down) where the channel (0 red, 1 green,
// 2 blue) is bright and clearly above the other two.
size_t CountTintedPixelsIn(const RGBA8Image& frame, int32_t left, int32_t right, int32_t top, int32_t bottom,
                           int channel)
{
    size_t tinted = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
        {
            const uint8_t* pixel = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
            const int others = std::max(pixel[(channel + 1) % 3], pixel[(channel + 2) % 3]);
            tinted += pixel[channel] > 80 && pixel[channel] > others + 30 ? 1 : 0;
        }
    return tinted;
}

TEST(ParticlesScene, TheLifetimeModulesTintScaleSteerAndLimitTheirSystemsParticles)
{
    const std::vector<SampleFrame> frames =
        FramesSixtyOnEachDevice("particle-lifetime-scene.json", "particle-lifetime-", true);
    if (frames.empty())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    for (const SampleFrame& sample : frames)
    {
        const RGBA8Image& frame = sample.frame;
        // Top left: white particles tinted yellow at birth and red as they fade (no blue at all).
        EXPECT_GT(CountTintedPixelsIn(frame, 150, 350, 140, 360, 0), 300u) << sample.name;
        EXPECT_EQ(CountTintedPixelsIn(frame, 150, 350, 140, 360, 2), 0u) << sample.name;
        // Top middle: green quads grown large near the end of their lives, at the top.
        EXPECT_GT(CountTintedPixelsIn(frame, 440, 560, 130, 260, 1), 3000u) << sample.name;
        // Top right: blue particles rising and pushed left by the force, away from their emitter.
        EXPECT_GT(CountTintedPixelsIn(frame, 540, 640, 150, 240, 2), 100u) << sample.name;
        // Bottom left: launched at 12 units a second but limited to 1.5, they stay near the
        // emitter and never reach the band below the top row.
        EXPECT_GT(CountLitPixelsIn(frame, 150, 350, 440, 600), 300u) << sample.name;
        EXPECT_EQ(CountLitPixelsIn(frame, 150, 350, 370, 440), 0u) << sample.name;
        // Bottom right: fast particles blue and small near the emitter, slowed ones red and large.
        EXPECT_GT(CountTintedPixelsIn(frame, 560, 740, 360, 420, 0), 1000u) << sample.name;
        EXPECT_GT(CountTintedPixelsIn(frame, 600, 680, 480, 600, 2), 50u) << sample.name;
        EXPECT_EQ(CountTintedPixelsIn(frame, 600, 680, 480, 600, 0), 0u) << sample.name;
        EXPECT_TRUE(sample.again.pixels == frame.pixels) << sample.name << ": a second run draws other pixels";
    }
}
}

namespace particles_scene_tests
{
TEST(ParticlesScene, RocketsBurstIntoSparksWhereTheyDieAndHailBouncesOffTheLedge)
{
    const std::vector<SampleFrame> frames =
        FramesSixtyOnEachDevice("particle-subemitter-scene.json", "particle-subemitters-", true);
    if (frames.empty())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    for (const SampleFrame& sample : frames)
    {
        const RGBA8Image& frame = sample.frame;
        // Left: the rockets die about 5 units above their emitter, where the yellow sparks of their
        // death sub-emitter spread; no spark is born at the sub-system's own place, the centre.
        EXPECT_GT(CountLitPixelsIn(frame, 200, 420, 300, 520), 300u) << sample.name;
        EXPECT_EQ(CountLitPixelsIn(frame, 480, 545, 350, 420), 0u) << sample.name;
        // Right: the hail falls on the ledge's top (y = -2.75, row 498) and bounces; nothing passes
        // through to the band below it.
        EXPECT_GT(CountLitPixelsIn(frame, 640, 820, 400, 495), 300u) << sample.name;
        EXPECT_EQ(CountLitPixelsIn(frame, 640, 820, 520, 600), 0u) << sample.name;
        EXPECT_TRUE(sample.again.pixels == frame.pixels) << sample.name << ": a second run draws other pixels";
    }
}
}

namespace particles_scene_tests
{
TEST(ParticlesScene, WorldCollisionsHoldParticlesAtTheirRadiusAndIgnoreMovingBodiesWhenAskedTo)
{
    TemporaryFolder folder;
    const std::string data = BuildParticleSample(folder, "particle-radius-collision-scene.json");
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = "particle-radius-collision-" + std::string(device.name);
        RGBA8Image frame;
        const ProgramRun run = RunForDrawnFrame(folder, data, "refresh 400\nterminate\n", 120, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        ASSERT_FALSE(frame.pixels.empty());
        // Left: particles of radius 1 (size 0.5, radius scale 4) come to rest one unit above the
        // shelf's top (row 426), their centres on row 384; the band between is empty.
        EXPECT_GT(CountLitPixelsIn(frame, 221, 470, 370, 398), 300u) << name;
        EXPECT_EQ(CountLitPixelsIn(frame, 221, 470, 400, 424), 0u) << name;
        // Right: the same hail over a kinematic body, with moving bodies left out, falls through it.
        EXPECT_GT(CountLitPixelsIn(frame, 553, 802, 460, 768), 200u) << name;
        // Far left: yellow hail collides with the plane through "Floor Plane" (row 550), four units
        // down, and rests on it a radius above; nothing passes below it.
        EXPECT_GT(CountLitPixelsIn(frame, 40, 200, 525, 556), 1000u) << name;
        EXPECT_EQ(CountLitPixelsIn(frame, 40, 200, 560, 768), 0u) << name;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
