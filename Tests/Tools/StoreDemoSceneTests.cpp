// The purchasing demo (Game/StoreDemo.json) in the headless player over the platform store
// stand-in: the dropdown lists the store's products, a tap on Buy buys the chosen one and the
// history shows its receipt; a restore in a fresh app container brings the non-consumable back.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace store_demo_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

std::string Tap(int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "touch-down 1 " + at + "\nrefresh 1\ntouch-up 1 " + at + "\n";
}

// Opens the dropdown, chooses the sword (its third option) and taps Buy.
const std::string kBuySword =
    "refresh 30\n" + Tap(512, 204) + "refresh 10\n" + Tap(512, 362) + "refresh 40\n" + Tap(362, 344) + "refresh 30\n";

std::string StoreEnvironment(const std::string& account, const std::string& container)
{
    return std::string("KESTRUM_STORE_PRODUCTS='") + KESTRUM_SAMPLES_DIR + "/Game/StoreDemoProducts.json' " +
           "KESTRUM_STORE_ACCOUNT='" + account + "' XDG_DATA_HOME='" + container + "' ";
}

TEST(StoreDemoSceneTest, TheChosenProductIsBoughtThroughTheStoreAndARestoreInAFreshContainerBringsItBack)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/StoreDemo.json");
    TemporaryFolder save;
    const std::string path = save.Path() + "/store-demo-bought-es3.png";
    const ProgramRun run =
        RunGame(save, data, kBuySword, "-frames 120 -screenshot '" + path + "'" + kestrum::test::game_runs::kFixedClock,
                StoreEnvironment(save.Path(), save.Path() + "/first"));
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(LinesAfter(run.output, "Product chosen: "), (std::vector<std::string>{"2"}));
    EXPECT_EQ(LinesAfter(run.output, "KestrumIAP:PurchaseProduct: "), (std::vector<std::string>{"sword"}));
    EXPECT_EQ(LinesAfter(run.output, "Purchase OK: "), (std::vector<std::string>{"sword"}));
    EXPECT_EQ(LinesAfter(run.output, "KestrumIAP:Finishing transaction ").size(), 1u);
    RGBA8Image frame;
    ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "store-demo-bought-es3.png",
                              "store-demo-bought-es3", GoldenRule::kFiltered));

    // Another device of the same account: nothing in its container, the sword comes back by restore.
    // The store answers on a thread of its own: the run goes on long enough after the tap for its
    // answers to reach the scripts on a loaded machine too.
    const ProgramRun restored = RunGame(save, data, "refresh 30\n" + Tap(662, 344) + "refresh 30\n",
                                        "-frames 150" + std::string(kestrum::test::game_runs::kFixedClock),
                                        StoreEnvironment(save.Path(), save.Path() + "/second"));
    ASSERT_EQ(restored.exitStatus, 0) << restored.output;
    EXPECT_EQ(LinesAfter(restored.output, "Purchase OK: "), (std::vector<std::string>{"sword"}));
    EXPECT_EQ(LinesAfter(restored.output, "Transactions restored").size(), 1u) << restored.output;
    EXPECT_EQ(restored.output.find("KestrumIAP:PurchaseProduct"), std::string::npos);
}
}
