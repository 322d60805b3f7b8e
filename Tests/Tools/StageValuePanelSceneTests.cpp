// The stage value panel of Game/StageValuePanelSample.json in the headless player: a new player is
// below the stage where the stage values come into play, so the panel's label keeps its own text;
// saved progress at stage 33 shows that stage's growth step.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;

// The saved value of the key replaced; fails the test when the key is not saved once.
void ReplaceSaved(std::string& saved, const std::string& key, const std::string& value)
{
    const std::string line = "\n" + key + "=";
    const size_t at = saved.find(line);
    ASSERT_NE(at, std::string::npos) << key;
    const size_t start = at + line.size();
    saved.replace(start, saved.find('\n', start) - start, value);
}

TEST(StageValuePanelSceneTest, TheLabelShowsTheGrowthStepOnlyFromTheThresholdStageOn)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/StageValuePanelSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        for (const char* stage : {"start", "stage-33"})
        {
            SCOPED_TRACE(stage);
            if (std::string(stage) == "stage-33")
            {
                std::string saved = kestrum::test::game_runs::SavedPreferences(folder);
                ReplaceSaved(saved, "{}stageProgress.currentStage", "\\#q33");
                ReplaceSaved(saved, "{}stageProgress.highestStage", "\\#q33");
                kestrum::test::WriteWholeFile(folder.Path() + "/config/com.kestrum.player/UserDefaults.txt", saved);
            }
            const std::string name = std::string("stage-value-panel-") + stage + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, "refresh 60\nterminate\n", 20, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
        // The next device kind starts as a new player again.
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}
