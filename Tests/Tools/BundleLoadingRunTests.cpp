// Bundles in a player run: the sample downloads its sound bundle and then its scene bundle, which
// depends on it, from the streaming assets, and opens the scene bundle's scene by name; the
// scene's source plays the sound bundle's clip on awake, heard through the audio capture.

#include "Tests/Tools/AudioCaptures.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bundle_loading_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;
using namespace kestrum::test::audio_captures;

TEST(BundleLoadingRunTest, TheSceneOfABundleOpensByNameAfterTheBundleItNeedsAndPlaysThatBundlesSound)
{
    TemporaryFolder folder;
    const std::string data =
        kestrum::test::BuildDataFolder(folder, std::string(KESTRUM_SAMPLES_DIR) + "/Bundles/Bundles.json");
    const std::string capturePath = folder.Path() + "/bundles.wav";
    // Frames at the display's pace (not scripted refreshes, which run at once): the downloads finish
    // on their own threads in real time, however busy the machine.
    const ProgramRun run = kestrum::test::RunPlayer(data, "-batchmode -frames 150 -audioCapture '" + capturePath + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    const std::vector<std::string> steps = LinesAfter(run.output, "BundleSceneLoader: ");
    EXPECT_EQ(steps, (std::vector<std::string>{"loaded sounds", "loaded arena", "opened Arena"})) << run.output;
    EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;

    // Silent while the bundles download (a download starts in one frame and is seen done in a later
    // one), then the chime of the opened scene.
    const Capture capture = ReadCapture(capturePath);
    ASSERT_GT(capture.left.size(), 20 * kFrameSamples);
    EXPECT_EQ(EnergyOfFrames(capture, 0, 4), 0.0);
    EXPECT_GT(Energy(capture.left), 0.0);
    EXPECT_GT(Energy(capture.right), 0.0);
}
}
