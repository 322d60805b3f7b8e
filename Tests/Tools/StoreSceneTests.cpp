// The shop sample (Game/ShopSample.json) in the headless player over the platform store stand-in:
// its packs are offered at the store's prices, and a tap on a pack buys it through the store, which
// keeps the purchase in the app receipt and has it finished once the game took it; the boost is bought
// the same way and runs for as long as the receipt says.

#include "Platform/StoreKit/StoreKitStandIn.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace store_scene_tests
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

const char kDescription[] = "Game/ShopSample.json";
// Opens the shop from the main scene's button.
const char kOpenShop[] = "refresh 20\ntouch-down 1 512 384\nrefresh 2\ntouch-up 1 512 384\nrefresh 60\n";
// The second pack's price button.
const char kBuySecondPack[] = "touch-down 1 800 392\nrefresh 2\ntouch-up 1 800 392\nrefresh 30\n";
// Three swipes to the boosts page, then its boost's price button.
const std::string kBuyTheBoost = kestrum::test::game_runs::SwipePageLeft() + kestrum::test::game_runs::SwipePageLeft() +
                                 kestrum::test::game_runs::SwipePageLeft() + "refresh 20\n" +
                                 kestrum::test::game_runs::TapAt(512, 491) + "refresh 40\n";

// The store's product table, its account and the app's data folder, all the run's own.
std::string StoreEnvironment(const TemporaryFolder& save)
{
    return std::string("KESTRUM_STORE_PRODUCTS='") + KESTRUM_SAMPLES_DIR + "/Game/StoreProducts.json' " +
           "KESTRUM_STORE_ACCOUNT='" + save.Path() + "' XDG_DATA_HOME='" + save.Path() + "/data' ";
}

std::string ReceiptOf(const TemporaryFolder& save)
{
    return kestrum::test::ReadWholeFile(save.Path() + "/data/com.kestrum.player/" +
                                        storekit::StoreKitStandIn::kReceiptFileName);
}

TEST(StoreSceneTest, TheShopOffersItsPacksAtTheStoresPricesOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("store-shop-prices-") + device.name;
        const std::string path = save.Path() + "/" + name + ".png";
        const ProgramRun run = RunGame(save, data, kOpenShop,
                                       "-frames 90 -screenshot '" + path + "'" + kestrum::test::game_runs::kFixedClock,
                                       std::string(device.environment) + StoreEnvironment(save));
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(LinesAfter(run.output, "KestrumIAP:Received "), (std::vector<std::string>{"6 products"}));
        RGBA8Image frame;
        ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
        // The green price buttons of the first and the last pack: the packs are on sale.
        EXPECT_EQ(PixelOf(frame, 720, 260), (std::vector<int>{62, 157, 86}));
        EXPECT_EQ(PixelOf(frame, 720, 584), (std::vector<int>{62, 157, 86}));
        EXPECT_TRUE(MatchesPlayerGolden(frame, name));
    }
}

TEST(StoreSceneTest, ATapOnAPackBuysItThroughTheStoreWhichKeepsItInTheReceiptAndFinishesIt)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    TemporaryFolder save;
    const ProgramRun run =
        RunGame(save, data, std::string(kOpenShop) + kBuySecondPack,
                "-frames 130" + std::string(kestrum::test::game_runs::kFixedClock), StoreEnvironment(save));
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(LinesAfter(run.output, "KestrumIAP:PurchaseProduct: "), (std::vector<std::string>{"gems.small"}));
    const std::vector<std::string> finished = LinesAfter(run.output, "KestrumIAP:Finishing transaction ");
    ASSERT_EQ(finished.size(), 1u) << run.output;
    const std::string receipt = ReceiptOf(save);
    EXPECT_EQ(receipt, std::string(storekit::StoreKitStandIn::kReceiptHeader) + "\n" + finished[0] +
                           "\tgems.small\t0\t" + receipt.substr(receipt.rfind('\t') + 1));
    EXPECT_EQ(kestrum::test::ReadWholeFile(save.Path() + "/data/com.kestrum.player/" +
                                           storekit::StoreKitStandIn::kPendingFileName),
              "")
        << "nothing left open";

    // The next start finds nothing open: the purchase is not delivered again.
    const ProgramRun again =
        RunGame(save, data, kOpenShop, "-frames 90" + std::string(kestrum::test::game_runs::kFixedClock),
                StoreEnvironment(save));
    ASSERT_EQ(again.exitStatus, 0) << again.output;
    EXPECT_EQ(again.output.find("KestrumIAP:UpdatedTransactions"), std::string::npos) << again.output;
    EXPECT_EQ(ReceiptOf(save), receipt);
}

// The shop's boost is bought like a pack; once the store sold it the shop's banner says how much
// more every gem pack gives, the boost's panel reads "Active" and its price button is dimmed. Its
// expiry comes from the store's app receipt, so at the next start the boost still runs.
TEST(StoreSceneTest, TheBoostsPriceButtonBuysTheBoostWhichRunsAgainAtTheNextStartFromTheReceipt)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    const std::vector<int> banner = {205, 158, 50};
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("store-boost-bought-") + device.name;
        const std::string path = save.Path() + "/" + name + ".png";
        const ProgramRun run = RunGame(save, data, std::string(kOpenShop) + kBuyTheBoost,
                                       "-frames 530 -screenshot '" + path + "'" + kestrum::test::game_runs::kFixedClock,
                                       std::string(device.environment) + StoreEnvironment(save));
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(LinesAfter(run.output, "KestrumIAP:PurchaseProduct: "), (std::vector<std::string>{"boost.gems"}));
        EXPECT_NE(ReceiptOf(save).find("\tboost.gems\t2\t"), std::string::npos) << "kept as a subscription";
        RGBA8Image frame;
        ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
        EXPECT_EQ(PixelOf(frame, 250, 101), banner);
        EXPECT_EQ(PixelOf(frame, 420, 480), (std::vector<int>{62, 84, 67})) << "the price button, dimmed";
        EXPECT_TRUE(MatchesPlayerGolden(frame, name));

        const std::string again = save.Path() + "/again.png";
        const ProgramRun restart = RunGame(
            save, data, kOpenShop, "-frames 90 -screenshot '" + again + "'" + kestrum::test::game_runs::kFixedClock,
            std::string(device.environment) + StoreEnvironment(save));
        ASSERT_EQ(restart.exitStatus, 0) << restart.output;
        RGBA8Image next;
        ASSERT_TRUE(ReadPNGImage(again, next)) << restart.output;
        EXPECT_EQ(PixelOf(next, 250, 101), banner) << "the boost runs at the next start";
    }
}
}
