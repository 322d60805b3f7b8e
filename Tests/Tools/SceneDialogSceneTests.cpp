// The scene dialog in the player (Samples/UI/scene-dialog.json): the game's kit root offers news;
// its button shows the link prompt, a dialog in a scene of its own, which takes its open request,
// switches off the tagged main camera and the game's root (so a second tap where the game's button
// lies offers nothing) and gives them back when "Not now" closes it and unloads its scene. A link
// followed through "Read" is never offered again.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scene_dialog_scene
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::PixelOf;

std::string DialogSceneTap(int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "touch-down 1 " + at + "\nrefresh 2\ntouch-up 1 " + at + "\nrefresh 10\n";
}

TEST(SceneDialogScene, TheLinkPromptHoldsTheGamesCamerasUntilItClosesAndAFollowedLinkIsNotOfferedAgain)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "UI/scene-dialog.json");
    const std::string offer = DialogSceneTap(512, 584);
    const std::string later = DialogSceneTap(662, 494);
    const std::string read = DialogSceneTap(362, 494);
    const struct
    {
        const char* name;
        std::string events;
        size_t offers;
        size_t opens;
        size_t unloads;
        bool golden;
    } cases[] = {
        {"open", "refresh 10\n" + offer, 1, 1, 0, true},
        // The second tap lands where the game's button lies, under the dialog: the game's root is off.
        {"closed", "refresh 10\n" + offer + offer + later, 1, 1, 1, true},
        {"reopened", "refresh 10\n" + offer + later + offer, 2, 2, 1, false},
        {"followed", "refresh 10\n" + offer + read + offer, 2, 1, 1, false},
    };
    const std::vector<int> gameClear{64, 115, 76};
    const std::vector<int> dialogClear{26, 26, 41};
    const bool drawn = kestrum::test::game_runs::CheckCaseFrames(
        folder, data, "scene-dialog", cases, 40,
        [&](const auto& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
            for (const char* unwanted : {"rror", "xception", "a pop without its push", "without a scene name"})
                EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
            EXPECT_EQ(CountOccurrences(run.output, "LinkPromptProbe: offered"), c.offers) << run.output;
            EXPECT_EQ(CountOccurrences(run.output, "Opening popup scene 'LinkPromptPopup'"), c.opens) << run.output;
            EXPECT_EQ(CountOccurrences(run.output, "Dialog opened: Link Prompt / LinkPrompt ['LinkPromptPopup']"),
                      c.opens)
                << run.output;
            EXPECT_EQ(CountOccurrences(run.output, "Closing dialog: Link Prompt"), c.unloads) << run.output;
            const bool dialogShown = c.opens > c.unloads;
            EXPECT_EQ(PixelOf(frame, 40, 40), dialogShown ? dialogClear : gameClear);
            if (c.golden)
            {
                EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                          GoldenRule::kFiltered));
            }
        });
    if (!drawn)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
