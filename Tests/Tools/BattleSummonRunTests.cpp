// The summoned ally in the game's own player: the battle HUD's summon button shows the shock charge
// while the player holds one, and a press spends it: the storm sprite pops up beside the enemy,
// performs, zaps into it (a common enemy falls whole) and goes, and the button stays disabled while
// it is on the stage; each encounter allows its own summons. Without a charge the same button leads
// to the shop's offers, which sell them. A fixture in the battle scene credits the charges and logs
// what the summon touches.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace battle_summon_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const char kSummonProbe[] =
    R"({"name": "Summon Probe", "components": [{"script": "Showcase.SummonProbe", "tickets": 2, "creditAfterSeconds": 1,
       "summoner": {"ref": "/Ally Summoner", "component": "AllySummoner"}}]},
)";
const char kProbe[] = "SummonProbe: ";
// The summon button, in touch coordinates.
const std::string kTapOnSummon = TapAt(892, 606);
// After the press (two refreshes a frame of 1/60 s), the sprite has wound up and lunges at the
// enemy: its performance lasts 2 s.
const char kIntoTheLunge[] = "refresh 208\n";
// Time for the performance to end and the next enemy to walk in.
const int kFrames = 460;

std::string Shot(const TemporaryFolder& folder, const std::string& name)
{
    return folder.Path() + "/" + name + ".png";
}

::testing::AssertionResult ShotMatchesGolden(const std::string& path, const std::string& name)
{
    RGBA8Image frame;
    if (!kestrum::test::ReadPNGImage(path, frame) || frame.width != 1024)
        return ::testing::AssertionFailure() << "no 1024 wide frame at " << path;
    return MatchesPlayerGolden(frame, name);
}

// Before the press the button is ready with the charge on it; the press spends one charge and the
// ally performs, with the button disabled (a charge is left, but one ally at a time); its last
// frame strikes the bat whole, and with the bat gone the summoner has its summons back for the
// next enemy.
TEST(BattleSummonRunTest, AChargeSummonsTheAllyThatPerformsStrikesTheEnemyAndGoes)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kSummonProbe);
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string ready = std::string("battle-summon-ready-") + device.name;
        const std::string ally = std::string("battle-summon-ally-") + device.name;
        const std::string events = ToTheStage() + "refresh 60\nscreenshot " + Shot(save, ready) + "\n" + kTapOnSummon +
                                   kIntoTheLunge + "screenshot " + Shot(save, ally) + "\n";
        const ProgramRun run =
            RunGame(save, data, events, "-frames " + std::to_string(kFrames) + kFixedClock, device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        const std::vector<std::string> lines = LinesAfter(run.output, kProbe);
        const std::vector<std::string> expected = {
            "tickets 2, uses 0, ally none, enemy health 100%",
            "tickets 1, uses 1, ally on the stage, enemy health 100%",
            "tickets 1, uses 0, ally none, enemy health 0%",
            "tickets 1, uses 0, ally none, enemy health 100%",
        };
        // Each line comes, after the one before it.
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(expected[i]);
            ASSERT_LT(IndexOf(lines, expected[i]), lines.size()) << run.output;
            if (i > 0)
            {
                EXPECT_LT(IndexOf(lines, expected[i - 1]), IndexOf(lines, expected[i]));
            }
        }
        EXPECT_TRUE(ShotMatchesGolden(Shot(save, ready), ready));
        EXPECT_TRUE(ShotMatchesGolden(Shot(save, ally), ally));
    }
}

// A new player holds no charge: the button stays enabled and opens the shop at its offers.
TEST(BattleSummonRunTest, WithoutAChargeTheButtonOpensTheShopAtItsOffers)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    TemporaryFolder save;
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(save, data, ToTheStage() + "refresh 20\n" + kTapOnSummon + "refresh 90\n", 300,
                                       kDeviceKinds[0], "battle-summon-shop", frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(frame.width, 1024) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    // The shop stands over the battle at its offers page, whose panel is green (its first page's,
    // the gem packs', is purple): the shock charges are offered there.
    for (const auto& [x, y] : {std::pair{940, 200}, std::pair{80, 690}})
        EXPECT_TRUE(WithinSteps(PixelOf(frame, x, y), {32, 52, 48}, 6))
            << x << " " << y << ": " << PixelOf(frame, x, y)[0];
}
}
