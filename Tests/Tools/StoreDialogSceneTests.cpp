// The fallback store's dialog (Game/StoreDialog.json) in the headless player: on a platform
// without a store, in the mode that chooses every outcome, it asks before the products come and
// again for the purchase; the outcome chosen in its list is what the purchasing layer reports.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace store_dialog_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

// DialogTap(662, 524) gives "touch-down 1 662 524", "refresh 1" and "touch-up 1 662 524", a line
// each. The refresh keeps press and release apart; the caller adds the refreshes that let the
// dialog react afterwards.
std::string DialogTap(int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "touch-down 1 " + at + "\nrefresh 1\ntouch-up 1 " + at + "\n";
}

// The dialog's OK button, its list and the list's fourth entry.
constexpr int kOkX = 662, kOkY = 524;
constexpr int kListX = 512, kListY = 374;
// Only the height is given: the entry is tapped at the list's own x.
constexpr int kFourthOptionY = 550;

// Sends no touch at all, so the first question is still unanswered when the screenshot is taken.
TEST(StoreDialogSceneTest, TheRetrievalQuestionIsShownWithTheOutcomesToChooseFrom)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/StoreDialog.json");
    TemporaryFolder save;
    const std::string path = save.Path() + "/store-dialog-retrieval-es3.png";
    const ProgramRun run = RunGame(save, data, "refresh 20\n",
                                   "-frames 20 -screenshot '" + path + "'" + kestrum::test::game_runs::kFixedClock);
    // Comes before the exit status check, so that a machine without a graphics context skips the
    // test and does not fail it.
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(LinesAfter(run.output, "StoreDialogProbe: ready").empty()) << "nothing comes before the answer";
    RGBA8Image frame;
    ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "store-dialog-retrieval-es3.png",
                              "store-dialog-retrieval-es3", GoldenRule::kFiltered));
}

// Answers both questions in one run: the first with OK alone, the second after choosing another
// outcome.
TEST(StoreDialogSceneTest, ConfirmedProductsComeAndThePurchaseFailsWithTheReasonChosenInTheList)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/StoreDialog.json");
    TemporaryFolder save;
    // Both dialogs have OK at the same place, so the same tap serves twice. The list must be
    // opened before its fourth entry can be hit, and the longer wait of 40 follows that choice.
    // The refreshes add up to 84, within the run's 100 frames; steps that add more than 16 need a
    // higher frame count too.
    const std::string input = "refresh 10\n" + DialogTap(kOkX, kOkY) + "refresh 10\n" + DialogTap(kListX, kListY) +
                              "refresh 10\n" + DialogTap(kListX, kFourthOptionY) + "refresh 40\n" +
                              DialogTap(kOkX, kOkY) + "refresh 10\n";
    const ProgramRun run =
        RunGame(save, data, input, "-frames 100" + std::string(kestrum::test::game_runs::kFixedClock));
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(LinesAfter(run.output, "StoreDialogProbe: ready with "), (std::vector<std::string>{"3 products"}));
    EXPECT_EQ(LinesAfter(run.output, "StoreDialogProbe: buying "), (std::vector<std::string>{"sword"}));
    // The reason has to be the one picked in the list, which shows that the choice reached the
    // purchasing layer.
    EXPECT_EQ(LinesAfter(run.output, "StoreDialogProbe: purchase of sword failed: "),
              (std::vector<std::string>{"ProductNotAvailable"}))
        << run.output;
    // A failed purchase must not be reported as bought as well.
    EXPECT_TRUE(LinesAfter(run.output, "StoreDialogProbe: bought ").empty());
    EXPECT_EQ(LinesAfter(run.output, "Purchase started: "), (std::vector<std::string>{"sword"}));
}
}
